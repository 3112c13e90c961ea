// The female. For now she stays off the field.
#include "game/actors/mesu.h"

void C_Mesu::Init(const ImageTable* imageTable, const SoundList* soundList, C_Kobel* player,
                  ScoreBoard* board) {
  image[0] = imageTable->image[kMesuImage];
  image[1] = -1;
  image[2] = -1;
  sounds.push_back((*soundList)[kMesuSound]);
  target = player;
  scoreBoard = board;
  x = 0;
  y = 0;
  wrapX = WrapInside;
  wrapY = WrapInside;
  state = FemaleState::Absent;
  facing = 0;
  touched = 0;
  visible = 0;
}

void C_Mesu::Update() {}

void C_Mesu::Draw() {}

void C_Mesu::Spawn() {}

int32_t C_Mesu::ChooseTarget(int32_t) { return 0; }

void C_Mesu::SetVelocity(int32_t) {}
