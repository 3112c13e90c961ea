// The result scene against the fake: the total by both formulas, the frame in which
// each row comes in, the texts and hearts chosen, the runners of a cleared round,
// the music of each kind, the window's closing and the wait for a new press.
#include "game/result.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/assets.h"
#include "game/records.h"
#include "platform/fake/fake_platform.h"
#include "tests/game/text_encoding.h"

namespace {

using screens::kBlack;
using screens::kWhite;
using screens::TextCall;

// With every file loaded the fake hands out image k as handle k and sound k as
// 100 + k: the cleared round's music is 105, the failed round's 106.
constexpr int kClearedMusic = 105;
constexpr int kFailedMusic = 106;
constexpr int kAnimationFrames = 402;  // i = 0 to 401

const std::string kPrompt = "なにかキーをおすとタイトルにもどるよ";
const std::string kNoTimeLeft = "おんなのこの おしりばかりみてた";  // a plain space

// Released at the first check of the wait, pressed at the second.
int PressAfterRelease(int n) { return n == 0 ? 0 : ScanUp; }

class ResultScene : public ::testing::Test {
 protected:
  // Loads every picture and sound, fills the record from the board and forgets the
  // calls so far.
  void Start(const ScoreBoard& b, fake::Script script = {}) {
    if (!script.anyInput) {
      script.anyInput = PressAfterRelease;
    }
    fake::Reset(script);
    LoadImages(&images);
    LoadSounds(&sounds);
    board = b;
    InitResult(&screen, &images, &board, &sounds);
    fake::ClearCalls();
  }

  // The animation's frames, each from its music check to its present (and, for the
  // last, the start of the wait); the calls of the scene's end are left out.
  static std::vector<std::vector<std::string>> AnimationFrames() {
    auto frames = screens::SplitFrames("IsSoundPlaying");
    if (frames.size() > kAnimationFrames) {
      frames.resize(kAnimationFrames);
    }
    return frames;
  }

  static bool Contains(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }

  // The calls of a frame from the one after `from` up to, not including, `to`.
  static std::vector<std::string> Between(const std::vector<std::string>& frame,
                                          const std::string& from, const std::string& to) {
    auto begin = std::find(frame.begin(), frame.end(), from);
    EXPECT_NE(begin, frame.end()) << from;
    if (begin == frame.end()) {
      return {};
    }
    return {begin + 1, std::find(begin + 1, frame.end(), to)};
  }

