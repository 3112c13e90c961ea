// Decoding sounds for the mixer's 44100 Hz stereo: the game's longest music, the
// longest sound the loader accepts, and files it refuses before converting a sample.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/sdl/wav_file.h"
#include "tests/sound/wav_maker.h"

namespace {

constexpr SoundOutputSpec kMixer{44100, 2};

// A canonical PCM mono file whose data chunk declares dataBytes and holds heldBytes
// of a sawtooth.
std::vector<uint8_t> MakeMonoPcmWav(int rate, int bits, uint32_t dataBytes, uint32_t heldBytes) {
  std::vector<uint8_t> samples(heldBytes);
  for (uint32_t i = 0; i < heldBytes; ++i) {
    samples[i] = static_cast<uint8_t>(i * 7);
  }
  return MakeRiff({{"fmt ", MakeFormat(kWavePcm, 1, rate, bits)},
                   {"data", std::move(samples), int64_t{dataBytes}}});
}

void Decode(benchmark::State& state, const std::vector<uint8_t>& file, bool accepted) {
  DecodedSound sound;
  for (auto _ : state) {
    const bool ok = DecodeWav(file, kMixer, &sound).empty();
    if (ok != accepted) {
      state.SkipWithError("unexpected answer");
      break;
    }
    benchmark::DoNotOptimize(sound.samples.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(file.size()));
  state.counters["output_MB"] =
      static_cast<double>(sound.samples.size() * sizeof(int16_t)) / (1 << 20);
}

// The play music: 26 s of 22050 Hz mono 16-bit, about 1.1 MB.
void BM_DecodeGameMusic(benchmark::State& state) {
  constexpr uint32_t kBytes = 26 * 22050 * 2;
  Decode(state, MakeMonoPcmWav(22050, 16, kBytes, kBytes), true);
}
BENCHMARK(BM_DecodeGameMusic)->Unit(benchmark::kMillisecond);

// The most output any accepted file makes from the fewest bytes: ten minutes of
// 8000 Hz 8-bit mono (4.8 MB) become about 106 MB.
void BM_DecodeTenMinutesAt8000Hz(benchmark::State& state) {
  constexpr uint32_t kBytes = kMaxSoundSeconds * 8000;
  Decode(state, MakeMonoPcmWav(8000, 8, kBytes, kBytes), true);
}
BENCHMARK(BM_DecodeTenMinutesAt8000Hz)->Unit(benchmark::kMillisecond);

// The largest file the reader allows, at the lowest rate: 140 minutes, refused
// before anything is allocated.
void BM_RefuseLargestFileAt8000Hz(benchmark::State& state) {
  constexpr auto kBytes = static_cast<uint32_t>(kMaxSoundFileBytes - 44);
  Decode(state, MakeMonoPcmWav(8000, 8, kBytes, kBytes), false);
}
BENCHMARK(BM_RefuseLargestFileAt8000Hz)->Unit(benchmark::kMicrosecond);

// 183 bytes that declare a data chunk of nearly 4 GB.
void BM_RefuseHugeDataChunk(benchmark::State& state) {
  Decode(state, MakeMonoPcmWav(22050, 16, 0xFFFFFFF0, 139), false);
}
BENCHMARK(BM_RefuseHugeDataChunk)->Unit(benchmark::kMicrosecond);

}  // namespace
