// The female: her start, her entry once the score passes 401, where she comes on,
// how she runs and re-aims, and how she is drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actors/mesu.h"
#include "tests/game/actors_fixture.h"

namespace {

class FemaleTest : public ActorsFixture {
 protected:
  void SetUp() override {
    MakeActors();
    player = actors.player;
    female = actors.female;
  }

  void PlacePlayer(int32_t x, int32_t y) {
    player->x = x;
    player->y = y;
    player->ApplyWrap();
  }

  // Her share of a play frame: the rules step's reset of her flags, the wrap
  // flags, her move.
  void RunFemaleFrame() {
    female->wrapX = WrapInside;
    female->wrapY = WrapInside;
    UpdateWrapFlags(&wrap);
    female->Update();
  }

  std::vector<std::string> DrawCalls() {
    fake::ClearCalls();
    female->Draw();
    return fake::CallStrings();
  }

  C_Kobel* player = nullptr;
  C_Mesu* female = nullptr;
};

TEST_F(FemaleTest, StartsAbsentAndUnseenAtTheOrigin) {
  EXPECT_EQ(female->state, FemaleState::Absent);
  EXPECT_EQ(female->visible, 0);
  EXPECT_EQ(female->x, 0);
  EXPECT_EQ(female->y, 0);
  EXPECT_EQ(female->wrapX, WrapInside);
  EXPECT_EQ(female->wrapY, WrapInside);
  EXPECT_EQ(female->touched, 0);
  EXPECT_EQ(female->facing, 0);
  EXPECT_EQ(female->image[0], images.image[kMesuImage]);
  EXPECT_EQ(female->sounds, SoundList{SoundOf(kMesuSound)});
  EXPECT_EQ(female->target, player);
  EXPECT_EQ(female->scoreBoard, &board);
  EXPECT_TRUE(DrawCalls().empty());
}

// She enters at the first frame whose score is above 401, and moves at once.
TEST_F(FemaleTest, EntersOnlyOnceTheScoreIsAbove401) {
  PlacePlayer(320, 215);
  for (int32_t score : {0, 400, 401}) {
    board.score = score;
    RunFemaleFrame();
    EXPECT_EQ(female->state, FemaleState::Absent) << score;
    EXPECT_EQ(female->x, 0);
    EXPECT_TRUE(DrawCalls().empty());
  }
  EXPECT_TRUE(fake::Calls().empty());
  board.score = 402;
  QueueRandom({640, 0});
  RunFemaleFrame();
  EXPECT_EQ(female->state, FemaleState::Present);
  EXPECT_EQ(female->visible, 1);
  EXPECT_DOUBLE_EQ(female->speed, 4.5);
  // From (640, 0), upper right, every candidate lies about 385.5 away and the
  // player itself is kept: (-320, 215) at 4.5 is about (-3.74, 2.51); she runs
  // the other way, to the right and up, and faces right (drawn mirrored).
  EXPECT_EQ(female->vx, -3);
  EXPECT_EQ(female->vy, 2);
  EXPECT_EQ(female->facing, 0);
  EXPECT_EQ(female->x, 643);
  EXPECT_EQ(female->y, -2);
  EXPECT_EQ(female->counter, 1);
  EXPECT_EQ(DrawCalls(), std::vector<std::string>{"DrawImageMirrored(643,-2,7,1)"});
}

// The place drawn, then the place shifted by (128, 128), then the origin untested.
TEST_F(FemaleTest, SpawnTriesTheDrawnPlaceThenTheShiftedOneThenTheOrigin) {
  struct Case {
    const char* name;
    int32_t px, py, drawnX, drawnY;
    int32_t x, y;
  };
  const Case cases[] = {
      {"to the right: 512 > 320", 320, 215, 640, 0, 640, 0},
      {"left and below: 228 < 320, 272 > 215", 320, 215, 100, 400, 100, 400},
      {"both refused", 500, 200, 400, 100, 0, 0},          // (528, 228) refused too
      {"shifted accepted", 500, 300, 600, 100, 728, 228},  // 600 > 500
      {"shifted accepted left and below", 400, 10, 100, 100, 228, 228},
      {"shifted below the bottom edge", 300, 300, 350, 420, 478, 548},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlacePlayer(c.px, c.py);
    female->state = FemaleState::Absent;
    female->wrapX = WrapInside;
    female->wrapY = WrapInside;
    fake::ClearCalls();
    QueueRandom({c.drawnX, c.drawnY});
    female->Spawn();
    EXPECT_EQ(fake::CallStrings(),
              (std::vector<std::string>{"GetRandomUpTo(640)", "GetRandomUpTo(430)"}));
    EXPECT_EQ(female->x, c.x);
    EXPECT_EQ(female->y, c.y);
    EXPECT_EQ(female->state, FemaleState::Present);
    EXPECT_EQ(female->visible, 1);
    EXPECT_EQ(female->counter, 0);
    EXPECT_EQ(female->wrapX, WrapInside);  // Spawn leaves her flags alone
  }
}

// The shifted place (728, 228) lies beyond the right edge: she is drawn there in
// her first frame and brought back by 640 in the next.
TEST_F(FemaleTest, ShiftedPlaceBeyondTheEdgeIsBroughtBackTheNextFrame) {
  PlacePlayer(500, 300);
  board.score = 500;
  QueueRandom({600, 100});
  RunFemaleFrame();
  // Lower right; the player itself is nearest, (-228, 72) at 4.5 is about
  // (-4.29, 1.36): she runs right and up, mirrored.
  EXPECT_EQ(female->vx, -4);
  EXPECT_EQ(female->vy, 1);
  EXPECT_EQ(female->x, 732);
  EXPECT_EQ(female->y, 227);
  EXPECT_EQ(DrawCalls(), std::vector<std::string>{"DrawImageMirrored(732,227,7,1)"});
  RunFemaleFrame();
  EXPECT_EQ(female->wrapX, WrapBeyondEnd);
  EXPECT_EQ(female->x, 96);
  EXPECT_EQ(female->y, 226);
  EXPECT_EQ(DrawCalls(), std::vector<std::string>{"DrawImageMirrored(96,226,7,1)"});
}

// Her entry frame F holds her first aim; the next ones fall in F + 71, F + 142.
TEST_F(FemaleTest, ReaimsEverySeventyOneFrames) {
  PlacePlayer(320, 215);
  board.score = 600;
  QueueRandom({640, 0});
  std::vector<int> aims;
  for (int frame = 0; frame <= 150; ++frame) {
    female->candidates[0].distance = -1.0;  // every aim writes all four candidates
    RunFemaleFrame();
    if (female->candidates[0].distance >= 0.0) {
      aims.push_back(frame);
    }
  }
  EXPECT_EQ(aims, (std::vector<int>{0, 71, 142}));
}

// She moves by minus her velocity; facing 1 goes with moving left.
TEST_F(FemaleTest, RunsAwayFromTheChosenImageAndFacesHerWay) {
  struct Case {
    int32_t x, y, px, py;
    int32_t vx, vy;
    uint8_t facing;
    std::vector<std::string> draws;
  };
  const Case cases[] = {
      {200, 100, 203, 104, 2, 3, 1, {"DrawImage(198,97,7,1)"}},
      {200, 100, 197, 96, -2, -3, 0, {"DrawImageMirrored(202,103,7,1)"}},
      // Lower right: the diagonal image (60, 50) is nearest. She started the frame
      // straddling the bottom edge, so a copy is drawn one field height up.
      {600, 400, 20, 20, 3, 2, 1, {"DrawImage(597,398,7,1)", "DrawImage(597,-32,7,1)"}},
      // Standing on the player: no direction, facing 0.
      {200, 100, 200, 100, 0, 0, 0, {"DrawImageMirrored(200,100,7,1)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.draws[0]);
    PlacePlayer(c.px, c.py);
    female->state = FemaleState::Present;
    female->visible = 1;
    female->speed = 4.5;
    female->x = c.x;
    female->y = c.y;
    female->counter = 71;  // aims in this frame
    RunFemaleFrame();
    EXPECT_EQ(female->vx, c.vx);
    EXPECT_EQ(female->vy, c.vy);
    EXPECT_EQ(female->facing, c.facing);
    EXPECT_EQ(female->counter, 1);
    EXPECT_EQ(DrawCalls(), c.draws);
  }
}

TEST_F(FemaleTest, StraddlingFemaleIsDrawnWithHerCopies) {
  female->state = FemaleState::Present;
  female->visible = 1;
  female->facing = 1;
  female->x = 630;
  female->y = 405;
  female->wrapX = WrapStraddle;
  female->wrapY = WrapStraddle;
  EXPECT_EQ(DrawCalls(),
            (std::vector<std::string>{"DrawImage(630,405,7,1)", "DrawImage(-10,405,7,1)",
                                      "DrawImage(630,-25,7,1)", "DrawImage(-10,-25,7,1)"}));
}

}  // namespace
