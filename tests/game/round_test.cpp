// Whole rounds through the real play frame: a scripted round that a player wins by
// picking up the five grass that leaving lions drop and then catching the female,
// a scripted round lost to the lions, and many pseudo-random rounds back to back
// through the scene loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "game/actor_set.h"
#include "game/actors/acter.h"
#include "game/game.h"
#include "platform/fake/fake_platform.h"

namespace {

constexpr int kMaxRoundFrames = 61 * 101;  // the time is up in frame 6161 at the latest
const std::string kHitSound = "PlaySoundHandle(100,1,1)";
const std::string kGetSound = "PlaySoundHandle(101,1,1)";
const std::string kRespawnSound = "PlaySoundHandle(102,1,1)";
const std::string kFemaleSound = "PlaySoundHandle(103,1,1)";

// The shortest offset from `from` to `to` across a wrapping axis of `size`.
int32_t WrapOffset(int32_t from, int32_t to, int32_t size) {
  int32_t d = (to - from) % size;
  if (d > size / 2) {
    d -= size;
  } else if (d < -size / 2) {
    d += size;
  }
  return d;
}

// A player at the keys: on each axis it wants the target's own speed plus a part of
// the way left to (tx, ty), and holds the arrow that brings its speed toward that.
void SteerToward(const C_Kobel* player, int32_t tx, int32_t ty, double targetVx, double targetVy,
                 uint8_t* keys) {
  auto axis = [keys](int32_t offset, double speed, double targetSpeed, int less, int more) {
    const double wanted = std::clamp(targetSpeed + offset * 0.08, -6.0, 6.0);
    if (speed < wanted - 0.15) {
      keys[more] = 1;
    } else if (speed > wanted + 0.15) {
      keys[less] = 1;
    }
  };
  axis(WrapOffset(player->x, tx, kFieldWidth), player->vx, targetVx, ScanLeft, ScanRight);
  axis(WrapOffset(player->y, ty, kFieldHeight), player->vy, targetVy, ScanUp, ScanDown);
}

int32_t WrapDistance(const C_Acter* a, const C_Acter* b) {
  const int32_t dx = WrapOffset(a->x, b->x, kFieldWidth);
  const int32_t dy = WrapOffset(a->y, b->y, kFieldHeight);
  return dx * dx + dy * dy;
}

// The keys of a player who goes for the nearest grass until the female is on the
// field, and then for her: for where she will be by the time it gets there, at
// about 5 pixels a frame. It pays the lions no heed.
void CollectAndChase(const ActorSet* set, uint8_t* keys) {
  const C_Mesu* female = set->female;
  if (female->state == FemaleState::Present) {
    // She runs by minus her velocity.
    const double ahead = std::sqrt(WrapDistance(set->player, female)) / 5.0;
    SteerToward(set->player, female->x - static_cast<int32_t>(female->vx * ahead),
                female->y - static_cast<int32_t>(female->vy * ahead), -female->vx, -female->vy,
                keys);
    return;
  }
  const C_Grass* nearest = nullptr;
  for (const C_Grass* grass : set->grass) {
    if (grass->state == GrassState::Present &&
        (nearest == nullptr ||
         WrapDistance(set->player, grass) < WrapDistance(set->player, nearest))) {
      nearest = grass;
    }
  }
  if (nearest != nullptr) {
    SteerToward(set->player, nearest->x, nearest->y, 0.0, 0.0, keys);
  }
}

class RoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frameCount = 0;
    lastClock = 0;
    script.workPerPresent = 5;
  }

  void TearDown() override {
    if (made) {
      FreeGame(&game);
    }
  }

  // Start-up and the title's end, then play frames from the round's first.
  void StartRound() {
    fake::Reset(script);
    InitGame(&game);
    made = true;
    game.scene = Scene::Play;
    fake::ClearCalls();
  }

  fake::Script script;
  Game game{};
  bool made = false;
};

