// A lion: waits off the field, hunts the player for a while, blinks and leaves,
// dropping a grass where it stood.
#pragma once

#include <cstdint>

#include "game/actors/acter.h"
#include "game/actors/aim.h"
#include "game/records.h"

class C_Kobel;
class C_Grass;

constexpr int kLionCount = 10;
constexpr int kGrassCount = 20;

class C_Leo final : public C_Acter {
 public:
  void Update() override;
  void Draw() override;

  void Spawn();
  void Tick();
  void DropGrass();
  int32_t ChooseTarget(int32_t quadrant);
  void SetVelocity(int32_t index);

  C_Kobel* target;
  C_Grass* grassList[kGrassCount];
  int32_t timer;
  double speed;
  AimCandidate candidates[kAimCandidateCount];
  int32_t counter;
  int32_t vx;
  int32_t vy;
};
