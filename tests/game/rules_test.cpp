// The touch tests and the rules step: the touch rule at its edges, who is tested
// when, and the order in which the next frame's rules step acts on the touches.
#include "game/rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/actors_fixture.h"

namespace {

const std::string kHitSound = "PlaySoundHandle(100,1,1)";
const std::string kGetSound = "PlaySoundHandle(101,1,1)";
const std::string kFemaleSound = "PlaySoundHandle(103,1,1)";

class RulesTest : public ActorsFixture {
 protected:
  void SetUp() override {
    MakeActors();
    player = actors.player;
    female = actors.female;
    PlaceAt(player, 100, 100);
  }

  // Puts an actor at (x, y) with its box, as its Update's ApplyWrap leaves it.
  static void PlaceAt(C_Acter* actor, int32_t x, int32_t y) {
    actor->x = x;
    actor->y = y;
    actor->wrapX = WrapInside;
    actor->wrapY = WrapInside;
    actor->ApplyWrap();
  }

  C_Grass* PresentGrass(int k, int32_t x, int32_t y) {
    C_Grass* grass = actors.grass[k];
    grass->state = GrassState::Present;
    PlaceAt(grass, x, y);
    return grass;
  }

  C_Leo* LionIn(int k, int32_t state, int32_t x, int32_t y) {
    C_Leo* lion = actors.lions[k];
    lion->state = state;
    lion->visible = state == LionState::Absent ? 0 : 1;
    PlaceAt(lion, x, y);
    return lion;
  }

  void PresentFemale(int32_t x, int32_t y) {
    female->state = FemaleState::Present;
    female->visible = 1;
    PlaceAt(female, x, y);
  }