// Five lions come on at once, far from the player who stands still at the centre,
// hunt it for their shortest life at their lowest speed without reaching it, leave
// and drop five grass in frame 223; they stay away until frame 724. The player
// picks the grass up one by one; at 500 points the female enters, and the player
// catches her. The other five lions wait until frame 1001, long after the end.
TEST_F(RoundTest, PlayerPicksUpTheLionsGrassAndCatchesTheFemale) {
  script.randomNumbers = {0, 0, 0, 0, 0, 1000, 1000, 1000, 1000, 1000};
  // Lion 1 to 5: the place, life 100, speed 2.0.
  for (auto place : {std::pair{640, 215}, {640, 0}, {640, 430}, {0, 430}, {100, 400}}) {
    script.randomNumbers.insert(script.randomNumbers.end(), {place.first, place.second, 0, 0});
  }
  script.randomNumbers.insert(script.randomNumbers.end(), {500, 500, 500, 500, 500});
  script.randomNumbers.insert(script.randomNumbers.end(), {600, 50});  // the female's place
  script.keys = [this](int n, uint8_t* keys) {
    const int frame = n + 1;
    if (frame <= 101) {
      return;  // the lions hunt: stand still
    }
    CollectAndChase(game.actorSet, keys);
  };
  StartRound();
  const ActorSet* set = game.actorSet;

  int frame = 0;
  int pickups = 0;
  int femaleEntry = 0;
  int scoreAbove401 = 0;
  int femaleTouched = 0;
  std::vector<uint8_t> touchedBefore(kGrassCount, 0);
  while (game.scene == Scene::Play && frame < kMaxRoundFrames) {
    const int32_t scoreBefore = game.scoreBoard->score;
    std::vector<int32_t> stateBefore;
    for (const C_Grass* grass : set->grass) {
      stateBefore.push_back(grass->state);
    }
    RunPlayFrame(&game);
    ++frame;
    // A grass touched in one frame is gone, for 100 points, in the next.
    int picked = 0;
    for (int k = 0; k < kGrassCount; ++k) {
      const C_Grass* grass = set->grass[k];
      if (stateBefore[k] == GrassState::Present && grass->state == GrassState::Absent) {
        EXPECT_EQ(touchedBefore[k], 1) << "grass " << k << " in frame " << frame;
        ++picked;
      }
      touchedBefore[k] = grass->state == GrassState::Present ? grass->touched : 0;
    }
    pickups += picked;
    EXPECT_EQ(game.scoreBoard->score - scoreBefore, 100 * picked) << "frame " << frame;
    if (scoreAbove401 == 0 && game.scoreBoard->score > 401) {
      scoreAbove401 = frame;
    }
    if (femaleEntry == 0 && set->female->state == FemaleState::Present) {
      femaleEntry = frame;
    }
    if (femaleTouched == 0 && set->female->touched == 1) {
      femaleTouched = frame;
    }
    if (frame == 223) {
      // The five lions have left, each dropping a grass where it stood.
      for (int k = 0; k < kGrassCount; ++k) {
        EXPECT_EQ(set->grass[k]->state, k < 5 ? GrassState::Present : GrassState::Absent);
      }
      for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(set->lions[k]->state, LionState::Absent);
        EXPECT_EQ(set->lions[k]->timer, 500);
      }
    }
  }

  EXPECT_EQ(game.scene, Scene::Result);
  EXPECT_EQ(game.resultKind, ResultKind::Cleared);
  EXPECT_EQ(pickups, 5);
  EXPECT_EQ(game.scoreBoard->score, 500);
  EXPECT_EQ(game.scoreBoard->lives, 3);
  // She enters in the frame whose rules step takes the score above 401, and the
  // round is won in the frame after the one that found her touched.
  EXPECT_GT(scoreAbove401, 223);
  EXPECT_EQ(femaleEntry, scoreAbove401);
  EXPECT_GT(femaleTouched, femaleEntry);
  EXPECT_EQ(frame, femaleTouched + 1);
  EXPECT_LT(frame, 724);  // before the lions come back
  EXPECT_EQ(game.scoreBoard->elapsed, frame / 61);
  EXPECT_EQ(frameCount, frame % 61);
  // Five pickups and the female; no lion ever hit.
  std::vector<std::string> sounds(5, kGetSound);
  sounds.push_back(kFemaleSound);
  EXPECT_EQ(fake::CallStrings({"PlaySoundHandle"}), sounds);
  EXPECT_TRUE(fake::CurrentScript().randomNumbers.empty());
}

