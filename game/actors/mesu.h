// The female: comes onto the field once the score passes 401 and runs from the player.
#pragma once

#include <cstdint>

#include "game/actors/acter.h"
#include "game/actors/leo.h"
#include "game/assets.h"

class C_Kobel;
struct ScoreBoard;

namespace FemaleState {
enum : int32_t { Absent = 0, Present = 1 };
}

class C_Mesu final : public C_Acter {
 public:
  void Init(const ImageTable* imageTable, const SoundList* soundList, C_Kobel* player,
            ScoreBoard* scoreBoard);
  void Update() override;
  void Draw() override;

  SoundList sounds;  // [0] reached
  C_Kobel* target;
  ScoreBoard* scoreBoard;
  double speed;
  AimCandidate candidates[4];
  int32_t counter;
  int32_t vx;
  int32_t vy;
};