  C_Kobel* player = nullptr;
  C_Mesu* female = nullptr;
};

// Four strict comparisons: boxes that only meet along an edge do not touch. The
// player's box runs from (100, 100) up to but not including (132, 132).
TEST_F(RulesTest, TouchRuleNeedsOnePixelOfOverlapOnBothAxes) {
  struct Case {
    int32_t x, y;
    bool touches;
  };
  const Case cases[] = {
      {132, 100, false}, {131, 100, true},  // the other's x against the player's right
      {68, 100, false},  {69, 100, true},   // the other's right against the player's x
      {100, 132, false}, {100, 131, true},  // the other's y against the player's bottom
      {100, 68, false},  {100, 69, true},   // the other's bottom against the player's y
      {131, 131, true},  {132, 131, false}, {131, 132, false},
      {69, 69, true},    {68, 69, false},   {69, 68, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    // A grass: the grass's flag.
    C_Grass* grass = PresentGrass(0, c.x, c.y);
    grass->touched = 0;
    HitTestGrass(&actors);
    EXPECT_EQ(grass->touched, c.touches ? 1 : 0);
    // A hunting lion: the player's flag.
    LionIn(0, LionState::Hunting, c.x, c.y);
    player->touched = 0;
    HitTestLions(&actors);
    EXPECT_EQ(player->touched, c.touches ? 1 : 0);
    // The female: her flag.
    PresentFemale(c.x, c.y);
    female->touched = 0;
    HitTestFemale(&actors);
    EXPECT_EQ(female->touched, c.touches ? 1 : 0);
  }
}

// The copies drawn across an edge are never tested: only the actors' own places.
TEST_F(RulesTest, CopiesDrawnAcrossAnEdgeAreNeverTouched) {
  C_Grass* grass = PresentGrass(0, 620, 100);
  grass->wrapX = WrapStraddle;  // drawn at (620, 100) and (-20, 100)
  PlaceAt(player, 0, 100);      // overlaps the copy only
  HitTestGrass(&actors);
  EXPECT_EQ(grass->touched, 0);
  PlaceAt(player, 600, 100);
  HitTestGrass(&actors);
  EXPECT_EQ(grass->touched, 1);

  // A player straddling the right edge touches nothing where its copy is drawn.
  C_Grass* other = PresentGrass(1, 0, 300);
  PlaceAt(player, 620, 300);
  player->wrapX = WrapStraddle;
  LionIn(0, LionState::Hunting, 0, 300);
  PresentFemale(0, 300);
  HitTestGrass(&actors);
  HitTestLions(&actors);
  HitTestFemale(&actors);
  EXPECT_EQ(other->touched, 0);
  EXPECT_EQ(player->touched, 0);
  EXPECT_EQ(female->touched, 0);
}

TEST_F(RulesTest, NothingIsTouchedWhileThePlayerIsHurtOrRecovering) {
  C_Grass* grass = PresentGrass(4, 110, 110);
  LionIn(2, LionState::Hunting, 90, 90);
  PresentFemale(100, 100);
  for (int32_t state : {PlayerState::Hurt, PlayerState::Recovering}) {
    player->state = state;
    UpdateWrapFlags(&wrap);
    HitTestGrass(&actors);
    HitTestLions(&actors);
    HitTestFemale(&actors);
    EXPECT_EQ(grass->touched, 0);
    EXPECT_EQ(player->touched, 0);
    EXPECT_EQ(female->touched, 0);
  }
  player->state = PlayerState::Normal;
  HitTestGrass(&actors);
  HitTestLions(&actors);
  HitTestFemale(&actors);
  EXPECT_EQ(grass->touched, 1);
  EXPECT_EQ(player->touched, 1);
  EXPECT_EQ(female->touched, 1);
}

TEST_F(RulesTest, OnlyHuntingLionsPresentGrassAndAPresentFemaleAreTouched) {
  LionIn(0, LionState::Leaving, 100, 100);
  LionIn(1, LionState::Absent, 100, 100);
  C_Grass* absentGrass = actors.grass[0];
  PlaceAt(absentGrass, 100, 100);
  PlaceAt(female, 100, 100);  // still absent
  HitTestGrass(&actors);
  HitTestLions(&actors);
  HitTestFemale(&actors);
  EXPECT_EQ(player->touched, 0);
  EXPECT_EQ(absentGrass->touched, 0);
  EXPECT_EQ(female->touched, 0);
}

// Any number of hunting lions touching in one frame set the one flag: one life.
TEST_F(RulesTest, TwoLionsTouchingAtOnceCostOneLife) {
  LionIn(3, LionState::Hunting, 90, 100);
  LionIn(8, LionState::Hunting, 110, 105);
  HitTestLions(&actors);
  EXPECT_EQ(player->touched, 1);
  EXPECT_EQ(StepRules(&actors), RoundOutcome::RoundGoesOn);
  EXPECT_EQ(board.lives, 2);
  EXPECT_EQ(player->state, PlayerState::Hurt);
  EXPECT_EQ(fake::CallStrings({"PlaySoundHandle"}), std::vector<std::string>{kHitSound});
}

// A lion, a grass and the female touched in one frame: the player's step comes
// first (the hit), then the female wins the round; the grass earns nothing and
// the lions do not step.
TEST_F(RulesTest, ReachingTheFemaleEndsTheStepBeforeTheLionsAndThePickups) {
  LionIn(0, LionState::Hunting, 95, 100);
  C_Grass* grass = PresentGrass(0, 105, 100);
  PresentFemale(100, 110);
  UpdateActors(&actors);
  ASSERT_EQ(player->touched, 1);
  ASSERT_EQ(grass->touched, 1);
  ASSERT_EQ(female->touched, 1);
  female->wrapX = WrapStraddle;
  female->wrapY = WrapBeyondEnd;
  const int32_t lionTimer = actors.lions[0]->timer;
  fake::ClearCalls();

  EXPECT_EQ(StepRules(&actors), RoundOutcome::RoundCleared);
  EXPECT_EQ(fake::CallStrings(), (std::vector<std::string>{kHitSound, kFemaleSound}));
  EXPECT_EQ(board.lives, 2);
  EXPECT_EQ(grass->state, GrassState::Present);
  EXPECT_EQ(board.score, 0);
  EXPECT_EQ(actors.lions[0]->timer, lionTimer);
  EXPECT_EQ(actors.lions[5]->timer, 1000);
  // The winning step returns before it resets her flags.
  EXPECT_EQ(female->wrapX, WrapStraddle);
  EXPECT_EQ(female->wrapY, WrapBeyondEnd);
}

// Her flags are reset in every step that does not end the round as won, also while
// she is absent, and before a lost round returns.
TEST_F(RulesTest, FemaleFlagsAreResetInEveryStepThatIsNotWon) {
  struct Case {
    const char* name;
    int32_t state;
    uint8_t touched;
    bool lost;
  };
  const Case cases[] = {
      {"absent", FemaleState::Absent, 0, false},
      {"absent, flag left on", FemaleState::Absent, 1, false},
      {"present", FemaleState::Present, 0, false},
      {"the round lost", FemaleState::Present, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    female->state = c.state;
    female->touched = c.touched;
    female->wrapX = WrapStraddle;
    female->wrapY = WrapBeforeStart;
    if (c.lost) {
      player->state = PlayerState::Hurt;
      player->blinkTimer = 0;
      player->blinkCount = 0;
      board.lives = -1;
    }
    const RoundOutcome outcome = StepRules(&actors);
    EXPECT_EQ(outcome, c.lost ? RoundOutcome::RoundFailed : RoundOutcome::RoundGoesOn);
    EXPECT_EQ(female->wrapX, WrapInside);
    EXPECT_EQ(female->wrapY, WrapInside);
  }
}

// The blinking after the last life ends the round: the lions and the pickups do
// not run in that step. Reaching the female in the same step wins all the same.
TEST_F(RulesTest, LostRoundSkipsTheLionsAndThePickupsButTheFemaleStillWins) {
  C_Grass* grass = PresentGrass(2, 300, 300);
  grass->touched = 1;
  player->state = PlayerState::Hurt;
  player->blinkTimer = 0;
  player->blinkCount = 0;
  board.lives = -1;
  EXPECT_EQ(StepRules(&actors), RoundOutcome::RoundFailed);
  EXPECT_TRUE(fake::Calls().empty());
  EXPECT_EQ(actors.lions[0]->timer, 1000);
  EXPECT_EQ(grass->state, GrassState::Present);
  EXPECT_EQ(board.score, 0);

  PresentFemale(400, 300);
  female->touched = 1;
  EXPECT_EQ(StepRules(&actors), RoundOutcome::RoundCleared);
  EXPECT_EQ(fake::CallStrings(), std::vector<std::string>{kFemaleSound});
}

// Several grass touched in one frame are picked up in the next, in grass order;
// once absent a grass is never counted again, though its flag is still 1.
TEST_F(RulesTest, EveryTouchedGrassIsPickedUpOnceInGrassOrder) {
  for (int k : {2, 5, 17}) {
    PresentGrass(k, 100 + k, 100);
  }
  C_Grass* away = PresentGrass(9, 400, 300);  // not under the player
  UpdateActors(&actors);
  fake::ClearCalls();
  EXPECT_EQ(StepRules(&actors), RoundOutcome::RoundGoesOn);
  EXPECT_EQ(fake::CallStrings(), (std::vector<std::string>{kGetSound, kGetSound, kGetSound}));
  EXPECT_EQ(board.score, 300);
  for (int k : {2, 5, 17}) {
    EXPECT_EQ(actors.grass[k]->state, GrassState::Absent);
    EXPECT_EQ(actors.grass[k]->touched, 1);
  }
  EXPECT_EQ(away->state, GrassState::Present);

  // Still under the player, absent: neither touched nor counted again.
  UpdateActors(&actors);
  fake::ClearCalls();
  StepRules(&actors);
  EXPECT_TRUE(fake::CallStrings({"PlaySoundHandle"}).empty());
  EXPECT_EQ(board.score, 300);
}

// A touch found in one frame is acted on in the next: the grass is still there,
// and drawn, in the frame of the touch.
TEST_F(RulesTest, TouchedGrassIsGoneOnlyFromTheNextRulesStep) {
  C_Grass* grass = PresentGrass(0, 110, 90);
  UpdateActors(&actors);
  EXPECT_EQ(grass->touched, 1);
  EXPECT_EQ(grass->state, GrassState::Present);
  EXPECT_EQ(board.score, 0);
  fake::ClearCalls();
  grass->Draw();
  EXPECT_EQ(fake::CallStrings(), std::vector<std::string>{"DrawImage(110,90,6,1)"});
  StepRules(&actors);
  EXPECT_EQ(grass->state, GrassState::Absent);
  EXPECT_EQ(board.score, 100);
}

// The lions step before the pickups: a grass picked up in a step is still present
// while that step's lions drop theirs, and free for a drop from the next step on,
// which clears its flag; touched again, it counts again.
TEST_F(RulesTest, LionsStepBeforeThePickups) {
  C_Grass* first = PresentGrass(0, 105, 105);
  first->touched = 1;
  C_Leo* lion = LionIn(0, LionState::Leaving, 200, 200);
  lion->timer = 0;
  lion->counter = 0;
  QueueRandom({50});
  StepRules(&actors);
  EXPECT_EQ(fake::CallStrings({"GetRandomUpTo", "PlaySoundHandle"}),
            (std::vector<std::string>{"GetRandomUpTo(500)", kGetSound}));
  EXPECT_EQ(actors.grass[1]->state, GrassState::Present);
  EXPECT_EQ(actors.grass[1]->x, 200);
  EXPECT_EQ(first->state, GrassState::Absent);

  C_Leo* next = LionIn(1, LionState::Leaving, 105, 105);
  next->timer = 0;
  next->counter = 0;
  QueueRandom({60});
  StepRules(&actors);
  EXPECT_EQ(first->state, GrassState::Present);
  EXPECT_EQ(first->touched, 0);
  EXPECT_EQ(board.score, 100);
  UpdateActors(&actors);
  EXPECT_EQ(first->touched, 1);
  StepRules(&actors);
  EXPECT_EQ(board.score, 200);
}

// Each of the step's seven parts in its place, recorded through the fake: the
// lions' drops (their countdown draws) in lion order, then the pickups.
TEST_F(RulesTest, StepRunsThePlayerLionsAndPickupsInOrder) {
  for (int k : {7, 2}) {
    C_Leo* lion = LionIn(k, LionState::Leaving, 300 + k, 300);
    lion->timer = 0;
    lion->counter = 0;
  }
  PresentGrass(19, 100, 100)->touched = 1;
  PresentGrass(4, 100, 100)->touched = 1;
  player->touched = 1;  // a hunting lion's touch in the last frame
  QueueRandom({11, 22});
  EXPECT_EQ(StepRules(&actors), RoundOutcome::RoundGoesOn);
  EXPECT_EQ(fake::CallStrings(),
            (std::vector<std::string>{kHitSound, "GetRandomUpTo(500)", "GetRandomUpTo(500)",
                                      kGetSound, kGetSound}));
  EXPECT_EQ(actors.lions[2]->timer, 11);
  EXPECT_EQ(actors.lions[7]->timer, 22);
  // Grass 1 and 2 were free: lion 3 took the first, lion 8 the second.
  EXPECT_EQ(actors.grass[0]->x, 302);
  EXPECT_EQ(actors.grass[1]->x, 307);
  EXPECT_EQ(board.score, 200);
  EXPECT_EQ(board.lives, 2);
  for (int k : {0, 1, 3, 4, 5, 6, 8, 9}) {
    EXPECT_EQ(actors.lions[k]->timer, 999);
  }
}

}  // namespace
