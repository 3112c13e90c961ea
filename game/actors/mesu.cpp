// The female: comes onto the field once the score passes 401 and runs from the
// player's nearest image; reaching her wins the round.
#include "game/actors/mesu.h"

#include "game/actors/kobel.h"
#include "game/actors/spawn_place.h"
#include "platform/platform.h"

namespace {

constexpr int32_t kEntryScoreAbove = 401;  // she enters at the first frame above this
constexpr double kFemaleSpeed = 4.5;
constexpr int32_t kReaimAfter = 70;         // re-aims once counter is above this: every 71 frames
constexpr int32_t kSecondPlaceShift = 128;  // on both axes, from a refused first place

}  // namespace

void C_Mesu::Init(const ImageTable* imageTable, const SoundList* soundList, C_Kobel* player,
                  ScoreBoard* board) {
  image[0] = imageTable->image[kMesuImage];
  image[1] = -1;
  image[2] = -1;
  sounds.push_back((*soundList)[kMesuSound]);
  target = player;
  scoreBoard = board;
  x = 0;
  y = 0;
  wrapX = WrapInside;
  wrapY = WrapInside;
  state = FemaleState::Absent;
  facing = 0;
  touched = 0;
  visible = 0;
}

void C_Mesu::Update() {
  // 1. Off the field until the score passes 401; then she enters and moves at once.
  if (state == FemaleState::Absent) {
    if (scoreBoard->score <= kEntryScoreAbove) {
      return;
    }
    Spawn();
  }
  // 2. Re-aim every 71 frames.
  if (counter > kReaimAfter) {
    const int32_t chosen = ChooseTarget(GetQuadrant());
    SetVelocity(chosen);
    counter = 0;
  }
  // 3. to 5. Away from the chosen image, then the wrap by the flags of the place
  // before the move.
  x -= vx;
  y -= vy;
  ++counter;
  ApplyWrap();
}

// One place drawn, x then y; if it is refused, the same place shifted down and to
// the right; if that is refused too, the field's corner, untested. A shifted place
// may lie beyond the right or bottom edge: the next frame's wrap brings it back.
void C_Mesu::Spawn() {
  const int32_t px = target->x;
  const int32_t py = target->y;
  x = GetRandomUpTo(kFieldWidth);
  y = GetRandomUpTo(kFieldHeight);
  if (!IsSpawnPlaceAccepted(x, y, px, py)) {
    x += kSecondPlaceShift;
    y += kSecondPlaceShift;
    if (!IsSpawnPlaceAccepted(x, y, px, py)) {
      x = 0;
      y = 0;
    }
  }
  speed = kFemaleSpeed;
  state = FemaleState::Present;
  vx = 0;
  vy = 0;
  visible = 1;
  counter = 0;
  // The first aim, from the new place.
  const int32_t chosen = ChooseTarget(GetQuadrant());
  SetVelocity(chosen);
}

// She never blinks: visible from her entry to the end of the round.
void C_Mesu::Draw() {
  if (visible == 0) {
    return;
  }
  DrawWithWrapCopies(this, image[0], facing == 1);
}

int32_t C_Mesu::ChooseTarget(int32_t quadrant) {
  return ChooseNearestCandidate(x, y, target->x, target->y, quadrant, candidates);
}

// She moves by minus her velocity, away from the chosen image.
void C_Mesu::SetVelocity(int32_t index) {
  SetAimVelocity(candidates[index], speed, AimRun::Away, &facing, &vx, &vy);
}
