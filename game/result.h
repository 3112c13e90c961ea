// The result scene: the round's total worked out and shown row by row, then a wait
// for a new press.
#pragma once

#include <cstdint>

#include "game/assets.h"
#include "game/records.h"

// Made once at start-up. It owns the storage of resultMusic; the handles belong to
// the image table and the sound list, the score board to the game record.
struct ResultScreen {
  ScoreBoard* scoreBoard;
  ResultKind kind;
  // Taken from the score board at the start of each scene, before its reset.
  int32_t score;
  int32_t remaining;  // 100 - elapsed; never negative once the total is worked out
  int32_t lives;      // -1 after a round lost by lion hits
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

// Runs one result scene for the round just ended. 1 when the window was closed during
// the animation, else 0 (a press ended it, or the window closed while it waited).
int RunResult(ResultScreen* resultScreen, ResultKind resultKind);
