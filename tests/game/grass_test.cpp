// The grass: its start, its box, how it is drawn by its state and flags, and where
// a leaving lion drops it.
#include "game/actors/grass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actors/leo.h"
#include "game/rules.h"
#include "tests/game/actors_fixture.h"

namespace {

class GrassTest : public ActorsFixture {
 protected:
  void SetUp() override {
    MakeActors();
    grass = actors.grass[0];
  }

  // A lion at (x, y) finishing the last blink cycle of its leaving.
  C_Leo* LionEndingItsLeavingAt(int k, int32_t x, int32_t y) {
    C_Leo* lion = actors.lions[k];
    lion->state = LionState::Leaving;
    lion->timer = 0;
    lion->counter = 0;
    lion->x = x;
    lion->y = y;
    return lion;
  }

  std::vector<std::string> DrawCalls() {
    fake::ClearCalls();
    grass->Draw();
    return fake::CallStrings();
  }

  C_Grass* grass = nullptr;
};

TEST_F(GrassTest, StartsAbsentAtTheOriginWithItsPictureSoundAndScoreBoard) {
  for (const C_Grass* g : actors.grass) {
    EXPECT_EQ(g->state, GrassState::Absent);
    EXPECT_EQ(g->x, 0);
    EXPECT_EQ(g->y, 0);
    EXPECT_EQ(g->wrapX, WrapInside);
    EXPECT_EQ(g->wrapY, WrapInside);
    EXPECT_EQ(g->touched, 0);
    EXPECT_EQ(g->image[0], images.image[kGrassImage]);
    EXPECT_EQ(g->sounds, SoundList{SoundOf(kGetSound)});
    EXPECT_EQ(g->scoreBoard, &board);
  }
  EXPECT_TRUE(DrawCalls().empty());
}

// Its flags are only 0 or 1, so Update only refreshes the box, present or not.
TEST_F(GrassTest, UpdateOnlyRefreshesTheBox) {
  for (int32_t state : {GrassState::Absent, GrassState::Present}) {
    grass->state = state;
    grass->x = 620;
    grass->y = 410;
    grass->wrapX = WrapStraddle;
    grass->wrapY = WrapStraddle;
    grass->right = -1;
    grass->bottom = -1;
    grass->Update();
    EXPECT_EQ(grass->x, 620);
    EXPECT_EQ(grass->y, 410);
    EXPECT_EQ(grass->right, 652);
    EXPECT_EQ(grass->bottom, 442);
    EXPECT_EQ(grass->state, state);
  }
}

// Always DrawImage, whatever facing and visible say; copies one field size back
// for each flag of 1.
TEST_F(GrassTest, PresentGrassIsDrawnUnmirroredWithItsCopies) {
  struct Case {
    int32_t x, y, wrapX, wrapY;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {300, 100, WrapInside, WrapInside, {"DrawImage(300,100,6,1)"}},
      {620, 100, WrapStraddle, WrapInside, {"DrawImage(620,100,6,1)", "DrawImage(-20,100,6,1)"}},
      {100, 420, WrapInside, WrapStraddle, {"DrawImage(100,420,6,1)", "DrawImage(100,-10,6,1)"}},
      {620,
       410,
       WrapStraddle,
       WrapStraddle,
       {"DrawImage(620,410,6,1)", "DrawImage(-20,410,6,1)", "DrawImage(620,-20,6,1)",
        "DrawImage(-20,-20,6,1)"}},
  };
  grass->state = GrassState::Present;
  grass->facing = 0;
  grass->visible = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    grass->x = c.x;
    grass->y = c.y;
    grass->wrapX = c.wrapX;
    grass->wrapY = c.wrapY;
    EXPECT_EQ(DrawCalls(), c.calls);
  }
  grass->state = GrassState::Absent;
  EXPECT_TRUE(DrawCalls().empty());
}

