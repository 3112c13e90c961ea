// The title scene. For now it shows the background and the title picture and
// waits for any input.
#include "game/title.h"

#include "platform/platform.h"

namespace {
constexpr int kTitleX = 80;
constexpr int kStepWaitMs = 10;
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
  for (int k = 0; k < kTitleGrassCount; ++k) {
    titleScreen->grassX[k] = 0;
    titleScreen->grassY[k] = 0;
  }
}

void RunTitle(TitleScreen* titleScreen) {
  for (;;) {
    ClearDrawTarget();
    DrawImage(0, 0, titleScreen->backImage, 0);
    DrawImage(kTitleX, 0, titleScreen->titleImage, 1);
    PresentBackBuffer();
    if (CheckAnyInput(AllInputKinds) != 0) {
      break;
    }
    if (ProcessMessage() == -1) {
      break;
    }
    WaitMilliseconds(kStepWaitMs);
  }
}
