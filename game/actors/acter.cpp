// The actor base and the wrap-around: flags from the position before a move, the
// move across the seam after it.
#include "game/actors/acter.h"

#include "game/actor_set.h"
#include "game/assets.h"

void C_Acter::Show(int) {
  facing = 0;
  visible = 1;
}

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
  right = x + kSpriteSize;
  bottom = y + kSpriteSize;
}

void C_Ctrler::ApplyInput(KeyInput*) {}

void SetWrapFlag(int32_t position, int32_t fieldSize, int32_t* flag) {
  if (position > fieldSize) {
    *flag = WrapBeyondEnd;
  } else if (position > fieldSize - kSpriteSize) {
    *flag = WrapStraddle;
  } else if (position < 0) {
    *flag = WrapBeforeStart;
  }
}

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
