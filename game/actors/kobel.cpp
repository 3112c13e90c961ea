// The player. For now it stands at its start place: no steering, no hits.
#include "game/actors/kobel.h"

void C_Kobel::Init(const ImageTable* imageTable, const SoundList* soundList, ScoreBoard* board) {
  image[0] = imageTable->image[kKobelImage];
  image[1] = imageTable->image[kKobelDImage];
  image[2] = -1;
  scoreBoard = board;
  vx = 0.0;
  vy = 0.0;
  blinkTimer = 0;
  blinkCount = 0;
  recover = 0;
  x = kPlayerStartX;
  y = kPlayerStartY;
  state = PlayerState::Normal;
  facing = 0;
  touched = 0;
  visible = 1;
  sounds.push_back((*soundList)[kHitSound]);
  sounds.push_back((*soundList)[kResSound]);
}

int32_t C_Kobel::Tick() { return 0; }

void C_Kobel::ApplyInput(KeyInput*) {}

void C_Kobel::Update() {}

void C_Kobel::ApplyFriction() {}

void C_Kobel::Draw() {}
