// The image table and the sound list after start-up: entries in load order, a
// failed load leaving -1 in its place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actor_set.h"
#include "game/actors/acter.h"
#include "game/game.h"
#include "platform/fake/fake_platform.h"
#include "tests/game/harmless_lions.h"

namespace {

// Runs InitGame against the recording fake and compares both the recorded load calls and the
// stored handles with two path lists, in which a file's position is its table index. One
// parameterised test repeats this with different files missing. Two further tests take the game
// on, through two single play frames and through the scene loop, and read the drawing and music
// calls from the same record. The fake's script and record are shared state, so each test resets
// them before InitGame.
const std::vector<std::string> kImageFiles = {
    "./img/Kobel.bmp", "./img/Back.bmp",   "./img/Leo.bmp",   "./img/Leo2.bmp",
    "./img/LeoD.bmp",  "./img/KobelD.bmp", "./img/Grass.bmp", "./img/Mesu.bmp",
    "./img/Title.bmp", "./img/Heart.bmp",  "./img/Cong.bmp"};
// The order matters beyond the load test: KobelBG.wav at index 8 gets handle 108 when nothing is
// missing, and the music test searches for that number.
const std::vector<std::string> kSoundFiles = {
    "./wav/Hit.wav",      "./wav/Get.wav",     "./wav/Res.wav",
    "./wav/Mesu.wav",     "./wav/Start.wav",   "./wav/Result_C.wav",
    "./wav/Result_G.wav", "./wav/KobelOP.wav", "./wav/KobelBG.wav"};

struct LoadCase {
  const char* name;
  std::vector<std::string> missing;
};

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of LoadCase.
void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.name; }

class StartUpLoads : public ::testing::TestWithParam<LoadCase> {};

TEST_P(StartUpLoads, TablesHoldEveryEntryInLoadOrder) {
  fake::Script script;
  script.missingFiles = GetParam().missing;
  // InitGame also draws the lions' countdowns, for which this script queues no numbers.
  script.randomMayRunOut = true;
  fake::Reset(script);
  Game game{};
  InitGame(&game);

  std::vector<std::string> expectedLoads;
  expectedLoads.reserve(kImageFiles.size() + kSoundFiles.size());
  for (const auto& file : kImageFiles) {
    expectedLoads.push_back("LoadImageFile(0," + file + ")");
  }
  for (const auto& file : kSoundFiles) {
    expectedLoads.push_back("LoadSoundFile(3,-1," + file + ")");
  }
  // A missing file is still requested, so the expected calls are the same for every case.
  EXPECT_EQ(fake::CallStrings({"LoadImageFile", "LoadSoundFile"}), expectedLoads);

  // The fake hands out handles in turn from 0 (images) and 100 (sounds), skipping
  // the files that are missing.
  auto isMissing = [&](const std::string& file) {
    for (const auto& m : GetParam().missing) {
      if (m == file) return true;
    }
    return false;
  };
  ImageHandle nextImage = 0;
  for (int entry = 0; entry < kImageCount; ++entry) {
    SCOPED_TRACE(kImageFiles[entry]);
    // The increment runs only for a file that is present, so a missing one uses up no handle:
    // without Kobel.bmp, entry 0 holds -1 and Back.bmp at entry 1 holds handle 0.
    EXPECT_EQ(game.imageTable->image[entry], isMissing(kImageFiles[entry]) ? -1 : nextImage++);
  }
  ASSERT_EQ(game.soundList->size(), 9u);
  SoundHandle nextSound = 100;
  for (int entry = 0; entry < kSoundCount; ++entry) {
    SCOPED_TRACE(kSoundFiles[entry]);
    EXPECT_EQ((*game.soundList)[entry], isMissing(kSoundFiles[entry]) ? -1 : nextSound++);
  }
  FreeGame(&game);
}

// The last argument makes each case's name part of its test name, so names must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(
    SomeFilesMissing, StartUpLoads,
    ::testing::Values(LoadCase{"AllPresent", {}},
                      LoadCase{"HeartAndStartMissing", {"./img/Heart.bmp", "./wav/Start.wav"}},
                      LoadCase{"FirstAndLastMissing",
                               {"./img/Kobel.bmp", "./img/Cong.bmp", "./wav/Hit.wav",
                                "./wav/KobelBG.wav"}},
                      LoadCase{"EverySoundMissing", kSoundFiles}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST(PlayFrameBackground, DrawnOpaqueAtTheOriginOverTheClearEveryFrame) {
  fake::Script quiet;
  quiet.randomFunction = HarmlessLions();  // no lion comes on in these two frames
  fake::Reset(quiet);
  // These globals outlive a Game, so values from an earlier test would otherwise carry over.
  frameCount = 0;
  lastClock = 0;
  Game game{};
  InitGame(&game);
  game.scene = Scene::Play;
  RunPlayFrame(&game);
  RunPlayFrame(&game);
  std::vector<std::string> draws;  // the clears and the draws at the origin
  for (const std::string& call : fake::CallStrings({"ClearDrawTarget", "DrawImage"})) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test and drops draws at other places.
    if (call == "ClearDrawTarget()" || call.rfind("DrawImage(0,0,", 0) == 0) {
      draws.push_back(call);
    }
  }
  // The loading screen's clear, then clear + background in each frame.
  ASSERT_GE(draws.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(draws.end() - 4, draws.end()),
            (std::vector<std::string>{"ClearDrawTarget()", "DrawImage(0,0,1,0)",
                                      "ClearDrawTarget()", "DrawImage(0,0,1,0)"}));
  FreeGame(&game);
}

TEST(PlayMusic, StartsWhenTheTitleEndsAndStopsWhenTheResultBegins) {
  fake::Script script;
  script.anyInput = [](int) { return 30; };
  script.randomMayRunOut = true;
  int stops = 0;
  script.closeAfter = [&](const fake::Call& call) {
    // The stop alone does not close the game; that waits for a ProcessMessage call after it.
    stops += call.ToString() == "StopSoundHandle(108)";
    return stops == 1 && call.name == "ProcessMessage";
  };
  fake::Reset(script);
  frameCount = 0;
  lastClock = 0;
  Game game{};
  InitGame(&game);
  RunGame(&game);
  std::vector<std::string> music;  // of the play music, sound 8; the title has its own
  for (const std::string& call : fake::CallStrings({"PlaySoundHandle", "StopSoundHandle"})) {
    if (call.find("(108") != std::string::npos) {
      music.push_back(call);
    }
  }
  // Comparing the whole list also rules out a second start or stop.
  EXPECT_EQ(music, (std::vector<std::string>{"PlaySoundHandle(108,3,1)", "StopSoundHandle(108)"}));
  FreeGame(&game);
}

}  // namespace
