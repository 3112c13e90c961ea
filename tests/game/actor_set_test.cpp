// The actor set: what CreateActors makes and in which order it sets it up, the
// order of the updates, the touch tests and the drawing, and the renewal of the
// whole set, with every reference to it, after each round.
#include "game/actor_set.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "actors_fixture.h"
#include "game/actors/acter.h"
#include "game/game.h"

namespace {

class ActorSetTest : public ActorsFixture {};

std::vector<const C_Acter*> AllOf(const ActorSet& set) {
  std::vector<const C_Acter*> all = {set.player, set.female};
  all.insert(all.end(), std::begin(set.lions), std::end(set.lions));
  all.insert(all.end(), std::begin(set.grass), std::end(set.grass));
  return all;
}

TEST_F(ActorSetTest, CreateActorsDrawsOnlyTheTenCountdownsInLionOrder) {
  fake::Script script;
  script.randomNumbers = {3, 999, 0, 1000, 7, 500, 42, 1, 250, 77};
  fake::Reset(script);
  LoadImages(&images);
  LoadSounds(&sounds);
  ResetScoreBoard(&board, &images);
  fake::ClearCalls();
  CreateActors(&actors, &images, &sounds, &board);
  made = true;
  EXPECT_EQ(fake::CallStrings(), std::vector<std::string>(10, "GetRandomUpTo(1000)"));
  const int expected[kLionCount] = {3, 999, 0, 1000, 7, 500, 42, 1, 250, 77};
  for (int k = 0; k < kLionCount; ++k) {
    EXPECT_EQ(actors.lions[k]->timer, expected[k]) << "lion " << k + 1;
  }
}

TEST_F(ActorSetTest, EveryLionStartsAbsentAtTheCornerWithTheSetsPlayerAndGrass) {
  MakeActors();
  for (int k = 0; k < kLionCount; ++k) {
    SCOPED_TRACE("lion " + std::to_string(k + 1));
    const C_Leo* lion = actors.lions[k];
    EXPECT_EQ(lion->image[0], images.image[kLeoImage]);
    EXPECT_EQ(lion->image[1], images.image[kLeo2Image]);
    EXPECT_EQ(lion->image[2], images.image[kLeoDImage]);
    EXPECT_EQ(lion->target, actors.player);
    for (int g = 0; g < kGrassCount; ++g) {
      EXPECT_EQ(lion->grassList[g], actors.grass[g]) << "grass " << g + 1;
    }
    EXPECT_EQ(lion->facing, 0);
    EXPECT_EQ(lion->state, LionState::Absent);
    EXPECT_EQ(lion->timer, 1000);
    EXPECT_EQ(lion->visible, 0);
    EXPECT_EQ(lion->x, 0);
    EXPECT_EQ(lion->y, 0);
    EXPECT_EQ(lion->wrapX, WrapInside);
    EXPECT_EQ(lion->wrapY, WrapInside);
    EXPECT_EQ(lion->counter, 0);
    EXPECT_EQ(lion->vx, 0);
    EXPECT_EQ(lion->vy, 0);
    EXPECT_EQ(lion->speed, 0.0);
  }
}

// The lions' grass lists and the female's target can only hold live actors
// because all 32 were made before any was set up.
TEST_F(ActorSetTest, AllThirtyTwoAreMadeThenEachIsSetUpByItsOwnClass) {
  MakeActors();
  const auto all = AllOf(actors);
  EXPECT_EQ(std::set<const C_Acter*>(all.begin(), all.end()).size(), 32u);
  EXPECT_EQ(std::set<const C_Acter*>(all.begin(), all.end()).count(nullptr), 0u);

  const C_Kobel* player = actors.player;
  EXPECT_EQ(player->state, PlayerState::Normal);
  EXPECT_EQ(player->sounds, (SoundList{SoundOf(kHitSound), SoundOf(kResSound)}));
  EXPECT_EQ(player->scoreBoard, &board);

  for (int g = 0; g < kGrassCount; ++g) {
    SCOPED_TRACE("grass " + std::to_string(g + 1));
    const C_Grass* grass = actors.grass[g];
    EXPECT_EQ(grass->image[0], images.image[kGrassImage]);
    EXPECT_EQ(grass->sounds, SoundList{SoundOf(kGetSound)});
    EXPECT_EQ(grass->scoreBoard, &board);
    EXPECT_EQ(grass->state, GrassState::Absent);
  }

  const C_Mesu* female = actors.female;
  EXPECT_EQ(female->target, actors.player);
  EXPECT_EQ(female->scoreBoard, &board);
  EXPECT_EQ(female->image[0], images.image[kMesuImage]);
  EXPECT_EQ(female->sounds, SoundList{SoundOf(kMesuSound)});
  EXPECT_EQ(female->state, FemaleState::Absent);
  EXPECT_EQ(female->visible, 0);
}

TEST_F(ActorSetTest, DeletedSetsLeaveNothingBehind) {
  // Under the sanitizers a leak or a double release fails this run.
  MakeActors();
  for (int round = 0; round < 5; ++round) {
    QueueRandom({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    DeleteActors(&actors);
    CreateActors(&actors, &images, &sounds, &board);
  }
  EXPECT_EQ(actors.lions[9]->timer, 10);
}

// The updates run player, female, lions 1 to 10, grass 1 to 20, then the touch
// tests. Every one who enters this frame takes the next scripted numbers, and
// their places are accepted only against the player's place after its move.
TEST_F(ActorSetTest, UpdatesRunInSetOrderAfterThePlayerHasMoved) {
  MakeActors({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  for (C_Leo* lion : actors.lions) {
    lion->timer = -1;  // every lion tries to enter in this frame
  }
  board.score = 500;  // the female enters too
  // The player moves from x 500 to 495. A place at x 624 lies more than 128 to the
  // right of 495, not of 500.
  actors.player->x = 500;
  actors.player->y = 100;
  actors.player->vx = -5.1;
  // The female's place, then lion k's place, life and speed.
  QueueRandom({624, 10});
  for (int k = 0; k < kLionCount; ++k) {
    QueueRandom({624 + k, 20 + 10 * k, 500, 10});
  }
  UpdateActors(&actors);

  EXPECT_EQ(actors.player->x, 495);
  EXPECT_EQ(actors.female->state, FemaleState::Present);
  // She moves away by her velocity once she is placed.
  EXPECT_EQ(actors.female->x + actors.female->vx, 624);
  EXPECT_EQ(actors.female->y + actors.female->vy, 10);
  for (int k = 0; k < kLionCount; ++k) {
    SCOPED_TRACE("lion " + std::to_string(k + 1));
    const C_Leo* lion = actors.lions[k];
    EXPECT_EQ(lion->state, LionState::Hunting);
    EXPECT_EQ(lion->x - lion->vx, 624 + k);
    EXPECT_EQ(lion->y - lion->vy, 20 + 10 * k);
    EXPECT_EQ(lion->timer, 600);
    EXPECT_DOUBLE_EQ(lion->speed, 3.0);
  }
  // Exactly the scripted numbers: one place each, then each lion's life and speed.
  std::vector<std::string> draws = {"GetRandomUpTo(640)", "GetRandomUpTo(430)"};
  for (int k = 0; k < kLionCount; ++k) {
    draws.insert(draws.end(), {"GetRandomUpTo(640)", "GetRandomUpTo(430)", "GetRandomUpTo(1000)",
                               "GetRandomUpTo(30)"});
  }
  EXPECT_EQ(fake::CallStrings({"GetRandomUpTo"}), draws);
}

// The touch tests see every actor after its move: a grass whose box is stale
// until its own update, under the place the player moves to.
TEST_F(ActorSetTest, TouchTestsComeAfterEveryUpdate) {
  MakeActors();
  actors.player->x = 100;
  actors.player->y = 100;
  actors.player->vx = 5.1;  // moves to 105
  C_Grass* last = actors.grass[kGrassCount - 1];
  last->state = GrassState::Present;
  last->x = 135;  // under the player's box at 105 (to 137), not at 100 (to 132)
  last->y = 100;
  last->right = 0;  // stale until its Update
  last->bottom = 0;
  UpdateActors(&actors);
  EXPECT_EQ(last->right, 167);
  EXPECT_EQ(last->touched, 1);
}

// The play frame draws in the set's order, player, female, lions 1 to 10, grass
// 1 to 20, each at a place of its own; none of them moves in this frame.
TEST(ActorSetDrawing, PlayFrameDrawsEveryActorInSetOrder) {
  fake::Script script;
  script.randomMayRunOut = true;
  fake::Reset(script);
  frameCount = 0;
  lastClock = 0;
  Game game{};
  InitGame(&game);
  ActorSet& set = *game.actorSet;
  std::vector<std::string> expected;
  // The player at rest, as made: (320, 215), mirrored.
  expected.push_back("DrawImageMirrored(320,215,0,1)");
  // The female on the field, standing still.
  C_Mesu* female = set.female;
  female->state = FemaleState::Present;
  female->visible = 1;
  female->x = 40;
  female->y = 30;
  female->vx = 0;
  female->vy = 0;
  female->counter = 0;
  female->facing = 1;
  expected.push_back("DrawImage(40,30,7,1)");
  // Lions blinking as they leave: they neither move nor touch.
  for (int k = 0; k < kLionCount; ++k) {
    C_Leo* lion = set.lions[k];
    lion->state = LionState::Leaving;
    lion->timer = 5;
    lion->counter = 3;
    lion->x = 20 + 30 * k;
    lion->y = 300;
    lion->facing = 0;
    expected.push_back("DrawImageMirrored(" + std::to_string(20 + 30 * k) + ",300,4,1)");
  }
  for (int g = 0; g < kGrassCount; ++g) {
    C_Grass* grass = set.grass[g];
    grass->state = GrassState::Present;
    grass->x = 10 + 30 * g;
    grass->y = 380;
    expected.push_back("DrawImage(" + std::to_string(10 + 30 * g) + ",380,6,1)");
  }
  game.scene = Scene::Play;
  fake::ClearCalls();
  RunPlayFrame(&game);
  // The actors' draws come right after the background.
  const auto calls = fake::CallStrings({"DrawImage", "DrawImageMirrored"});
  ASSERT_GE(calls.size(), 1 + expected.size());
  EXPECT_EQ(calls[0], "DrawImage(0,0,1,0)");
  EXPECT_EQ(std::vector<std::string>(calls.begin() + 1, calls.begin() + 1 + expected.size()),
            expected);
  FreeGame(&game);
}

// Over several rounds through the real scene loop, each round's set is new and
// everything that refers to an actor refers to the current set only. Under the
// sanitizers any use of a finished round's actor fails the run.
TEST(ActorSetRenewal, EveryRoundRefersOnlyToItsOwnActors) {
  constexpr int kRounds = 3;
  fake::Script script;
  script.anyInput = [](int) { return 30; };
  script.randomMayRunOut = true;
  script.randomSeed = 7;
  frameCount = 0;
  lastClock = 0;
  Game game{};
  int results = 0;
  int roundsChecked = 0;
  bool roundStarting = true;

  auto expectWired = [&game](const char* when) {
    SCOPED_TRACE(when);
    const ActorSet& set = *game.actorSet;
    const auto all = AllOf(set);
    const std::set<const C_Acter*> members(all.begin(), all.end());
    EXPECT_EQ(members.size(), 32u);
    EXPECT_EQ(game.keyInput->controller, static_cast<C_Ctrler*>(set.player));
    ASSERT_EQ(game.wrapList->actors.size(), 12u);
    EXPECT_EQ(game.wrapList->actors[0], set.player);
    EXPECT_EQ(game.wrapList->actors[1], set.female);
    for (int k = 0; k < kLionCount; ++k) {
      EXPECT_EQ(game.wrapList->actors[2 + k], set.lions[k]);
      EXPECT_EQ(set.lions[k]->target, set.player);
      for (int g = 0; g < kGrassCount; ++g) {
        EXPECT_EQ(set.lions[k]->grassList[g], set.grass[g]);
      }
    }
    EXPECT_EQ(set.female->target, set.player);
  };

  script.closeAfter = [&](const fake::Call& call) {
    if (call.name == "StopSoundHandle" && call.args[0] == 100 + kPlayMusic) {
      ++results;
      roundStarting = true;
    }
    if (call.name == "ReadKeyboardState" && roundStarting) {
      roundStarting = false;
      ++roundsChecked;
      expectWired("first frame of a round");
      // A fresh round: the player as made, after its first state step.
      EXPECT_EQ(game.actorSet->player->state, PlayerState::Normal);
      EXPECT_EQ(game.actorSet->player->x, 320);
      EXPECT_EQ(game.actorSet->player->y, 215);
      EXPECT_EQ(game.scoreBoard->lives, 3);
      EXPECT_EQ(game.scoreBoard->score, 0);
    }
    return results == kRounds;
  };
  fake::Reset(script);
  InitGame(&game);
  RunGame(&game);
  EXPECT_EQ(roundsChecked, kRounds);
  // The set made after the last result scene, wired for a round that never came.
  expectWired("after the last result scene");
  FreeGame(&game);
}

}  // namespace
