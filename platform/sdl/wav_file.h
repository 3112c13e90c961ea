// The sound files' decoder: a pure function from a WAV file's bytes to samples in
// the mixer's format, or the reason for refusing it. No audio device, no SDL state:
// the loader, its tests and its fuzz target all call it directly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a sound file may be. The game's sounds are 22050 Hz mono 16-bit PCM, its
// longest about 26 s and 1.1 MB; these bound what a corrupt or hostile file can make
// the loader read, allocate and convert.
inline constexpr int64_t kMaxSoundFileBytes = int64_t{64} << 20;
inline constexpr int kMinSoundRate = 8000;  // frames per second, file and mixer alike
inline constexpr int kMaxSoundRate = 192000;
inline constexpr int kMaxSoundChannels = 8;
// Ten minutes at the mixer's output: about 106 MB at 44100 Hz stereo.
inline constexpr int kMaxSoundSeconds = 600;

// What the mixer plays: signed 16-bit samples in the machine's byte order, this
// many frames a second and this many interleaved channels a frame.
struct SoundOutputSpec {
  int rate = 44100;
  int channels = 2;
};

struct DecodedSound {
  std::vector<int16_t> samples;  // interleaved, SoundOutputSpec::channels a frame
};

// Decodes the whole file's bytes for the given output. An empty string on success;
// else what is wrong with the file, and *sound is empty.
//
// Accepted: RIFF/WAVE with a "fmt " chunk and, after it, a "data" chunk that lies
// wholly inside the file; PCM of 8 (unsigned), 16, 24 or 32 bits, IEEE float of 32
// or 64 bits, or WAVE_FORMAT_EXTENSIBLE naming PCM or float; 1 to kMaxSoundChannels
// channels; kMinSoundRate to kMaxSoundRate Hz; a block align of exactly channels times
// bytes per sample; at least one whole frame and at most kMaxSoundSeconds once converted.
// The output is ceil(frames * spec.rate / file rate) frames long.
std::string DecodeWav(const std::vector<uint8_t>& bytes, const SoundOutputSpec& spec,
                      DecodedSound* sound);
