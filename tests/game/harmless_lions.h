// Random numbers for tests that want whole rounds to run to their time with lions
// on the field: a player who stands still at its start place (320, 215) is never
// reached, so it never loses a life and the round ends only by the time.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "game/actors/acter.h"

// Every lion waits the longest countdown (1000) at the round's start. It then comes
// on at the top-right corner (640, 0), which is more than 128 pixels to the right
// of the player and so accepted at the first place, lives the shortest life (100
// frames) at the lowest speed (2.0): it runs about (-1, +1) a frame and stops near
// (539, 101), far from the player. After leaving, where it drops a grass that the
// player never reaches either, it stays away the longest (500 frames). A lion's
// life and its countdown are both drawn with n 1000; the life is the draw that
// follows a place's y.
inline std::function<int(int n)> HarmlessLions() {
  return [previous = 0](int n) mutable {
    int value = 0;  // a place's y (0), the speed (0 tenths)
    if (n == kFieldWidth) {
      value = kFieldWidth;
    } else if (n == 1000) {
      value = previous == kFieldHeight ? 0 : 1000;
    } else if (n == 500) {
      value = 500;
    }
    previous = n;
    return value;
  };
}

// The lions' countdowns that CreateActors drew, ten for every set of actors made,
// told apart from the lives that spawns draw right after a place's y.
inline int CountLionCountdownDraws(const std::vector<std::string>& randomDraws) {
  int countdowns = 0;
  for (size_t i = 0; i < randomDraws.size(); ++i) {
    if (randomDraws[i] == "GetRandomUpTo(1000)" &&
        (i == 0 || randomDraws[i - 1] != "GetRandomUpTo(430)")) {
      ++countdowns;
    }
  }
  return countdowns;
}
