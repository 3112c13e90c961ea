// Start-up, the scene loop, the play frame's order, the round's time and the pacing,
// against the recording fake.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/actor_set.h"
#include "game/actors/acter.h"
#include "game/game.h"
#include "platform/fake/fake_platform.h"
#include "tests/game/actors_fixture.h"
#include "tests/game/harmless_lions.h"
#include "tests/game/text_encoding.h"

namespace {

// A clock reading well away from 0, as a real clock reads some time after boot.
constexpr int32_t kBootClock = 500000;
constexpr int kFramesOfFirstRound = 61 * 101;  // 6161
// The fake numbers sounds from 100, so the play music (entry 8) is handle 108.

class SceneLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frameCount = 0;
    lastClock = 0;
    script.clockStart = kBootClock;
    script.workPerPresent = 5;
    script.anyInput = [](int) { return 30; };  // a key is held: the title ends at once
    // Lions come and go, but never reach the player, who stands still: every round
    // runs to its time.
    script.randomFunction = HarmlessLions();
  }

  void TearDown() override {
    if (gameMade) {
      FreeGame(&game);
    }
  }

  // Start-up as the entry point does it, without the library's own start.
  void MakeGame() {
    fake::Reset(script);
    InitGame(&game);
    gameMade = true;
  }

  // Indexes of the recorded calls with this name.
  static std::vector<size_t> IndexesOf(const std::string& name) {
    std::vector<size_t> out;
    const auto& calls = fake::Calls();
    for (size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].name == name) {
        out.push_back(i);
      }
    }
    return out;
  }

  static bool Has(size_t from, size_t to, const std::string& text) {
    const auto& calls = fake::Calls();
    for (size_t i = from; i < to && i < calls.size(); ++i) {
      if (calls[i].ToString() == text) {
        return true;
      }
    }
    return false;
  }

  fake::Script script;
  Game game{};
  bool gameMade = false;
};

TEST_F(SceneLoopTest, InitializeLibraryFailingEndsWithMinusOneBeforeAnythingIsLoadedOrDrawn) {
  script.initializeResult = -1;
  fake::Reset(script);
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 1), -1);
  EXPECT_EQ(fake::CallStrings(),
            (std::vector<std::string>{"ChangeWindowMode(1)", "InitializeLibrary()"}));
}

TEST_F(SceneLoopTest, StartUpRunsTheLibraryThenTheGameThenShutsDown) {
  script.closeAfter = [](const fake::Call& call) { return call.name == "ReadKeyboardState"; };
  fake::Reset(script);
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 1), 0);
  const auto calls = fake::CallStrings();
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[0], "ChangeWindowMode(1)");
  EXPECT_EQ(calls[1], "InitializeLibrary()");
  EXPECT_EQ(calls[2], "SelectDrawTarget(-2)");
  EXPECT_EQ(calls.back(), "ShutDownLibrary()");
  // The loading screen comes before the first load.
  const auto present = std::find(calls.begin(), calls.end(), "PresentBackBuffer()");
  const auto firstLoad = std::find_if(calls.begin(), calls.end(), [](const std::string& c) {
    return c.rfind("LoadImageFile", 0) == 0;
  });
  EXPECT_LT(present, firstLoad);
}

// Closing the window in any scene lets the pass in progress finish, then the loop
// ends and the program exits with 0.
struct CloseCase {
  const char* scene;
  const char* closingCall;  // the window closes right after this call
  int closingCallNumber;    // counting from 1
  int expectedPlayFrames;
  int expectedActorSets;  // CreateActors runs: ten countdown draws each
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.scene; }

class CloseDuringScene : public SceneLoopTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseDuringScene, PassFinishesAndProgramExitsWithZero) {
  const CloseCase c = GetParam();
  script.anyInput = [](int n) { return n >= 2 ? 30 : 0; };  // the title runs two steps
  int seen = 0;
  script.closeAfter = [&](const fake::Call& call) {
    return call.ToString() == c.closingCall && ++seen == c.closingCallNumber;
  };
  fake::Reset(script);
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 1), 0);
  EXPECT_EQ(fake::CountCalls("ReadKeyboardState"), c.expectedPlayFrames);
  EXPECT_EQ(CountLionCountdownDraws(fake::CallStrings({"GetRandomUpTo"})),
            10 * c.expectedActorSets);
  EXPECT_EQ(fake::CallStrings().back(), "ShutDownLibrary()");
  EXPECT_EQ(fake::CountCalls("ShutDownLibrary"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    EveryScene, CloseDuringScene,
    ::testing::Values(
        // The title's first frame: the title ends, the play music starts, one play
        // frame runs.
        CloseCase{"title", "PresentBackBuffer()", 2, 1, 1},
        CloseCase{"play", "ReadKeyboardState()", 3, 3, 1},
        // The result scene: the next round's actors are still made.
        CloseCase{"result", "StopSoundHandle(108)", 1, kFramesOfFirstRound, 2}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.scene); });

