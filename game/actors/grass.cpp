// A grass. For now no grass comes onto the field.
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

void C_Grass::Update() {}

void C_Grass::Draw() {}
