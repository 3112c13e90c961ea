// A lion: waits off the field, hunts the player for a while, blinks and leaves.
#pragma once

#include <cstdint>

#include "game/actors/acter.h"

class C_Kobel;
class C_Grass;

constexpr int kLionCount = 10;
constexpr int kGrassCount = 20;

namespace LionState {
enum : int32_t { Absent = 0, Hunting = 1, Leaving = 2 };
}

// One target of an aim: the player or one of its wrap images.
struct AimCandidate {
  int32_t dx;
  int32_t dy;
  double distance;
};

class C_Leo final : public C_Acter {
 public:
  void Update() override;
  void Draw() override;

  C_Kobel* target;
  C_Grass* grassList[kGrassCount];
  int32_t timer;
  double speed;
  AimCandidate candidates[4];
  int32_t counter;
  int32_t vx;
  int32_t vy;
};
