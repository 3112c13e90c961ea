// The touch tests, run after every actor has moved, and the rules step, which acts
// on the touches they found at the start of the next frame.
#include "game/rules.h"

#include "game/actor_set.h"
#include "platform/platform.h"

namespace {

constexpr int32_t kPointsPerGrass = 100;

// The player and another actor touch when their boxes overlap by at least one
// pixel on both axes; boxes that only meet along an edge do not. The boxes are the
// stored right and bottom, which ApplyWrap refreshed earlier in this frame. Only
// the actors' own places count, never the copies drawn across an edge.
bool Touches(const C_Acter* player, const C_Acter* other) {
  return player->x < other->right && other->x < player->right && player->y < other->bottom &&
         other->y < player->bottom;
}

}  // namespace

void HitTestGrass(ActorSet* actorSet) {
  const C_Kobel* player = actorSet->player;
  if (player->state != PlayerState::Normal) {
    return;
  }
  for (C_Grass* grass : actorSet->grass) {
    if (grass->state == GrassState::Present && Touches(player, grass)) {
      grass->touched = 1;
    }
  }
}

// Any number of hunting lions touching in one frame leave the player's one flag:
// they cost one life.
void HitTestLions(ActorSet* actorSet) {
  C_Kobel* player = actorSet->player;
  if (player->state != PlayerState::Normal) {
    return;
  }
  for (const C_Leo* lion : actorSet->lions) {
    if (lion->state == LionState::Hunting && Touches(player, lion)) {
      player->touched = 1;
    }
  }
}

void HitTestFemale(ActorSet* actorSet) {
  const C_Kobel* player = actorSet->player;
  C_Mesu* female = actorSet->female;
  if (player->state == PlayerState::Normal && female->state == FemaleState::Present &&
      Touches(player, female)) {
    female->touched = 1;
  }
}

RoundOutcome StepRules(ActorSet* actorSet) {
  // 1. The player's state step: a lion's touch, the blinking, the respawn.
  const int32_t lost = actorSet->player->Tick();
  // 2. The female reached in the last frame wins the round, and nothing else runs.
  C_Mesu* female = actorSet->female;
  if (female->state == FemaleState::Present && female->touched == 1) {
    PlaySoundHandle(female->sounds[0], PlayInBackground, 1);
    return RoundOutcome::RoundCleared;
  }
  // 3. Her part of the wrap cycle, present or not.
  female->wrapX = WrapInside;
  female->wrapY = WrapInside;
  // 4. The blinking after the last life has ended.
  if (lost == 1) {
    return RoundOutcome::RoundFailed;
  }
  // 5. The lions' state steps, before the pickups: a grass picked up below is still
  // on the field while these drop theirs.
  for (C_Leo* lion : actorSet->lions) {
    lion->Tick();
  }
  // 6. The grass touched in the last frame, in grass order; the flag stays 1 until
  // a lion places the grass anew, and an absent grass earns nothing.
  for (C_Grass* grass : actorSet->grass) {
    if (grass->state == GrassState::Present && grass->touched == 1) {
      PlaySoundHandle(grass->sounds[0], PlayInBackground, 1);
      grass->state = GrassState::Absent;
      grass->scoreBoard->score += kPointsPerGrass;
    }
  }
  // 7.
  return RoundOutcome::RoundGoesOn;
}