  ImageTable images{};
  SoundList sounds;
  ScoreBoard board{};
  ResultScreen screen{};
};

TEST_F(ResultScene, InitFillsTheRecordOnceWithHandlesColoursAndTheTwoMusics) {
  fake::Reset();
  LoadImages(&images);
  LoadSounds(&sounds);
  fake::ClearCalls();
  InitResult(&screen, &images, &board, &sounds);
  EXPECT_EQ(fake::CallStrings(),
            (std::vector<std::string>{"MakeColor(255,255,255)", "MakeColor(0,0,0)"}));
  EXPECT_EQ(screen.scoreBoard, &board);
  EXPECT_EQ(screen.kind, ResultKind::Failed);
  EXPECT_EQ(screen.backImage, 1);
  EXPECT_EQ(screen.grassImage, 6);
  EXPECT_EQ(screen.kobelImage, 0);
  EXPECT_EQ(screen.leoImage, 2);
  EXPECT_EQ(screen.leoDImage, 4);
  EXPECT_EQ(screen.mesuImage, 7);
  EXPECT_EQ(screen.heartImage, 9);
  EXPECT_EQ(screen.congImage, 10);
  EXPECT_EQ(screen.resultMusic, (SoundList{kClearedMusic, kFailedMusic}));
  EXPECT_EQ(screen.white, kWhite);
  EXPECT_EQ(screen.black, kBlack);
}

struct TotalCase {
  const char* name;
  ResultKind kind;
  ScoreBoard board;  // score, elapsed, lives
  int32_t total;
  int32_t remainingShown;
  std::string timeText;  // drawn at (250, 160)
};

void PrintTo(const TotalCase& c, std::ostream* out) { *out << c.name; }

class ResultTotal : public ResultScene, public ::testing::WithParamInterface<TotalCase> {};

// With lives and remaining both at 0 or above: score + 10 ((lives + 12) 50 - remaining);
// otherwise score + 10 (100 - remaining), and only then a negative remaining shows 0.
// The kind plays no part in it.
TEST_P(ResultTotal, WorksOutTheTotalAndShowsTheTimeLeft) {
  const TotalCase& c = GetParam();
  Start(c.board);
  EXPECT_EQ(RunResult(&screen, c.kind), 0);
  EXPECT_EQ(screen.kind, c.kind);
  EXPECT_EQ(screen.score, c.board.score);
  EXPECT_EQ(screen.lives, c.board.lives);
  EXPECT_EQ(screen.total, c.total);
  EXPECT_EQ(screen.remaining, c.remainingShown);
  // The board is left for the scene loop's reset.
  EXPECT_EQ(board.score, c.board.score);
  EXPECT_EQ(board.elapsed, c.board.elapsed);
  EXPECT_EQ(board.lives, c.board.lives);

  const auto frames = AnimationFrames();
  ASSERT_EQ(frames.size(), static_cast<size_t>(kAnimationFrames));
  const auto& last = frames.back();
  EXPECT_TRUE(
      Contains(last, TextCall(100, 120, kWhite, "しあわせ　" + std::to_string(c.board.score))));
  EXPECT_EQ(Between(last, TextCall(150, 160, kWhite, "じゅみょう"), "DrawImage(150,190,2,1)"),
            (std::vector<std::string>{TextCall(250, 160, kWhite, c.timeText)}));
  EXPECT_TRUE(
      Contains(last, TextCall(360, 260, kWhite, std::to_string(c.total) + "くらいすばらしかった")));
}

INSTANTIATE_TEST_SUITE_P(
    Rounds, ResultTotal,
    ::testing::Values(
        TotalCase{
            "ClearedWithTimeLeft", ResultKind::Cleared, {500, 40, 2, kWhite, 9}, 6900, 60, "60"},
        TotalCase{"ClearedAtElapsed100",
                  ResultKind::Cleared,
                  {1200, 100, 0, kWhite, 9},
                  7200,
                  0,
                  kNoTimeLeft},
        TotalCase{"LostByLionHits", ResultKind::Failed, {300, 30, -1, kWhite, 9}, 600, 70, "70"},
        // -1 goes into the second formula, then shows as 0.
        TotalCase{"LostByTime", ResultKind::Failed, {800, 101, 1, kWhite, 9}, 1810, 0, kNoTimeLeft},
        // The female reached in the frame in which the time ran out.
        TotalCase{"ClearedWithRemainingMinusOne",
                  ResultKind::Cleared,
                  {900, 101, 2, kWhite, 9},
                  1910,
                  0,
                  kNoTimeLeft},
        TotalCase{"ClearedWithLivesMinusOne",
                  ResultKind::Cleared,
                  {500, 40, -1, kWhite, 9},
                  900,
                  60,
                  "60"},
        TotalCase{"LostByTimeAndLions",
                  ResultKind::Failed,
                  {0, 101, -1, kWhite, 9},
                  1010,
                  0,
                  kNoTimeLeft},
        // The first formula with all the time left: every unit left lowers the total.
        TotalCase{
            "FailedWithAllTimeLeft", ResultKind::Failed, {0, 0, 3, kWhite, 9}, 6500, 100, "100"}),
    [](const ::testing::TestParamInfo<TotalCase>& info) { return std::string(info.param.name); });

// A failed round with lives 2: the frames 0 and 401 whole, the end of the scene, and
// the frame in which each row comes in and stays.
TEST_F(ResultScene, RowsComeInAfterTheirThresholdsAndThePromptInTheLastFrame) {
  Start({500, 40, 2, kWhite, 9});
  EXPECT_EQ(RunResult(&screen, ResultKind::Failed), 0);
  const auto frames = AnimationFrames();
  ASSERT_EQ(frames.size(), static_cast<size_t>(kAnimationFrames));

  EXPECT_EQ(frames[0], (std::vector<std::string>{
                           "IsSoundPlaying(106)", "PlaySoundHandle(106,3,1)", "ClearDrawTarget()",
                           "DrawImage(0,0,1,0)", "DrawRectangle(0,100,640,340,0,1)",
                           "PresentBackBuffer()", "ProcessMessage()", "WaitMilliseconds(10)"}));
  EXPECT_EQ(frames[1][0], "IsSoundPlaying(106)");
  EXPECT_EQ(frames[1][1], "ClearDrawTarget()");  // playing now: not started again

  EXPECT_EQ(frames[401], (std::vector<std::string>{
                             "IsSoundPlaying(106)",
                             "ClearDrawTarget()",
                             "DrawImage(0,0,1,0)",
                             "DrawRectangle(0,100,640,340,0,1)",
                             "DrawImage(50,110,6,1)",
                             TextCall(100, 120, kWhite, "しあわせ　500"),
                             "DrawImage(100,150,0,1)",
                             TextCall(150, 160, kWhite, "じゅみょう"),
                             TextCall(250, 160, kWhite, "60"),
                             "DrawImage(150,190,2,1)",
                             TextCall(200, 200, kWhite, "たいりょく"),
                             "DrawImage(300,195,9,1)",
                             "DrawImage(332,195,9,1)",
                             "DrawImage(100,250,7,1)",
                             TextCall(150, 260, kWhite, "じんせいのすばらしさ"),
                             TextCall(360, 260, kWhite, "6900くらいすばらしかった"),
                             TextCall(10, 400, kBlack, kPrompt),
                             "PresentBackBuffer()",
                             "WaitForAnyInput()",  // no message handled after the last frame
                         }));
  const auto calls = fake::CallStrings();
  EXPECT_EQ(std::vector<std::string>(calls.end() - 4, calls.end()),
            (std::vector<std::string>{"IsSoundPlaying(105)", "IsSoundPlaying(106)",
                                      "StopSoundHandle(106)", "WaitMilliseconds(500)"}));
  EXPECT_EQ(fake::CountCalls("PresentBackBuffer"), kAnimationFrames);
  EXPECT_EQ(fake::CountCalls("ProcessMessage"), kAnimationFrames - 1);
  EXPECT_EQ(fake::CountCalls("WaitMilliseconds"), kAnimationFrames);  // 401 of 10, one of 500

  struct Row {
    const char* name;
    std::string firstCall;
    int firstFrame;
  };
  const Row rows[] = {
      {"score", "DrawImage(50,110,6,1)", 51},
      {"time", "DrawImage(100,150,0,1)", 101},
      {"lives", "DrawImage(150,190,2,1)", 151},
      {"life", "DrawImage(100,250,7,1)", 251},
      {"total", TextCall(360, 260, kWhite, "6900くらいすばらしかった"), 351},
      {"prompt", TextCall(10, 400, kBlack, kPrompt), 401},
  };
  for (const Row& row : rows) {
    for (int f = 0; f < kAnimationFrames; ++f) {
      EXPECT_EQ(Contains(frames[f], row.firstCall), f >= row.firstFrame)
          << row.name << " row in frame " << f;
    }
  }
}

struct LivesCase {
  const char* name;
  int32_t lives;
  std::vector<std::string> drawn;  // after the label "たいりょく"
};

void PrintTo(const LivesCase& c, std::ostream* out) { *out << c.name; }

class ResultLives : public ResultScene, public ::testing::WithParamInterface<LivesCase> {};

TEST_P(ResultLives, ShowsHeartsOrTheTextForNoneLeft) {
  const LivesCase& c = GetParam();
  Start({200, 50, c.lives, kWhite, 9});
  RunResult(&screen, ResultKind::Failed);
  const auto frames = AnimationFrames();
  ASSERT_EQ(frames.size(), static_cast<size_t>(kAnimationFrames));
  EXPECT_EQ(
      Between(frames.back(), TextCall(200, 200, kWhite, "たいりょく"), "DrawImage(100,250,7,1)"),
      c.drawn);
}

INSTANTIATE_TEST_SUITE_P(
    EveryLivesCount, ResultLives,
    ::testing::Values(
        LivesCase{"Three",
                  3,
                  {"DrawImage(300,195,9,1)", "DrawImage(332,195,9,1)", "DrawImage(364,195,9,1)"}},
        LivesCase{"One", 1, {"DrawImage(300,195,9,1)"}},
        LivesCase{"None", 0, {TextCall(300, 200, kWhite, "ひんしのじゅうしょう")}},
        LivesCase{"MinusOne", -1, {TextCall(300, 200, kWhite, "らいおんたちに もてあそばれた")}}),
    [](const ::testing::TestParamInfo<LivesCase>& info) { return std::string(info.param.name); });

// After a cleared round: the picture, then the lion, the player and the female
// running right 100 pixels apart from j = -150; from frame 300 (j = 450) the player
// stands facing the female while the lion runs on to 752.
TEST_F(ResultScene, ClearedRoundShowsItsPictureAndTheRunners) {
  Start({500, 40, 2, kWhite, 9});
  RunResult(&screen, ResultKind::Cleared);
  const auto frames = AnimationFrames();
  ASSERT_EQ(frames.size(), static_cast<size_t>(kAnimationFrames));
  struct Runners {
    int frame;
    std::vector<std::string> drawn;  // after the band
  };
  const Runners cases[] = {
      {0,
       {"DrawImage(0,0,10,1)", "DrawImageMirrored(-50,400,4,1)", "DrawImageMirrored(-150,400,0,1)",
        "DrawImageMirrored(-250,400,7,1)"}},
      {1,
       {"DrawImage(0,0,10,1)", "DrawImageMirrored(-48,400,4,1)", "DrawImageMirrored(-148,400,0,1)",
        "DrawImageMirrored(-248,400,7,1)"}},
      {299,
       {"DrawImage(0,0,10,1)", "DrawImageMirrored(548,400,4,1)", "DrawImageMirrored(448,400,0,1)",
        "DrawImageMirrored(348,400,7,1)"}},
      {300,
       {"DrawImage(0,0,10,1)", "DrawImageMirrored(550,400,4,1)", "DrawImage(450,400,0,1)",
        "DrawImageMirrored(350,400,7,1)"}},
      {401,
       {"DrawImage(0,0,10,1)", "DrawImageMirrored(752,400,4,1)", "DrawImage(450,400,0,1)",
        "DrawImageMirrored(350,400,7,1)"}},
  };
  for (const Runners& c : cases) {
    const auto after = Between(frames[c.frame], "DrawRectangle(0,100,640,340,0,1)", "");
    ASSERT_GE(after.size(), c.drawn.size()) << "frame " << c.frame;
    EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + c.drawn.size()), c.drawn)
        << "frame " << c.frame;
  }
}

