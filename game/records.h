// The small records and enums that several rooms of the game share: the key input,
// the score board, the scenes, the result kinds, the rules step's outcomes and the
// actors' states. Nothing here pulls in the code that uses them.
#pragma once

#include <cstdint>

#include "platform/platform.h"

class C_Ctrler;

enum class Scene : int32_t { Title = 0, Play = 1, Result = 2 };

enum class ResultKind : int32_t { Failed = 0, Cleared = 1 };

// What the rules step tells the play frame.
enum class RoundOutcome : int32_t { RoundGoesOn = 0, RoundFailed = 1, RoundCleared = 2 };

// The actors' states live in C_Acter's plain int32_t `state`, so they are scoped
// integer constants rather than enum types.
namespace PlayerState {
enum : int32_t { Hurt = 0, Normal = 1, Recovering = 2 };
}
namespace LionState {
enum : int32_t { Absent = 0, Hunting = 1, Leaving = 2 };
}
namespace GrassState {
enum : int32_t { Absent = 0, Present = 1 };
}
namespace FemaleState {
enum : int32_t { Absent = 0, Present = 1 };
}

// The keyboard as the play frame hands it on: the key bytes of this frame and the
// controller (the current round's player) that receives them.
struct KeyInput {
  uint8_t keyState[KeyStateSize];
  C_Ctrler* controller;
};

// The round's counters and the two values the heads-up display draws with.
struct ScoreBoard {
  int32_t score;
  int32_t elapsed;  // time units of kFramesPerTimeUnit play frames
  int32_t lives;
  ColorValue textColor;
  ImageHandle heartImage;
};

constexpr int32_t kFramesPerTimeUnit = 61;  // frameCount runs 0 to 60
constexpr int32_t kRoundTimeUnits = 100;    // the round is up when elapsed passes this
constexpr int32_t kStartLives = 3;
