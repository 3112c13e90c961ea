// The game's own share of a play frame, with the platform layer replaced by the
// recording fake (whose recording is part of the cost measured).
#include <benchmark/benchmark.h>

#include "game/actor_set.h"
#include "game/actors/acter.h"
#include "game/game.h"
#include "platform/fake/fake_platform.h"

static void BM_PlayFrameLogic(benchmark::State& state) {
  fake::Script script;
  script.randomMayRunOut = true;
  fake::Reset(script);
  frameCount = 0;
  lastClock = 0;
  Game game{};
  InitGame(&game);
  game.scene = Scene::Play;
  int frames = 0;
  for (auto _ : state) {
    RunPlayFrame(&game);
    game.scene = Scene::Play;
    game.scoreBoard->elapsed = 0;
    if (++frames % 1000 == 0) {
      fake::Reset(script);  // keeps the record from growing without bound
    }
  }
  FreeGame(&game);
}
BENCHMARK(BM_PlayFrameLogic);
