// The game record and the records it owns, the run-long frame counters, and the
// start-up, scene loop and shut-down that use them.
#pragma once

#include <cstdint>

#include "game/assets.h"
#include "game/records.h"

struct ActorSet;
struct ResultScreen;
struct TitleScreen;
struct WrapList;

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
