// The WAV decoder on its own, no device: hand-made files each with the answer they
// must get, refused with their reason or decoded to exact samples, and the game's
// own sounds.
#include "platform/sdl/wav_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/sdl/file_bytes.h"
#include "tests/sound/wav_maker.h"

namespace {

using namespace std::string_literals;

constexpr SoundOutputSpec kStereo44100{44100, 2};

std::vector<uint8_t> MakeBytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int value : values) {
    out.push_back(static_cast<uint8_t>(value));
  }
  return out;
}

template <int kBytes>
std::vector<uint8_t> MakeSamples(std::initializer_list<int64_t> samples) {
  std::vector<uint8_t> out;
  for (int64_t sample : samples) {
    PutLittleEndian<kBytes>(out, static_cast<uint64_t>(sample));
  }
  return out;
}

std::vector<uint8_t> MakeFloats(std::initializer_list<float> samples) {
  std::vector<uint8_t> out;
  for (float sample : samples) {
    PutLittleEndian<4>(out, std::bit_cast<uint32_t>(sample));
  }
  return out;
}

std::vector<uint8_t> MakeDoubles(std::initializer_list<double> samples) {
  std::vector<uint8_t> out;
  for (double sample : samples) {
    PutLittleEndian<8>(out, std::bit_cast<uint64_t>(sample));
  }
  return out;
}

std::vector<uint8_t> MakeMono16(int rate, std::initializer_list<int> samples) {
  return MakeWav(MakeFormat(kWavePcm, 1, rate, 16), MakeSamples16(samples));
}

// ---- Refused ------------------------------------------------------------------------

