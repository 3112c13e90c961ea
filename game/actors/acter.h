// What every actor shares: the base C_Acter with its box, pictures, wrap flags and
// flags; the controller interface C_Ctrler; and the wrap-around of the 640x430 field.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

struct ActorSet;
struct ImageTable;
struct KeyInput;

constexpr int32_t kFieldWidth = 640;
constexpr int32_t kFieldHeight = 430;
constexpr int32_t kSpriteSize = 32;

// A wrap flag, one per axis, set from the position before the frame's move.
enum WrapFlag : int32_t {
  WrapInside = 0,       // no move, no copy
  WrapStraddle = 1,     // reaches past the far edge: a copy one field size back
  WrapBeyondEnd = 2,    // past the far edge: moved back by one field size
  WrapBeforeStart = 3,  // before the near edge: moved forward by one field size
};

class C_Acter {
 public:
  // facing 0 and visible 1, nothing else; one body for every actor. Nothing in the
  // game calls it, so its one argument, which it never reads, is simply an int.
  virtual void Show(int unused);
  virtual void Update() = 0;
  virtual void Draw() = 0;

  // Carries an actor that left the field across by one field size, by the flags,
  // and refreshes its touch box.
  void ApplyWrap();

  // The Quadrant (game/actors/aim.h) of the actor's position.
  int32_t GetQuadrant() const;

  int32_t x;
  int32_t y;
  int32_t right;   // x + 32, not included
  int32_t bottom;  // y + 32, not included
  ImageHandle image[3];
  int32_t wrapX;
  int32_t wrapY;
  int32_t state;
  uint8_t facing;  // 1: drawn as stored (moving left); 0: mirrored
  uint8_t touched;
  uint8_t visible;
};

class C_Ctrler {
 public:
  virtual void ApplyInput(KeyInput* keyInput);
};

// The field's background and the actors whose wrap flags are recomputed each frame:
// the player, the female and the ten lions of the current round.
struct WrapList {
  ImageHandle background;
  std::vector<C_Acter*> actors;
};

void InitWrapList(WrapList* wrapList, const ActorSet* actorSet, const ImageTable* imageTable);
void UpdateWrapFlags(WrapList* wrapList);

// The draw pattern every actor's Draw ends with: the picture at (x, y), then one
// field size back for each axis whose flag is WrapStraddle, in the order
// (x - 640, y), (x, y - 430), (x - 640, y - 430); always with transparent 1,
// through DrawImage when asStored and DrawImageMirrored otherwise.
void DrawWithWrapCopies(const C_Acter* actor, ImageHandle picture, bool asStored);

// The flag rule for one axis of field size fieldSize; leaves the flag alone for a
// position wholly inside.
void SetWrapFlag(int32_t position, int32_t fieldSize, int32_t* flag);
