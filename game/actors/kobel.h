// The player: steered by the arrow keys, hurt by hunting lions, blinking after a hit.
#pragma once

#include <cstdint>

#include "game/actors/acter.h"
#include "game/assets.h"
#include "game/records.h"

constexpr int32_t kPlayerStartX = 320;
constexpr int32_t kPlayerStartY = 215;

class C_Kobel final : public C_Acter, public C_Ctrler {
 public:
  void Init(const ImageTable* imageTable, const SoundList* soundList, ScoreBoard* scoreBoard);
  int32_t Tick();  // 1 when the round is lost
  void ApplyInput(KeyInput* keyInput) override;
  void Update() override;
  void ApplyFriction();
  void Draw() override;

  ScoreBoard* scoreBoard;
  SoundList sounds;  // [0] hit, [1] respawn
  double vx;
  double vy;
  int32_t blinkTimer;
  int32_t blinkCount;
  int32_t recover;
};
