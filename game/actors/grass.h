// A grass: dropped by a leaving lion, picked up by the player for 100 points.
#pragma once

#include <cstdint>

#include "game/actors/acter.h"
#include "game/assets.h"
#include "game/records.h"

class C_Grass final : public C_Acter {
 public:
  void Init(const ImageTable* imageTable, const SoundList* soundList, ScoreBoard* scoreBoard);
  void Update() override;
  void Draw() override;

  ScoreBoard* scoreBoard;
  SoundList sounds;  // [0] pickup
};
