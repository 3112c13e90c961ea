// Touch tests and the rules step. For now nothing touches and every round runs
// until its time is up.
#include "game/rules.h"

#include "game/actor_set.h"

void HitTestGrass(ActorSet*) {}

void HitTestLions(ActorSet*) {}

void HitTestFemale(ActorSet*) {}

RoundOutcome StepRules(ActorSet*) { return RoundOutcome::RoundGoesOn; }
