// The aiming arithmetic shared by the lions and the female.
#include "game/actors/aim.h"

#include <cmath>

#include "game/actors/acter.h"

int32_t QuadrantOf(int32_t x, int32_t y) {
  const bool upper = y < kFieldCentreY;
  const bool left = x < kFieldCentreX;
  if (upper) {
    return left ? Quadrant::UpperLeft : Quadrant::UpperRight;
  }
  return left ? Quadrant::LowerLeft : Quadrant::LowerRight;
}

int32_t ChooseNearestCandidate(int32_t x, int32_t y, int32_t px, int32_t py, int32_t quadrant,
                               AimCandidate candidates[kAimCandidateCount]) {
  const int32_t dx = px - x;
  const int32_t dy = py - y;
  // The images toward the actor's own corner: above for the upper half, below for
  // the lower; to the right for the right half, to the left for the left.
  const bool upper = quadrant == Quadrant::UpperRight || quadrant == Quadrant::UpperLeft;
  const bool right = quadrant == Quadrant::UpperRight || quadrant == Quadrant::LowerRight;
  const int32_t shiftY = upper ? -kFieldHeight : kFieldHeight;
  const int32_t shiftX = right ? kFieldWidth : -kFieldWidth;
  candidates[0] = AimCandidate{dx, dy, 0.0};
  candidates[1] = AimCandidate{dx, dy + shiftY, 0.0};           // the vertical image
  candidates[2] = AimCandidate{dx + shiftX, dy + shiftY, 0.0};  // the diagonal one
  candidates[3] = AimCandidate{dx + shiftX, dy, 0.0};           // the horizontal one
  for (int i = 0; i < kAimCandidateCount; ++i) {
    const double cx = candidates[i].dx;
    const double cy = candidates[i].dy;
    candidates[i].distance = std::sqrt(cx * cx + cy * cy);
  }
  int32_t chosen = 0;
  for (int32_t i = 1; i < kAimCandidateCount; ++i) {
    if (candidates[i].distance < candidates[chosen].distance) {
      chosen = i;
    }
  }
  return chosen;
}

void SetAimVelocity(const AimCandidate& candidate, double speed, AimRun run, uint8_t* facing,
                    int32_t* vx, int32_t* vy) {
  if (candidate.distance == 0.0) {
    *facing = 0;
    *vx = 0;
    *vy = 0;
    return;
  }
  const double fx = candidate.dx * speed / candidate.distance;
  const double fy = candidate.dy * speed / candidate.distance;
  const bool movesLeft = run == AimRun::Toward ? fx < 0.0 : fx > 0.0;
  *facing = movesLeft ? 1 : 0;
  *vx = static_cast<int32_t>(fx);
  *vy = static_cast<int32_t>(fy);
}
