// The title scene against the fake: the grass places drawn from the generator, the
// frame's calls in order, the parade's counter and its wrap, and both ways out.
#include "game/title.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "game/assets.h"
#include "platform/fake/fake_platform.h"
#include "tests/game/text_encoding.h"

namespace {

// With every file loaded, the fake hands out image k as handle k and sound k as
// 100 + k: the title music is 107, the start sound 104.
constexpr int kTitleMusicHandle = 107;
constexpr int kStartSoundHandle = 104;

// Scripted grass places: x draws 0 to 640 and y draws 0 to 50, both ends included.
int GrassXDraw(int k) { return k == 0 ? 640 : k == 1 ? 0 : 31 * k; }
int GrassYDraw(int k) { return k == 0 ? 50 : k == 1 ? 0 : (7 * k) % 51; }

std::deque<int> GrassDraws() {
  std::deque<int> draws;
  for (int k = 0; k < kTitleGrassCount; ++k) {
    draws.push_back(GrassXDraw(k));
    draws.push_back(GrassYDraw(k));
  }
  return draws;
}

std::vector<std::string> GrassCalls() {
  std::vector<std::string> calls;
  calls.reserve(kTitleGrassCount);
  for (int k = 0; k < kTitleGrassCount; ++k) {
    calls.push_back("DrawImage(" + std::to_string(GrassXDraw(k)) + "," +
                    std::to_string(380 + GrassYDraw(k)) + ",6,1)");
  }
  return calls;
}

// The parade with counter a, in drawing order: female, player, six lions.
std::vector<std::string> ParadeCalls(int a) {
  struct Figure {
    int image, behind, y;
  };
  const Figure figures[] = {{7, 50, 400},  {0, 150, 400}, {2, 250, 400}, {2, 400, 405},
                            {2, 420, 390}, {2, 440, 400}, {2, 460, 410}, {2, 480, 395}};
  std::vector<std::string> calls;
  for (const Figure& f : figures) {
    calls.push_back("DrawImageMirrored(" + std::to_string(2 * a - f.behind) + "," +
                    std::to_string(f.y) + "," + std::to_string(f.image) + ",1)");
  }
  return calls;
}

// One whole frame drawn with counter a, up to and including its present.
std::vector<std::string> FrameCalls(int a) {
  std::vector<std::string> calls = {"ClearDrawTarget()", "DrawImage(0,0,1,0)"};
  for (const std::string& c : GrassCalls()) {
    calls.push_back(c);
  }
  for (const std::string& c : ParadeCalls(a)) {
    calls.push_back(c);
  }
  calls.push_back("DrawImage(80,0,8,1)");
  calls.push_back("PresentBackBuffer()");
  return calls;
}

const std::vector<std::string> kClosingSteps = {"StopSoundHandle(107)", "PlaySoundHandle(104,0,1)",
                                                "WaitMilliseconds(500)"};

class TitleScene : public ::testing::Test {
 protected:
  // Loads every picture and sound, makes the scene's record and forgets the calls
  // so far, so that the record holds only what RunTitle does.
  void Start(fake::Script script) {
    script.randomNumbers = GrassDraws();
    fake::Reset(script);
    LoadImages(&images);
    LoadSounds(&sounds);
    InitTitle(&title, &images, &sounds);
    fake::ClearCalls();
  }

