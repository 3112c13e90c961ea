// The title scene: the title music, the background with twenty grass along its
// bottom, the parade running left to right and the title picture on top, one frame
// a step until any input; then the start sound and a half-second pause.
#include "game/title.h"

#include "game/screen.h"
#include "platform/platform.h"

namespace {
constexpr int32_t kGrassTop = 380;
constexpr int32_t kGrassSpread = 50;  // grass tops lie from kGrassTop to kGrassTop + this
constexpr int32_t kTitleX = 80;
constexpr int32_t kParadeStep = 2;    // pixels a step
constexpr int32_t kParadeLast = 560;  // the counter is set back once it is above this
constexpr int kStepWaitMs = 10;
constexpr int kEndPauseMs = 500;

// The parade, drawn in this order, each figure mirrored so that it faces right, the
// way it runs: the female leads, the player follows, then six lions.
struct ParadeFigure {
  ImageHandle TitleScreen::*image;
  int32_t behind;  // drawn at x = kParadeStep * a - behind
  int32_t y;
};
constexpr ParadeFigure kParade[] = {
    {&TitleScreen::mesuImage, 50, 400},    // the female
    {&TitleScreen::kobelImage, 150, 400},  // the player
    {&TitleScreen::leoImage, 250, 400},    // the first lion, well ahead of the pack
    {&TitleScreen::leoImage, 400, 405},   {&TitleScreen::leoImage, 420, 390},
    {&TitleScreen::leoImage, 440, 400},   {&TitleScreen::leoImage, 460, 410},
    {&TitleScreen::leoImage, 480, 395},  // the last lion
};
}  // namespace

void InitTitle(TitleScreen* titleScreen, const ImageTable* imageTable, const SoundList* soundList) {
  titleScreen->titleImage = imageTable->image[kTitleImage];
  titleScreen->backImage = imageTable->image[kBackImage];
  titleScreen->grassImage = imageTable->image[kGrassImage];
  titleScreen->kobelImage = imageTable->image[kKobelImage];
  titleScreen->leoImage = imageTable->image[kLeoImage];
  titleScreen->mesuImage = imageTable->image[kMesuImage];
  titleScreen->startSound = (*soundList)[kStartSound];
  titleScreen->titleMusic = (*soundList)[kTitleMusic];
  // The draws alternate x, y, x, y from the one generator the lions also use.
  for (int k = 0; k < kTitleGrassCount; ++k) {
    titleScreen->grassX[k] = GetRandomUpTo(kScreenWidth);
    titleScreen->grassY[k] = GetRandomUpTo(kGrassSpread) + kGrassTop;
  }
}

void RunTitle(TitleScreen* titleScreen) {
  PlaySoundHandle(titleScreen->titleMusic, PlayLooping, 1);
  int32_t a = 0;  // the parade counter
  for (;;) {
    ClearDrawTarget();
    DrawImage(0, 0, titleScreen->backImage, 0);
    for (int k = 0; k < kTitleGrassCount; ++k) {
      DrawImage(titleScreen->grassX[k], titleScreen->grassY[k], titleScreen->grassImage, 1);
    }
    for (const ParadeFigure& figure : kParade) {
      DrawImageMirrored(kParadeStep * a - figure.behind, figure.y, titleScreen->*figure.image, 1);
    }
    DrawImage(kTitleX, 0, titleScreen->titleImage, 1);
    // Tested after the drawing and counted up after the wait: the steps draw with
    // 0, 1, ... 561, then 1 again, so 0 is drawn in the first step only.
    if (a > kParadeLast) {
      a = 0;
    }
    PresentBackBuffer();
    // Input held ends the scene without a look at the window's messages.
    if (CheckAnyInput(AllInputKinds) != 0) {
      break;
    }
    if (ProcessMessage() == -1) {
      break;
    }
    WaitMilliseconds(kStepWaitMs);
    ++a;
  }
  // The last frame stays on view through the start sound and the pause. Once the
  // window is closed, both return at once.
  StopSoundHandle(titleScreen->titleMusic);
  PlaySoundHandle(titleScreen->startSound, PlayAndWait, 1);
  WaitMilliseconds(kEndPauseMs);
}
