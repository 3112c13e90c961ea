// The female. For now she stays off the field.
#include "game/actors/mesu.h"

#include "game/actors/kobel.h"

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

int32_t C_Mesu::ChooseTarget(int32_t quadrant) {
  return ChooseNearestCandidate(x, y, target->x, target->y, quadrant, candidates);
}

// She moves by minus her velocity, away from the chosen image: a positive
// horizontal direction sends her left, and she then faces left (drawn as stored).
void C_Mesu::SetVelocity(int32_t index) {
  double fx = 0.0;
  double fy = 0.0;
  if (!AimDirection(candidates[index], speed, &fx, &fy)) {
    facing = 0;
    vx = 0;
    vy = 0;
    return;
  }
  facing = fx > 0.0 ? 1 : 0;
  vx = static_cast<int32_t>(fx);
  vy = static_cast<int32_t>(fy);
}