TEST_F(SceneLoopTest, TitleAndFirstPlayFrameRunInOnePass) {
  MakeGame();
  script.closeAfter = [](const fake::Call& call) { return call.name == "ReadKeyboardState"; };
  fake::CurrentScript().closeAfter = script.closeAfter;
  RunGame(&game);
  const auto title = IndexesOf("CheckAnyInput");
  const auto frames = IndexesOf("ReadKeyboardState");
  const auto passes = IndexesOf("ProcessMessage");
  ASSERT_EQ(frames.size(), 1u);
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_LT(title.back(), frames[0]);
  EXPECT_LT(frames[0], passes[0]);
  // The play music starts between the title and the frame, from its beginning, looping.
  EXPECT_TRUE(Has(title.back(), frames[0], "PlaySoundHandle(108,3,1)"));
}

TEST_F(SceneLoopTest, PlayFrameRunsItsStepsInOrder) {
  MakeGame();
  game.scene = Scene::Play;
  fake::Reset(script);
  RunPlayFrame(&game);
  RunPlayFrame(&game);
  const auto calls = fake::CallStrings({"ReadKeyboardState", "ClearDrawTarget", "DrawImage",
                                        "PresentBackBuffer", "GetClockMilliseconds", "Sleep"});
  // The heads-up display's three hearts come last before the present.
  const std::vector<std::string> frame = {
      "ReadKeyboardState()",    "ClearDrawTarget()",      "DrawImage(0,0,1,0)",
      "DrawImage(480,435,9,1)", "DrawImage(512,435,9,1)", "DrawImage(544,435,9,1)",
      "PresentBackBuffer()",    "GetClockMilliseconds()", "Sleep(11)",
      "GetClockMilliseconds()"};
  ASSERT_GE(calls.size(), frame.size() + 1);
  // The second frame, whole: its work took 5 ms, so it sleeps 11.
  const std::vector<std::string> second(calls.end() - static_cast<long>(frame.size()), calls.end());
  EXPECT_EQ(second, frame);
}

// One frame call by call: the rules step picks up the grass touched last frame
// before the keys are read, and the keys read in this frame steer the player in
// this frame (left held: facing left, drawn as stored); then the picture, the band
// with the new score, the present and the pacing.
TEST_F(SceneLoopTest, PlayFrameActsOnItsOwnKeysAfterTheRulesStep) {
  script.randomFunction = nullptr;
  script.randomNumbers.assign(kLionCount, 1000);  // no lion comes on, nothing else is drawn
  script.keys = [](int n, uint8_t* keys) { keys[ScanLeft] = n == 0; };
  MakeGame();
  C_Grass* grass = game.actorSet->grass[0];
  grass->state = GrassState::Present;
  grass->touched = 1;
  grass->x = 10;
  grass->y = 10;
  game.scene = Scene::Play;
  fake::ClearCalls();
  lastClock = fake::Now();
  RunPlayFrame(&game);
  using screens::kWhite;
  using screens::TextCall;
  EXPECT_EQ(fake::CallStrings(), (std::vector<std::string>{
                                     "PlaySoundHandle(101,1,1)",
                                     "ReadKeyboardState()",
                                     "ClearDrawTarget()",
                                     "DrawImage(0,0,1,0)",
                                     "DrawImage(320,215,0,1)",
                                     "MakeColor(0,0,0)",
                                     "DrawRectangle(0,430,639,480,0,1)",
                                     TextCall(20, 440, kWhite, "しあわせ　100"),
                                     TextCall(170, 440, kWhite, "じゅみょう　100"),
                                     "MakeColor(255,255,255)",
                                     TextCall(380, 440, kWhite, "たいりょく"),
                                     "DrawImage(480,435,9,1)",
                                     "DrawImage(512,435,9,1)",
                                     "DrawImage(544,435,9,1)",
                                     "PresentBackBuffer()",
                                     "GetClockMilliseconds()",
                                     "Sleep(11)",
                                     "GetClockMilliseconds()",
                                 }));
  EXPECT_EQ(game.scoreBoard->score, 100);
}

