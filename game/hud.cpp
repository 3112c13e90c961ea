// The loading screen, shown while the pictures and sounds load, and the heads-up
// display, the band of 50 pixels below the field drawn at the end of every play frame.
#include "game/hud.h"

#include "game/actors/acter.h"
#include "game/records.h"
#include "game/screen.h"
#include "platform/platform.h"

namespace {
constexpr int32_t kLoadingTextX = 10;
constexpr int32_t kLoadingTextY = 10;

// The band's box stops one column short of the screen's right edge, so the column
// x = 639 keeps whatever the play frame drew there.
constexpr int32_t kBandTop = kFieldHeight;
constexpr int32_t kBandRight = kScreenWidth - 1;
constexpr int32_t kScoreTextX = 20;
constexpr int32_t kTimeTextX = 170;
constexpr int32_t kLivesLabelX = 380;
constexpr int32_t kBandTextY = 440;
constexpr int32_t kFirstHeartX = 480;
constexpr int32_t kHeartY = 435;
}  // namespace

void ShowLoading() {
  ClearDrawTarget();
  const ColorValue black = MakeColor(0, 0, 0);
  DrawRectangle(0, 0, kScreenWidth, kScreenHeight, black, 1);
  const ColorValue white = MakeColor(255, 255, 255);
  DrawFormattedText(kLoadingTextX, kLoadingTextY, white, "ろーどちゅー");
  PresentBackBuffer();
}

void DrawHud(const ScoreBoard* scoreBoard) {
  const ColorValue black = MakeColor(0, 0, 0);
  DrawRectangle(0, kBandTop, kBandRight, kScreenHeight, black, 1);
  // The spaces in these two are full-width (U+3000).
  DrawFormattedText(kScoreTextX, kBandTextY, scoreBoard->textColor, "しあわせ　%d",
                    scoreBoard->score);
  // -1 in the frame that runs out of time, when elapsed has become 101.
  DrawFormattedText(kTimeTextX, kBandTextY, scoreBoard->textColor, "じゅみょう　%d",
                    kRoundTimeUnits - scoreBoard->elapsed);
  const ColorValue white = MakeColor(255, 255, 255);
  DrawFormattedText(kLivesLabelX, kBandTextY, white, "たいりょく");
  // No heart for lives 0, nor for the -1 of the blinking after the last touch.
  for (int32_t k = 0; k < scoreBoard->lives; ++k) {
    DrawImage(kFirstHeartX + kSpriteSize * k, kHeartY, scoreBoard->heartImage, 1);
  }
}
