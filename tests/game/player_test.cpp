// The player: its start, the keys, friction and whole-pixel moves, the hit with its
// blinking, respawn and recovery, and the round lost after the fourth hit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/actors/kobel.h"
#include "game/rules.h"
#include "player_frame.h"

namespace {

constexpr SoundHandle kHit = 100;      // sound entry 0 in the fake
constexpr SoundHandle kRespawn = 102;  // sound entry 2
const std::string kHitSoundCall = "PlaySoundHandle(100,1,1)";
const std::string kRespawnSoundCall = "PlaySoundHandle(102,1,1)";

class PlayerTest : public PlayerFrameFixture {
 protected:
  void SetUp() override { MakeRound(); }

  // What the touch test of the frame before does when a hunting lion overlaps.
  void TouchByLion() { player->touched = 1; }
};

TEST_F(PlayerTest, StartsNormalStillAndDrawnAtTheCentre) {
  EXPECT_EQ(player->x, 320);
  EXPECT_EQ(player->y, 215);
  EXPECT_EQ(player->state, PlayerState::Normal);
  EXPECT_EQ(player->facing, 0);
  EXPECT_EQ(player->touched, 0);
  EXPECT_EQ(player->visible, 1);
  EXPECT_EQ(player->vx, 0.0);
  EXPECT_EQ(player->vy, 0.0);
  EXPECT_EQ(player->blinkTimer, 0);
  EXPECT_EQ(player->blinkCount, 0);
  EXPECT_EQ(player->recover, 0);
  EXPECT_EQ(player->image[0], images.image[kKobelImage]);
  EXPECT_EQ(player->image[1], images.image[kKobelDImage]);
  EXPECT_EQ(player->scoreBoard, &board);
  EXPECT_EQ(player->sounds, (SoundList{kHit, kRespawn}));
}

// The four arrows in the order up, down, left, right, each seeing the speeds the
// ones before it left; the limit is tested before the step.
TEST_F(PlayerTest, ArrowKeysStepTheSpeedsWithinTheLimit) {
  struct Case {
    const char* name;
    double vx, vy;
    uint8_t facing;
    std::vector<int> held;
    double newVx, newVy;
    uint8_t newFacing;
  };
  const Case cases[] = {
      {"up from rest", 0, 0, 0, {ScanUp}, 0, -0.3, 0},
      {"down from rest", 0, 0, 0, {ScanDown}, 0, 0.3, 0},
      {"left from rest", 0, 0, 0, {ScanLeft}, -0.3, 0, 1},
      {"right from rest", 0, 0, 1, {ScanRight}, 0.3, 0, 0},
      {"right just inside the limit", 4.9, 0, 1, {ScanRight}, 4.9 + 0.3, 0, 0},
      {"right at the limit", 5.0, 0, 1, {ScanRight}, 5.0, 0, 1},
      {"right above the limit", 5.1, 0, 1, {ScanRight}, 5.1, 0, 1},
      {"left just inside the limit", -4.9, 0, 0, {ScanLeft}, -4.9 - 0.3, 0, 1},
      {"left at the limit", -5.0, 0, 0, {ScanLeft}, -5.0, 0, 0},
      {"up just inside the limit", 0, -4.9, 0, {ScanUp}, 0, -4.9 - 0.3, 0},
      {"up at the limit", 0, -5.0, 0, {ScanUp}, 0, -5.0, 0},
      {"down just inside the limit", 0, 4.9, 0, {ScanDown}, 0, 4.9 + 0.3, 0},
      {"down at the limit", 0, 5.0, 0, {ScanDown}, 0, 5.0, 0},
      {"up and down cancel", 0, 0, 0, {ScanUp, ScanDown}, 0, 0, 0},
      {"up and down at the upward limit", 0, -5.0, 0, {ScanUp, ScanDown}, 0, -5.0 + 0.3, 0},
      {"up and down at the downward limit", 0, 5.0, 0, {ScanUp, ScanDown}, 0, 5.0 - 0.3 + 0.3, 0},
      {"left and right cancel and face right", 0, 0, 1, {ScanLeft, ScanRight}, 0, 0, 0},
      {"left and right at the leftward limit", -5.0, 0, 1, {ScanLeft, ScanRight}, -5.0 + 0.3, 0, 0},
      {"left and right at the rightward limit",
       5.0,
       0,
       0,
       {ScanLeft, ScanRight},
       5.0 - 0.3 + 0.3,
       0,
       0},
      {"all four",
       1.0,
       1.0,
       1,
       {ScanUp, ScanDown, ScanLeft, ScanRight},
       1.0 - 0.3 + 0.3,
       1.0 - 0.3 + 0.3,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player->vx = c.vx;
    player->vy = c.vy;
    player->facing = c.facing;
    std::memset(keyInput.keyState, 0, sizeof keyInput.keyState);
    for (int code : c.held) {
      keyInput.keyState[code] = 1;
    }
    keyInput.controller->ApplyInput(&keyInput);
    EXPECT_DOUBLE_EQ(player->vx, c.newVx);
    EXPECT_DOUBLE_EQ(player->vy, c.newVy);
    EXPECT_EQ(player->facing, c.newFacing);
  }
}

TEST_F(PlayerTest, OnlyAKeyByteOfOneCountsAsHeld) {
  for (uint8_t value : {uint8_t{2}, uint8_t{255}}) {
    std::memset(keyInput.keyState, value, sizeof keyInput.keyState);
    keyInput.controller->ApplyInput(&keyInput);
  }
  EXPECT_EQ(player->vx, 0.0);
  EXPECT_EQ(player->vy, 0.0);
  EXPECT_EQ(player->facing, 0);
}

TEST_F(PlayerTest, FrictionTakesATenthOffAndCrossesZero) {
  struct Case {
    double before, after;
  };
  const Case cases[] = {{1.0, 0.9}, {-1.0, -0.9}, {0.05, -0.05}, {-0.05, 0.05},
                        {0.0, 0.0}, {5.2, 5.1},   {-0.1, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    player->vx = c.before;
    player->vy = -c.before;
    player->ApplyFriction();
    EXPECT_NEAR(player->vx, c.after, 1e-12);
    EXPECT_NEAR(player->vy, -c.after, 1e-12);
  }
}

TEST_F(PlayerTest, SpeedBelowTheFrictionChangesSignEveryFrameAndNeverMoves) {
  player->vx = 0.05;
  player->vy = -0.05;
  for (int frame = 0; frame < 10; ++frame) {
    PlayerFrame();
    const double sign = frame % 2 == 0 ? -1.0 : 1.0;
    EXPECT_NEAR(player->vx, 0.05 * sign, 1e-12);
    EXPECT_NEAR(player->vy, -0.05 * sign, 1e-12);
    EXPECT_EQ(player->x, 320);
    EXPECT_EQ(player->y, 215);
  }
}

// The move truncates toward zero; friction comes first, so each case sets the speed
// a tenth further from zero than the speed that moves.
TEST_F(PlayerTest, MoveTruncatesTowardZero) {
  struct Case {
    double movingSpeed;
    int32_t step;
  };
  const Case cases[] = {{-1.7, -1}, {-0.9, 0}, {0.9, 0},  {1.9, 1},
                        {-1.9, -1}, {4.4, 4},  {-5.1, -5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.movingSpeed);
    const double set = c.movingSpeed + (c.movingSpeed < 0 ? -0.1 : 0.1);
    player->x = 300;
    player->y = 200;
    player->vx = set;
    player->vy = set;
    PlayerFrame();
    EXPECT_NEAR(player->vx, c.movingSpeed, 1e-12);
    EXPECT_EQ(player->x, 300 + c.step);
    EXPECT_EQ(player->y, 200 + c.step);
  }
}

// From rest a held key adds 0.3 and friction takes 0.1: the first whole pixel
// comes in the sixth frame, the limit is passed in the 26th, and from then on the
// speed hovers between 4.9 and 5.2 and the player moves 4 or 5 pixels a frame.
TEST_F(PlayerTest, HeldKeyBuildsUpToTheLimitAndHoversThere) {
  int firstMove = 0;
  int firstLimitFrame = 0;
  for (int frame = 1; frame <= 200; ++frame) {
    const int32_t before = player->x;
    PlayerFrame({ScanRight});
    const int32_t step = player->x - before;
    if (step != 0 && firstMove == 0) {
      firstMove = frame;
      EXPECT_EQ(step, 1);
    }
    if (player->vx > 5.0 && firstLimitFrame == 0) {
      firstLimitFrame = frame;
    }
    EXPECT_LT(player->vx, 5.3);
    if (firstLimitFrame != 0) {
      EXPECT_GT(player->vx, 4.85);
      EXPECT_TRUE(step == 4 || step == 5) << "frame " << frame << " step " << step;
    }
    if (player->x >= 600) {
      player->x -= 400;  // stay away from the edges
    }
  }
  EXPECT_EQ(firstMove, 6);
  EXPECT_EQ(firstLimitFrame, 26);
  // Held the other way, it turns, and the speed never reaches -5.3 either.
  for (int frame = 0; frame < 200; ++frame) {
    PlayerFrame({ScanLeft});
    EXPECT_GT(player->vx, -5.3);
    EXPECT_EQ(player->facing, 1);
    if (player->x < 40) {
      player->x += 400;
    }
  }
  EXPECT_LT(player->vx, -4.85);
}

TEST_F(PlayerTest, ReleasedAtTheLimitItCoastsUntilTheSpeedIsBelowOne) {
  player->vx = 5.1;
  int moving = 0;
  for (int frame = 0; frame < 100; ++frame) {
    const int32_t before = player->x;
    PlayerFrame();
    if (player->x != before) {
      ++moving;
      EXPECT_EQ(moving, frame + 1) << "a move after the player had stopped";
    }
  }
  // 5.0 down to 1.0 by tenths, less the rounding of 41 subtractions.
  EXPECT_GE(moving, 40);
  EXPECT_LE(moving, 41);
  EXPECT_LT(std::fabs(player->vx), 0.1 + 1e-9);
}

TEST_F(PlayerTest, WhileNormalUpdateLeavesVisibleAsItIs) {
  player->visible = 0;
  player->blinkTimer = 15;
  PlayerFrame();
  EXPECT_EQ(player->visible, 0);
  EXPECT_TRUE(Draws().empty());
}

// A hit's whole timeline, frame by frame. H is the frame whose state step acts on
// the touch; k counts frames from H.
TEST_F(PlayerTest, HitTimelineFrameByFrame) {
  // On the move to the right when the lion's touch is found.
  for (int frame = 0; frame < 30; ++frame) {
    PlayerFrame({ScanRight});
  }
  const int32_t hitX = player->x;
  const int32_t hitY = player->y;
  ASSERT_NE(hitX, 320);
  TouchByLion();

  // Drawn stretches: while hurt, 10 frames of every 20 from H + 11; while
  // recovering, 5 of every 10 from H + 126.
  std::vector<bool> drawn(242, false);
  for (int k = 11; k <= 120; k += 20) {
    for (int j = 0; j < 10; ++j) drawn[k + j] = true;
  }
  for (int k = 126; k <= 240; k += 10) {
    for (int j = 0; j < 5; ++j) drawn[k + j] = true;
  }
  drawn[241] = true;

  for (int k = 0; k <= 241; ++k) {
    SCOPED_TRACE("frame H + " + std::to_string(k));
    // Left held at first, then right, while hurt; no key in the respawn frame; then
    // right again for a while, not far enough to reach the edge.
    std::vector<int> keys;
    if (k <= 60) {
      keys = {ScanLeft};
    } else if (k <= 120 || (k >= 122 && k <= 160)) {
      keys = {ScanRight};
    }
    EXPECT_EQ(PlayerFrame(keys), 0);

    const int32_t expectedState = k <= 120   ? PlayerState::Hurt
                                  : k <= 240 ? PlayerState::Recovering
                                             : PlayerState::Normal;
    EXPECT_EQ(player->state, expectedState);
    EXPECT_EQ(board.lives, 2);

    // Drawn or not, with which picture, which way round.
    const bool hurt = expectedState == PlayerState::Hurt;
    const bool asStored = player->facing == 1;
    if (drawn[k]) {
      EXPECT_EQ(Draws(), (std::vector<std::string>{DrawCall(asStored, player->x, player->y,
                                                            hurt ? kKobelDImage : kKobelImage)}));
    } else {
      EXPECT_TRUE(Draws().empty());
    }
    // The keys turn the hurt picture at once.
    EXPECT_EQ(player->facing, k <= 60 ? 1 : 0);

    // The sounds: the hit in frame H, the respawn in H + 121, nothing else.
    std::vector<std::string> sounds;
    if (k == 0) {
      sounds = {kHitSoundCall};
    } else if (k == 121) {
      sounds = {kRespawnSoundCall};
    }
    EXPECT_EQ(Sounds(), sounds);

    // Where it stands.
    if (hurt) {
      EXPECT_EQ(player->x, hitX);
      EXPECT_EQ(player->y, hitY);
    }
    if (k == 60) {
      // 61 steps of 0.3 with no friction to take them back: stopped at the limit.
      EXPECT_LE(player->vx, -5.0);
      EXPECT_GT(player->vx, -5.3);
    }
    if (k == 120) {
      EXPECT_GE(player->vx, 5.0);
      EXPECT_LT(player->vx, 5.3);
    }
    if (k == 121) {
      // Back at the centre, standing still, the clocks of the respawn frame.
      EXPECT_EQ(player->x, 320);
      EXPECT_EQ(player->y, 215);
      EXPECT_EQ(player->vx, 0.0);
      EXPECT_EQ(player->vy, 0.0);
      EXPECT_EQ(player->blinkTimer, 18);
      EXPECT_EQ(player->recover, 119);
      EXPECT_EQ(player->blinkCount, -1);
    }
    if (k == 140) {
      EXPECT_GT(player->x, 320);  // it moves again, from speed 0
      EXPECT_EQ(player->y, 215);
    }
    // A touch flagged while recovering costs nothing and is forgotten.
    if (k == 200) {
      TouchByLion();
    }
    // A hunting lion standing on the player: the touch test finds it from H + 241 on.
    if (k >= 238) {
      C_Leo* lion = actors.lions[0];
      lion->state = LionState::Hunting;
      lion->x = player->x;
      lion->y = player->y;
      lion->right = player->x + 32;
      lion->bottom = player->y + 32;
      HitTestLions(&actors);
      EXPECT_EQ(player->touched, k >= 241 ? 1 : 0);
    }
  }
  EXPECT_EQ(board.lives, 2);

  // Found in the first normal frame, the touch is a hit in the next.
  PlayerFrame();
  EXPECT_EQ(player->state, PlayerState::Hurt);
  EXPECT_EQ(board.lives, 1);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{kHitSoundCall}));
}

TEST_F(PlayerTest, HitFrameLeavesTheTouchAndTheFlagsForTheNextStep) {
  player->x = 620;
  player->y = 100;
  player->wrapX = WrapStraddle;
  player->wrapY = WrapBeforeStart;
  TouchByLion();
  EXPECT_EQ(player->Tick(), 0);
  EXPECT_EQ(player->touched, 1);
  EXPECT_EQ(player->wrapX, WrapStraddle);
  EXPECT_EQ(player->wrapY, WrapBeforeStart);
  EXPECT_EQ(player->blinkTimer, 20);
  EXPECT_EQ(player->blinkCount, 5);
  EXPECT_EQ(player->state, PlayerState::Hurt);
  // The next step clears both, and the touch makes no second hit.
  EXPECT_EQ(player->Tick(), 0);
  EXPECT_EQ(player->touched, 0);
  EXPECT_EQ(player->wrapX, WrapInside);
  EXPECT_EQ(player->wrapY, WrapInside);
  EXPECT_EQ(board.lives, 2);
  EXPECT_EQ(fake::CallStrings(), (std::vector<std::string>{kHitSoundCall}));
}

// The first three hits end in a respawn; the fourth ends the round when its hurt
// phase does, 121 frames later, with no respawn sound.
TEST_F(PlayerTest, FourthHitLosesTheRoundWhenItsBlinkingEnds) {
  for (int hit = 1; hit <= 4; ++hit) {
    SCOPED_TRACE("hit " + std::to_string(hit));
    player->x = 100;
    player->y = 100;
    TouchByLion();
    for (int k = 0; k <= 121; ++k) {
      SCOPED_TRACE("frame H + " + std::to_string(k));
      const int result = PlayerFrame({ScanDown});
      EXPECT_EQ(result, hit == 4 && k == 121 ? 1 : 0);
      if (k == 0) {
        EXPECT_EQ(board.lives, 3 - hit);
      }
      if (k == 121) {
        if (hit < 4) {
          EXPECT_EQ(Sounds(), (std::vector<std::string>{kRespawnSoundCall}));
          EXPECT_EQ(player->state, PlayerState::Recovering);
        } else {
          // Still hurt, where it was hit, and drawn: its blink clock is 0.
          EXPECT_TRUE(Sounds().empty());
          EXPECT_EQ(player->state, PlayerState::Hurt);
          EXPECT_EQ(player->x, 100);
          EXPECT_EQ(player->y, 100);
          EXPECT_EQ(player->blinkTimer, 0);
          EXPECT_EQ(player->blinkCount, 0);
          EXPECT_EQ(Draws(), (std::vector<std::string>{DrawCall(false, 100, 100, kKobelDImage)}));
        }
      }
    }
    if (hit < 4) {
      for (int k = 122; k <= 241; ++k) {
        EXPECT_EQ(PlayerFrame(), 0);
      }
      EXPECT_EQ(player->state, PlayerState::Normal);
    }
  }
  EXPECT_EQ(board.lives, -1);
}

// Hurt past the right edge: flag 2 every frame but no wrap, so it stays out of
// sight at 643 and no second image is drawn, until the respawn.
TEST_F(PlayerTest, HurtBeyondTheEdgeStaysThereUntilTheRespawn) {
  player->x = 643;
  player->y = 100;
  TouchByLion();
  for (int k = 0; k <= 120; ++k) {
    PlayerFrame();
    EXPECT_EQ(player->x, 643);
    EXPECT_EQ(player->wrapX, WrapBeyondEnd);
    for (const std::string& draw : Draws()) {
      EXPECT_EQ(draw, DrawCall(false, 643, 100, kKobelDImage));
    }
  }
  PlayerFrame();
  EXPECT_EQ(player->x, 320);
}

TEST_F(PlayerTest, HurtWhileStraddlingBlinksWithItsSecondImage) {
  player->x = 620;
  player->y = 410;
  TouchByLion();
  for (int k = 0; k <= 10; ++k) {
    PlayerFrame();
  }
  PlayerFrame();  // H + 11: the first frame drawn
  EXPECT_EQ(Draws(), (std::vector<std::string>{
                         DrawCall(false, 620, 410, kKobelDImage),
                         DrawCall(false, -20, 410, kKobelDImage),
                         DrawCall(false, 620, -20, kKobelDImage),
                         DrawCall(false, -20, -20, kKobelDImage),
                     }));
}

TEST_F(PlayerTest, TouchWhileNotNormalIsClearedWithoutEffect) {
  for (int32_t state : {PlayerState::Hurt, PlayerState::Recovering}) {
    player->state = state;
    player->blinkTimer = 15;
    player->blinkCount = 3;
    player->recover = 50;
    TouchByLion();
    fake::ClearCalls();
    EXPECT_EQ(player->Tick(), 0);
    EXPECT_EQ(player->touched, 0);
    EXPECT_EQ(player->state, state);
    EXPECT_EQ(player->blinkCount, 3);
    EXPECT_EQ(board.lives, 3);
    EXPECT_TRUE(fake::Calls().empty());
  }
}

}  // namespace
