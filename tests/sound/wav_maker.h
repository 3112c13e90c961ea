// Hand-made sound files for the sound tests: RIFF chunks laid out byte by byte, so
// that a test can make any field lie.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

template <int kBytes>
void PutLittleEndian(std::vector<uint8_t>& out, uint64_t value) {
  for (int i = 0; i < kBytes; ++i) {
    out.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
}

// Byte by byte: g++ 12 at -O2 warns falsely about a range insert into an empty vector.
inline void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) {
    out.push_back(static_cast<uint8_t>(tag[i]));
  }
}

inline void PutBytes(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) {
  for (uint8_t byte : bytes) {
    out.push_back(byte);
  }
}

struct Chunk {
  const char* id;
  std::vector<uint8_t> body;
  int64_t declaredSize = -1;  // what the header says; -1: the body's true size
};

// "RIFF", the true size, "WAVE", then the chunks, each odd-sized body of a true size
// followed by its pad byte (a lying chunk gets none: the test lays out every byte).
inline std::vector<uint8_t> MakeRiff(const std::vector<Chunk>& chunks) {
  std::vector<uint8_t> out;
  PutTag(out, "RIFF");
  PutLittleEndian<4>(out, 0);
  PutTag(out, "WAVE");
  for (const Chunk& chunk : chunks) {
    PutTag(out, chunk.id);
    PutLittleEndian<4>(
        out, static_cast<uint64_t>(chunk.declaredSize < 0 ? static_cast<int64_t>(chunk.body.size())
                                                          : chunk.declaredSize));
    PutBytes(out, chunk.body);
    if (chunk.declaredSize < 0 && chunk.body.size() % 2 != 0) {
      out.push_back(0);
    }
  }
  const uint64_t riffSize = out.size() - 8;
  for (int i = 0; i < 4; ++i) {
    out[4 + static_cast<std::size_t>(i)] = static_cast<uint8_t>(riffSize >> (8 * i));
  }
  return out;
}

constexpr uint32_t kWavePcm = 1;
constexpr uint32_t kWaveFloat = 3;
constexpr uint32_t kWaveExtensible = 0xFFFE;

// A 16-byte fmt body; blockAlign -1 means the true one.
inline std::vector<uint8_t> MakeFormat(uint32_t tag, int channels, int rate, int bits,
                                       int blockAlign = -1) {
  const int align = blockAlign < 0 ? channels * bits / 8 : blockAlign;
  std::vector<uint8_t> out;
  PutLittleEndian<2>(out, tag);
  PutLittleEndian<2>(out, static_cast<uint64_t>(channels));
  PutLittleEndian<4>(out, static_cast<uint64_t>(rate));
  PutLittleEndian<4>(out, static_cast<uint64_t>(rate) * static_cast<uint64_t>(align));
  PutLittleEndian<2>(out, static_cast<uint64_t>(align));
  PutLittleEndian<2>(out, static_cast<uint64_t>(bits));
  return out;
}

// A 40-byte WAVE_FORMAT_EXTENSIBLE body whose sub-format GUID carries subTag.
inline std::vector<uint8_t> MakeExtensibleFormat(uint32_t subTag, int channels, int rate,
                                                 int bits) {
  std::vector<uint8_t> out = MakeFormat(kWaveExtensible, channels, rate, bits);
  PutLittleEndian<2>(out, 22);                           // extension size
  PutLittleEndian<2>(out, static_cast<uint64_t>(bits));  // valid bits
  PutLittleEndian<4>(out, channels == 2 ? 0x3u : 0x4u);  // speakers
  PutLittleEndian<4>(out, subTag);                       // the GUID: tag, then
  PutBytes(out, {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
  return out;
}

inline std::vector<uint8_t> MakeSamples16(std::initializer_list<int> samples) {
  std::vector<uint8_t> out;
  for (int sample : samples) {
    PutLittleEndian<2>(out, static_cast<uint16_t>(sample));
  }
  return out;
}

inline std::vector<uint8_t> MakeWav(const std::vector<uint8_t>& format,
                                    const std::vector<uint8_t>& data) {
  return MakeRiff({{"fmt ", format}, {"data", data}});
}

// Another format's first bytes, padded to size with zeros.
inline std::vector<uint8_t> MakeForeign(const std::string& start, std::size_t size,
                                        std::size_t at = 0) {
  std::vector<uint8_t> out(size, 0);
  for (std::size_t i = 0; i < start.size() && at + i < size; ++i) {
    out[at + i] = static_cast<uint8_t>(start[i]);
  }
  return out;
}
