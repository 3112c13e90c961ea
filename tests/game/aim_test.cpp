// Aiming at the player's nearest wrap image: the quadrant, the four candidates and
// the choice among them, and the velocity and facing of a lion and of the female.
#include "game/actors/aim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "actors_fixture.h"
#include "game/actors/leo.h"
#include "game/actors/mesu.h"

namespace {

class AimTest : public ActorsFixture {
 protected:
  void SetUp() override { MakeActors(); }

  // One whole aim as the lion and the female make it: quadrant, choice, velocity.
  template <class Aimer>
  static int32_t Aim(Aimer* aimer) {
    const int32_t chosen = aimer->ChooseTarget(aimer->GetQuadrant());
    aimer->SetVelocity(chosen);
    return chosen;
  }
};

struct WorkedCase {
  const char* name;
  bool female;
  int32_t x, y;
  double speed;
  int32_t px, py;
  int32_t quadrant;
  int32_t chosen;
  int32_t dx, dy;
  double distance;
  int32_t vx, vy;
  uint8_t facing;
};

TEST_F(AimTest, WorkedExamples) {
  const WorkedCase cases[] = {
      // Across the right edge: candidate 3 at 250 against 390 for the player itself.
      {"lion runs right across the edge", false, 400, 100, 3.0, 10, 100, 1, 3, 250, 0, 250.0, 3, 0,
       0},
      // Candidates 0 and 3 both at 320: the lower index stays.
      {"lion tie keeps the player itself", false, 330, 100, 3.0, 10, 100, 1, 0, -320, 0, 320.0, -3,
       0, 1},
      {"female runs from a player below right", true, 200, 100, 4.5, 203, 104, 2, 0, 3, 4, 5.0, 2,
       3, 1},
      // Truncated toward zero: (-2, -3), not (-3, -4).
      {"female runs from a player above left", true, 200, 100, 4.5, 197, 96, 2, 0, -3, -4, 5.0, -2,
       -3, 0},
      {"female in the lower right corner takes the diagonal image", true, 600, 400, 4.5, 20, 20, 4,
       2, 60, 50, std::sqrt(6100.0), 3, 2, 1},
      // Standing on the player: distance 0, no velocity, facing 0.
      {"lion on the player", false, 200, 100, 3.0, 200, 100, 2, 0, 0, 0, 0.0, 0, 0, 0},
      {"female on the player", true, 500, 300, 4.5, 500, 300, 4, 0, 0, 0, 0.0, 0, 0, 0},
  };
  for (const WorkedCase& c : cases) {
    SCOPED_TRACE(c.name);
    actors.player->x = c.px;
    actors.player->y = c.py;
    C_Acter* aimer = nullptr;
    const AimCandidate* candidates = nullptr;
    int32_t chosen = -1;
    int32_t vx = 0;
    int32_t vy = 0;
    if (c.female) {
      C_Mesu* female = actors.female;
      female->x = c.x;
      female->y = c.y;
      female->speed = c.speed;
      female->facing = 1 - (c.facing != 0);  // so that the aim must write it
      chosen = Aim(female);
      aimer = female;
      candidates = female->candidates;
      vx = female->vx;
      vy = female->vy;
    } else {
      C_Leo* lion = actors.lions[0];
      lion->x = c.x;
      lion->y = c.y;
      lion->speed = c.speed;
      lion->facing = 1 - (c.facing != 0);
      chosen = Aim(lion);
      aimer = lion;
      candidates = lion->candidates;
      vx = lion->vx;
      vy = lion->vy;
    }
    EXPECT_EQ(aimer->GetQuadrant(), c.quadrant);
    EXPECT_EQ(chosen, c.chosen);
    EXPECT_EQ(candidates[chosen].dx, c.dx);
    EXPECT_EQ(candidates[chosen].dy, c.dy);
    EXPECT_DOUBLE_EQ(candidates[chosen].distance, c.distance);
    EXPECT_EQ(vx, c.vx);
    EXPECT_EQ(vy, c.vy);
    EXPECT_EQ(aimer->facing, c.facing);
    // The aim reads the player and writes only the aimer's aim.
    EXPECT_EQ(aimer->x, c.x);
    EXPECT_EQ(aimer->y, c.y);
    EXPECT_EQ(actors.player->x, c.px);
  }
  EXPECT_TRUE(fake::Calls().empty());
}

TEST_F(AimTest, FirstExampleWritesAllFourCandidates) {
  C_Leo* lion = actors.lions[0];
  lion->x = 400;
  lion->y = 100;
  lion->speed = 3.0;
  actors.player->x = 10;
  actors.player->y = 100;
  Aim(lion);
  const AimCandidate expected[] = {{-390, 0, 390.0},
                                   {-390, -430, std::sqrt(390.0 * 390 + 430 * 430)},
                                   {250, -430, std::sqrt(250.0 * 250 + 430 * 430)},
                                   {250, 0, 250.0}};
  for (int i = 0; i < kAimCandidateCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lion->candidates[i].dx, expected[i].dx);
    EXPECT_EQ(lion->candidates[i].dy, expected[i].dy);
    EXPECT_DOUBLE_EQ(lion->candidates[i].distance, expected[i].distance);
  }
}

