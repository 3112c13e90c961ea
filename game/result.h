// The result scene: the round's total worked out and shown row by row, then a wait
// for a new press.
#pragma once

#include <cstdint>

#include "game/assets.h"
#include "game/records.h"

struct ResultScreen {
  ScoreBoard* scoreBoard;
  ResultKind kind;
  int32_t score;
  int32_t remaining;
  int32_t lives;
  int32_t total;
  ImageHandle backImage;
  ImageHandle grassImage;
  ImageHandle kobelImage;
  ImageHandle leoImage;
  ImageHandle leoDImage;
  ImageHandle mesuImage;
  ImageHandle heartImage;
  ImageHandle congImage;
  SoundList resultMusic;  // [0] after a cleared round, [1] after a failed one
  ColorValue white;
  ColorValue black;
};

void InitResult(ResultScreen* resultScreen, const ImageTable* imageTable, ScoreBoard* scoreBoard,
                const SoundList* soundList);

// 1 when the window was closed during the animation, else 0.
int RunResult(ResultScreen* resultScreen, ResultKind resultKind);