// All ten lions come on in the first frame at their highest speed and longest life
// and hunt a player who never moves. Each hit costs a life; the player can be hit
// again only from the frame after its first touch test back in the normal state,
// 242 frames after the hit; the round is lost 121 frames after the fourth hit.
TEST_F(RoundTest, PlayerWhoNeverMovesIsWornDownByTheLions) {
  script.randomNumbers.assign(kLionCount, 0);
  for (int k = 0; k < kLionCount; ++k) {
    const int x = 460 + 40 * (k % 5);
    const int y = k < 5 ? 40 : 390;
    script.randomNumbers.insert(script.randomNumbers.end(), {x, y, 1000, 30});
  }
  StartRound();

  std::vector<int> hits;
  std::vector<int32_t> livesAtHits;
  int frame = 0;
  int32_t lives = game.scoreBoard->lives;
  while (game.scene == Scene::Play && frame < kMaxRoundFrames) {
    RunPlayFrame(&game);
    ++frame;
    if (game.scoreBoard->lives != lives) {
      lives = game.scoreBoard->lives;
      hits.push_back(frame);
      livesAtHits.push_back(lives);
    }
  }
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(livesAtHits, (std::vector<int32_t>{2, 1, 0, -1}));
  for (size_t h = 1; h < hits.size(); ++h) {
    EXPECT_GE(hits[h], hits[h - 1] + 242);
  }
  EXPECT_EQ(frame, hits[3] + 121);
  EXPECT_LT(frame, 1101);  // the lions were hunting all the while
  EXPECT_EQ(game.scene, Scene::Result);
  EXPECT_EQ(game.resultKind, ResultKind::Failed);
  EXPECT_EQ(game.scoreBoard->score, 0);
  EXPECT_EQ(game.scoreBoard->elapsed, frame / 61);
  EXPECT_EQ(game.actorSet->player->state, PlayerState::Hurt);
  // Four hits, three respawns, in turn.
  EXPECT_EQ(fake::CallStrings({"PlaySoundHandle"}),
            (std::vector<std::string>{kHitSound, kRespawnSound, kHitSound, kRespawnSound, kHitSound,
                                      kRespawnSound, kHitSound}));
  EXPECT_TRUE(fake::CurrentScript().randomNumbers.empty());
}

// A small pseudo-random generator for the keys, apart from the fake's own.
struct KeyDice {
  uint32_t state;
  uint32_t Next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
};