// A lion stands at most one frame's move beyond an edge; its grass lies one field
// size back, inside, with its flags from that place.
TEST_F(GrassTest, LionBeyondAnEdgeDropsItsGrassBackInsideTheField) {
  struct Case {
    const char* name;
    int32_t lionX, lionY;
    int32_t x, y, wrapX, wrapY;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"right", 643, 100, 3, 100, WrapInside, WrapInside, {"DrawImage(3,100,6,1)"}},
      {"left",
       -3,
       100,
       637,
       100,
       WrapStraddle,
       WrapInside,
       {"DrawImage(637,100,6,1)", "DrawImage(-3,100,6,1)"}},
      {"bottom", 100, 433, 100, 3, WrapInside, WrapInside, {"DrawImage(100,3,6,1)"}},
      {"top",
       100,
       -2,
       100,
       428,
       WrapInside,
       WrapStraddle,
       {"DrawImage(100,428,6,1)", "DrawImage(100,-2,6,1)"}},
      {"on the right edge",
       640,
       430,
       640,
       430,
       WrapStraddle,
       WrapStraddle,
       {"DrawImage(640,430,6,1)", "DrawImage(0,430,6,1)", "DrawImage(640,0,6,1)",
        "DrawImage(0,0,6,1)"}},
      {"inside", 200, 150, 200, 150, WrapInside, WrapInside, {"DrawImage(200,150,6,1)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grass->state = GrassState::Absent;
    grass->wrapX = WrapInside;
    grass->wrapY = WrapInside;
    grass->touched = 1;  // left from its last pickup
    C_Leo* lion = LionEndingItsLeavingAt(0, c.lionX, c.lionY);
    QueueRandom({250});
    lion->Tick();
    EXPECT_EQ(grass->x, c.x);
    EXPECT_EQ(grass->y, c.y);
    EXPECT_EQ(grass->wrapX, c.wrapX);
    EXPECT_EQ(grass->wrapY, c.wrapY);
    EXPECT_EQ(grass->state, GrassState::Present);
    EXPECT_EQ(grass->touched, 0);
    EXPECT_EQ(lion->timer, 250);
    grass->Update();
    EXPECT_EQ(grass->right, c.x + 32);
    EXPECT_EQ(grass->bottom, c.y + 32);
    EXPECT_EQ(DrawCalls(), c.calls);
  }
}

// A straddle flag from an earlier drop stays, since the flag rule leaves a flag
// alone for a place wholly inside; its copy then lies wholly off the screen.
TEST_F(GrassTest, FlagOfAnEarlierDropStaysAndItsCopyFallsOffTheScreen) {
  QueueRandom({10, 10});
  LionEndingItsLeavingAt(0, 620, 100)->Tick();
  EXPECT_EQ(grass->wrapX, WrapStraddle);
  grass->state = GrassState::Absent;  // picked up
  LionEndingItsLeavingAt(1, 300, 100)->Tick();
  EXPECT_EQ(grass->x, 300);
  EXPECT_EQ(grass->wrapX, WrapStraddle);
  EXPECT_EQ(DrawCalls(),
            (std::vector<std::string>{"DrawImage(300,100,6,1)", "DrawImage(-340,100,6,1)"}));
}

// Lions are stepped in order: the lower-numbered one takes the first free grass.
TEST_F(GrassTest, TwoLionsLeavingInOneFrameTakeTheFirstTwoFreeGrass) {
  actors.grass[0]->state = GrassState::Present;
  actors.grass[0]->x = 5;
  LionEndingItsLeavingAt(3, 100, 100);
  LionEndingItsLeavingAt(6, 400, 200);
  QueueRandom({7, 8});
  EXPECT_EQ(StepRules(&actors), RoundOutcome::RoundGoesOn);
  EXPECT_EQ(actors.grass[0]->x, 5);
  EXPECT_EQ(actors.grass[1]->state, GrassState::Present);
  EXPECT_EQ(actors.grass[1]->x, 100);
  EXPECT_EQ(actors.grass[1]->y, 100);
  EXPECT_EQ(actors.grass[2]->state, GrassState::Present);
  EXPECT_EQ(actors.grass[2]->x, 400);
  EXPECT_EQ(actors.grass[2]->y, 200);
  EXPECT_EQ(actors.grass[3]->state, GrassState::Absent);
  EXPECT_EQ(actors.lions[3]->timer, 7);
  EXPECT_EQ(actors.lions[6]->timer, 8);
}

TEST_F(GrassTest, WithAllTwentyOnTheFieldALeavingLionDropsNone) {
  for (int k = 0; k < kGrassCount; ++k) {
    actors.grass[k]->state = GrassState::Present;
    actors.grass[k]->x = 10 * k;
    actors.grass[k]->y = 7;
  }
  C_Leo* lion = LionEndingItsLeavingAt(0, 500, 300);
  lion->visible = 1;
  QueueRandom({42});
  lion->Tick();
  EXPECT_EQ(lion->state, LionState::Absent);
  EXPECT_EQ(lion->visible, 0);
  EXPECT_EQ(lion->timer, 42);
  EXPECT_EQ(fake::CallStrings(), std::vector<std::string>{"GetRandomUpTo(500)"});
  for (int k = 0; k < kGrassCount; ++k) {
    EXPECT_EQ(actors.grass[k]->x, 10 * k);
    EXPECT_EQ(actors.grass[k]->y, 7);
  }
}

// Every lion holds the same twenty in the set's order, so the first free one is
// the same for all.
TEST_F(GrassTest, EveryLionDropsIntoTheSameFirstFreeGrass) {
  for (int k = 0; k < 4; ++k) {
    actors.grass[k]->state = GrassState::Present;
  }
  QueueRandom({1});
  LionEndingItsLeavingAt(9, 250, 250)->Tick();
  EXPECT_EQ(actors.grass[4]->state, GrassState::Present);
  EXPECT_EQ(actors.grass[4]->x, 250);
}

}  // namespace
