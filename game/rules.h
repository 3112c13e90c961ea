// The touch tests after the actors have moved, and the rules step that acts on
// them at the start of the next frame.
#pragma once

#include "game/records.h"

struct ActorSet;

void HitTestGrass(ActorSet* actorSet);
void HitTestLions(ActorSet* actorSet);
void HitTestFemale(ActorSet* actorSet);

RoundOutcome StepRules(ActorSet* actorSet);