// Each quadrant looks at the images toward its own corner: candidate 1 the
// vertical one, 2 the diagonal, 3 the horizontal.
TEST_F(AimTest, CandidatesOfEachQuadrant) {
  struct Case {
    int32_t quadrant;
    int32_t d1x, d1y, d2x, d2y, d3x, d3y;
  };
  const Case cases[] = {
      {Quadrant::UpperRight, 10, 20 - 430, 10 + 640, 20 - 430, 10 + 640, 20},
      {Quadrant::UpperLeft, 10, 20 - 430, 10 - 640, 20 - 430, 10 - 640, 20},
      {Quadrant::LowerLeft, 10, 20 + 430, 10 - 640, 20 + 430, 10 - 640, 20},
      {Quadrant::LowerRight, 10, 20 + 430, 10 + 640, 20 + 430, 10 + 640, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quadrant);
    AimCandidate candidates[kAimCandidateCount];
    ChooseNearestCandidate(300, 200, 310, 220, c.quadrant, candidates);
    EXPECT_EQ(candidates[0].dx, 10);
    EXPECT_EQ(candidates[0].dy, 20);
    EXPECT_EQ(candidates[1].dx, c.d1x);
    EXPECT_EQ(candidates[1].dy, c.d1y);
    EXPECT_EQ(candidates[2].dx, c.d2x);
    EXPECT_EQ(candidates[2].dy, c.d2y);
    EXPECT_EQ(candidates[3].dx, c.d3x);
    EXPECT_EQ(candidates[3].dy, c.d3y);
    for (const AimCandidate& candidate : candidates) {
      EXPECT_EQ(candidate.distance, std::sqrt(static_cast<double>(candidate.dx) * candidate.dx +
                                              static_cast<double>(candidate.dy) * candidate.dy));
    }
  }
}

// A later candidate wins only when strictly nearer: every tie keeps the lower index.
TEST_F(AimTest, TiesKeepTheLowerIndex) {
  struct Case {
    const char* tie;
    int32_t quadrant;
    int32_t dx, dy;
    int32_t chosen;
  };
  const Case cases[] = {
      {"0 and 1", Quadrant::UpperRight, -319, 215, 0},
      {"0 and 3", Quadrant::UpperRight, -320, -800, 0},
      {"1 and 2", Quadrant::UpperRight, -320, 216, 1},
      {"2 and 3", Quadrant::UpperRight, -1000, 215, 2},
      {"all four", Quadrant::UpperRight, -320, 215, 0},
      {"0 and 3, lower left", Quadrant::LowerLeft, 320, -214, 0},
      {"1 and 2, lower left", Quadrant::LowerLeft, 320, -800, 1},
      {"2 and 3, lower left", Quadrant::LowerLeft, 321, -215, 2},
      {"all four, lower left", Quadrant::LowerLeft, 320, -215, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tie);
    AimCandidate candidates[kAimCandidateCount];
    const int32_t chosen = ChooseNearestCandidate(0, 0, c.dx, c.dy, c.quadrant, candidates);
    EXPECT_EQ(chosen, c.chosen);
    // The case really is a tie for the nearest.
    int ties = 0;
    for (const AimCandidate& candidate : candidates) {
      EXPECT_GE(candidate.distance, candidates[chosen].distance);
      ties += candidate.distance == candidates[chosen].distance ? 1 : 0;
    }
    EXPECT_GE(ties, 2);
  }
}