TEST_F(SceneLoopTest, PacingSleepsTheRestOfSixteenMilliseconds) {
  struct Case {
    int work;
    int32_t clockStart;
    std::vector<std::string> sleeps;  // of frames 2 to 4
  };
  const Case cases[] = {
      {5, kBootClock, {"Sleep(11)", "Sleep(11)", "Sleep(11)"}},
      {15, kBootClock, {"Sleep(1)", "Sleep(1)", "Sleep(1)"}},
      {16, kBootClock, {}},
      {40, kBootClock, {}},
      // The clock wraps from the top of its range to the bottom during frame 2's sleep.
      {5, INT32_MAX - 30, {"Sleep(11)", "Sleep(11)", "Sleep(11)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("work " + std::to_string(c.work) + " ms from clock " +
                 std::to_string(c.clockStart));
    frameCount = 0;
    lastClock = 0;
    script.workPerPresent = c.work;
    script.clockStart = c.clockStart;
    fake::Reset(script);
    Game g{};
    InitGame(&g);
    g.scene = Scene::Play;
    RunPlayFrame(&g);  // the run's first play frame: lastClock is still 0
    EXPECT_EQ(fake::CountCalls("Sleep"), 0);
    for (int i = 0; i < 3; ++i) {
      RunPlayFrame(&g);
    }
    EXPECT_EQ(fake::CallStrings({"Sleep"}), c.sleeps);
    FreeGame(&g);
  }
}

TEST_F(SceneLoopTest, PacingMeasuresFromTheClockReadAfterTheSleep) {
  MakeGame();
  game.scene = Scene::Play;
  RunPlayFrame(&game);
  RunPlayFrame(&game);
  EXPECT_EQ(lastClock, fake::Now());
}

TEST_F(SceneLoopTest, FirstPlayFrameOfALaterRoundDoesNotSleep) {
  // Every title waits three steps of 10 ms before a key arrives, as a player would.
  script.anyInput = [](int n) { return n % 4 == 3 ? 30 : 0; };
  int results = 0;
  script.closeAfter = [&](const fake::Call& call) {
    if (call.ToString() == "StopSoundHandle(108)") {
      ++results;
    }
    return results == 2;
  };
  MakeGame();
  RunGame(&game);
  // Two rounds of 6161 frames; each frame after the first of its round sleeps 11.
  EXPECT_EQ(fake::CountCalls("ReadKeyboardState"), 2 * kFramesOfFirstRound);
  const auto sleeps = fake::CallStrings({"Sleep"});
  EXPECT_EQ(sleeps.size(), 2u * (kFramesOfFirstRound - 1));
  EXPECT_EQ(std::count(sleeps.begin(), sleeps.end(), "Sleep(11)"), 2 * (kFramesOfFirstRound - 1));
}

TEST_F(SceneLoopTest, TimeIsUpInTheRoundsFrame6161AndThatFrameRunsToItsEnd) {
  MakeGame();
  game.scene = Scene::Play;
  int frames = 0;
  while (game.scene == Scene::Play && frames < 10000) {
    RunPlayFrame(&game);
    ++frames;
    if (frames == kFramesOfFirstRound - 1) {
      EXPECT_EQ(game.scoreBoard->elapsed, 100);
      EXPECT_EQ(game.scene, Scene::Play);
    }
  }
  EXPECT_EQ(frames, kFramesOfFirstRound);
  EXPECT_EQ(game.scene, Scene::Result);
  EXPECT_EQ(game.resultKind, ResultKind::Failed);
  EXPECT_EQ(game.scoreBoard->elapsed, 101);
  EXPECT_EQ(frameCount, 0);
  // Lions came and went all the while (each spawn draws a speed), and none reached
  // the player.
  const auto draws = fake::CallStrings({"GetRandomUpTo"});
  EXPECT_GT(std::count(draws.begin(), draws.end(), "GetRandomUpTo(30)"), 0);
  EXPECT_EQ(game.scoreBoard->lives, 3);
  // The ending frame still read the keys, drew, presented and paced.
  const auto tail = fake::CallStrings();
  EXPECT_EQ(tail.back(), "GetClockMilliseconds()");
  EXPECT_EQ(fake::CountCalls("ReadKeyboardState"), kFramesOfFirstRound);
  EXPECT_EQ(fake::CountCalls("PresentBackBuffer"), kFramesOfFirstRound + 1);  // + loading screen
  // Its band shows the time left as 100 - 101.
  const auto texts = fake::CallStrings({"DrawFormattedText"});
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[texts.size() - 2],
            screens::TextCall(170, 440, screens::kWhite, "じゅみょう　-1"));
}

