// The loading screen and the heads-up display: their exact calls, the texts in
// Shift-JIS, the time left and the hearts for every kind of score board.
#include "game/hud.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/records.h"
#include "platform/fake/fake_platform.h"
#include "tests/game/text_encoding.h"

namespace {

using screens::Hex;
using screens::kWhite;
using screens::Sjis;
using screens::TextCall;

constexpr ImageHandle kHeart = 9;  // the image table's entry 9, as the fake numbers it

TEST(LoadingScreen, ClearsFillsBlackWritesItsLineInWhiteAndPresents) {
  fake::Reset();
  ShowLoading();
  // Each colour is made right before the draw that uses it.
  EXPECT_EQ(fake::CallStrings(), (std::vector<std::string>{
                                     "ClearDrawTarget()",
                                     "MakeColor(0,0,0)",
                                     "DrawRectangle(0,0,640,480,0,1)",
                                     "MakeColor(255,255,255)",
                                     TextCall(10, 10, kWhite, "ろーどちゅー"),
                                     "PresentBackBuffer()",
                                 }));
}

// The literals reach the platform in code page 932: the long vowel mark is U+30FC
// (81 5B), not one of its look-alikes, and the spaces of the band are full-width.
TEST(GameTexts, ReachThePlatformAsShiftJisBytes) {
  fake::Reset();
  ShowLoading();
  ScoreBoard board{0, 0, 0, kWhite, kHeart};
  DrawHud(&board);
  std::vector<std::string> formats;
  for (const fake::Call& call : fake::Calls()) {
    if (call.name == "DrawFormattedText") {
      formats.push_back(Hex(call.format));
    }
  }
  EXPECT_EQ(formats, (std::vector<std::string>{
                         "82 EB 81 5B 82 C7 82 BF 82 E3 81 5B",        // ろーどちゅー
                         "82 B5 82 A0 82 ED 82 B9 81 40 25 64",        // しあわせ　%d
                         "82 B6 82 E3 82 DD 82 E5 82 A4 81 40 25 64",  // じゅみょう　%d
                         "82 BD 82 A2 82 E8 82 E5 82 AD",              // たいりょく
                     }));
}

TEST(Hud, AtARoundsStartShowsScoreZeroTimeHundredAndThreeHearts) {
  fake::Reset();
  ScoreBoard board{0, 0, kStartLives, kWhite, kHeart};
  DrawHud(&board);
  // The box stops at 639: the column x = 639 of the band is left as the frame drew it.
  EXPECT_EQ(fake::CallStrings(), (std::vector<std::string>{
                                     "MakeColor(0,0,0)",
                                     "DrawRectangle(0,430,639,480,0,1)",
                                     TextCall(20, 440, kWhite, "しあわせ　0"),
                                     TextCall(170, 440, kWhite, "じゅみょう　100"),
                                     "MakeColor(255,255,255)",
                                     TextCall(380, 440, kWhite, "たいりょく"),
                                     "DrawImage(480,435,9,1)",
                                     "DrawImage(512,435,9,1)",
                                     "DrawImage(544,435,9,1)",
                                 }));
}

struct HudCase {
  const char* name;
  ScoreBoard board;
  std::string scoreText;
  std::string timeText;
  std::vector<std::string> hearts;
};

void PrintTo(const HudCase& c, std::ostream* out) { *out << c.name; }

class HudShows : public ::testing::TestWithParam<HudCase> {};

// The score and time texts take the board's colour; the label is always white.
TEST_P(HudShows, ScoreTimeLeftAndOneHeartPerLife) {
  const HudCase& c = GetParam();
  fake::Reset();
  DrawHud(&c.board);
  const ColorValue color = c.board.textColor;
  std::vector<std::string> expected = {
      "MakeColor(0,0,0)",
      "DrawRectangle(0,430,639,480,0,1)",
      TextCall(20, 440, color, c.scoreText),
      TextCall(170, 440, color, c.timeText),
      "MakeColor(255,255,255)",
      TextCall(380, 440, kWhite, "たいりょく"),
  };
  expected.insert(expected.end(), c.hearts.begin(), c.hearts.end());
  EXPECT_EQ(fake::CallStrings(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    EveryBoard, HudShows,
    ::testing::Values(
        HudCase{"MidRound",
                {1200, 37, 2, kWhite, kHeart},
                "しあわせ　1200",
                "じゅみょう　63",
                {"DrawImage(480,435,9,1)", "DrawImage(512,435,9,1)"}},
        HudCase{"OneLifeInTheLastUnit",
                {300, 100, 1, kWhite, kHeart},
                "しあわせ　300",
                "じゅみょう　0",
                {"DrawImage(480,435,9,1)"}},
        HudCase{"NoLivesLeft", {500, 12, 0, kWhite, kHeart}, "しあわせ　500", "じゅみょう　88", {}},
        // The blinking after the fourth touch, in the frame in which time runs out.
        HudCase{"LivesMinusOneAtTimeUp",
                {800, 101, -1, kWhite, kHeart},
                "しあわせ　800",
                "じゅみょう　-1",
                {}},
        HudCase{"TextColourFromTheBoard",
                {100, 1, 1, 0x00FF00, kHeart},
                "しあわせ　100",
                "じゅみょう　99",
                {"DrawImage(480,435,9,1)"}},
        HudCase{"MoreLivesThanThree",
                {0, 0, 5, kWhite, kHeart},
                "しあわせ　0",
                "じゅみょう　100",
                {"DrawImage(480,435,9,1)", "DrawImage(512,435,9,1)", "DrawImage(544,435,9,1)",
                 "DrawImage(576,435,9,1)", "DrawImage(608,435,9,1)"}},
        // A heart picture that failed to load: the platform ignores -1, nothing else
        // changes.
        HudCase{"HeartImageMissing",
                {0, 0, 3, kWhite, -1},
                "しあわせ　0",
                "じゅみょう　100",
                {"DrawImage(480,435,-1,1)", "DrawImage(512,435,-1,1)", "DrawImage(544,435,-1,1)"}}),
    [](const ::testing::TestParamInfo<HudCase>& info) { return std::string(info.param.name); });

TEST(Hud, ChangesNothingOnTheBoardAndPresentsNothing) {
  fake::Reset();
  ScoreBoard board{400, 20, 2, kWhite, kHeart};
  const ScoreBoard before = board;
  DrawHud(&board);
  EXPECT_EQ(board.score, before.score);
  EXPECT_EQ(board.elapsed, before.elapsed);
  EXPECT_EQ(board.lives, before.lives);
  EXPECT_EQ(fake::CountCalls("PresentBackBuffer"), 0);
  EXPECT_EQ(fake::CountCalls("ClearDrawTarget"), 0);
}

}  // namespace