TEST_F(AimTest, QuadrantOfEveryPlaceIncludingTheCentreLines) {
  struct Case {
    int32_t x, y;
    int32_t quadrant;
  };
  const Case cases[] = {
      {321, 214, Quadrant::UpperRight},
      {319, 214, Quadrant::UpperLeft},
      {319, 216, Quadrant::LowerLeft},
      {321, 216, Quadrant::LowerRight},
      {640, 0, Quadrant::UpperRight},
      {0, 0, Quadrant::UpperLeft},
      {0, 430, Quadrant::LowerLeft},
      {640, 430, Quadrant::LowerRight},
      // Our choice on the lines: x = 320 counts as the right half, y = 215 as the
      // lower half.
      {320, 100, Quadrant::UpperRight},
      {320, 300, Quadrant::LowerRight},
      {100, 215, Quadrant::LowerLeft},
      {500, 215, Quadrant::LowerRight},
      {320, 215, Quadrant::LowerRight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    C_Leo* lion = actors.lions[3];
    lion->x = c.x;
    lion->y = c.y;
    EXPECT_EQ(lion->GetQuadrant(), c.quadrant);
    EXPECT_EQ(QuadrantOf(c.x, c.y), c.quadrant);
  }
}

// For an actor on a centre line and a player anywhere inside the field, each
// neighbouring quadrant finds the same nearest distance, so the choice on the
// lines changes no aim's length.
TEST_F(AimTest, EitherNeighbourOfACentreLineFindsTheSameNearestDistance) {
  auto nearest = [](int32_t x, int32_t y, int32_t px, int32_t py, int32_t quadrant) {
    AimCandidate candidates[kAimCandidateCount];
    const int32_t chosen = ChooseNearestCandidate(x, y, px, py, quadrant, candidates);
    return candidates[chosen].distance;
  };
  std::vector<int32_t> playerXs;
  std::vector<int32_t> playerYs;
  for (int32_t v = 0; v < kFieldWidth; v += 8) playerXs.push_back(v);
  playerXs.push_back(kFieldWidth);
  for (int32_t v = 0; v < kFieldHeight; v += 8) playerYs.push_back(v);
  playerYs.push_back(kFieldHeight);

  // Actors on x = 320 and on y = 215, every other pixel, the centre included.
  struct Place {
    int32_t x, y;
  };
  std::vector<Place> places;
  for (int32_t y = 0; y <= kFieldHeight; y += 2) places.push_back({kFieldCentreX, y});
  places.push_back({kFieldCentreX, kFieldCentreY});
  for (int32_t x = 0; x <= kFieldWidth; x += 2) places.push_back({x, kFieldCentreY});

  long checked = 0;
  for (const Place& place : places) {
    // The quadrants that touch the place: two on a line, all four at the centre.
    std::vector<int32_t> neighbours;
    const bool onX = place.x == kFieldCentreX;
    const bool onY = place.y == kFieldCentreY;
    for (int32_t q :
         {Quadrant::UpperRight, Quadrant::UpperLeft, Quadrant::LowerLeft, Quadrant::LowerRight}) {
      const bool upper = q == Quadrant::UpperRight || q == Quadrant::UpperLeft;
      const bool right = q == Quadrant::UpperRight || q == Quadrant::LowerRight;
      const bool fitsX = onX || (right == (place.x > kFieldCentreX));
      const bool fitsY = onY || (upper == (place.y < kFieldCentreY));
      if (fitsX && fitsY) neighbours.push_back(q);
    }
    ASSERT_EQ(neighbours.size(), onX && onY ? 4u : 2u);
    const int32_t ours = QuadrantOf(place.x, place.y);
    ASSERT_NE(std::find(neighbours.begin(), neighbours.end(), ours), neighbours.end());
    for (int32_t px : playerXs) {
      for (int32_t py : playerYs) {
        const double expected = nearest(place.x, place.y, px, py, ours);
        for (int32_t q : neighbours) {
          const double other = nearest(place.x, place.y, px, py, q);
          if (other != expected) {
            ADD_FAILURE() << "actor (" << place.x << "," << place.y << "), player (" << px << ","
                          << py << "): quadrant " << q << " finds " << other << ", ours (" << ours
                          << ") " << expected;
            return;
          }
          ++checked;
        }
      }
    }
  }
  EXPECT_GT(checked, 1000000);
}

// The velocity is the product first, then the quotient: a lion of speed 4.1
// (drawn 21) aiming at (80, 18), at distance 82 exactly, gets fx 4.0 and vx 4,
// where dx * (speed / distance) would give 3.999... and vx 3.
TEST_F(AimTest, VelocityIsProductFirstThenQuotient) {
  C_Leo* lion = actors.lions[0];
  lion->speed = 21 / 10.0 + 2.0;
  struct Case {
    int32_t x, y, px, py;
    int32_t vx, vy;
    uint8_t facing;
  };
  const Case cases[] = {{100, 100, 180, 118, 4, 0, 0}, {180, 118, 100, 100, -4, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vx);
    lion->x = c.x;
    lion->y = c.y;
    actors.player->x = c.px;
    actors.player->y = c.py;
    const int32_t chosen = Aim(lion);
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(lion->candidates[0].distance, 82.0);
    EXPECT_EQ(lion->vx, c.vx);
    EXPECT_EQ(lion->vy, c.vy);
    EXPECT_EQ(lion->facing, c.facing);
  }
}

// The facing follows the sign of fx even where the truncated vx is 0: a lion
// faces left (1) when fx < 0, the female when fx > 0, as she runs the other way.
TEST_F(AimTest, FacingFollowsTheSignOfTheDirectionEvenWhenTheVelocityIsZero) {
  struct Case {
    int32_t dx;
    int32_t lionVy;  // 100 * 3.0 / distance, truncated
    uint8_t lionFacing;
    uint8_t femaleFacing;
  };
  for (const Case& c : {Case{-5, 2, 1, 0}, Case{5, 2, 0, 1}, Case{0, 3, 0, 0}}) {
    SCOPED_TRACE(c.dx);
    C_Leo* lion = actors.lions[0];
    C_Mesu* female = actors.female;
    lion->speed = 3.0;
    female->speed = 4.5;
    lion->candidates[2] = AimCandidate{c.dx, 100, std::sqrt(c.dx * c.dx + 100.0 * 100.0)};
    female->candidates[2] = lion->candidates[2];
    lion->facing = 1 - c.lionFacing;
    female->facing = 1 - c.femaleFacing;
    lion->SetVelocity(2);
    female->SetVelocity(2);
    EXPECT_EQ(lion->vx, 0);
    EXPECT_EQ(lion->vy, c.lionVy);
    EXPECT_EQ(lion->facing, c.lionFacing);
    EXPECT_EQ(female->vx, 0);
    EXPECT_EQ(female->vy, 4);
    EXPECT_EQ(female->facing, c.femaleFacing);
  }
}

TEST_F(AimTest, CandidateAtDistanceZeroGivesNoVelocityAndFacingZero) {
  for (int index = 0; index < kAimCandidateCount; ++index) {
    C_Leo* lion = actors.lions[1];
    C_Mesu* female = actors.female;
    lion->candidates[index] = AimCandidate{0, 0, 0.0};
    female->candidates[index] = AimCandidate{0, 0, 0.0};
    lion->speed = 5.0;
    female->speed = 4.5;
    lion->vx = lion->vy = female->vx = female->vy = 7;
    lion->facing = female->facing = 1;
    lion->SetVelocity(index);
    female->SetVelocity(index);
    EXPECT_EQ(lion->vx, 0);
    EXPECT_EQ(lion->vy, 0);
    EXPECT_EQ(lion->facing, 0);
    EXPECT_EQ(female->vx, 0);
    EXPECT_EQ(female->vy, 0);
    EXPECT_EQ(female->facing, 0);
  }
}

}  // namespace
