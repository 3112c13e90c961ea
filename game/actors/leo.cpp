// A lion. For now lions stay off the field.
#include "game/actors/leo.h"

#include "game/actors/kobel.h"

void C_Leo::Update() {}

void C_Leo::Draw() {}

void C_Leo::Spawn() {}

void C_Leo::Tick() {}

void C_Leo::DropGrass() {}

int32_t C_Leo::ChooseTarget(int32_t quadrant) {
  return ChooseNearestCandidate(x, y, target->x, target->y, quadrant, candidates);
}

// A lion runs toward the chosen image, facing left (drawn as stored) when its
// horizontal direction is negative.
void C_Leo::SetVelocity(int32_t index) {
  double fx = 0.0;
  double fy = 0.0;
  if (!AimDirection(candidates[index], speed, &fx, &fy)) {
    facing = 0;
    vx = 0;
    vy = 0;
    return;
  }
  facing = fx < 0.0 ? 1 : 0;
  vx = static_cast<int32_t>(fx);
  vy = static_cast<int32_t>(fy);
}