TEST_F(SceneLoopTest, LaterRoundStartsWithTheFrameCountThePreviousLeft) {
  struct Case {
    int32_t startCount;
    int frames;
  };
  // The first time unit lasts 61 minus the count left over.
  for (const Case& c : {Case{0, 6161}, Case{30, 6131}, Case{60, 6101}}) {
    SCOPED_TRACE(c.startCount);
    MakeGame();
    frameCount = c.startCount;
    game.scene = Scene::Play;
    int frames = 0;
    while (game.scene == Scene::Play && frames < 10000) {
      RunPlayFrame(&game);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    FreeGame(&game);
    gameMade = false;
  }
}

TEST_F(SceneLoopTest, LastPlayFrameAndResultSceneRunInOnePassAndTheRoundIsRenewed) {
  MakeGame();
  const C_Kobel* firstPlayer = game.actorSet->player;
  bool resultBegun = false;
  // Close at the result scene's first message check: the scene ends there, and the
  // pass that ran it still runs to its end.
  fake::CurrentScript().closeAfter = [&](const fake::Call& call) {
    if (call.ToString() == "StopSoundHandle(108)") {
      resultBegun = true;
      // The finished round is still intact while the result scene starts.
      EXPECT_EQ(game.actorSet->player, firstPlayer);
      EXPECT_EQ(game.scoreBoard->elapsed, 101);
    }
    return resultBegun && call.name == "ProcessMessage";
  };
  RunGame(&game);
  const auto frames = IndexesOf("ReadKeyboardState");
  const auto passes = IndexesOf("ProcessMessage");
  std::vector<size_t> stops;  // of the play music; the title stops its own music too
  for (size_t i = 0; i < fake::Calls().size(); ++i) {
    if (fake::Calls()[i].ToString() == "StopSoundHandle(108)") {
      stops.push_back(i);
    }
  }
  ASSERT_EQ(frames.size(), static_cast<size_t>(kFramesOfFirstRound));
  ASSERT_EQ(stops.size(), 1u);
  // No pass boundary between the last play frame and the result scene (the result
  // scene's own ProcessMessage comes after the stop).
  EXPECT_LT(frames.back(), stops[0]);
  const auto lastPassBeforeResult =
      std::find_if(passes.rbegin(), passes.rend(), [&](size_t p) { return p < stops[0]; });
  ASSERT_NE(lastPassBeforeResult, passes.rend());
  EXPECT_LT(*lastPassBeforeResult, frames.back());
  EXPECT_LT(stops[0], passes.back());
  // After the result scene: a fresh score board and a fresh round, wired up.
  EXPECT_EQ(game.scene, Scene::Title);
  EXPECT_EQ(game.scoreBoard->score, 0);
  EXPECT_EQ(game.scoreBoard->lives, 3);
  EXPECT_EQ(game.scoreBoard->elapsed, 0);
  EXPECT_EQ(game.keyInput->controller, static_cast<C_Ctrler*>(game.actorSet->player));
  ASSERT_EQ(game.wrapList->actors.size(), 12u);
  EXPECT_EQ(game.wrapList->actors[0], game.actorSet->player);
  EXPECT_EQ(game.wrapList->actors[1], game.actorSet->female);
  for (int k = 0; k < kLionCount; ++k) {
    EXPECT_EQ(game.wrapList->actors[2 + k], game.actorSet->lions[k]);
    EXPECT_EQ(game.actorSet->lions[k]->target, game.actorSet->player);
  }
}

// A round run to its time (no points, three lives, 101 units used) through the scene
// loop and its whole result scene: the scene shows that round, not the fresh board
// of the next, which is reset only after it.
TEST_F(SceneLoopTest, ResultSceneShowsTheFinishedRoundAndTheBoardIsResetAfterIt) {
  script.anyInput = [](int n) { return n == 1 ? 0 : 30; };  // released, then pressed anew
  MakeGame();
  bool resultEnded = false;
  size_t resultBegins = 0;
  fake::CurrentScript().closeAfter = [&](const fake::Call& call) {
    if (call.ToString() == "StopSoundHandle(108)") {
      resultBegins = fake::Calls().size();
    }
    resultEnded = resultEnded || call.name == "WaitForAnyInput";
    return resultEnded && call.name == "ProcessMessage";  // the pass after the result scene
  };
  RunGame(&game);
  ASSERT_GT(resultBegins, 0u);
  std::vector<std::string> shown;
  for (size_t i = resultBegins; i < fake::Calls().size(); ++i) {
    shown.push_back(fake::Calls()[i].ToString());
  }
  using screens::kWhite;
  using screens::TextCall;
  for (const std::string& call :
       {std::string("PlaySoundHandle(106,3,1)"), TextCall(100, 120, kWhite, "しあわせ　0"),
        TextCall(250, 160, kWhite, "おんなのこの おしりばかりみてた"),
        std::string("DrawImage(364,195,9,1)"),
        TextCall(360, 260, kWhite, "1010くらいすばらしかった")}) {
    EXPECT_NE(std::find(shown.begin(), shown.end(), call), shown.end()) << call;
  }
  EXPECT_EQ(game.scoreBoard->score, 0);
  EXPECT_EQ(game.scoreBoard->lives, 3);
  EXPECT_EQ(game.scoreBoard->elapsed, 0);
}

// The frame count is the run's, not the round's: a round won in its 101st frame
// leaves 40, so the next round's first unit lasts 21 frames and, run to its time,
// the round lasts 6161 - 40 frames.
TEST_F(SceneLoopTest, RoundWonEarlyLeavesItsFrameCountToTheNextRound) {
  script.anyInput = [](int n) { return n % 3 == 1 ? 0 : 30; };  // title, release, press, ...
  MakeGame();
  int frames = 0;
  int results = 0;
  std::vector<int> roundFrames;
  fake::CurrentScript().closeAfter = [&](const fake::Call& call) {
    if (call.name == "ReadKeyboardState" && ++frames == 100 && results == 0) {
      // The female on the field, touched in this frame: the next rules step wins.
      PlaceReachedFemale(game.actorSet->female);
    }
    if (call.ToString() == "StopSoundHandle(108)") {
      roundFrames.push_back(frames);
      frames = 0;
      ++results;
    }
    return results == 2;
  };
  RunGame(&game);
  EXPECT_EQ(roundFrames, (std::vector<int>{101, kFramesOfFirstRound - 40}));
  const auto sounds = fake::CallStrings({"PlaySoundHandle"});
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "PlaySoundHandle(105,3,1)"), sounds.end());
}

