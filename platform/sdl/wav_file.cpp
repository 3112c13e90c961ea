// WAV files: the RIFF chunks checked against what the file holds, then the samples
// converted to the mixer's rate, channels and format in one pass into one buffer.
#include "platform/sdl/wav_file.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <numeric>

namespace {

// ---- WAVE layout (all fields little-endian) ----
constexpr std::size_t kRiffHeaderSize = 12;  // "RIFF", size (not trusted), "WAVE"
constexpr std::size_t kChunkHeaderSize = 8;  // id, size of the body that follows
constexpr uint32_t kFormatSize = 16;         // tag, channels, rate, byte rate, align, bits
constexpr uint32_t kExtensibleFormatSize = 40;
constexpr std::size_t kSubFormatField = 24;  // in the extensible fmt body
constexpr uint32_t kTagPcm = 0x0001;
constexpr uint32_t kTagFloat = 0x0003;
constexpr uint32_t kTagExtensible = 0xFFFE;
// The sub-format GUID after its leading tag: ????0000-0000-0010-8000-00AA00389B71.
constexpr uint8_t kSubFormatSuffix[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                          0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

enum class Encoding { kPcm8, kPcm16, kPcm24, kPcm32, kFloat32, kFloat64 };

struct WavLayout {
  Encoding encoding = Encoding::kPcm16;
  int channels = 0;
  int rate = 0;
  std::size_t bytesPerSample = 0;
  std::size_t blockAlign = 0;
  std::size_t dataAt = 0;  // the first sample's offset in the file
  uint64_t frames = 0;
};

uint32_t ReadLe16(const uint8_t* at) { return uint32_t{at[0]} | uint32_t{at[1]} << 8; }
uint32_t ReadLe32(const uint8_t* at) { return ReadLe16(at) | ReadLe16(at + 2) << 16; }
uint64_t ReadLe64(const uint8_t* at) { return ReadLe32(at) | uint64_t{ReadLe32(at + 4)} << 32; }

bool HasTag(const uint8_t* at, const char* tag) { return std::memcmp(at, tag, 4) == 0; }

// For a positive divisor, rounding towards minus infinity.
int64_t FloorDiv(int64_t value, int64_t divisor) {
  const int64_t quotient = value / divisor;
  return value % divisor < 0 ? quotient - 1 : quotient;
}

// Reads the fmt chunk's body (size bytes, all inside the file) into *layout.
std::string ReadFormat(const uint8_t* body, uint32_t size, WavLayout* layout) {
  char text[160];
  if (size < kFormatSize) {
    std::snprintf(text, sizeof text, "fmt chunk too short (%u bytes, at least %u)", size,
                  kFormatSize);
    return text;
  }
  uint32_t tag = ReadLe16(body);
  const uint32_t channels = ReadLe16(body + 2);
  const uint32_t rate = ReadLe32(body + 4);  // the byte rate that follows is not needed
  const uint32_t blockAlign = ReadLe16(body + 12);
  const uint32_t bits = ReadLe16(body + 14);
  if (tag == kTagExtensible) {
    // The valid-bits field and the channel mask are not read: samples are taken at
    // their container's width, channels in WAVE's default order for their count.
    if (size < kExtensibleFormatSize) {
      std::snprintf(text, sizeof text, "extensible fmt chunk too short (%u bytes, at least %u)",
                    size, kExtensibleFormatSize);
      return text;
    }
    tag = ReadLe16(body + kSubFormatField);
    if ((tag != kTagPcm && tag != kTagFloat) ||
        std::memcmp(body + kSubFormatField + 2, kSubFormatSuffix, sizeof kSubFormatSuffix) != 0) {
      return "unsupported encoding: extensible sub-format neither PCM nor float";
    }
  }
  if (tag == kTagPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) {
    layout->encoding = bits == 8    ? Encoding::kPcm8
                       : bits == 16 ? Encoding::kPcm16
                       : bits == 24 ? Encoding::kPcm24
                                    : Encoding::kPcm32;
  } else if (tag == kTagFloat && (bits == 32 || bits == 64)) {
    layout->encoding = bits == 32 ? Encoding::kFloat32 : Encoding::kFloat64;
  } else if (tag == kTagPcm || tag == kTagFloat) {
    std::snprintf(text, sizeof text, "unsupported sample size: %u-bit %s", bits,
                  tag == kTagPcm ? "PCM" : "float");
    return text;
  } else {
    std::snprintf(text, sizeof text, "unsupported encoding 0x%04x", tag);
    return text;
  }
  if (channels < 1 || channels > kMaxSoundChannels) {
    std::snprintf(text, sizeof text, "%u channels (1 to %d accepted)", channels, kMaxSoundChannels);
    return text;
  }
  if (rate < kMinSoundRate || rate > kMaxSoundRate) {
    std::snprintf(text, sizeof text, "sample rate %u Hz (%d to %d accepted)", rate, kMinSoundRate,
                  kMaxSoundRate);
    return text;
  }
  const uint32_t expectedAlign = channels * (bits / 8);
  if (blockAlign != expectedAlign) {
    std::snprintf(text, sizeof text, "block align %u, expected %u for %u channels of %u bits",
                  blockAlign, expectedAlign, channels, bits);
    return text;
  }
  layout->channels = static_cast<int>(channels);
  layout->rate = static_cast<int>(rate);
  layout->bytesPerSample = bits / 8;
  layout->blockAlign = blockAlign;
  return std::string();
}

// Walks the chunks up to the data chunk. The RIFF size field is often wrong in good
// files, so the walk goes by the real end of the file; offsets are 64-bit so that a
// chunk size near 4 GB cannot wrap them. Unknown chunks are skipped, with the pad
// byte that follows an odd-sized one; nothing after the data chunk is read.
std::string ReadLayout(const std::vector<uint8_t>& bytes, WavLayout* layout) {
  char text[160];
  const uint64_t size = bytes.size();
  if (size < kRiffHeaderSize || !HasTag(bytes.data(), "RIFF") ||
      !HasTag(bytes.data() + 8, "WAVE")) {
    return "not a RIFF/WAVE file";
  }
  bool haveFormat = false;
  for (uint64_t at = kRiffHeaderSize;;) {
    if (at + kChunkHeaderSize > size) {
      return haveFormat ? "no data chunk" : "no fmt chunk";
    }
    const uint8_t* header = bytes.data() + at;
    const uint32_t chunkSize = ReadLe32(header + 4);
    const uint64_t body = at + kChunkHeaderSize;
    const uint64_t left = size - body;
    if (HasTag(header, "fmt ")) {
      if (haveFormat) {
        return "two fmt chunks";
      }
      if (chunkSize > left) {
        return "fmt chunk runs past the end of the file";
      }
      std::string reason = ReadFormat(bytes.data() + body, chunkSize, layout);
      if (!reason.empty()) {
        return reason;
      }
      haveFormat = true;
    } else if (HasTag(header, "data")) {
      if (!haveFormat) {
        return "data chunk before the fmt chunk";
      }
      // Samples that are not there are not made up, nor is the sound cut short.
      if (chunkSize > left) {
        std::snprintf(text, sizeof text,
                      "data chunk declares %u bytes, the file holds %llu after its header",
                      chunkSize, static_cast<unsigned long long>(left));
        return text;
      }
      layout->dataAt = static_cast<std::size_t>(body);
      // A partial frame at the end has a sample for some channels only: it is dropped.
      layout->frames = chunkSize / layout->blockAlign;
      return std::string();
    }
    at = body + chunkSize + (chunkSize & 1u);
  }
}

// ---- Samples, as signed 16-bit values held in 32 bits ----

// Integer PCM keeps its top 16 bits; float is scaled by 32768, rounded and clipped
// (NaN is silence).
int32_t ReadFloatSample(double value) {
  if (std::isnan(value)) {
    return 0;
  }
  const double scaled = value * 32768.0;
  if (scaled >= 32767.0) {
    return 32767;
  }
  if (scaled <= -32768.0) {
    return -32768;
  }
  return static_cast<int32_t>(std::lround(scaled));
}

template <Encoding kEncoding>
int32_t ReadSample(const uint8_t* at) {
  if constexpr (kEncoding == Encoding::kPcm8) {
    return (int32_t{at[0]} - 128) * 256;
  } else if constexpr (kEncoding == Encoding::kPcm16) {
    return static_cast<int16_t>(ReadLe16(at));
  } else if constexpr (kEncoding == Encoding::kPcm24) {
    const uint32_t value = ReadLe16(at) | uint32_t{at[2]} << 16;
    return static_cast<int32_t>(value << 8) >> 16;
  } else if constexpr (kEncoding == Encoding::kPcm32) {
    return static_cast<int32_t>(ReadLe32(at)) >> 16;
  } else if constexpr (kEncoding == Encoding::kFloat32) {
    return ReadFloatSample(std::bit_cast<float>(ReadLe32(at)));
  } else {
    return ReadFloatSample(std::bit_cast<double>(ReadLe64(at)));
  }
}

// Maps a frame of the file's channels onto the mixer's. Equal counts are copied.
// Otherwise the file is first mixed to a stereo pair: mono to both sides, stereo as
// it is, more channels (in WAVE's default order for their count) each to its side,
// a centre channel to both at half weight, the low-frequency channel dropped, and
// each side the weighted average of its channels, so nothing can clip. A mono mixer
// takes the average of the pair; a mixer of more than two channels gets the pair on
// its front left and right and silence elsewhere.
class ChannelMap {
 public:
  ChannelMap(int fileChannels, int mixerChannels)
      : fileChannels_(fileChannels), mixerChannels_(mixerChannels) {
    // Sides for 3 to 8 channels: Left, Right, Centre, X (low frequency).
    static constexpr const char* kSides[kMaxSoundChannels + 1] = {
        "", "", "", "LRC", "LRLR", "LRCLR", "LRCXLR", "LRCXCLR", "LRCXLRLR"};
    if (fileChannels < 3) {
      return;
    }
    for (int channel = 0; channel < fileChannels; ++channel) {
      const char side = kSides[fileChannels][channel];
      leftWeight_[channel] = side == 'L' ? 2 : side == 'C' ? 1 : 0;
      rightWeight_[channel] = side == 'R' ? 2 : side == 'C' ? 1 : 0;
      leftTotal_ += leftWeight_[channel];
      rightTotal_ += rightWeight_[channel];
    }
  }

  void Map(const int32_t* in, int32_t* out) const {
    if (fileChannels_ == mixerChannels_) {
      std::copy(in, in + fileChannels_, out);
      return;
    }
    int64_t left = in[0];
    int64_t right = in[fileChannels_ == 1 ? 0 : 1];
    if (fileChannels_ > 2) {
      left = right = 0;
      for (int channel = 0; channel < fileChannels_; ++channel) {
        left += int64_t{leftWeight_[channel]} * in[channel];
        right += int64_t{rightWeight_[channel]} * in[channel];
      }
      left = FloorDiv(left, leftTotal_);
      right = FloorDiv(right, rightTotal_);
    }
    if (mixerChannels_ == 1) {
      out[0] = static_cast<int32_t>(FloorDiv(left + right, 2));
      return;
    }
    out[0] = static_cast<int32_t>(left);
    out[1] = static_cast<int32_t>(right);
    std::fill(out + 2, out + mixerChannels_, 0);
  }

 private:
  int fileChannels_;
  int mixerChannels_;
  int32_t leftWeight_[kMaxSoundChannels] = {};
  int32_t rightWeight_[kMaxSoundChannels] = {};
  int32_t leftTotal_ = 0;
  int32_t rightTotal_ = 0;
};

// Output frame j lies at file frame j * rate / spec.rate, a whole frame plus a
// fraction in units of 1/denominator (the ratio in lowest terms): it is the linear
// interpolation between the two frames around it, rounded half up, and exactly the
// file's frame where the fraction is 0. Past the last frame the last one is held.
// So 22050 Hz doubles exactly: every file frame, then the midpoint to the next.
template <Encoding kEncoding>
void Convert(const std::vector<uint8_t>& bytes, const WavLayout& layout,
             const SoundOutputSpec& spec, uint64_t outputFrames, int16_t* out) {
  const uint8_t* data = bytes.data() + layout.dataAt;
  const ChannelMap channelMap(layout.channels, spec.channels);
  const uint64_t lastFrame = layout.frames - 1;
  const auto decodeFrame = [&](uint64_t frame, int32_t* mapped) {
    int32_t samples[kMaxSoundChannels] = {};
    const uint8_t* at = data + std::min(frame, lastFrame) * layout.blockAlign;
    for (int channel = 0; channel < layout.channels; ++channel) {
      samples[channel] =
          ReadSample<kEncoding>(at + static_cast<std::size_t>(channel) * layout.bytesPerSample);
    }
    channelMap.Map(samples, mapped);
  };

  const int64_t common = std::gcd(layout.rate, spec.rate);
  const int64_t step = layout.rate / common;
  const int64_t denominator = spec.rate / common;
  const int channels = spec.channels;
  int32_t current[kMaxSoundChannels] = {};
  int32_t next[kMaxSoundChannels] = {};
  uint64_t frame = 0;
  int64_t fraction = 0;
  decodeFrame(0, current);
  decodeFrame(1, next);
  for (uint64_t written = 0; written < outputFrames; ++written) {
    if (fraction == 0) {
      for (int channel = 0; channel < channels; ++channel) {
        *out++ = static_cast<int16_t>(current[channel]);
      }
    } else {
      const int64_t weight = denominator - fraction;
      for (int channel = 0; channel < channels; ++channel) {
        const int64_t sum = current[channel] * weight + next[channel] * fraction;
        *out++ = static_cast<int16_t>(FloorDiv(sum + denominator / 2, denominator));
      }
    }
    fraction += step;
    if (fraction >= denominator) {
      const uint64_t advance = static_cast<uint64_t>(fraction / denominator);
      fraction %= denominator;
      frame += advance;
      if (advance == 1) {
        std::copy(next, next + channels, current);
      } else {
        decodeFrame(frame, current);
      }
      decodeFrame(frame + 1, next);
    }
  }
}

}  // namespace

std::string DecodeWav(const std::vector<uint8_t>& bytes, const SoundOutputSpec& spec,
                      DecodedSound* sound) {
  *sound = DecodedSound{};
  char text[160];
  if (spec.rate < kMinSoundRate || spec.rate > kMaxSoundRate || spec.channels < 1 ||
      spec.channels > kMaxSoundChannels) {
    std::snprintf(text, sizeof text, "unsupported mixer output (%d Hz, %d channels)", spec.rate,
                  spec.channels);
    return text;
  }
  WavLayout layout;
  std::string reason = ReadLayout(bytes, &layout);
  if (!reason.empty()) {
    return reason;
  }
  if (layout.frames == 0) {
    return "holds no sound (not one whole frame of samples)";
  }
  // Rounded up, so that no sound of a frame or more comes out empty. The product
  // stays below 2^50: under 2^32 frames times at most kMaxSoundRate.
  const uint64_t fileRate = static_cast<uint64_t>(layout.rate);
  const uint64_t outputFrames =
      (layout.frames * static_cast<uint64_t>(spec.rate) + fileRate - 1) / fileRate;
  if (outputFrames > uint64_t{kMaxSoundSeconds} * static_cast<uint64_t>(spec.rate)) {
    std::snprintf(text, sizeof text, "too long: %llu s, at most %d s",
                  static_cast<unsigned long long>(layout.frames / fileRate), kMaxSoundSeconds);
    return text;
  }
  const uint64_t sampleCount = outputFrames * static_cast<uint64_t>(spec.channels);
  try {
    sound->samples.resize(static_cast<std::size_t>(sampleCount));
  } catch (const std::bad_alloc&) {
    std::snprintf(text, sizeof text, "out of memory for %llu samples",
                  static_cast<unsigned long long>(sampleCount));
    return text;
  }
  int16_t* out = sound->samples.data();
  switch (layout.encoding) {
    case Encoding::kPcm8:
      Convert<Encoding::kPcm8>(bytes, layout, spec, outputFrames, out);
      break;
    case Encoding::kPcm16:
      Convert<Encoding::kPcm16>(bytes, layout, spec, outputFrames, out);
      break;
    case Encoding::kPcm24:
      Convert<Encoding::kPcm24>(bytes, layout, spec, outputFrames, out);
      break;
    case Encoding::kPcm32:
      Convert<Encoding::kPcm32>(bytes, layout, spec, outputFrames, out);
      break;
    case Encoding::kFloat32:
      Convert<Encoding::kFloat32>(bytes, layout, spec, outputFrames, out);
      break;
    case Encoding::kFloat64:
      Convert<Encoding::kFloat64>(bytes, layout, spec, outputFrames, out);
      break;
  }
  return std::string();
}