// The scene loop plays round after round with random lions, grass and female and a
// player who wanders, hides or plays: every round ends by its time or earlier, and each new round's
// 32 actors, and everything that points at them, are the new set's.
TEST(RandomRounds, EveryRoundEndsAndEachNewRoundIsWiredToItsOwnActors) {
#if defined(__SANITIZE_ADDRESS__)
  // Enough renewals for the sanitizer to watch, at its cost per recorded call.
  constexpr int kSeeds = 4;
  constexpr int kRoundsPerSeed = 4;
  constexpr int kHidingEvery = 0;  // none
#else
  // A few hundred rounds in all.
  constexpr int kSeeds = 8;
  constexpr int kRoundsPerSeed = 40;
  constexpr int kHidingEvery = 10;  // the 10th, 20th, 30th and 40th round of a seed
#endif
  int endedByTime = 0;
  int lost = 0;
  int won = 0;
  for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    frameCount = 0;
    lastClock = 0;
    Game game{};
    int rounds = 0;
    int roundFrames = 0;
    KeyDice dice{seed};
    // Each round the player wanders at random or goes for the grass and the female;
    // now and then it hides in the lower right corner.
    enum class Mode { Wander, Hide, Collect } mode = Mode::Wander;
    uint8_t held[4] = {0, 0, 0, 0};
    int holdFor = 0;

    // Every round's set: 32 distinct live actors and every reference into them.
    auto checkSet = [&game] {
      const ActorSet* set = game.actorSet;
      std::vector<const void*> all = {set->player, set->female};
      all.insert(all.end(), std::begin(set->lions), std::end(set->lions));
      all.insert(all.end(), std::begin(set->grass), std::end(set->grass));
      std::sort(all.begin(), all.end());
      EXPECT_EQ(std::unique(all.begin(), all.end()), all.end());
      EXPECT_EQ(std::count(all.begin(), all.end(), nullptr), 0);
      EXPECT_EQ(game.keyInput->controller, static_cast<C_Ctrler*>(set->player));
      ASSERT_EQ(game.wrapList->actors.size(), 12u);
      EXPECT_EQ(game.wrapList->actors[0], set->player);
      EXPECT_EQ(game.wrapList->actors[1], set->female);
      EXPECT_EQ(set->female->target, set->player);
      for (int k = 0; k < kLionCount; ++k) {
        EXPECT_EQ(game.wrapList->actors[2 + k], set->lions[k]);
        EXPECT_EQ(set->lions[k]->target, set->player);
        for (int g = 0; g < kGrassCount; ++g) {
          EXPECT_EQ(set->lions[k]->grassList[g], set->grass[g]);
        }
      }
      // A fresh round: everyone at the start.
      EXPECT_EQ(set->player->state, PlayerState::Normal);
      EXPECT_EQ(set->female->state, FemaleState::Absent);
      EXPECT_EQ(game.scoreBoard->score, 0);
      EXPECT_EQ(game.scoreBoard->lives, 3);
      EXPECT_EQ(game.scoreBoard->elapsed, 0);
    };

    fake::Script script;
    script.randomMayRunOut = true;
    script.randomSeed = seed;
    script.anyInput = [](int n) { return n % 3 == 2 ? 30 : 0; };
    script.keys = [&](int, uint8_t* keys) {
      if (++roundFrames % 500 == 0) {
        fake::ClearCalls();  // the record would grow without bound
      }
      if (mode == Mode::Hide) {
        // The corner where no lion can come on while the player stays there.
        SteerToward(game.actorSet->player, 560, 360, 0.0, 0.0, keys);
        return;
      }
      if (mode == Mode::Collect) {
        CollectAndChase(game.actorSet, keys);
        return;
      }
      if (--holdFor <= 0) {
        const uint32_t roll = dice.Next();
        for (int b = 0; b < 4; ++b) {
          held[b] = (roll >> b) & 1;
        }
        holdFor = 1 + static_cast<int>(dice.Next() % 60);
      }
      keys[ScanUp] = held[0];
      keys[ScanDown] = held[1];
      keys[ScanLeft] = held[2];
      keys[ScanRight] = held[3];
    };
    script.closeAfter = [&](const fake::Call& call) {
      if (call.name == "PlaySoundHandle" && call.args[0] == 108) {
        // The title has ended: the round about to start plays with a new set.
        checkSet();
        roundFrames = 0;
        // Hiding makes the round last its whole time, and every absent lion try
        // eleven places in every frame: the dearest round to record, so a rare one.
        if (kHidingEvery > 0 && rounds % kHidingEvery == kHidingEvery - 1) {
          mode = Mode::Hide;
        } else {
          mode = dice.Next() % 2 == 0 ? Mode::Wander : Mode::Collect;
        }
      } else if (call.name == "StopSoundHandle" && call.args[0] == 108) {
        // The result scene begins: the round that has just ended.
        ++rounds;
        EXPECT_LE(roundFrames, kMaxRoundFrames);
        const ScoreBoard* board = game.scoreBoard;
        if (game.resultKind == ResultKind::Cleared) {
          ++won;
          EXPECT_GT(board->score, 401);
        } else if (board->elapsed > 100) {
          ++endedByTime;
        } else {
          ++lost;
          EXPECT_LT(board->lives, 0);
        }
      }
      return rounds == kRoundsPerSeed && call.name == "ProcessMessage";
    };
    fake::Reset(script);
    InitGame(&game);
    RunGame(&game);
    EXPECT_EQ(rounds, kRoundsPerSeed);
    // Closed at the end of the last result's pass: the next round's set is made.
    checkSet();
    FreeGame(&game);
  }
  // Print the mix of endings, so that a change in the game's balance shows.
  std::printf("random rounds: %d won, %d lost, %d ended by time\n", won, lost, endedByTime);
  EXPECT_EQ(won + lost + endedByTime, kSeeds * kRoundsPerSeed);
  EXPECT_GT(lost, 0);
  if (kHidingEvery > 0) {
    EXPECT_GT(endedByTime, 0);
  }
}

}  // namespace