TEST_F(ResultScene, FailedRoundDrawsNoPictureNorRunnersBelowTheBand) {
  Start({500, 40, 2, kWhite, 9});
  RunResult(&screen, ResultKind::Failed);
  EXPECT_EQ(fake::CountCalls("DrawImageMirrored"), 0);
  for (const auto& frame : AnimationFrames()) {
    EXPECT_FALSE(Contains(frame, "DrawImage(0,0,10,1)"));
  }
}

struct MusicCase {
  const char* name;
  ResultKind kind;
  int music;
  std::vector<std::string> end;  // the calls after the wait for a press
};

void PrintTo(const MusicCase& c, std::ostream* out) { *out << c.name; }

class ResultMusic : public ResultScene, public ::testing::WithParamInterface<MusicCase> {};

// The kind's music is asked about in every frame, started once, and stopped after
// the press; the other music is never started.
TEST_P(ResultMusic, PlaysTheKindsMusicAndStopsItAfterThePress) {
  const MusicCase& c = GetParam();
  Start({100, 20, 1, kWhite, 9});
  RunResult(&screen, c.kind);
  const std::string asked = "IsSoundPlaying(" + std::to_string(c.music) + ")";
  for (const auto& frame : AnimationFrames()) {
    EXPECT_EQ(frame.front(), asked);
  }
  EXPECT_EQ(fake::CallStrings({"PlaySoundHandle", "StopSoundHandle"}),
            (std::vector<std::string>{"PlaySoundHandle(" + std::to_string(c.music) + ",3,1)",
                                      "StopSoundHandle(" + std::to_string(c.music) + ")"}));
  const auto calls = fake::CallStrings();
  const auto wait = std::find(calls.begin(), calls.end(), "WaitForAnyInput()");
  ASSERT_NE(wait, calls.end());
  EXPECT_EQ(std::vector<std::string>(wait + 1, calls.end()), c.end);
  EXPECT_EQ(fake::CountCalls("IsSoundPlaying"),
            kAnimationFrames + static_cast<int>(c.end.size()) - 2);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, ResultMusic,
    ::testing::Values(MusicCase{"Cleared",
                                ResultKind::Cleared,
                                kClearedMusic,
                                {"IsSoundPlaying(105)", "StopSoundHandle(105)",
                                 "WaitMilliseconds(500)"}},
                      MusicCase{"Failed",
                                ResultKind::Failed,
                                kFailedMusic,
                                {"IsSoundPlaying(105)", "IsSoundPlaying(106)",
                                 "StopSoundHandle(106)", "WaitMilliseconds(500)"}}),
    [](const ::testing::TestParamInfo<MusicCase>& info) { return std::string(info.param.name); });

