// The title scene: background, scattered grass, the parade and the title picture,
// until any input.
#pragma once

#include <cstdint>

#include "game/assets.h"

constexpr int kTitleGrassCount = 20;

struct TitleScreen {
  ImageHandle titleImage;
  ImageHandle backImage;
  ImageHandle grassImage;
  ImageHandle kobelImage;
  ImageHandle leoImage;
  ImageHandle mesuImage;
  SoundHandle startSound;
  SoundHandle titleMusic;
  int32_t grassX[kTitleGrassCount];
  int32_t grassY[kTitleGrassCount];
};

void InitTitle(TitleScreen* titleScreen, const ImageTable* imageTable, const SoundList* soundList);

// Returns once the scene has ended: any input, or the window closed.
void RunTitle(TitleScreen* titleScreen);
