// A grass: lies still where a leaving lion dropped it until the player picks it
// up; the pool of twenty is used again and again.
#include "game/actors/grass.h"

void C_Grass::Init(const ImageTable* imageTable, const SoundList* soundList, ScoreBoard* board) {
  image[0] = imageTable->image[kGrassImage];
  image[1] = -1;
  image[2] = -1;
  sounds.push_back((*soundList)[kGetSound]);
  x = 0;
  y = 0;
  wrapX = WrapInside;
  wrapY = WrapInside;
  state = GrassState::Absent;
  facing = 0;
  touched = 0;
  visible = 0;
  scoreBoard = board;
}

// Its flags are only ever 0 or 1, so the wrap never moves it: this only gives a
// grass dropped in this frame's rules step its box before the touch tests.
void C_Grass::Update() { ApplyWrap(); }

// Drawn by its state alone, never mirrored.
void C_Grass::Draw() {
  if (state == GrassState::Absent) {
    return;
  }
  DrawWithWrapCopies(this, image[0], true);
}
