// WAV files: the RIFF chunks checked against what the file holds, then the samples
// converted to the mixer's rate, channels and format.
#include "platform/sdl/wav_file.h"

std::string DecodeWav(const std::vector<uint8_t>&, const SoundOutputSpec&, DecodedSound* sound) {
  *sound = DecodedSound{};
  return "not decoded yet";
}
