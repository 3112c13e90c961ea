// The lions: where they may come onto the field, their random draws, their life,
// leaving and absence counted in frames, their re-aims, pictures and wrap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actors/leo.h"
#include "game/actors/spawn_place.h"
#include "game/rules.h"
#include "tests/game/actors_fixture.h"

namespace {

std::vector<std::string> RandomDraws() { return fake::CallStrings({"GetRandomUpTo"}); }

// The draws of one Spawn that tries `places` places and, when the last is
// accepted, draws the life and the speed.
std::vector<std::string> SpawnDraws(int places, bool accepted) {
  std::vector<std::string> out;
  for (int i = 0; i < places; ++i) {
    out.push_back("GetRandomUpTo(640)");
    out.push_back("GetRandomUpTo(430)");
  }
  if (accepted) {
    out.push_back("GetRandomUpTo(1000)");
    out.push_back("GetRandomUpTo(30)");
  }
  return out;
}

class LionTest : public ActorsFixture {
 protected:
  void SetUp() override {
    MakeActors();
    player = actors.player;
    lion = actors.lions[0];
  }

  void PlacePlayer(int32_t x, int32_t y) {
    player->x = x;
    player->y = y;
    player->ApplyWrap();
  }

  // The lion's share of a play frame: its state step, the wrap flags, its move.
  void RunLionFrame() {
    lion->Tick();
    UpdateWrapFlags(&wrap);
    lion->Update();
  }

