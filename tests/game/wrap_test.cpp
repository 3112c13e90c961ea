// Wrap-around: the flag rule, the wrap list, the move across the seam and the
// copies drawn one field size back, driven through the player in the play frame's
// order where a frame matters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actor_set.h"
#include "game/actors/acter.h"
#include "player_frame.h"

namespace {

// Checks how actors cross the edges of a field 640 wide and 430 high, by setting positions and
// flags by hand and comparing the fields or the recorded draw calls afterwards. UpdateWrapFlags
// turns a position into one flag per axis, ApplyWrap shifts the position by those flags, and Draw
// uses the same flags to add copies. The first tests take these steps one at a time; the
// EdgeCrossing cases run them together through PlayerFrame, where each frame carries on from the
// last. The tests share the fixture's actors and wrap list, which MakeRound prepares before each
// test, and the fake's call record.
class WrapTest : public PlayerFrameFixture {
 protected:
  void SetUp() override { MakeRound(); }
};

// The flag rule at each threshold, through UpdateWrapFlags on the listed player.
// A position wholly inside leaves whatever the flag held.
TEST_F(WrapTest, FlagRuleAtEachThreshold) {
  // One position on one axis, with the flag held before and the flag expected after. The
  // thresholds follow from the actor's size of 32: on x, 640 - 32 = 608 is the last place wholly
  // inside, 609 to 640 straddles and 641 is beyond the end. On y the same sum gives 430 - 32 =
  // 398, then 399 to 430, then 431. Anything below 0 is before the start.
  struct Case {
    bool onX;
    int32_t position;
    int32_t before;
    int32_t after;
  };
  const Case cases[] = {
      {true, 608, WrapBeforeStart, WrapBeforeStart}, {true, 608, WrapStraddle, WrapStraddle},
      {true, 609, WrapInside, WrapStraddle},         {true, 640, WrapInside, WrapStraddle},
      {true, 641, WrapInside, WrapBeyondEnd},        {true, 641, WrapStraddle, WrapBeyondEnd},
      {true, 0, WrapBeyondEnd, WrapBeyondEnd},       {true, -1, WrapInside, WrapBeforeStart},
      {true, -1, WrapStraddle, WrapBeforeStart},     {false, 398, WrapBeforeStart, WrapBeforeStart},
      {false, 399, WrapInside, WrapStraddle},        {false, 430, WrapInside, WrapStraddle},
      {false, 431, WrapInside, WrapBeyondEnd},       {false, 0, WrapStraddle, WrapStraddle},
      {false, -1, WrapInside, WrapBeforeStart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.onX ? "x " : "y ") + std::to_string(c.position) + " from flag " +
                 std::to_string(c.before));
    // The other axis stands inside with a flag that must survive.
    player->x = c.onX ? c.position : 100;
    player->y = c.onX ? 100 : c.position;
    // WrapBeyondEnd would never be given to position 100, so finding it afterwards shows that the
    // still axis was left alone and not recomputed to WrapInside.
    player->wrapX = c.onX ? c.before : WrapBeyondEnd;
    player->wrapY = c.onX ? WrapBeyondEnd : c.before;
    UpdateWrapFlags(&wrap);
    EXPECT_EQ(c.onX ? player->wrapX : player->wrapY, c.after);
    EXPECT_EQ(c.onX ? player->wrapY : player->wrapX, WrapBeyondEnd);
  }
}

TEST_F(WrapTest, FlagsOfEveryListedActorWhateverItsStateButNeverOfAGrass) {
  std::vector<C_Acter*> listed = {actors.player, actors.female};
  for (C_Leo* lion : actors.lions) {
    listed.push_back(lion);
  }
  // Each listed actor gets a place outside on both axes, beyond the end on x and before the start
  // on y, so that mixed-up axes would show.
  for (C_Acter* actor : listed) {
    actor->x = 641;
    actor->y = -1;
    actor->wrapX = WrapInside;
    actor->wrapY = WrapInside;
  }
  // A hurt, invisible player must get its flags like the others: the update may not skip actors by
  // state or visibility.
  actors.player->state = PlayerState::Hurt;
  actors.player->visible = 0;
  // The grass stands at the same outside place as the listed actors. Its flags would change if it
  // were on the wrap list, so WrapInside at the end shows that it is not. The test relies on the
  // grass having WrapInside from its creation.
  for (C_Grass* grass : actors.grass) {
    grass->x = 641;
    grass->y = -1;
  }
  UpdateWrapFlags(&wrap);
  for (size_t k = 0; k < listed.size(); ++k) {
    SCOPED_TRACE("listed actor " + std::to_string(k));
    EXPECT_EQ(listed[k]->wrapX, WrapBeyondEnd);
    EXPECT_EQ(listed[k]->wrapY, WrapBeforeStart);
  }
  for (const C_Grass* grass : actors.grass) {
    EXPECT_EQ(grass->wrapX, WrapInside);
    EXPECT_EQ(grass->wrapY, WrapInside);
  }
}

