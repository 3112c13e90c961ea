// Writes the game's sounds as 16-bit mono PCM in canonical RIFF/WAVE files.
#include "wav_writer.h"

#include <cstdio>

namespace {

// Adds up as 12 bytes for the RIFF tag, size and WAVE tag, 8 + 16 for the format chunk, and 8 for
// the data chunk's tag and size.
constexpr std::uint32_t kHeaderBytes = 44;
constexpr std::uint32_t kFormatChunkBytes = 16;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kChannels = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint16_t kBytesPerFrame = kChannels * kBitsPerSample / 8;

// The array-of-5 parameter makes a literal of any other length fail to compile; its terminating
// zero is not written.
void PutTag(std::vector<std::uint8_t>& bytes, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(tag[i]));
}

// Shifts and masks fix the byte order without regard to the host's: 0x1234 goes out as 34 12.
void PutLittle16(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value & 0xff));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutLittle32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  PutLittle16(bytes, static_cast<std::uint16_t>(value & 0xffff));
  PutLittle16(bytes, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> samples, int sampleRate) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBytesPerFrame);
  const auto rate = static_cast<std::uint32_t>(sampleRate);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kHeaderBytes + dataBytes);
  PutTag(bytes, "RIFF");
  // The RIFF size leaves out its own tag and size field, hence the 8: 100 samples give 36 + 200 =
  // 236.
  PutLittle32(bytes, kHeaderBytes - 8 + dataBytes);
  PutTag(bytes, "WAVE");
  PutTag(bytes, "fmt ");
  PutLittle32(bytes, kFormatChunkBytes);
  PutLittle16(bytes, kFormatPcm);
  PutLittle16(bytes, kChannels);
  PutLittle32(bytes, rate);
  PutLittle32(bytes, rate * kBytesPerFrame);
  PutLittle16(bytes, kBytesPerFrame);
  PutLittle16(bytes, kBitsPerSample);
  PutTag(bytes, "data");
  PutLittle32(bytes, dataBytes);
  for (const std::int16_t sample : samples) {
    // The cast keeps the two's complement bits, so -2 becomes 0xFFFE and is stored as FE FF.
    PutLittle16(bytes, static_cast<std::uint16_t>(sample));
  }
  return bytes;
}

bool WriteWav(const std::string& path, std::span<const std::int16_t> samples, int sampleRate) {
  const std::vector<std::uint8_t> bytes = EncodeWav(samples, sampleRate);
  // Binary mode keeps Windows from expanding 0x0A bytes in the samples to CR LF.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "make_assets: cannot open %s for writing\n", path.c_str());
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing flushes buffered bytes, so a full disk may show up only here. It runs even after a
  // short write, to release the handle.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    std::fprintf(stderr, "make_assets: writing %s failed\n", path.c_str());
    return false;
  }
  return true;
}