// A music already playing is not started again; one found silent in a later frame
// is started again from its beginning.
TEST_F(ResultScene, MusicIsStartedWheneverItIsFoundNotPlaying) {
  fake::Script script;
  int presents = 0;
  script.closeAfter = [&presents](const fake::Call& call) {
    if (call.name == "PresentBackBuffer" && ++presents == 100) {
      StopSoundHandle(kFailedMusic);  // the music falls silent after frame 99
    }
    return false;
  };
  Start({100, 20, 1, kWhite, 9}, script);
  PlaySoundHandle(kFailedMusic, PlayLooping, 1);  // already playing as the scene begins
  fake::ClearCalls();
  RunResult(&screen, ResultKind::Failed);
  const auto frames = AnimationFrames();
  ASSERT_EQ(frames.size(), static_cast<size_t>(kAnimationFrames));
  for (int f = 0; f < kAnimationFrames; ++f) {
    EXPECT_EQ(Contains(frames[f], "PlaySoundHandle(106,3,1)"), f == 100) << "frame " << f;
  }
}

// A music that failed to load answers -1: it is neither started nor stopped.
TEST_F(ResultScene, MissingMusicIsNeitherStartedNorStopped) {
  fake::Script script;
  script.missingFiles = {"./wav/Result_G.wav"};
  Start({100, 20, 1, kWhite, 9}, script);
  ASSERT_EQ(screen.resultMusic[1], -1);
  EXPECT_EQ(RunResult(&screen, ResultKind::Failed), 0);
  EXPECT_EQ(fake::CountCalls("PlaySoundHandle"), 0);
  EXPECT_EQ(fake::CountCalls("StopSoundHandle"), 0);
  EXPECT_EQ(fake::CountCalls("PresentBackBuffer"), kAnimationFrames);
  const auto calls = fake::CallStrings();
  EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
            (std::vector<std::string>{"IsSoundPlaying(105)", "IsSoundPlaying(-1)",
                                      "WaitMilliseconds(500)"}));
}