TEST_F(WrapTest, ApplyWrapMovesByTheFlagsAndAlwaysRefreshesTheBox) {
  // Beyond the end takes one field size off and before the start adds one: 642 - 640 = 2 and -3 +
  // 430 = 427. WrapInside and WrapStraddle leave the position as it is.
  struct Case {
    int32_t x, y, wrapX, wrapY;
    int32_t newX, newY;
  };
  const Case cases[] = {
      {642, -3, WrapBeyondEnd, WrapBeforeStart, 2, 427},
      {-7, 433, WrapBeforeStart, WrapBeyondEnd, 633, 3},
      {100, 200, WrapInside, WrapInside, 100, 200},
      {620, 410, WrapStraddle, WrapStraddle, 620, 410},
      // The flags act whatever the position: they describe the place before a move.
      {300, 100, WrapBeyondEnd, WrapInside, -340, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " flags " +
                 std::to_string(c.wrapX) + "," + std::to_string(c.wrapY));
    player->x = c.x;
    player->y = c.y;
    // No case leads to a box edge of -999, so the checks below prove that right and bottom are
    // written even when the flags move nothing.
    player->right = -999;
    player->bottom = -999;
    player->wrapX = c.wrapX;
    player->wrapY = c.wrapY;
    player->ApplyWrap();
    EXPECT_EQ(player->x, c.newX);
    EXPECT_EQ(player->y, c.newY);
    EXPECT_EQ(player->right, c.newX + 32);
    EXPECT_EQ(player->bottom, c.newY + 32);
    // ApplyWrap does not clear the flags it acted on. A second call with the same flags would
    // shift the actor by another field size.
    EXPECT_EQ(player->wrapX, c.wrapX);
    EXPECT_EQ(player->wrapY, c.wrapY);
  }
}

// Crossing an edge at a steady 4 pixels a frame, whole play frames of the player:
// the speed is set to 4.5 before each frame, friction takes it to 4.4, the move is 4.
struct CrossingFrame {
  // Except in the first frame, this equals the first drawn position of the frame before, since the
  // player is not put back between frames.
  int32_t start;               // on the moving axis, before the frame
  // The actor itself comes first, then its copy one field size back, if the flag from the start of
  // the frame asks for one. From 610 the move gives 614 and the copy 614 - 640 = -26.
  std::vector<int32_t> drawn;  // where it is drawn on that axis, in draw order
};

