// The player: the arrow keys accelerate it, friction slows it, it moves by whole
// pixels over the wrapping field; a lion's touch hurts it, and it blinks through a
// hurt phase, comes back at the centre and blinks through a recovery.
#include "game/actors/kobel.h"

namespace {

constexpr double kSpeedStep = 0.3;   // per frame while an arrow key is held
constexpr double kSpeedLimit = 5.0;  // tested before the step, so 4.9 still becomes 5.2
constexpr double kFriction = 0.1;    // per frame, on each axis; it crosses zero

// Blinking: each cycle starts at kBlinkCycleStart and runs down by 1 a frame while
// hurt, by 2 while recovering; the player shows only below kBlinkShowBelow.
constexpr int32_t kBlinkCycleStart = 20;
constexpr int32_t kBlinkShowBelow = 10;
constexpr int32_t kHurtBlinkCycles = 5;  // cycles after the first: six in all
constexpr int32_t kRecoverFrames = 120;

constexpr int kHitSoundSlot = 0;      // sounds[0], "./wav/Hit.wav"
constexpr int kRespawnSoundSlot = 1;  // sounds[1], "./wav/Res.wav"

}  // namespace

void C_Kobel::Init(const ImageTable* imageTable, const SoundList* soundList, ScoreBoard* board) {
  image[0] = imageTable->image[kKobelImage];
  image[1] = imageTable->image[kKobelDImage];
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

// The player's state step, first in the rules step. A touch flagged by the
// previous frame's lion test becomes a hit here; the flags and the touch are then
// left as they are until the next frame's step clears them.
int32_t C_Kobel::Tick() {
  // 1. The hit.
  if (touched == 1 && state == PlayerState::Normal) {
    PlaySoundHandle(sounds[kHitSoundSlot], PlayInBackground, 1);
    state = PlayerState::Hurt;
    blinkTimer = kBlinkCycleStart;
    blinkCount = kHurtBlinkCycles;
    --scoreBoard->lives;
    return 0;
  }
  // 2. The end of a blink cycle. blinkCount reaches 0 only as the last cycle of a
  // hurt phase ends; from the respawn on it runs below 0.
  if (state != PlayerState::Normal && blinkTimer == 0) {
    if (blinkCount == 0) {
      if (scoreBoard->lives < 0) {
        return 1;  // the round is lost; the player stays hurt
      }
      if (state == PlayerState::Hurt) {
        PlaySoundHandle(sounds[kRespawnSoundSlot], PlayInBackground, 1);
        vx = 0.0;
        vy = 0.0;
        state = PlayerState::Recovering;
        recover = kRecoverFrames;
        x = kPlayerStartX;
        y = kPlayerStartY;
      }
    }
    --blinkCount;
    blinkTimer = kBlinkCycleStart;
  }
  // 3. The clocks, by the state as step 2 left it.
  if (state == PlayerState::Hurt) {
    blinkTimer -= 1;
  } else if (state == PlayerState::Recovering) {
    blinkTimer -= 2;
    if (recover == 0) {
      state = PlayerState::Normal;
    } else {
      --recover;
    }
  }
  // 4. This frame's wrap flags come from UpdateWrapFlags; the touch has been seen.
  wrapX = WrapInside;
  wrapY = WrapInside;
  touched = 0;
  return 0;
}

// The arrows in a fixed order, each seeing the speeds the ones before it left. The
// keys act in every state, also while hurt, when nothing takes the speeds back.
void C_Kobel::ApplyInput(KeyInput* keyInput) {
  const uint8_t* keys = keyInput->keyState;
  if (keys[ScanUp] == 1 && vy > -kSpeedLimit) {
    vy -= kSpeedStep;
  }
  if (keys[ScanDown] == 1 && vy < kSpeedLimit) {
    vy += kSpeedStep;
  }
  if (keys[ScanLeft] == 1 && vx > -kSpeedLimit) {
    facing = 1;
    vx -= kSpeedStep;
  }
  if (keys[ScanRight] == 1 && vx < kSpeedLimit) {
    facing = 0;
    vx += kSpeedStep;
  }
}

void C_Kobel::Update() {
  if (state != PlayerState::Normal) {
    visible = blinkTimer < kBlinkShowBelow ? 1 : 0;
  }
  if (state == PlayerState::Hurt) {
    return;  // stands where it was hit: no friction, no move, no wrap
  }
  ApplyFriction();
  // Whole pixels, truncated toward zero: a speed between -1 and 1 does not move.
  y += static_cast<int32_t>(vy);
  x += static_cast<int32_t>(vx);
  ApplyWrap();
}

// Nothing stops a speed at zero: one smaller than the friction changes sign every
// frame, too small to move the player.
void C_Kobel::ApplyFriction() {
  if (vy < 0.0) {
    vy += kFriction;
  } else if (vy > 0.0) {
    vy -= kFriction;
  }
  if (vx < 0.0) {
    vx += kFriction;
  } else if (vx > 0.0) {
    vx -= kFriction;
  }
}

void C_Kobel::Draw() {
  if (visible == 0) {
    return;
  }
  const ImageHandle picture = state == PlayerState::Hurt ? image[1] : image[0];
  DrawWithWrapCopies(this, picture, facing == 1);
}
