// How the play frame ends a round for every outcome of the rules step, with and
// without the time running out in the same frame. The real rules step decides,
// from touches and lives set up by the test.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/actor_set.h"
#include "game/actors/acter.h"
#include "game/game.h"
#include "platform/fake/fake_platform.h"
#include "tests/game/actors_fixture.h"

namespace {

// What the test sets up before the frame so that the rules step returns an outcome.
enum class Setup {
  Nothing,        // no touch, lives left: the round goes on
  LastBlinkOver,  // the player's last hurt phase ends with lives below 0: lost
  FemaleReached,  // the female is on the field and was touched last frame: won
};

struct OutcomeCase {
  const char* name;
  bool timeUp;
  Setup setup;
  Scene scene;
  ResultKind kind;
  bool lionsStepped;  // the rules step went as far as the lions' state steps
};

void PrintTo(const OutcomeCase& c, std::ostream* out) { *out << c.name; }

class PlayFrameOutcome : public ::testing::TestWithParam<OutcomeCase> {};

constexpr ResultKind kUntouched = static_cast<ResultKind>(7);
constexpr int kCountdown = 1000;  // no lion comes on in the frame under test

TEST_P(PlayFrameOutcome, SetsSceneAndResultKindAndStillRunsTheWholeFrame) {
  const OutcomeCase c = GetParam();
  fake::Script script;
  script.clockStart = 100000;
  script.randomNumbers.assign(kLionCount, kCountdown);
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
  C_Kobel* player = game.actorSet->player;
  C_Mesu* female = game.actorSet->female;
  if (c.setup == Setup::LastBlinkOver) {
    player->state = PlayerState::Hurt;
    player->blinkTimer = 0;
    player->blinkCount = 0;
    game.scoreBoard->lives = -1;
  } else if (c.setup == Setup::FemaleReached) {
    PlaceReachedFemale(female);
  }
  fake::ClearCalls();
  RunPlayFrame(&game);

  EXPECT_EQ(game.scene, c.scene);
  EXPECT_EQ(game.resultKind, c.kind);
  // The rules step runs even when the time is up, and stops where its outcome says.
  for (const C_Leo* lion : game.actorSet->lions) {
    EXPECT_EQ(lion->timer, c.lionsStepped ? kCountdown - 1 : kCountdown);
  }
  const std::vector<std::string> sounds = fake::CallStrings({"PlaySoundHandle"});
  if (c.setup == Setup::FemaleReached) {
    EXPECT_EQ(sounds, std::vector<std::string>{"PlaySoundHandle(103,1,1)"});
  } else {
    EXPECT_TRUE(sounds.empty());
  }
  // The frame runs to its end whatever the outcome.
  EXPECT_EQ(fake::CountCalls("ReadKeyboardState"), 1);
  EXPECT_EQ(fake::CountCalls("PresentBackBuffer"), 1);
  EXPECT_EQ(fake::CallStrings().back(), "GetClockMilliseconds()");
  FreeGame(&game);
}

INSTANTIATE_TEST_SUITE_P(
    EveryOutcome, PlayFrameOutcome,
    ::testing::Values(OutcomeCase{"GoesOn", false, Setup::Nothing, Scene::Play, kUntouched, true},
                      OutcomeCase{"Failed", false, Setup::LastBlinkOver, Scene::Result,
                                  ResultKind::Failed, false},
                      OutcomeCase{"Cleared", false, Setup::FemaleReached, Scene::Result,
                                  ResultKind::Cleared, false},
                      OutcomeCase{"TimeUp", true, Setup::Nothing, Scene::Result, ResultKind::Failed,
                                  true},
                      OutcomeCase{"TimeUpAndFailed", true, Setup::LastBlinkOver, Scene::Result,
                                  ResultKind::Failed, false},
                      OutcomeCase{"TimeUpButCleared", true, Setup::FemaleReached, Scene::Result,
                                  ResultKind::Cleared, false}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

}  // namespace
