// The program's entry point: start the library, build the game, run the scene
// loop, shut down. The four arguments are not used.
#include "game/game.h"
#include "platform/platform.h"

int WinMain(void*, void*, char*, int) {
  ChangeWindowMode(1);
  if (InitializeLibrary() == -1) {
    return -1;
  }
  SelectDrawTarget(BackBufferTarget);
  Game game{};
  InitGame(&game);
  RunGame(&game);
  ShutDownLibrary();
  FreeGame(&game);
  return 0;
}
