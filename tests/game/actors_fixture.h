// A round's actors made as the game makes them, against the recording fake: the
// image table and sound list loaded (image entry n is handle n, sound entry n is
// handle 100 + n), the score board reset, the actor set created and the wrap list
// built. Tests script the lions' ten countdown draws and then clear the record.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "game/actor_set.h"
#include "game/actors/acter.h"
#include "game/assets.h"
#include "game/game.h"
#include "game/records.h"
#include "platform/fake/fake_platform.h"

// The female on the field at (100, 100), standing still, and touched: the next
// rules step wins the round.
inline void PlaceReachedFemale(C_Mesu* female) {
  female->state = FemaleState::Present;
  female->visible = 1;
  female->touched = 1;
  female->x = 100;
  female->y = 100;
  female->speed = 4.5;
  female->counter = 0;
  female->vx = 0;
  female->vy = 0;
}

class ActorsFixture : public ::testing::Test {
 protected:
  void TearDown() override {
    if (made) {
      DeleteActors(&actors);
    }
  }

  // The ten countdowns come first in the script, then whatever the test adds; the
  // record is cleared once the actors are made.
  void MakeActors(std::initializer_list<int> countdowns = {1000, 1000, 1000, 1000, 1000, 1000, 1000,
                                                           1000, 1000, 1000},
                  fake::Script script = fake::Script()) {
    script.randomNumbers.insert(script.randomNumbers.begin(), countdowns.begin(), countdowns.end());
    fake::Reset(script);
    LoadImages(&images);
    LoadSounds(&sounds);
    ResetScoreBoard(&board, &images);
    CreateActors(&actors, &images, &sounds, &board);
    InitWrapList(&wrap, &actors, &images);
    made = true;
    fake::ClearCalls();
  }

  // Queues more scripted random numbers after those already in the script.
  static void QueueRandom(std::initializer_list<int> numbers) {
    auto& queue = fake::CurrentScript().randomNumbers;
    queue.insert(queue.end(), numbers.begin(), numbers.end());
  }

  static constexpr SoundHandle SoundOf(int entry) { return 100 + entry; }

  ImageTable images{};
  SoundList sounds;
  ScoreBoard board{};
  ActorSet actors{};
  WrapList wrap{};
  bool made = false;
};
