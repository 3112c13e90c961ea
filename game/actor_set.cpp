// Making, releasing and stepping the round's actors.
#include "game/actor_set.h"

#include "game/rules.h"

void CreateActors(ActorSet* actorSet, const ImageTable* imageTable, const SoundList* soundList,
                  ScoreBoard* scoreBoard) {
  // All 32 are made before any is initialised: the lions and the female point at
  // the player and the grass.
  actorSet->player = new C_Kobel();
  actorSet->female = new C_Mesu();
  for (C_Leo*& lion : actorSet->lions) {
    lion = new C_Leo();
  }
  for (C_Grass*& grass : actorSet->grass) {
    grass = new C_Grass();
  }

  actorSet->player->Init(imageTable, soundList, scoreBoard);

  // The lions' countdowns are the only random numbers drawn here, in lion order.
  for (C_Leo* lion : actorSet->lions) {
    lion->image[0] = imageTable->image[kLeoImage];
    lion->image[1] = imageTable->image[kLeo2Image];
    lion->image[2] = imageTable->image[kLeoDImage];
    lion->target = actorSet->player;
    for (int k = 0; k < kGrassCount; ++k) {
      lion->grassList[k] = actorSet->grass[k];
    }
    lion->facing = 0;
    lion->state = LionState::Absent;
    lion->timer = GetRandomUpTo(kLionCountdownMax);
    lion->visible = 0;
    lion->x = 0;
    lion->y = 0;
    lion->wrapX = WrapInside;
    lion->wrapY = WrapInside;
    lion->counter = 0;
    lion->vx = 0;
    lion->vy = 0;
    lion->speed = 0.0;
  }

  for (C_Grass* grass : actorSet->grass) {
    grass->Init(imageTable, soundList, scoreBoard);
  }
  actorSet->female->Init(imageTable, soundList, actorSet->player, scoreBoard);
}

void DeleteActors(ActorSet* actorSet) {
  delete actorSet->player;
  delete actorSet->female;
  for (C_Leo* lion : actorSet->lions) {
    delete lion;
  }
  for (C_Grass* grass : actorSet->grass) {
    delete grass;
  }
}

void UpdateActors(ActorSet* actorSet) {
  actorSet->player->Update();
  actorSet->female->Update();
  for (C_Leo* lion : actorSet->lions) {
    lion->Update();
  }
  for (C_Grass* grass : actorSet->grass) {
    grass->Update();
  }
  HitTestGrass(actorSet);
  HitTestLions(actorSet);
  HitTestFemale(actorSet);
}
