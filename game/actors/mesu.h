// The female: comes onto the field once the score passes 401 and runs from the player.
#pragma once

#include <cstdint>

#include "game/actors/acter.h"
#include "game/actors/aim.h"
#include "game/assets.h"
#include "game/records.h"

class C_Kobel;

class C_Mesu final : public C_Acter {
 public:
  void Init(const ImageTable* imageTable, const SoundList* soundList, C_Kobel* player,
            ScoreBoard* scoreBoard);
  void Update() override;
  void Draw() override;

  void Spawn();
  int32_t ChooseTarget(int32_t quadrant);
  void SetVelocity(int32_t index);

  SoundList sounds;  // [0] reached
  C_Kobel* target;
  ScoreBoard* scoreBoard;
  double speed;
  AimCandidate candidates[kAimCandidateCount];
  int32_t counter;
  int32_t vx;
  int32_t vy;
};