struct RefusedCase {
  const char* name;
  std::vector<uint8_t> file;
  const char* reason;  // words the reason must contain
  SoundOutputSpec spec = kStereo44100;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

std::vector<RefusedCase> MakeRefusedCases() {
  const std::vector<uint8_t> format16 = MakeFormat(kWavePcm, 1, 22050, 16);
  const std::vector<uint8_t> someSamples = MakeSamples16({1, 2, 3, 4});
  std::vector<RefusedCase> cases = {
      // A sample rate of 1 Hz: converting a few thousand bytes of it to 44100 Hz
      // would make a buffer 44100 times as large.
      {"OneHertz", MakeWav(MakeFormat(kWavePcm, 1, 1, 8), std::vector<uint8_t>(4000, 128)),
       "sample rate 1 Hz"},
      {"Rate7999", MakeWav(MakeFormat(kWavePcm, 1, 7999, 16), someSamples), "sample rate 7999"},
      {"Rate192001", MakeWav(MakeFormat(kWavePcm, 1, 192001, 16), someSamples),
       "sample rate 192001"},
      {"NoChannels", MakeWav(MakeFormat(kWavePcm, 0, 22050, 16), someSamples), "0 channels"},
      {"NineChannels", MakeWav(MakeFormat(kWavePcm, 9, 22050, 16), std::vector<uint8_t>(36)),
       "9 channels"},
      // 183 bytes that promise a data chunk of nearly 4 GB.
      {"HugeDataChunk",
       MakeRiff({{"fmt ", format16}, {"data", std::vector<uint8_t>(139), 0xFFFFFFF0}}),
       "data chunk declares 4294967280 bytes, the file holds 139"},
      {"DataBeforeFormat", MakeRiff({{"data", someSamples}, {"fmt ", format16}}),
       "data chunk before the fmt chunk"},
      {"FormatTooShort",
       MakeWav(std::vector<uint8_t>(format16.begin(), format16.begin() + 14), someSamples),
       "fmt chunk too short (14 bytes"},
      {"FormatPastTheEnd", MakeRiff({{"fmt ", {1, 0, 1, 0}, 16}}), "fmt chunk runs past the end"},
      {"TwoFormats", MakeRiff({{"fmt ", format16}, {"fmt ", format16}, {"data", someSamples}}),
       "two fmt chunks"},
      {"NoFormat", MakeRiff({{"LIST", {1, 2, 3, 4}}}), "no fmt chunk"},
      {"NoData", MakeRiff({{"fmt ", format16}, {"LIST", {1, 2, 3, 4}}}), "no data chunk"},
      // An unknown chunk whose size would wrap a 32-bit offset back into the file.
      {"UnknownChunkNear4GB",
       MakeRiff({{"fmt ", format16}, {"junk", {0, 0, 0, 0}, 0xFFFFFFFF}, {"data", someSamples}}),
       "no data chunk"},
      {"BlockAlignLying", MakeWav(MakeFormat(kWavePcm, 1, 22050, 16, 4), someSamples),
       "block align 4, expected 2"},
      {"BlockAlignZero", MakeWav(MakeFormat(kWavePcm, 2, 22050, 16, 0), someSamples),
       "block align 0, expected 4"},
      {"Adpcm", MakeWav(MakeFormat(0x0002, 1, 22050, 4), someSamples),
       "unsupported encoding 0x0002"},
      {"Pcm12", MakeWav(MakeFormat(kWavePcm, 1, 22050, 12, 2), someSamples), "12-bit PCM"},
      {"Float16", MakeWav(MakeFormat(kWaveFloat, 1, 22050, 16), someSamples), "16-bit float"},
      {"ExtensibleAdpcm", MakeWav(MakeExtensibleFormat(0x0002, 1, 22050, 16), someSamples),
       "sub-format"},
      {"ExtensibleTooShort", MakeWav(MakeFormat(kWaveExtensible, 1, 22050, 16), someSamples),
       "extensible fmt chunk too short"},
      {"LessThanAFrame", MakeWav(MakeFormat(kWavePcm, 2, 22050, 16), {1, 2, 3}), "holds no sound"},
      {"EmptyData", MakeWav(format16, {}), "holds no sound"},
      // Other formats that SDL_mixer's loader would have picked a decoder for.
      {"Voc", MakeForeign("Creative Voice File\x1a"s, 42), "not a RIFF/WAVE file"},
      {"Aiff",
       MakeForeign("FORM\0\0\0\x2e"
                   "AIFFCOMM"s,
                   54),
       "not a RIFF/WAVE file"},
      {"Midi", MakeForeign("MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk"s, 36), "not a RIFF/WAVE file"},
      {"Ogg", MakeForeign("OggS\0\x02"s, 58), "not a RIFF/WAVE file"},
      {"TrackerModule", MakeForeign("M.K."s, 2048, 1080), "not a RIFF/WAVE file"},
      {"RiffButNotWave",
       MakeForeign("RIFF\x04\0\0\0"
                   "AVI "s,
                   64),
       "not a RIFF/WAVE file"},
      {"Empty", {}, "not a RIFF/WAVE file"},
      {"TooShortForAHeader", MakeForeign("RIFF\0\0\0\0WAV"s, 11), "not a RIFF/WAVE file"},
      // A mixer we cannot convert for is refused too, whatever the file.
      {"MixerWithoutChannels", MakeMono16(22050, {1, 2}), "unsupported mixer output",
       SoundOutputSpec{44100, 0}},
      {"MixerAt1000Hz", MakeMono16(22050, {1, 2}), "unsupported mixer output",
       SoundOutputSpec{1000, 2}},
  };
  return cases;
}

class RefusedWavTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedWavTest, IsRefusedWithItsReasonAndNoSamples) {
  const RefusedCase& c = GetParam();
  DecodedSound sound;
  sound.samples = {1, 2, 3};  // what an earlier decode left
  const std::string reason = DecodeWav(c.file, c.spec, &sound);
  EXPECT_NE(reason.find(c.reason), std::string::npos) << "reason: " << reason;
  EXPECT_TRUE(sound.samples.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedWavTest, ::testing::ValuesIn(MakeRefusedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Decoded ------------------------------------------------------------------------

struct DecodedCase {
  const char* name;
  std::vector<uint8_t> file;
  SoundOutputSpec spec;
  std::vector<int16_t> expected;
};

void PrintTo(const DecodedCase& c, std::ostream* out) { *out << c.name; }

std::vector<DecodedCase> MakeDecodedCases() {
  constexpr SoundOutputSpec kMono44100{44100, 1};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<uint8_t> format16 = MakeFormat(kWavePcm, 1, 44100, 16);
  std::vector<DecodedCase> cases = {
      // Every sample kept as its top 16 bits.
      {"Unsigned8Bit", MakeWav(MakeFormat(kWavePcm, 1, 44100, 8), MakeBytes({0, 128, 255, 1})),
       kMono44100, {-32768, 0, 32512, -32512}},
      {"Signed16BitStereo",
       MakeWav(MakeFormat(kWavePcm, 2, 44100, 16), MakeSamples16({1, -2, 32767, -32768})),
       kStereo44100, {1, -2, 32767, -32768}},
      {"Signed24Bit",
       MakeWav(MakeFormat(kWavePcm, 1, 44100, 24),
               MakeSamples<3>({0x7FFFFF, 0x800000, 0x000100, 0xFFFFFF, 0x0000FF, 0x123456})),
       kMono44100, {32767, -32768, 1, -1, 0, 0x1234}},
      {"Signed32Bit",
       MakeWav(MakeFormat(kWavePcm, 1, 44100, 32),
               MakeSamples<4>({0x7FFFFFFF, 0x80000000, 0x00010000, 0xFFFFFFFF, 0x12345678})),
       kMono44100, {32767, -32768, 1, -1, 0x1234}},
      // Scaled by 32768, rounded half away from zero, clipped; NaN is silence.
      {"Float32",
       MakeWav(MakeFormat(kWaveFloat, 1, 44100, 32),
               MakeFloats({0.5f, -1.0f, 1.0f, 2.0f, -3.0f, nan, 1.5f / 32768, -0.25f})),
       kMono44100, {16384, -32768, 32767, 32767, -32768, 0, 2, -8192}},
      {"Float64", MakeWav(MakeFormat(kWaveFloat, 1, 44100, 64), MakeDoubles({0.25, -0.5, 1e300})),
       kMono44100, {8192, -16384, 32767}},
      {"ExtensiblePcm",
       MakeWav(MakeExtensibleFormat(kWavePcm, 2, 44100, 16), MakeSamples16({5, -6, 7, -8})),
       kStereo44100, {5, -6, 7, -8}},
      {"ExtensibleFloat",
       MakeWav(MakeExtensibleFormat(kWaveFloat, 1, 44100, 32), MakeFloats({0.5f, -0.5f})),
       kMono44100, {16384, -16384}},
      // Channels: mono to both sides, stereo to mono by the average (rounded down).
      {"MonoToStereo", MakeMono16(44100, {5, -7}), kStereo44100, {5, 5, -7, -7}},
      {"StereoToMono",
       MakeWav(MakeFormat(kWavePcm, 2, 44100, 16),
               MakeSamples16({10, 20, -3, 0, 32767, 32767, -32768, -32767})),
       kMono44100, {15, -2, 32767, -32768}},
      // 5.1: each side the weighted average of its speakers, the centre at half
      // weight on both, the low-frequency channel dropped.
      {"SurroundToStereo",
       MakeWav(MakeFormat(kWavePcm, 6, 44100, 16), MakeSamples16({600, -600, 300, 30000, 100, 0})),
       kStereo44100, {340, -180}},
      {"StereoToFourChannels",
       MakeWav(MakeFormat(kWavePcm, 2, 44100, 16), MakeSamples16({1, 2})), SoundOutputSpec{44100, 4},
       {1, 2, 0, 0}},
      // The game's own format: every frame, then the midpoint (half up) to the next;
      // the last frame is held.
      {"Doubled22050MonoToStereo", MakeMono16(22050, {0, 100, -100, 7}), kStereo44100,
       {0, 0, 50, 50, 100, 100, 0, 0, -100, -100, -46, -46, 7, 7, 7, 7}},
      {"Halved", MakeMono16(44100, {1, 2, 3, 4, 5}), SoundOutputSpec{22050, 1}, {1, 3, 5}},
      // 8000 to 12000 Hz: steps of two thirds of a frame, 4.5 frames rounded up.
      {"TwoThirdsSteps", MakeMono16(8000, {0, 300, 600}), SoundOutputSpec{12000, 1},
       {0, 200, 400, 600, 600}},
      // Chunks: an odd-sized unknown chunk and its pad byte, a RIFF size that lies,
      // a partial last frame, chunks after the data.
      {"OddChunkBeforeData",
       MakeRiff({{"fmt ", format16}, {"junk", {9, 9, 9}}, {"data", MakeSamples16({1, 2})}}),
       kMono44100, {1, 2}},
      {"RiffSizeWrong",
       [&] {
         std::vector<uint8_t> file = MakeWav(format16, MakeSamples16({3, 4}));
         file[4] = file[5] = file[6] = file[7] = 0xFF;
         return file;
       }(),
       kMono44100, {3, 4}},
      {"PartialFrameDropped",
       MakeWav(MakeFormat(kWavePcm, 2, 44100, 16), MakeBytes({1, 0, 2, 0, 3, 0})), kStereo44100,
       {1, 2}},
      {"ChunksAfterData",
       MakeRiff({{"fmt ", format16}, {"data", MakeSamples16({6})}, {"LIST", {1}, 0x7FFFFFFF}}),
       kMono44100, {6}},
  };
  return cases;
}

class DecodedWavTest : public ::testing::TestWithParam<DecodedCase> {};

TEST_P(DecodedWavTest, GivesExactlyTheseSamples) {
  const DecodedCase& c = GetParam();
  DecodedSound sound;
  ASSERT_EQ(DecodeWav(c.file, c.spec, &sound), "");
  EXPECT_EQ(sound.samples, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Files, DecodedWavTest, ::testing::ValuesIn(MakeDecodedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Bounds and the game's files ----------------------------------------------------

TEST(WavLengthTest, TenMinutesAtTheMixerPassAndOneFrameMoreIsRefused) {
  constexpr SoundOutputSpec kMono8000{8000, 1};
  constexpr int kFrames = kMaxSoundSeconds * 8000;
  const std::vector<uint8_t> format = MakeFormat(kWavePcm, 1, 8000, 8);
  DecodedSound sound;
  ASSERT_EQ(DecodeWav(MakeWav(format, std::vector<uint8_t>(kFrames, 200)), kMono8000, &sound), "");
  ASSERT_EQ(sound.samples.size(), static_cast<std::size_t>(kFrames));
  EXPECT_EQ(sound.samples.back(), (200 - 128) * 256);

  const std::string reason =
      DecodeWav(MakeWav(format, std::vector<uint8_t>(kFrames + 1, 200)), kMono8000, &sound);
  EXPECT_NE(reason.find("too long"), std::string::npos) << reason;
  EXPECT_TRUE(sound.samples.empty());
}

// The nine sounds the game ships, read as the loader reads them, come out at twice
// their frames with every even frame their own sample on both sides.
TEST(GameSoundsTest, DecodeToTheMixersDefaultOutput) {
  const std::filesystem::path folder = std::filesystem::path(KOBEL_SOURCE_DIR) / "wav";
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::vector<uint8_t> bytes;
    ASSERT_EQ(ReadRegularFile(entry.path().c_str(), kMaxSoundFileBytes, &bytes), "");
    // The canonical 44-byte header of a 22050 Hz mono 16-bit file.
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(bytes[22] | bytes[23] << 8, 1);
    EXPECT_EQ(bytes[24] | bytes[25] << 8 | bytes[26] << 16, 22050);
    ASSERT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    const std::size_t frames = (bytes.size() - 44) / 2;
    DecodedSound sound;
    ASSERT_EQ(DecodeWav(bytes, kStereo44100, &sound), "");
    ASSERT_EQ(sound.samples.size(), frames * 4);
    for (std::size_t frame = 0; frame < frames; ++frame) {
      const auto sample = static_cast<int16_t>(bytes[44 + 2 * frame] | bytes[45 + 2 * frame] << 8);
      ASSERT_EQ(sound.samples[4 * frame], sample) << "frame " << frame;
      ASSERT_EQ(sound.samples[4 * frame + 1], sample) << "frame " << frame;
    }
    ++count;
  }
  EXPECT_EQ(count, 9);
}

}  // namespace
