// Where a lion or the female may come onto the field: a place far enough from the
// player, by the one test both of them use.
#pragma once

#include <cstdint>

#include "game/actors/acter.h"

// How far, on each axis tested, a new place must lie beyond the player.
constexpr int32_t kSpawnDistance = 128;

// A place (x, y) is accepted when it lies more than kSpawnDistance to the right of
// the player at (px, py), or more than that to its left and below it. The third
// condition asks for a place more than kSpawnDistance above the player and yet
// below the field's bottom edge: that would need the player far below the field,
// so it never holds in play. It is kept as the rule has always read.
constexpr bool IsSpawnPlaceAccepted(int32_t x, int32_t y, int32_t px, int32_t py) {
  return x - kSpawnDistance > px || (x + kSpawnDistance < px && y - kSpawnDistance > py) ||
         (y + kSpawnDistance < py && y > kFieldHeight);
}