// Each title scene draws its own twenty grass places, right after the actors of its
// round have drawn their countdowns: the run's draws are exactly the countdowns and
// the places, in that order, twice (the first round is won in its first frame).
TEST_F(SceneLoopTest, EveryTitleSceneDrawsNewGrassPlaces) {
  auto places = [](int first) {
    std::vector<std::pair<int, int>> out;
    out.reserve(20);
    for (int k = 0; k < 20; ++k) {
      out.emplace_back((first + 37 * k) % 641, (first + 11 * k) % 51);
    }
    return out;
  };
  const auto firstPlaces = places(1);
  const auto secondPlaces = places(300);
  script.randomFunction = nullptr;
  for (const auto* title : {&firstPlaces, &secondPlaces}) {
    script.randomNumbers.insert(script.randomNumbers.end(), kLionCount, 1000);
    for (const auto& [x, y] : *title) {
      script.randomNumbers.push_back(x);
      script.randomNumbers.push_back(y);
    }
  }
  script.anyInput = [](int n) { return n == 1 ? 0 : 30; };  // released once, in the result
  int titlePictures = 0;
  script.closeAfter = [&titlePictures](const fake::Call& call) {
    return call.ToString() == "DrawImage(80,0,8,1)" && ++titlePictures == 2;
  };
  MakeGame();
  PlaceReachedFemale(game.actorSet->female);  // the round's first frame wins
  RunGame(&game);
  EXPECT_TRUE(fake::CurrentScript().randomNumbers.empty());
  std::vector<std::vector<std::string>> titleGrass;
  for (const auto& frame : screens::SplitFrames("ClearDrawTarget")) {
    if (std::find(frame.begin(), frame.end(), "DrawImage(80,0,8,1)") == frame.end()) {
      continue;
    }
    titleGrass.emplace_back();
    for (const std::string& call : frame) {
      if (call.rfind("DrawImage(", 0) == 0 && call.find(",6,1)") != std::string::npos) {
        titleGrass.back().push_back(call);
      }
    }
  }
  ASSERT_EQ(titleGrass.size(), 2u);
  for (int scene = 0; scene < 2; ++scene) {
    std::vector<std::string> expected;
    for (const auto& [x, y] : scene == 0 ? firstPlaces : secondPlaces) {
      expected.push_back("DrawImage(" + std::to_string(x) + "," + std::to_string(380 + y) +
                         ",6,1)");
    }
    EXPECT_EQ(titleGrass[scene], expected) << "title scene " << scene + 1;
  }
}

