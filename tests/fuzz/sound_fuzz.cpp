// Fuzzes the sound decoder with whole files, for the mixer's usual output and for
// one other rate and channel count picked by the file's last byte: whatever the
// bytes, a refusal leaves the sound empty and a decoded sound is whole frames.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sdl/wav_file.h"

namespace {

// Rates a sound device may hand the mixer instead of the one asked for.
constexpr int kOtherRates[] = {8000, 11025, 16000, 22050, 32000, 48000, 96000, 192000};
constexpr int kMaxOtherChannels = 8;

void CheckDecoding(const std::vector<uint8_t>& bytes, const SoundOutputSpec& spec) {
  DecodedSound sound;
  sound.samples.assign(3, 0x1234);  // stale contents the decoder must clear
  const std::string reason = DecodeWav(bytes, spec, &sound);
  if (!reason.empty() && !sound.samples.empty()) {
    std::fprintf(stderr, "sound_fuzz: refused at %d Hz, %d channels (%s) but left %zu samples\n",
                 spec.rate, spec.channels, reason.c_str(), sound.samples.size());
    std::abort();
  }
  if (sound.samples.size() % static_cast<std::size_t>(spec.channels) != 0) {
    std::fprintf(stderr, "sound_fuzz: %zu samples are no whole number of %d-channel frames\n",
                 sound.samples.size(), spec.channels);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  CheckDecoding(bytes, SoundOutputSpec{});
  // The last byte of a WAV file is a sample's, so the choice leaves its layout alone.
  const uint8_t pick = size == 0 ? 0 : data[size - 1];
  constexpr int kRateCount = static_cast<int>(sizeof kOtherRates / sizeof kOtherRates[0]);
  SoundOutputSpec other;
  other.rate = kOtherRates[pick % kRateCount];
  other.channels = 1 + pick / kRateCount % kMaxOtherChannels;
  CheckDecoding(bytes, other);
  return 0;
}
