// How the play frame ends a round for every outcome of the rules step, with and
// without the time running out in the same frame. The rules step is scripted here.
#include <gtest/gtest.h>

#include <ostream>

#include "game/actor_set.h"
#include "game/actors/acter.h"
#include "game/game.h"
#include "game/rules.h"
#include "platform/fake/fake_platform.h"

namespace {
RoundOutcome scriptedOutcome = RoundOutcome::RoundGoesOn;
int rulesSteps = 0;
}  // namespace

void HitTestGrass(ActorSet*) {}
void HitTestLions(ActorSet*) {}
void HitTestFemale(ActorSet*) {}

RoundOutcome StepRules(ActorSet*) {
  ++rulesSteps;
  return scriptedOutcome;
}

namespace {

struct OutcomeCase {
  const char* name;
  bool timeUp;
  RoundOutcome outcome;
  Scene scene;
  ResultKind kind;
};

void PrintTo(const OutcomeCase& c, std::ostream* out) { *out << c.name; }

class PlayFrameOutcome : public ::testing::TestWithParam<OutcomeCase> {};

constexpr ResultKind kUntouched = static_cast<ResultKind>(7);

TEST_P(PlayFrameOutcome, SetsSceneAndResultKindAndStillRunsTheWholeFrame) {
  const OutcomeCase c = GetParam();
  fake::Script script;
  script.clockStart = 100000;
  script.randomMayRunOut = true;
  fake::Reset(script);
  frameCount = 0;
  lastClock = 0;
  Game game{};
  InitGame(&game);
  game.scene = Scene::Play;
  game.resultKind = kUntouched;
  if (c.timeUp) {
    // This frame's tick completes unit 101.
    game.scoreBoard->elapsed = 100;
    frameCount = 60;
  }
  scriptedOutcome = c.outcome;
  rulesSteps = 0;
  const int presentsBefore = fake::CountCalls("PresentBackBuffer");
  RunPlayFrame(&game);
  EXPECT_EQ(rulesSteps, 1);  // the rules step runs even when the time is up
  EXPECT_EQ(game.scene, c.scene);
  EXPECT_EQ(game.resultKind, c.kind);
  EXPECT_EQ(fake::CountCalls("ReadKeyboardState"), 1);
  EXPECT_EQ(fake::CountCalls("PresentBackBuffer"), presentsBefore + 1);
  EXPECT_EQ(fake::CallStrings().back(), "GetClockMilliseconds()");
  FreeGame(&game);
}

INSTANTIATE_TEST_SUITE_P(
    EveryOutcome, PlayFrameOutcome,
    ::testing::Values(
        OutcomeCase{"GoesOn", false, RoundOutcome::RoundGoesOn, Scene::Play, kUntouched},
        OutcomeCase{"Failed", false, RoundOutcome::RoundFailed, Scene::Result, ResultKind::Failed},
        OutcomeCase{"Cleared", false, RoundOutcome::RoundCleared, Scene::Result,
                    ResultKind::Cleared},
        OutcomeCase{"TimeUp", true, RoundOutcome::RoundGoesOn, Scene::Result, ResultKind::Failed},
        OutcomeCase{"TimeUpAndFailed", true, RoundOutcome::RoundFailed, Scene::Result,
                    ResultKind::Failed},
        OutcomeCase{"TimeUpButCleared", true, RoundOutcome::RoundCleared, Scene::Result,
                    ResultKind::Cleared}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

}  // namespace
