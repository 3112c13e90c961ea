// The game record and the records it owns, the run-long frame counters, and the
// start-up, scene loop and shut-down that use them.
#pragma once

#include <cstdint>

#include "game/actor_set.h"
#include "game/assets.h"
#include "game/result.h"
#include "game/title.h"
#include "game/actors/acter.h"
#include "platform/platform.h"

enum Scene : int32_t { Title = 0, Play = 1, Result = 2 };

enum ResultKind : int32_t { Failed = 0, Cleared = 1 };

// The keyboard as the play frame hands it on: the key bytes of this frame and the
// controller (the current round's player) that receives them.
struct KeyInput {
  uint8_t keyState[KeyStateSize];
  C_Ctrler* controller;
};

struct ScoreBoard {
  int32_t score;
  int32_t elapsed;  // time units of kFramesPerTimeUnit play frames
  int32_t lives;
  ColorValue textColor;
  ImageHandle heartImage;
};

struct Game {
  TitleScreen* titleScreen;  // only while a title scene runs
  KeyInput* keyInput;
  ImageTable* imageTable;
  ActorSet* actorSet;
  WrapList* wrapList;
  ScoreBoard* scoreBoard;
  ResultScreen* resultScreen;
  SoundList* soundList;
  ResultKind resultKind;
  Scene scene;
};

constexpr int32_t kFramesPerTimeUnit = 61;  // frameCount runs 0 to 60
constexpr int32_t kRoundTimeUnits = 100;    // the round is up when elapsed passes this
constexpr int32_t kStartLives = 3;
constexpr int32_t kFrameMilliseconds = 16;  // play frames are at least this far apart

// Play frames since the current time unit began, and the clock at the end of the
// previous play frame's pacing. Both live for the whole run, across rounds.
extern int32_t frameCount;
extern int32_t lastClock;

void InitGame(Game* game);
void RunGame(Game* game);
void FreeGame(Game* game);

// One frame of play, steps 1 to 14 in order.
void RunPlayFrame(Game* game);

// score 0, lives 3, elapsed 0, white text, the heart image.
void ResetScoreBoard(ScoreBoard* scoreBoard, const ImageTable* imageTable);
