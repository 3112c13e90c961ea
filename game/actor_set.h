// The round's 32 actors: a fixed pool made at the start of each round and released
// before the next. Actors enter and leave the field by their state alone.
#pragma once

#include "game/actors/grass.h"
#include "game/actors/kobel.h"
#include "game/actors/leo.h"
#include "game/actors/mesu.h"
#include "game/assets.h"

struct ScoreBoard;

struct ActorSet {
  C_Kobel* player;
  C_Leo* lions[kLionCount];
  C_Grass* grass[kGrassCount];
  C_Mesu* female;
};

constexpr int kLionCountdownMax = 1000;  // a new lion waits 0 to 1000 frames

void CreateActors(ActorSet* actorSet, const ImageTable* imageTable, const SoundList* soundList,
                  ScoreBoard* scoreBoard);
void DeleteActors(ActorSet* actorSet);

// Every actor's Update in the fixed order (player, female, lions, grass), then the
// touch tests.
void UpdateActors(ActorSet* actorSet);