  C_Kobel* player = nullptr;
  C_Leo* lion = nullptr;
};

// Around the player at (300, 100): more than 128 pixels to its right at any
// height, or more than 128 to its left and below it.
TEST_F(LionTest, SpawnAcceptsOnlyPlacesFarEnoughFromThePlayer) {
  struct Case {
    int32_t x, y;
    bool accepted;
  };
  const Case cases[] = {
      {428, 0, false},                       // 428 - 128 is not above 300
      {429, 0, true},    {100, 228, false},  // 228 - 128 is not above 100
      {100, 229, true},  {172, 300, false},  // 172 + 128 is not below 300
      {300, 400, false},                     // straight below the player
      {640, 430, true},  {0, 430, true},    {171, 229, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    fake::ClearCalls();
    lion->state = LionState::Absent;
    PlacePlayer(300, 100);
    // A refused place is followed by one that is accepted anywhere: (640, 0).
    if (c.accepted) {
      QueueRandom({c.x, c.y, 500, 10});
    } else {
      QueueRandom({c.x, c.y, 640, 0, 500, 10});
    }
    lion->Spawn();
    EXPECT_EQ(RandomDraws(), SpawnDraws(c.accepted ? 1 : 2, true));
    EXPECT_EQ(lion->x, c.accepted ? c.x : 640);
    EXPECT_EQ(lion->y, c.accepted ? c.y : 0);
    EXPECT_EQ(lion->state, LionState::Hunting);
  }
}

// The third condition of the place test asks for a place below the field's bottom
// edge and more than 128 pixels above the player: it is kept, though a lion's
// place never lies below the edge.
TEST(SpawnPlace, ThirdConditionHoldsOnlyBelowTheBottomEdge) {
  EXPECT_FALSE(IsSpawnPlaceAccepted(300, 430, 300, 700));
  EXPECT_TRUE(IsSpawnPlaceAccepted(300, 431, 300, 700));
  EXPECT_FALSE(IsSpawnPlaceAccepted(300, 572, 300, 700));  // 572 + 128 is not below 700
}

TEST_F(LionTest, AcceptedPlaceSetsTheLifeSpeedAndFirstAim) {
  PlacePlayer(300, 100);
  lion->wrapX = WrapBeyondEnd;  // a spawn leaves the flags and the box alone
  lion->right = -7;
  lion->counter = 33;
  QueueRandom({429, 0, 500, 10});
  lion->Spawn();
  EXPECT_EQ(lion->timer, 600);
  EXPECT_EQ(lion->state, LionState::Hunting);
  EXPECT_EQ(lion->visible, 1);
  EXPECT_EQ(lion->counter, 0);
  EXPECT_DOUBLE_EQ(lion->speed, 3.0);
  // Upper right; the player itself is nearest: (-129, 100) at 3.0 gives about
  // (-2.37, 1.84).
  EXPECT_EQ(lion->vx, -2);
  EXPECT_EQ(lion->vy, 1);
  EXPECT_EQ(lion->facing, 1);
  EXPECT_EQ(lion->candidates[0].dx, -129);
  EXPECT_EQ(lion->candidates[0].dy, 100);
  EXPECT_EQ(lion->wrapX, WrapBeyondEnd);
  EXPECT_EQ(lion->right, -7);
}

TEST_F(LionTest, LifeAndSpeedSpanTheirRanges) {
  struct Case {
    int lifeDraw, speedDraw;
    int32_t life;
    double speed;
  };
  for (const Case& c : {Case{0, 0, 100, 2.0}, Case{1000, 30, 1100, 5.0}, Case{37, 25, 137, 4.5}}) {
    SCOPED_TRACE(c.life);
    PlacePlayer(300, 100);
    lion->state = LionState::Absent;
    QueueRandom({640, 0, c.lifeDraw, c.speedDraw});
    lion->Spawn();
    EXPECT_EQ(lion->timer, c.life);
    EXPECT_DOUBLE_EQ(lion->speed, c.speed);
  }
}

// With the player at x 512 or more and y 302 or more, the first condition would
// need x above 640 and the second y above 430: no place can be accepted.
TEST_F(LionTest, NoPlaceIsAcceptedWhileThePlayerStandsInTheLowerRightCorner) {
  for (int32_t px : {512, 600, 640}) {
    for (int32_t py : {302, 380, 430}) {
      for (int32_t x : {0, 127, 383, 384, 511, 512, 639, 640}) {
        for (int32_t y : {0, 173, 174, 301, 302, 429, 430}) {
          EXPECT_FALSE(IsSpawnPlaceAccepted(x, y, px, py))
              << x << "," << y << " against " << px << "," << py;
        }
      }
    }
  }
  // However many frames the lion tries, with the farthest places there are.
  PlacePlayer(512, 302);
  lion->timer = -1;
  fake::CurrentScript().randomFunction = [](int n) { return n; };
  for (int frame = 0; frame < 30; ++frame) {
    RunLionFrame();
    ASSERT_EQ(lion->state, LionState::Absent);
  }
  EXPECT_EQ(RandomDraws().size(), 30u * 22u);
}

// The eleventh refused place ends the try: the lion stays absent there, unseen,
// and still moves by its old velocity and applies its old flags.
TEST_F(LionTest, SpawnGivesUpAfterElevenRefusedPlacesAndTheLionMovesUnseen) {
  PlacePlayer(300, 100);
  lion->timer = -1;
  lion->vx = 2;
  lion->vy = -1;
  lion->counter = 0;
  lion->wrapX = WrapBeyondEnd;  // it became absent beyond the right edge
  for (int i = 0; i < 10; ++i) {
    QueueRandom({428, 0});
  }
  QueueRandom({300, 400});
  lion->Update();
  EXPECT_EQ(RandomDraws(), SpawnDraws(11, false));
  EXPECT_EQ(lion->state, LionState::Absent);
  EXPECT_EQ(lion->visible, 0);
  EXPECT_EQ(lion->x, 300 + 2 - 640);
  EXPECT_EQ(lion->y, 400 - 1);
  EXPECT_EQ(lion->right, lion->x + 32);
  EXPECT_EQ(lion->bottom, lion->y + 32);
  EXPECT_EQ(lion->counter, 1);
  fake::ClearCalls();
  lion->Draw();
  EXPECT_TRUE(fake::Calls().empty());
}

// A lion made with countdown T tries in frame T + 1, hunts its life L and one frame
// more, leaves for 121 frames with six visible stretches, stays away R + 1 frames
// and then tries again.
TEST_F(LionTest, LifeLeavingAndAbsenceLastTheirFrames) {
  constexpr int kCountdown = 4;
  constexpr int kLife = 100;
  constexpr int kAbsence = 3;
  constexpr int kHunt = kLife + 1;
  constexpr int kLeave = 121;
  constexpr int kAway = kAbsence + 1;
  lion->timer = kCountdown;
  PlacePlayer(20, 20);
  QueueRandom({600, 400, kLife - 100, 0});  // the first spawn: hunts at 2.0
  QueueRandom({kAbsence});                  // the drop's countdown
  QueueRandom({600, 300, 0, 0});            // the next spawn

  std::string states;
  std::string shown;
  std::vector<int32_t> xs;
  for (int frame = 1; frame <= kCountdown + kHunt + kLeave + kAway + 1; ++frame) {
    RunLionFrame();
    states += "AHL"[lion->state];
    shown += lion->visible ? '1' : '0';
    xs.push_back(lion->x);
  }
  const std::string expectedStates = std::string(kCountdown, 'A') + std::string(kHunt, 'H') +
                                     std::string(kLeave, 'L') + std::string(kAway, 'A') + "H";
  EXPECT_EQ(states, expectedStates);
  // Leaving: unseen for 11 frames, seen for 10, then five times unseen for 10 and
  // seen for 10; then gone.
  std::string leaving = std::string(11, '0') + std::string(10, '1');
  for (int i = 0; i < 5; ++i) {
    leaving += std::string(10, '0') + std::string(10, '1');
  }
  const std::string expectedShown = std::string(kCountdown, '0') + std::string(kHunt, '1') +
                                    leaving + std::string(kAway, '0') + "1";
  EXPECT_EQ(shown, expectedShown);
  // It moves in its spawn frame, and not from the frame its life runs out.
  const size_t spawnFrame = kCountdown;
  EXPECT_NE(xs[spawnFrame], 600);
  const size_t lastHunt = spawnFrame + kHunt - 1;
  for (size_t f = lastHunt + 1; f < lastHunt + 1 + kLeave + kAway; ++f) {
    EXPECT_EQ(xs[f], xs[lastHunt]) << "frame " << f + 1;
  }
}

// The timer through one hunting frame into leaving, and through a blink cycle.
TEST_F(LionTest, TickStepsTheTimersInOrder) {
  struct Case {
    const char* name;
    int32_t state, timer, counter;
    int32_t newState, newTimer, newCounter;
  };
  const Case cases[] = {
      {"absent counts down", LionState::Absent, 0, 7, LionState::Absent, -1, 7},
      {"absent goes on below 0", LionState::Absent, -5, 7, LionState::Absent, -6, 7},
      {"hunting", LionState::Hunting, 2, 9, LionState::Hunting, 1, 9},
      {"life runs out", LionState::Hunting, 0, 9, LionState::Leaving, 20, 5},
      {"leaving", LionState::Leaving, 20, 5, LionState::Leaving, 19, 5},
      {"a new blink cycle starts at 19", LionState::Leaving, 0, 5, LionState::Leaving, 19, 4},
      {"the last cycle begins", LionState::Leaving, 0, 1, LionState::Leaving, 19, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lion->state = c.state;
    lion->timer = c.timer;
    lion->counter = c.counter;
    lion->wrapX = WrapStraddle;
    lion->wrapY = WrapBeforeStart;
    lion->Tick();
    EXPECT_EQ(lion->state, c.newState);
    EXPECT_EQ(lion->timer, c.newTimer);
    EXPECT_EQ(lion->counter, c.newCounter);
    // Only an absent lion keeps its flags.
    const bool absent = c.state == LionState::Absent;
    EXPECT_EQ(lion->wrapX, absent ? WrapStraddle : WrapInside);
    EXPECT_EQ(lion->wrapY, absent ? WrapBeforeStart : WrapInside);
  }
  EXPECT_TRUE(RandomDraws().empty());
}

TEST_F(LionTest, LastBlinkCycleEndsInAbsenceAndADrawnCountdown) {
  lion->state = LionState::Leaving;
  lion->timer = 0;
  lion->counter = 0;
  lion->visible = 1;
  lion->x = 200;
  lion->y = 150;
  QueueRandom({500});
  lion->Tick();
  EXPECT_EQ(lion->state, LionState::Absent);
  EXPECT_EQ(lion->visible, 0);
  EXPECT_EQ(lion->timer, 500);
  EXPECT_EQ(RandomDraws(), std::vector<std::string>{"GetRandomUpTo(500)"});
  EXPECT_EQ(actors.grass[0]->state, GrassState::Present);
  EXPECT_EQ(actors.grass[0]->x, 200);
  EXPECT_EQ(actors.grass[0]->y, 150);
}

// Re-aims come when the counter is above 50: in the 51st frame after the spawn
// frame and every 51 frames after that.
TEST_F(LionTest, ReaimsEveryFiftyOneFramesWhileItHunts) {
  PlacePlayer(20, 20);
  lion->timer = -1;
  QueueRandom({600, 400, 1000, 0});
  std::vector<int> aims;
  for (int frame = 1; frame <= 160; ++frame) {
    lion->candidates[0].distance = -1.0;  // every aim writes all four candidates
    RunLionFrame();
    if (lion->candidates[0].distance >= 0.0) {
      aims.push_back(frame);
    }
  }
  EXPECT_EQ(aims, (std::vector<int>{1, 52, 103, 154}));
}

TEST_F(LionTest, MovesByItsVelocityAndWrapsByTheFlagsOfItsPlaceBeforeTheMove) {
  struct Case {
    int32_t x, y, vx, vy;
    int32_t newX, newY;
  };
  const Case cases[] = {
      {100, 100, 3, -2, 103, 98}, {638, 100, 4, 0, 642, 100},  // drawn beyond the edge this frame
      {642, 100, 4, 0, 6, 100},                                // carried back
      {1, 1, -4, -3, -3, -2},      // reaches past the left and top edges
      {-3, -2, -4, -3, 633, 425},  // carried across
      {100, 429, 0, 4, 100, 433},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    lion->state = LionState::Hunting;
    lion->timer = 800;
    lion->counter = 0;
    lion->x = c.x;
    lion->y = c.y;
    lion->vx = c.vx;
    lion->vy = c.vy;
    RunLionFrame();
    EXPECT_EQ(lion->x, c.newX);
    EXPECT_EQ(lion->y, c.newY);
    EXPECT_EQ(lion->right, c.newX + 32);
    EXPECT_EQ(lion->bottom, c.newY + 32);
  }
}

// A leaving lion stands still beyond the edge it ended on: it gets a flag of 2 in
// every frame but applies none.
TEST_F(LionTest, LeavingLionStandsStillBeyondAnEdgeAndIsDrawnOnlyThere) {
  lion->state = LionState::Leaving;
  lion->timer = 5;
  lion->counter = 3;
  lion->x = 643;
  lion->y = 100;
  lion->facing = 1;
  for (int frame = 0; frame < 3; ++frame) {
    RunLionFrame();
    EXPECT_EQ(lion->x, 643);
    EXPECT_EQ(lion->wrapX, WrapBeyondEnd);
  }
  fake::ClearCalls();
  lion->Draw();
  EXPECT_EQ(fake::CallStrings(), std::vector<std::string>{"DrawImage(643,100,4,1)"});
}

TEST_F(LionTest, PictureTellsTheLifeLeftAndFacingTheDrawOperation) {
  struct Case {
    int32_t timer;
    uint8_t facing;
    const char* call;
  };
  const Case cases[] = {
      {1100, 1, "DrawImage(50,60,2,1)"},        {500, 1, "DrawImage(50,60,2,1)"},
      {499, 1, "DrawImage(50,60,3,1)"},         {100, 0, "DrawImageMirrored(50,60,3,1)"},
      {99, 0, "DrawImageMirrored(50,60,4,1)"},  {0, 1, "DrawImage(50,60,4,1)"},
      {500, 0, "DrawImageMirrored(50,60,2,1)"},
  };
  lion->state = LionState::Hunting;
  lion->visible = 1;
  lion->x = 50;
  lion->y = 60;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timer);
    lion->timer = c.timer;
    lion->facing = c.facing;
    fake::ClearCalls();
    lion->Draw();
    EXPECT_EQ(fake::CallStrings(), std::vector<std::string>{c.call});
  }
  // Invisible: nothing, whatever the timer.
  lion->visible = 0;
  fake::ClearCalls();
  lion->Draw();
  EXPECT_TRUE(fake::Calls().empty());
}

TEST_F(LionTest, StraddlingLionIsDrawnWithItsCopiesOneFieldSizeBack) {
  lion->state = LionState::Hunting;
  lion->visible = 1;
  lion->timer = 300;
  lion->facing = 0;
  lion->x = 620;
  lion->y = 410;
  lion->wrapX = WrapStraddle;
  lion->wrapY = WrapStraddle;
  lion->Draw();
  EXPECT_EQ(fake::CallStrings(),
            (std::vector<std::string>{
                "DrawImageMirrored(620,410,3,1)", "DrawImageMirrored(-20,410,3,1)",
                "DrawImageMirrored(620,-20,3,1)", "DrawImageMirrored(-20,-20,3,1)"}));
}

// A lion that became absent beyond the right edge keeps flag 2; in its spawn frame
// the flag carries the new place one field size to the left, where it is drawn
// and touch-tested; the next frame's flag brings it back.
TEST_F(LionTest, AbsentLionBeyondAnEdgeSpawnsOneFieldSizeAwayForOneFrame) {
  PlacePlayer(100, 100);
  lion->state = LionState::Absent;
  lion->timer = 0;
  lion->x = 643;
  lion->y = 100;
  QueueRandom({500, 300, 500, 10});  // accepted: 372 > 100
  RunLionFrame();
  ASSERT_EQ(lion->state, LionState::Hunting);
  const int32_t vx = lion->vx;
  const int32_t vy = lion->vy;
  EXPECT_EQ(lion->x, 500 + vx - 640);
  EXPECT_EQ(lion->y, 300 + vy);
  EXPECT_EQ(lion->right, lion->x + 32);
  RunLionFrame();
  EXPECT_EQ(lion->x, 500 + 2 * vx);
  EXPECT_EQ(lion->y, 300 + 2 * vy);
}

// The same carry can put the new lion on the player: it is touch-tested where it
// ends the frame. Standing on the player's wrap image, it aims nowhere.
TEST_F(LionTest, LionIsTouchTestedWhereItsSpawnFrameLeavesIt) {
  PlacePlayer(0, 100);
  lion->state = LionState::Absent;
  lion->timer = 0;
  lion->x = 643;
  lion->y = 100;
  QueueRandom({640, 100, 500, 0});
  lion->Tick();
  UpdateWrapFlags(&wrap);
  UpdateActors(&actors);
  EXPECT_EQ(lion->x, 0);
  EXPECT_EQ(lion->y, 100);
  EXPECT_EQ(lion->vx, 0);
  EXPECT_EQ(lion->vy, 0);
  EXPECT_EQ(lion->facing, 0);
  EXPECT_EQ(player->touched, 1);
}

// A lion that has never been on the field stands at (0, 0) with no flags, so its
// first spawn is not carried anywhere.
TEST_F(LionTest, FirstSpawnOfTheRoundIsNotCarriedByTheWrap) {
  PlacePlayer(300, 100);
  lion->timer = 0;
  QueueRandom({630, 420, 500, 0});
  RunLionFrame();
  EXPECT_EQ(lion->x, 630 + lion->vx);
  EXPECT_EQ(lion->y, 420 + lion->vy);
}

}  // namespace
