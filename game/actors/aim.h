// Aiming at the nearest wrap image of the player: the quadrant an actor stands in,
// the four candidate offsets it compares, and the direction to the chosen one. The
// lions and the female share this; each keeps its own facing rule and move.
#pragma once

#include <cstdint>

// The quarter of the field around its centre in which an aiming actor stands.
namespace Quadrant {
enum : int32_t { UpperRight = 1, UpperLeft = 2, LowerLeft = 3, LowerRight = 4 };
}

constexpr int32_t kFieldCentreX = 320;
constexpr int32_t kFieldCentreY = 215;
constexpr int kAimCandidateCount = 4;

// One target of an aim: the player (candidate 0) or one of its wrap images
// (candidates 1 to 3), as an offset from the aiming actor, and its length.
struct AimCandidate {
  int32_t dx;
  int32_t dy;
  double distance;
};

// The quadrant of (x, y). The strict rule leaves the lines x = 320 and y = 215
// without a quadrant; we count x = 320 as the right half and y = 215 as the lower
// half, so every position gets one of the four.
int32_t QuadrantOf(int32_t x, int32_t y);

// Writes all four candidates for an actor at (x, y) aiming at the player at
// (px, py) from the given quadrant, and returns the index of the nearest: a later
// candidate wins only when strictly nearer, so ties keep the lower index.
int32_t ChooseNearestCandidate(int32_t x, int32_t y, int32_t px, int32_t py, int32_t quadrant,
                               AimCandidate candidates[kAimCandidateCount]);

// Which way an aiming actor runs from the chosen image: a lion runs toward it, the
// female away from it. It decides the facing: an actor faces left (drawn as stored)
// when it moves left, so a lion faces left when fx < 0 and the female when fx > 0.
enum class AimRun { Toward, Away };

// The velocity of an aim at the candidate with the given speed: fx = dx * speed /
// distance and fy likewise (product first, then quotient), each truncated toward
// zero into vx and vy, with the facing by the run. A candidate at distance 0 gives
// velocity (0, 0) and facing 0.
void SetAimVelocity(const AimCandidate& candidate, double speed, AimRun run, uint8_t* facing,
                    int32_t* vx, int32_t* vy);
