// The loading screen and the heads-up display. For now the loading screen is a
// black frame and the band shows nothing.
#include "game/hud.h"

#include "platform/platform.h"

void ShowLoading() {
  ClearDrawTarget();
  PresentBackBuffer();
}

void DrawHud(const ScoreBoard*) {}
