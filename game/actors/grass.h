// A grass: dropped by a leaving lion, picked up by the player for 100 points.
#pragma once

#include <cstdint>

#include "game/actors/acter.h"
#include "game/assets.h"

struct ScoreBoard;

namespace GrassState {
enum : int32_t { Absent = 0, Present = 1 };
}

class C_Grass final : public C_Acter {
 public:
  void Init(const ImageTable* imageTable, const SoundList* soundList, ScoreBoard* scoreBoard);
  void Update() override;
  void Draw() override;

  ScoreBoard* scoreBoard;
  SoundList sounds;  // [0] pickup
};