struct CloseCase {
  const char* name;
  const char* closingCall;  // the window closes right after this call
  int closingCallNumber;    // counting from 1
  int frames;               // presented in all
  int result;
  std::vector<std::string> tail;
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class ResultClosed : public ResultScene, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ResultClosed, EndsTheSceneAsTheWindowCloses) {
  const CloseCase& c = GetParam();
  int seen = 0;
  fake::Script script;
  script.closeAfter = [&](const fake::Call& call) {
    return call.ToString() == c.closingCall && ++seen == c.closingCallNumber;
  };
  Start({500, 40, 2, kWhite, 9}, script);
  EXPECT_EQ(RunResult(&screen, ResultKind::Failed), c.result);
  EXPECT_EQ(fake::CountCalls("PresentBackBuffer"), c.frames);
  const auto calls = fake::CallStrings();
  ASSERT_GE(calls.size(), c.tail.size());
  EXPECT_EQ(std::vector<std::string>(calls.end() - static_cast<long>(c.tail.size()), calls.end()),
            c.tail);
  if (c.result == 1) {
    // Straight out: no wait for input, the music left playing, no pause.
    EXPECT_EQ(fake::CountCalls("WaitForAnyInput"), 0);
    EXPECT_EQ(fake::CountCalls("StopSoundHandle"), 0);
    EXPECT_EQ(IsSoundPlaying(kFailedMusic), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Closing, ResultClosed,
    ::testing::Values(CloseCase{"DuringTheFirstFrame",
                                "ClearDrawTarget()",
                                1,
                                1,
                                1,
                                {"PresentBackBuffer()", "ProcessMessage()"}},
                      CloseCase{"AfterFrame200",
                                "PresentBackBuffer()",
                                201,
                                201,
                                1,
                                {"PresentBackBuffer()", "ProcessMessage()"}},
                      // The wait under way returns early; the next frame is still drawn.
                      CloseCase{"DuringAWait",
                                "WaitMilliseconds(10)",
                                50,
                                51,
                                1,
                                {"PresentBackBuffer()", "ProcessMessage()"}},
                      // After the last frame no message is handled: the wait for input notices.
                      CloseCase{
                          "AfterTheLastFrame",
                          "PresentBackBuffer()",
                          402,
                          402,
                          0,
                          {"PresentBackBuffer()", "WaitForAnyInput()", "IsSoundPlaying(105)",
                           "IsSoundPlaying(106)", "StopSoundHandle(106)", "WaitMilliseconds(500)"}},
                      CloseCase{"WhileWaitingForAPress",
                                "WaitForAnyInput()",
                                1,
                                402,
                                0,
                                {"WaitForAnyInput()", "IsSoundPlaying(105)", "IsSoundPlaying(106)",
                                 "StopSoundHandle(106)", "WaitMilliseconds(500)"}}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// An arrow key still held from play when the animation ends does not end the scene:
// the wait lets it go and takes the next press. The scene itself never looks at input.
TEST_F(ResultScene, InputHeldWhenTheAnimationEndsMustBeReleasedAndPressedAnew) {
  int lastCheck = -1;
  fake::Script script;
  script.anyInput = [&lastCheck](int n) {
    lastCheck = std::max(lastCheck, n);
    if (n < 5) {
      return static_cast<int>(ScanRight);  // still held
    }
    return n < 8 ? 0 : static_cast<int>(ScanDown);  // released, then a new press
  };
  Start({500, 40, 2, kWhite, 9}, script);
  const int32_t before = fake::Now();
  EXPECT_EQ(RunResult(&screen, ResultKind::Cleared), 0);
  EXPECT_EQ(fake::CountCalls("CheckAnyInput"), 0);
  EXPECT_EQ(fake::CountCalls("WaitForAnyInput"), 1);
  EXPECT_EQ(lastCheck, 8);  // the wait went on to the new press
  // 401 steps of 10 ms, nine checks of 1 ms, the pause.
  EXPECT_EQ(fake::Now() - before, 401 * 10 + 9 + 500);
  const auto calls = fake::CallStrings();
  EXPECT_EQ(std::vector<std::string>(calls.end() - 4, calls.end()),
            (std::vector<std::string>{"WaitForAnyInput()", "IsSoundPlaying(105)",
                                      "StopSoundHandle(105)", "WaitMilliseconds(500)"}));
}

}  // namespace
