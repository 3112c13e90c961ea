// The actor base and the wrap-around: flags from the position before a move, the
// move across the seam after it.
#include "game/actors/acter.h"

#include "game/actor_set.h"
#include "game/actors/aim.h"
#include "game/assets.h"

void C_Acter::Show(int) {
  facing = 0;
  visible = 1;
}

// The flags describe the position before the move, so the shift follows them even if the move has
// since changed sides: x 642 flagged WrapBeyondEnd and moved to 645 lands on 5.
void C_Acter::ApplyWrap() {
  if (wrapX == WrapBeyondEnd) {
    x -= kFieldWidth;
  } else if (wrapX == WrapBeforeStart) {
    x += kFieldWidth;
  }
  if (wrapY == WrapBeyondEnd) {
    y -= kFieldHeight;
  } else if (wrapY == WrapBeforeStart) {
    y += kFieldHeight;
  }
  // Computed after the shift and on every call, so the touch box matches the final position even
  // when no flag is set.
  right = x + kSpriteSize;
  bottom = y + kSpriteSize;
}

int32_t C_Acter::GetQuadrant() const { return QuadrantOf(x, y); }

void C_Ctrler::ApplyInput(KeyInput*) {}

void DrawWithWrapCopies(const C_Acter* actor, ImageHandle picture, bool asStored) {
  auto draw = asStored ? DrawImage : DrawImageMirrored;
  const int32_t x = actor->x;
  const int32_t y = actor->y;
  draw(x, y, picture, 1);
  if (actor->wrapX == WrapStraddle) {
    draw(x - kFieldWidth, y, picture, 1);
  }
  if (actor->wrapY == WrapStraddle) {
    draw(x, y - kFieldHeight, picture, 1);
  }
  // Straddling both edges shows in all four corners: (620, 410) also draws at (-20, 410), (620,
  // -20) and (-20, -20).
  if (actor->wrapX == WrapStraddle && actor->wrapY == WrapStraddle) {
    draw(x - kFieldWidth, y - kFieldHeight, picture, 1);
  }
}

void SetWrapFlag(int32_t position, int32_t fieldSize, int32_t* flag) {
  // Tested first because such a position also passes the straddle test. With size 640, 641 is
  // beyond, 609 to 640 straddle, and 0 to 608 write nothing.
  if (position > fieldSize) {
    *flag = WrapBeyondEnd;
  } else if (position > fieldSize - kSpriteSize) {
    *flag = WrapStraddle;
  } else if (position < 0) {
    *flag = WrapBeforeStart;
  }
}

// The list borrows its pointers, so it must be rebuilt whenever the actors are recreated.
void InitWrapList(WrapList* wrapList, const ActorSet* actorSet, const ImageTable* imageTable) {
  wrapList->background = imageTable->image[kBackImage];
  wrapList->actors.clear();
  wrapList->actors.push_back(actorSet->player);
  wrapList->actors.push_back(actorSet->female);
  for (C_Leo* lion : actorSet->lions) {
    wrapList->actors.push_back(lion);
  }
}

void UpdateWrapFlags(WrapList* wrapList) {
  for (C_Acter* actor : wrapList->actors) {
    SetWrapFlag(actor->x, kFieldWidth, &actor->wrapX);
    SetWrapFlag(actor->y, kFieldHeight, &actor->wrapY);
  }
}