  ImageTable images{};
  SoundList sounds;
  TitleScreen title{};
};

TEST_F(TitleScene, InitCopiesTheHandlesAndDrawsFortyPlacesAlternatingXAndY) {
  fake::Script script;
  script.randomNumbers = GrassDraws();
  fake::Reset(script);
  LoadImages(&images);
  LoadSounds(&sounds);
  fake::ClearCalls();
  InitTitle(&title, &images, &sounds);

  std::vector<std::string> draws;
  for (int k = 0; k < kTitleGrassCount; ++k) {
    draws.push_back("GetRandomUpTo(640)");
    draws.push_back("GetRandomUpTo(50)");
  }
  EXPECT_EQ(fake::CallStrings(), draws);  // nothing but the forty draws
  for (int k = 0; k < kTitleGrassCount; ++k) {
    EXPECT_EQ(title.grassX[k], GrassXDraw(k)) << k;
    EXPECT_EQ(title.grassY[k], 380 + GrassYDraw(k)) << k;
  }
  // The extremes: a grass wholly off the right edge, and tops 430 and 380.
  EXPECT_EQ(title.grassX[0], 640);
  EXPECT_EQ(title.grassY[0], 430);
  EXPECT_EQ(title.grassY[1], 380);

  EXPECT_EQ(title.titleImage, 8);
  EXPECT_EQ(title.backImage, 1);
  EXPECT_EQ(title.grassImage, 6);
  EXPECT_EQ(title.kobelImage, 0);
  EXPECT_EQ(title.leoImage, 2);
  EXPECT_EQ(title.mesuImage, 7);
  EXPECT_EQ(title.startSound, kStartSoundHandle);
  EXPECT_EQ(title.titleMusic, kTitleMusicHandle);
}

// A key still held from the result scene: one frame with a = 0 is presented, no
// message is handled, then the start sound plays to its end and the pause follows.
TEST_F(TitleScene, InputHeldAtTheStartEndsTheSceneAfterOneFrame) {
  fake::Script script;
  script.anyInput = [](int) { return ScanUp; };
  Start(script);
  RunTitle(&title);

  std::vector<std::string> expected = {"PlaySoundHandle(107,3,1)"};
  for (const std::string& c : FrameCalls(0)) {
    expected.push_back(c);
  }
  expected.push_back("CheckAnyInput(7)");
  for (const std::string& c : kClosingSteps) {
    expected.push_back(c);
  }
  EXPECT_EQ(fake::CallStrings(), expected);
  // The first frame's parade, spelled out: the female at -50, the last lion at -480.
  EXPECT_EQ(expected[23], "DrawImageMirrored(-50,400,7,1)");
  EXPECT_EQ(expected[30], "DrawImageMirrored(-480,395,2,1)");
}

TEST_F(TitleScene, EachStepPresentsThenChecksInputThenMessagesThenWaits) {
  fake::Script script;
  script.anyInput = [](int n) { return n == 2 ? -1 : 0; };  // a pad or mouse button: -1
  Start(script);
  RunTitle(&title);

  const auto frames = screens::SplitFrames("ClearDrawTarget");
  ASSERT_EQ(frames.size(), 3u);
  for (int a = 0; a < 2; ++a) {
    std::vector<std::string> expected = FrameCalls(a);
    expected.push_back("CheckAnyInput(7)");
    expected.push_back("ProcessMessage()");
    expected.push_back("WaitMilliseconds(10)");
    EXPECT_EQ(frames[a], expected) << "frame " << a;
  }
  std::vector<std::string> last = FrameCalls(2);
  last.push_back("CheckAnyInput(7)");
  for (const std::string& c : kClosingSteps) {
    last.push_back(c);
  }
  EXPECT_EQ(frames[2], last);
  EXPECT_EQ(fake::CallStrings().front(), "PlaySoundHandle(107,3,1)");
}

// The counter is tested after the drawing and counted up after the wait: the steps
// draw with 0, 1, ... 561, then 1 again; 0 only in the first step.
TEST_F(TitleScene, ParadeRunsTwoPixelsAStepAndStartsOverAfter561) {
  constexpr int kFrames = 565;
  fake::Script script;
  script.anyInput = [](int n) { return n == kFrames - 1 ? ScanUp : 0; };
  Start(script);
  RunTitle(&title);

  std::vector<std::vector<std::string>> parades;
  for (const auto& frame : screens::SplitFrames("ClearDrawTarget")) {
    std::vector<std::string> parade;
    for (const std::string& call : frame) {
      if (call.rfind("DrawImageMirrored", 0) == 0) {
        parade.push_back(call);
      }
    }
    parades.push_back(parade);
  }
  ASSERT_EQ(parades.size(), static_cast<size_t>(kFrames));
  struct Step {
    int frame;  // from 0
    int a;
  };
  for (const Step s : {Step{0, 0}, Step{1, 1}, Step{2, 2}, Step{300, 300}, Step{560, 560},
                       Step{561, 561}, Step{562, 1}, Step{563, 2}, Step{564, 3}}) {
    EXPECT_EQ(parades[s.frame], ParadeCalls(s.a)) << "frame " << s.frame;
  }
  // The 562nd frame: the female far off the right edge, the last lion just past it.
  EXPECT_EQ(parades[561].front(), "DrawImageMirrored(1072,400,7,1)");
  EXPECT_EQ(parades[561].back(), "DrawImageMirrored(642,395,2,1)");
  // The 563rd draws with a = 1: the female at -48.
  EXPECT_EQ(parades[562].front(), "DrawImageMirrored(-48,400,7,1)");
  // The music was started once and is stopped once, at the end.
  EXPECT_EQ(fake::CallStrings({"PlaySoundHandle", "StopSoundHandle"}),
            (std::vector<std::string>{"PlaySoundHandle(107,3,1)", "StopSoundHandle(107)",
                                      "PlaySoundHandle(104,0,1)"}));
}

struct CloseCase {
  const char* name;
  const char* closingCall;  // the window closes right after this call
  int closingCallNumber;    // counting from 1
  int frames;               // presented before the scene ends
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class TitleClosed : public TitleScene, public ::testing::WithParamInterface<CloseCase> {};

// The loop is left at the next message check; the closing steps still run (the
// platform lets the start sound and the pause return at once).
TEST_P(TitleClosed, LeavesTheLoopAtTheNextMessageCheck) {
  const CloseCase c = GetParam();
  int seen = 0;
  fake::Script script;
  script.closeAfter = [&](const fake::Call& call) {
    return call.ToString() == c.closingCall && ++seen == c.closingCallNumber;
  };
  Start(script);
  RunTitle(&title);

  EXPECT_EQ(fake::CountCalls("PresentBackBuffer"), c.frames);
  EXPECT_EQ(fake::CountCalls("ProcessMessage"), c.frames);
  EXPECT_EQ(fake::CountCalls("WaitMilliseconds"), c.frames);  // c.frames - 1 steps, and 500
  const auto calls = fake::CallStrings();
  const std::vector<std::string> tail(calls.end() - 6, calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"PresentBackBuffer()", "CheckAnyInput(7)",
                                            "ProcessMessage()", "StopSoundHandle(107)",
                                            "PlaySoundHandle(104,0,1)", "WaitMilliseconds(500)"}));
}

INSTANTIATE_TEST_SUITE_P(
    Closing, TitleClosed,
    ::testing::Values(CloseCase{"WhileTheFirstFrameIsDrawn", "DrawImage(80,0,8,1)", 1, 1},
                      CloseCase{"AfterTheThirdPresent", "PresentBackBuffer()", 3, 3},
                      // The wait under way returns early; one more frame is drawn.
                      CloseCase{"DuringTheSecondWait", "WaitMilliseconds(10)", 2, 3}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

}  // namespace
