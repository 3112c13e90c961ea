// The game's own share of a play frame, with the platform layer replaced by the
// recording fake (whose recording is part of the cost measured).
#include <benchmark/benchmark.h>

#include "game/game.h"
#include "platform/fake/fake_platform.h"

static void BM_PlayFrameLogic(benchmark::State& state) {
  fake::Reset();
  frameCount = 0;
  lastClock = 0;
  Game game{};
  InitGame(&game);
  game.scene = Play;
  int frames = 0;
  for (auto _ : state) {
    RunPlayFrame(&game);
    game.scene = Play;
    game.scoreBoard->elapsed = 0;
    if (++frames % 1000 == 0) {
      fake::Reset();  // keeps the record from growing without bound
    }
  }
  FreeGame(&game);
}
BENCHMARK(BM_PlayFrameLogic);
