// The game's own share of a play frame, with the platform layer replaced by the
// recording fake (whose recording is part of the cost measured): a round in
// progress, the player steered around the field with keys held, lions coming and
// going, grass dropped and picked up, the female once the score allows. Also a
// check that a play frame allocates nothing: the actor set is a fixed pool.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "game/actor_set.h"
#include "game/actors/acter.h"
#include "game/game.h"
#include "platform/fake/fake_platform.h"

// Every allocation of the program is counted while `countingAllocations` is set.
namespace {
bool countingAllocations = false;
int64_t allocationCount = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (countingAllocations) {
    ++allocationCount;
  }
  if (void* memory = std::malloc(size == 0 ? 1 : size)) {
    return memory;
  }
  throw std::bad_alloc();
}
// Kept out of line, so that the compiler sees no free() of what its own idea of
// operator new returned.
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

// The keys of play frame n: eight directions in turn, each held for 45 frames, so
// the player sweeps the field and crosses its edges.
void SteerAround(int n, uint8_t* keys) {
  const int direction = (n / 45) % 8;
  const bool up = direction == 0 || direction == 1 || direction == 7;
  const bool down = direction >= 3 && direction <= 5;
  const bool right = direction >= 1 && direction <= 3;
  const bool left = direction >= 5 && direction <= 7;
  keys[ScanUp] = up ? 1 : 0;
  keys[ScanDown] = down ? 1 : 0;
  keys[ScanLeft] = left ? 1 : 0;
  keys[ScanRight] = right ? 1 : 0;
}

fake::Script PlayScript() {
  fake::Script script;
  script.keys = SteerAround;
  script.randomMayRunOut = true;  // every spawn, life, speed and countdown drawn
  script.randomSeed = 12345;
  return script;
}

// A game at start-up, put straight into play.
void StartGame(Game* game) {
  frameCount = 0;
  lastClock = 0;
  InitGame(game);
  game->scene = Scene::Play;
}

// Keeps one long round going: the time never runs out, and a round that ended
// (lost, or the female reached) is replaced by a new one as the scene loop does.
// Returns true when the actors were renewed.
bool KeepPlaying(Game* game) {
  game->scoreBoard->elapsed = 0;
  if (game->scene == Scene::Play) {
    return false;
  }
  ResetScoreBoard(game->scoreBoard, game->imageTable);
  DeleteActors(game->actorSet);
  CreateActors(game->actorSet, game->imageTable, game->soundList, game->scoreBoard);
  game->keyInput->controller = game->actorSet->player;
  InitWrapList(game->wrapList, game->actorSet, game->imageTable);
  game->scene = Scene::Play;
  return true;
}

void BM_PlayFrameLogic(benchmark::State& state) {
  fake::Reset(PlayScript());
  Game game{};
  StartGame(&game);
  int64_t frames = 0;
  for (auto _ : state) {
    RunPlayFrame(&game);
    if (game.scene != Scene::Play) {
      state.PauseTiming();
      KeepPlaying(&game);
      state.ResumeTiming();
    }
    game.scoreBoard->elapsed = 0;
    if (++frames % 1000 == 0) {
      fake::ClearCalls();  // keeps the record from growing without bound
    }
  }
  state.SetItemsProcessed(frames);
  FreeGame(&game);
}
BENCHMARK(BM_PlayFrameLogic);

// How many allocations the fake makes to record the calls from index `first` on:
// each is rebuilt as the fake builds it (its name, arguments, text and format),
// which allocates exactly as often. The game's own allocations are the rest.
int64_t RecordingAllocations(size_t first) {
  const auto& calls = fake::Calls();
  const int64_t before = allocationCount;
  countingAllocations = true;
  for (size_t i = first; i < calls.size(); ++i) {
    const fake::Call& call = calls[i];
    const fake::Call copy{std::string(call.name), call.args, std::string(call.text),
                          std::string(call.format)};
    benchmark::DoNotOptimize(copy);
  }
  countingAllocations = false;
  return allocationCount - before;
}

// The growth of the record's own array between two capacities, one allocation for
// each doubling.
int64_t RecordGrowths(size_t fromCapacity, size_t toCapacity) {
  int64_t growths = 0;
  for (size_t capacity = fromCapacity; capacity < toCapacity;
       capacity = capacity ? 2 * capacity : 1) {
    ++growths;
  }
  return growths;
}

// A play frame allocates nothing of the game's own: reported as
// game_allocations_per_frame (0), and the run fails if any frame allocated.
// The counters of what happened show that the lions, grass and female were busy.
void BM_PlayFrameAllocations(benchmark::State& state) {
  fake::Reset(PlayScript());
  Game game{};
  StartGame(&game);
  int64_t frames = 0;
  int64_t gameAllocations = 0;
  int64_t rounds = 1;
  int64_t spawns = 0;
  int64_t pickups = 0;
  int64_t hits = 0;
  int64_t femaleEntries = 0;
  for (auto _ : state) {
    fake::ClearCalls();
    const bool femaleWasAbsent = game.actorSet->female->state == FemaleState::Absent;
    const size_t capacity = fake::Calls().capacity();
    const int64_t before = allocationCount;
    countingAllocations = true;
    RunPlayFrame(&game);
    countingAllocations = false;
    const int64_t all = allocationCount - before;
    const int64_t recording =
        RecordingAllocations(0) + RecordGrowths(capacity, fake::Calls().capacity());
    gameAllocations += all - recording;
    ++frames;
    for (const fake::Call& call : fake::Calls()) {
      if (call.name == "GetRandomUpTo" && call.args[0] == 30) {
        ++spawns;  // a lion's speed, drawn once a place is accepted
      } else if (call.name == "PlaySoundHandle" && call.args[0] == 100 + kGetSound) {
        ++pickups;
      } else if (call.name == "PlaySoundHandle" && call.args[0] == 100 + kHitSound) {
        ++hits;
      }
    }
    if (femaleWasAbsent && game.actorSet->female->state == FemaleState::Present) {
      ++femaleEntries;
    }
    if (KeepPlaying(&game)) {
      ++rounds;
    }
  }
  FreeGame(&game);
  state.counters["game_allocations_per_frame"] =
      benchmark::Counter(static_cast<double>(gameAllocations) / static_cast<double>(frames));
  state.counters["rounds"] = static_cast<double>(rounds);
  state.counters["lion_spawns"] = static_cast<double>(spawns);
  state.counters["grass_pickups"] = static_cast<double>(pickups);
  state.counters["hits"] = static_cast<double>(hits);
  state.counters["female_entries"] = static_cast<double>(femaleEntries);
  if (gameAllocations != 0) {
    state.SkipWithError(("play frames allocated " + std::to_string(gameAllocations) + " times in " +
                         std::to_string(frames) + " frames")
                            .c_str());
  }
}
BENCHMARK(BM_PlayFrameAllocations)->Iterations(30000);

}  // namespace