// Start-up's whole order in one list: the loading screen, the eleven images, the
// nine sounds, the score board's white, the lions' ten countdowns in lion order,
// and the result screen's two colours. Nothing else reaches the platform, and no
// other random number is drawn (the script is strict).
TEST_F(SceneLoopTest, InitGameRunsItsStepsInOrder) {
  script.randomFunction = nullptr;
  script.randomMayRunOut = false;
  script.randomNumbers = {11, 22, 33, 44, 55, 66, 77, 88, 99, 1000};
  MakeGame();
  std::vector<std::string> expected = {
      "ClearDrawTarget()",
      "MakeColor(0,0,0)",
      "DrawRectangle(0,0,640,480,0,1)",
      "MakeColor(255,255,255)",
      screens::TextCall(10, 10, screens::kWhite, "ろーどちゅー"),
      "PresentBackBuffer()",
  };
  for (const char* path :
       {"./img/Kobel.bmp", "./img/Back.bmp", "./img/Leo.bmp", "./img/Leo2.bmp", "./img/LeoD.bmp",
        "./img/KobelD.bmp", "./img/Grass.bmp", "./img/Mesu.bmp", "./img/Title.bmp",
        "./img/Heart.bmp", "./img/Cong.bmp"}) {
    expected.push_back(std::string("LoadImageFile(0,") + path + ")");
  }
  for (const char* path :
       {"./wav/Hit.wav", "./wav/Get.wav", "./wav/Res.wav", "./wav/Mesu.wav", "./wav/Start.wav",
        "./wav/Result_C.wav", "./wav/Result_G.wav", "./wav/KobelOP.wav", "./wav/KobelBG.wav"}) {
    expected.push_back(std::string("LoadSoundFile(3,-1,") + path + ")");
  }
  expected.push_back("MakeColor(255,255,255)");  // the score board's text colour
  for (int k = 0; k < kLionCount; ++k) {
    expected.push_back("GetRandomUpTo(1000)");
  }
  expected.push_back("MakeColor(255,255,255)");  // the result screen's white
  expected.push_back("MakeColor(0,0,0)");        // and its black
  EXPECT_EQ(fake::CallStrings(), expected);
  // The countdowns went to the lions in order, after the board was reset.
  EXPECT_EQ(game.actorSet->lions[0]->timer, 11);
  EXPECT_EQ(game.actorSet->lions[9]->timer, 1000);
  EXPECT_TRUE(fake::CurrentScript().randomNumbers.empty());
}

TEST_F(SceneLoopTest, ScoreBoardStartsFreshAtStartUp) {
  MakeGame();
  EXPECT_EQ(game.scene, Scene::Title);
  EXPECT_EQ(game.scoreBoard->score, 0);
  EXPECT_EQ(game.scoreBoard->lives, 3);
  EXPECT_EQ(game.scoreBoard->elapsed, 0);
  EXPECT_EQ(game.scoreBoard->textColor, 0xFFFFFF);
  EXPECT_EQ(game.scoreBoard->heartImage, game.imageTable->image[kHeartImage]);
  EXPECT_EQ(game.keyInput->controller, static_cast<C_Ctrler*>(game.actorSet->player));
  EXPECT_EQ(game.wrapList->background, game.imageTable->image[kBackImage]);
}

TEST_F(SceneLoopTest, SameScriptGivesTheSameCalls) {
  auto run = [this] {
    frameCount = 0;
    lastClock = 0;
    fake::Script s = script;
    s.randomNumbers = {5, 900, 17, 0, 1000, 3, 44, 512, 8, 77, 600, 2};
    s.randomFunction = nullptr;  // then the seeded generator
    s.randomMayRunOut = true;
    s.keys = [](int n, uint8_t* keys) { keys[ScanLeft] = n % 7 < 3; };
    s.closeAfter = [](const fake::Call& call) {
      return call.name == "Sleep" && fake::Now() > kBootClock + 3000;
    };
    fake::Reset(s);
    WinMain(nullptr, nullptr, nullptr, 1);
    return fake::CallStrings();
  };
  const auto first = run();
  const auto second = run();
  EXPECT_GT(first.size(), 100u);
  EXPECT_EQ(first, second);
}

}  // namespace
