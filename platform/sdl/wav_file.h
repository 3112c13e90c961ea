// The sound files' decoder: a pure function from a WAV file's bytes to samples in
// the mixer's format, or the reason for refusing it. No audio device, no SDL state:
// the loader, its tests and its fuzz target all call it directly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
std::string DecodeWav(const std::vector<uint8_t>& bytes, const SoundOutputSpec& spec,
                      DecodedSound* sound);
