// The touch tests after the actors have moved, and the rules step that acts on
// them at the start of the next frame.
#pragma once

#include <cstdint>

struct ActorSet;

enum RoundOutcome : int32_t { RoundGoesOn = 0, RoundFailed = 1, RoundCleared = 2 };

void HitTestGrass(ActorSet* actorSet);
void HitTestLions(ActorSet* actorSet);
void HitTestFemale(ActorSet* actorSet);

RoundOutcome StepRules(ActorSet* actorSet);
