// The title scene: background, scattered grass, the parade and the title picture,
// until any input.
#pragma once

#include <cstdint>

#include "game/assets.h"

constexpr int kTitleGrassCount = 20;

// One title scene's pictures, sounds and grass places. It owns nothing: the handles
// belong to the image table and the sound list. A new one is made for every scene.
struct TitleScreen {
  ImageHandle titleImage;
  ImageHandle backImage;
  ImageHandle grassImage;
  ImageHandle kobelImage;
  ImageHandle leoImage;
  ImageHandle mesuImage;
  SoundHandle startSound;
  SoundHandle titleMusic;
  int32_t grassX[kTitleGrassCount];  // 0 to 640: a grass at 640 lies wholly off screen
  int32_t grassY[kTitleGrassCount];  // 380 to 430
};

// Copies the handles and draws the twenty grass places anew (forty draws, x then y).
void InitTitle(TitleScreen* titleScreen, const ImageTable* imageTable, const SoundList* soundList);

// Returns once the scene has ended (any input, or the window closed), after the start
// sound has played to its end and half a second's pause.
void RunTitle(TitleScreen* titleScreen);