struct CrossingCase {
  const char* name;
  bool onX;
  int direction;
  // Consecutive frames of one crossing. The flags lag one move behind, which shows at both ends of
  // the seam: from 606 the player is drawn at 610 without a copy, though it already sticks out by
  // 2 pixels, and from 609 going left it is drawn at 605 with a copy at -35, wholly off the
  // screen. From 642 the frame both wraps and moves: 642 - 640 + 4 = 6.
  std::vector<CrossingFrame> frames;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of its raw bytes.
void PrintTo(const CrossingCase& c, std::ostream* out) { *out << c.name; }

class EdgeCrossing : public WrapTest, public ::testing::WithParamInterface<CrossingCase> {};

TEST_P(EdgeCrossing, DrawnWhereTheFlagsOfThePlaceBeforeTheMoveSay) {
  const CrossingCase& c = GetParam();
  constexpr int32_t kOther = 100;  // the still axis
  // The position is set only once, before the first frame; later frames must reach their starts
  // through the player's own movement.
  player->x = c.onX ? c.frames.front().start : kOther;
  player->y = c.onX ? kOther : c.frames.front().start;
  for (const CrossingFrame& frame : c.frames) {
    SCOPED_TRACE("frame from " + std::to_string(frame.start));
    // A wrong start would make every later frame fail as well, so the test stops at the first one.
    ASSERT_EQ(c.onX ? player->x : player->y, frame.start);
    (c.onX ? player->vx : player->vy) = 4.5 * c.direction;
    (c.onX ? player->vy : player->vx) = 0.0;
    PlayerFrame();
    std::vector<std::string> expected;
    for (int32_t at : frame.drawn) {
      expected.push_back(c.onX ? DrawCall(false, at, kOther, kKobelImage)
                               : DrawCall(false, kOther, at, kKobelImage));
    }
    EXPECT_EQ(Draws(), expected);
    // The box belongs to the actor's real position, the first one drawn, and not to the copy.
    EXPECT_EQ(c.onX ? player->right : player->bottom, frame.drawn.front() + 32);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryEdge, EdgeCrossing,
                         ::testing::Values(CrossingCase{"right",
                                                        true,
                                                        +1,
                                                        {{606, {610}},
                                                         {610, {614, -26}},
                                                         {614, {618, -22}},
                                                         {618, {622, -18}},
                                                         {622, {626, -14}},
                                                         {626, {630, -10}},
                                                         {630, {634, -6}},
                                                         {634, {638, -2}},
                                                         {638, {642, 2}},
                                                         {642, {6}},
                                                         {6, {10}}}},
                                           CrossingCase{"left",
                                                        true,
                                                        -1,
                                                        {{1, {-3}},
                                                         {-3, {633}},
                                                         {633, {629, -11}},
                                                         {629, {625, -15}},
                                                         {625, {621, -19}},
                                                         {621, {617, -23}},
                                                         {617, {613, -27}},
                                                         {613, {609, -31}},
                                                         {609, {605, -35}},
                                                         {605, {601}}}},
                                           CrossingCase{"bottom",
                                                        false,
                                                        +1,
                                                        {{394, {398}},
                                                         {398, {402}},
                                                         {402, {406, -24}},
                                                         {406, {410, -20}},
                                                         {410, {414, -16}},
                                                         {414, {418, -12}},
                                                         {418, {422, -8}},
                                                         {422, {426, -4}},
                                                         {426, {430, 0}},
                                                         {430, {434, 4}},
                                                         {434, {8}},
                                                         {8, {12}}}},
                                           CrossingCase{"top",
                                                        false,
                                                        -1,
                                                        {{1, {-3}},
                                                         {-3, {423}},
                                                         {423, {419, -11}},
                                                         {419, {415, -15}},
                                                         {415, {411, -19}},
                                                         {411, {407, -23}},
                                                         {407, {403, -27}},
                                                         {403, {399, -31}},
                                                         {399, {395, -35}},
                                                         {395, {391}}}}),
                         [](const ::testing::TestParamInfo<CrossingCase>& info) {
                           // The name becomes part of the test's name, so it must be unique within
                           // the suite and hold only letters, digits and underscores.
                           return std::string(info.param.name);
                         });

// The copies for each combination of flags, in their order, through DrawImage
// while facing is 1 and DrawImageMirrored for any other value.
TEST_F(WrapTest, CopiesDrawnForEachCombinationOfFlags) {
  struct Point {
    int x, y;
  };
  struct Case {
    // Plain numbers, to cover all that the flags can hold: only 1 asks for a copy on its axis,
    // while 0, 2 and 3 draw none.
    int32_t wrapX, wrapY;
    std::vector<Point> drawn;
  };
  // The order is the actor, the copy on x, the copy on y, then the corner copy, which needs both
  // flags at 1. The copies stand at 620 - 640 = -20 and 410 - 430 = -20.
  const Case cases[] = {
      {1, 1, {{620, 410}, {-20, 410}, {620, -20}, {-20, -20}}},
      {1, 0, {{620, 410}, {-20, 410}}},
      {0, 1, {{620, 410}, {620, -20}}},
      {1, 2, {{620, 410}, {-20, 410}}},
      {1, 3, {{620, 410}, {-20, 410}}},
      {2, 1, {{620, 410}, {620, -20}}},
      {3, 1, {{620, 410}, {620, -20}}},
      {0, 0, {{620, 410}}},
      {2, 2, {{620, 410}}},
      {3, 3, {{620, 410}}},
      {2, 3, {{620, 410}}},
      {3, 2, {{620, 410}}},
  };
  for (const Case& c : cases) {
    // The value 2 separates a test for exactly 1 from a test for non-zero: it must be drawn
    // mirrored, as 0 is.
    for (uint8_t facing : {uint8_t{0}, uint8_t{1}, uint8_t{2}}) {
      SCOPED_TRACE("flags " + std::to_string(c.wrapX) + "," + std::to_string(c.wrapY) + " facing " +
                   std::to_string(facing));
      player->x = 620;
      player->y = 410;
      player->wrapX = c.wrapX;
      player->wrapY = c.wrapY;
      player->facing = facing;
      // The whole record is compared below, so calls from the previous round have to go first.
      fake::ClearCalls();
      player->Draw();
      std::vector<std::string> expected;
      for (const Point& p : c.drawn) {
        expected.push_back(DrawCall(facing == 1, p.x, p.y, kKobelImage));
      }
      EXPECT_EQ(fake::CallStrings(), expected);
      // Drawing changes nothing.
      EXPECT_EQ(player->x, 620);
      EXPECT_EQ(player->y, 410);
      EXPECT_EQ(player->wrapX, c.wrapX);
      EXPECT_EQ(player->wrapY, c.wrapY);
    }
  }
}

// 640 is the last x that still counts as straddling. The actor itself is then just past the right
// edge, and the copy at 640 - 640 = 0 is the one seen whole.
TEST_F(WrapTest, ActorAtTheRightEdgeWithFlagOneIsDrawnOffTheScreenAndAtZero) {
  player->x = 640;
  player->y = 100;
  player->wrapX = WrapStraddle;
  player->wrapY = WrapInside;
  player->Draw();
  EXPECT_EQ(Draws(), (std::vector<std::string>{DrawCall(false, 640, 100, kKobelImage),
                                               DrawCall(false, 0, 100, kKobelImage)}));
}

// One body for every class: facing 0, visible 1, nothing else.
TEST_F(WrapTest, ShowSetsFacingAndVisibleOnly) {
  // One actor of each class, since Show is called through the base pointer and an override in a
  // class would be noticed here.
  std::vector<C_Acter*> all = {actors.player, actors.female, actors.lions[0], actors.grass[0]};
  for (C_Acter* actor : all) {
    actor->x = 11;
    actor->y = 22;
    actor->wrapX = WrapStraddle;
    actor->wrapY = WrapBeforeStart;
    // The fields Show must leave alone get values it would not be likely to write, while facing
    // and visible start at the opposite of what it sets.
    actor->state = 2;
    actor->facing = 1;
    actor->touched = 1;
    actor->visible = 0;
    actor->Show(12345);
    EXPECT_EQ(actor->facing, 0);
    EXPECT_EQ(actor->visible, 1);
    EXPECT_EQ(actor->x, 11);
    EXPECT_EQ(actor->y, 22);
    EXPECT_EQ(actor->wrapX, WrapStraddle);
    EXPECT_EQ(actor->wrapY, WrapBeforeStart);
    EXPECT_EQ(actor->state, 2);
    EXPECT_EQ(actor->touched, 1);
  }
  // Show makes no platform call. Nothing is cleared in this test, so the record must already be
  // empty when the fixture is ready.
  EXPECT_TRUE(fake::Calls().empty());
}

TEST_F(WrapTest, WrapListHoldsTheBackgroundAndTheTwelveActorsOfTheCurrentSet) {
  auto expectListOf = [this](const ActorSet& set) {
    EXPECT_EQ(wrap.background, images.image[kBackImage]);
    // The size is asserted before the indexing below, because a shorter list would be read past
    // its end. A failure here leaves only the lambda, not the whole test.
    ASSERT_EQ(wrap.actors.size(), 12u);
    EXPECT_EQ(wrap.actors[0], set.player);
    EXPECT_EQ(wrap.actors[1], set.female);
    for (int k = 0; k < kLionCount; ++k) {
      EXPECT_EQ(wrap.actors[2 + k], set.lions[k]);
    }
  };
  expectListOf(actors);
  // Built again from another set, it lists only that set's actors.
  QueueRandom({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  // A second set exists beside the fixture's own, so the pointers differ and a list that kept or
  // appended to its old entries would fail on size or identity.
  ActorSet next{};
  CreateActors(&next, &images, &sounds, &board);
  InitWrapList(&wrap, &next, &images);
  expectListOf(next);
  // The list goes back to the fixture's actors before the second set is deleted, so that wrap is
  // not left pointing at deleted actors.
  InitWrapList(&wrap, &actors, &images);
  expectListOf(actors);
  DeleteActors(&next);
}

}  // namespace
