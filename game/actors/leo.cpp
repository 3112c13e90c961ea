// A lion: waits off the field for a countdown, comes on at a place away from the
// player, hunts it for its life, blinks while it leaves and drops a grass where it
// stood.
#include "game/actors/leo.h"

#include "game/actors/grass.h"
#include "game/actors/kobel.h"
#include "game/actors/spawn_place.h"
#include "platform/platform.h"

namespace {

constexpr int kSpawnPlacesPerTry = 11;  // places drawn in one Spawn before it gives up
constexpr int kLifeDrawMax = 1000;      // the life is 0 to 1000 drawn, plus kLifeMin
constexpr int32_t kLifeMin = 100;
constexpr int kSpeedDrawMax = 30;  // the speed is 0 to 30 tenths, plus kSpeedMin
constexpr double kSpeedMin = 2.0;
constexpr int32_t kLeavingBlinkCycles = 5;  // cycles still to come when leaving begins
constexpr int32_t kBlinkCycleFrames = 20;
constexpr int32_t kShownBelow = 10;      // a leaving lion is drawn while its timer is below
constexpr int32_t kReaimAfter = 50;      // re-aims once counter is above this: every 51 frames
constexpr int kAbsenceDrawMax = 500;     // the countdown after leaving
constexpr int32_t kFreshLifeFrom = 500;  // life left from which the first picture shows
constexpr int32_t kTiredLifeFrom = 100;  // life left from which the second picture shows

}  // namespace

// The state step of the rules step. An absent lion keeps the wrap flags that the
// wrap list last gave it.
void C_Leo::Tick() {
  // 1. Absent: the countdown runs on, below 0 while no place is found.
  if (state == LionState::Absent) {
    --timer;
    return;
  }
  // 2. Any other state starts the frame's wrap cycle afresh.
  wrapX = WrapInside;
  wrapY = WrapInside;
  if (state == LionState::Leaving && timer == 0) {
    // 3. The end of a blink cycle: the last one takes the lion off the field.
    if (counter == 0) {
      state = LionState::Absent;
      DropGrass();
      return;
    }
    --counter;
    timer = kBlinkCycleFrames;
  } else if (state == LionState::Hunting && timer == 0) {
    // 4. Its life has run out: it stops and begins to blink.
    state = LionState::Leaving;
    counter = kLeavingBlinkCycles;
    timer = kBlinkCycleFrames;
    return;
  }
  // 5. So a blink cycle that begins in step 3 leaves the timer at 19.
  --timer;
}

// The lion leaves: it drops the first free grass where it stands, brought back by
// one field size if it stands beyond an edge, and draws its countdown.
void C_Leo::DropGrass() {
  visible = 0;
  for (C_Grass* grass : grassList) {
    if (grass->state == GrassState::Present) {
      continue;
    }
    grass->x = x;
    if (x > kFieldWidth) {
      grass->x = x - kFieldWidth;
    } else if (x < 0) {
      grass->x = x + kFieldWidth;
    }
    grass->y = y;
    if (y > kFieldHeight) {
      grass->y = y - kFieldHeight;
    } else if (y < 0) {
      grass->y = y + kFieldHeight;
    }
    // The flag rule leaves a flag alone for a place wholly inside: a straddle flag
    // from an earlier drop then adds only a copy wholly off the screen.
    SetWrapFlag(grass->x, kFieldWidth, &grass->wrapX);
    SetWrapFlag(grass->y, kFieldHeight, &grass->wrapY);
    grass->state = GrassState::Present;
    grass->touched = 0;
    break;
  }
  timer = GetRandomUpTo(kAbsenceDrawMax);
}

void C_Leo::Update() {
  // 1. Absent: waits out the countdown, then tries to come on. A lion whose spawn
  // found no place is still absent and unseen, and moves all the same.
  if (state == LionState::Absent) {
    if (timer >= 0) {
      return;
    }
    Spawn();
  }
  // 2. Leaving: stands still, blinking; no move and no wrap.
  if (state == LionState::Leaving) {
    visible = timer < kShownBelow ? 1 : 0;
    return;
  }
  // 3. Re-aim every 51 frames.
  if (counter > kReaimAfter) {
    const int32_t chosen = ChooseTarget(GetQuadrant());
    SetVelocity(chosen);
    counter = 0;
  }
  // 4. to 6. Move, count the frame, and wrap by the flags of the place before the move.
  x += vx;
  y += vy;
  ++counter;
  ApplyWrap();
}

// Tries places until one lies away from the player; random numbers are drawn in
// this order: x and y of each place tried, then the life, then the speed.
void C_Leo::Spawn() {
  const int32_t px = target->x;
  const int32_t py = target->y;
  bool accepted = false;
  for (int place = 0; place < kSpawnPlacesPerTry && !accepted; ++place) {
    x = GetRandomUpTo(kFieldWidth);
    y = GetRandomUpTo(kFieldHeight);
    accepted = IsSpawnPlaceAccepted(x, y, px, py);
  }
  if (!accepted) {
    // Still absent, standing at the last place tried; the next Update tries again.
    return;
  }
  timer = GetRandomUpTo(kLifeDrawMax) + kLifeMin;
  state = LionState::Hunting;
  vx = 0;
  vy = 0;
  visible = 1;
  counter = 0;
  speed = GetRandomUpTo(kSpeedDrawMax) / 10.0 + kSpeedMin;
  // The first aim, from the new place. The wrap flags and the box stay as they
  // were: this frame's ApplyWrap deals with both.
  const int32_t chosen = ChooseTarget(GetQuadrant());
  SetVelocity(chosen);
}

// The picture tells the life left: fresh, tired, and about to leave.
void C_Leo::Draw() {
  if (visible == 0) {
    return;
  }
  ImageHandle picture = image[2];
  if (timer >= kFreshLifeFrom) {
    picture = image[0];
  } else if (timer >= kTiredLifeFrom) {
    picture = image[1];
  }
  DrawWithWrapCopies(this, picture, facing == 1);
}

int32_t C_Leo::ChooseTarget(int32_t quadrant) {
  return ChooseNearestCandidate(x, y, target->x, target->y, quadrant, candidates);
}

// A lion runs toward the chosen image.
void C_Leo::SetVelocity(int32_t index) {
  SetAimVelocity(candidates[index], speed, AimRun::Toward, &facing, &vx, &vy);
}
