// The sound engine on SDL2_mixer, headless: loading, the playback buffers in turn,
// the play types, failures, and what the mixer actually produces (disk driver).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sound_testing.h"

namespace {

using Clock = std::chrono::steady_clock;

// A tone of constant loudness (a square wave), so that every few milliseconds of
// it are clearly not silence.
constexpr int kToneAmplitude = 8000;
constexpr int kToneHalfPeriodFrames = 50;
// Slack for "waited at least the sound's length": the mixer's buffer and timer
// rounding may end a sound a little before the wall clock says so.
constexpr int kEarlySlackMs = 60;
// A bound generous enough that only a hang, never a slow machine, crosses it.
constexpr int kGenerousMs = 5000;

struct WavFormat {
  int rate = 22050;
  int channels = 1;
  int bitsPerSample = 16;  // 8 (unsigned) or 16 (signed), PCM
};

void PrintTo(const WavFormat& format, std::ostream* out) {
  *out << format.rate << " Hz, " << format.channels << " channels, "
       << format.bitsPerSample << " bits";
}

template <int kBytes>
void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < kBytes; ++i) {
    out.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
}

// Byte by byte: g++ 12 at -O2 warns falsely about a range insert into an empty vector.
void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) {
    out.push_back(static_cast<uint8_t>(tag[i]));
  }
}

// A PCM WAV file of a square-wave tone lasting ms milliseconds. formatTag 1 is PCM;
// another value makes an encoding no decoder knows.
std::vector<uint8_t> MakeToneWav(int ms, WavFormat format = {}, int formatTag = 1) {
  const int frames = format.rate * ms / 1000;
  const int bytesPerSample = format.bitsPerSample / 8;
  const int blockAlign = format.channels * bytesPerSample;
  const uint32_t dataBytes = static_cast<uint32_t>(frames * blockAlign);
  std::vector<uint8_t> out;
  PutTag(out, "RIFF");
  PutLittleEndian<4>(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutLittleEndian<4>(out, 16);
  PutLittleEndian<2>(out, static_cast<uint32_t>(formatTag));
  PutLittleEndian<2>(out, static_cast<uint32_t>(format.channels));
  PutLittleEndian<4>(out, static_cast<uint32_t>(format.rate));
  PutLittleEndian<4>(out, static_cast<uint32_t>(format.rate * blockAlign));
  PutLittleEndian<2>(out, static_cast<uint32_t>(blockAlign));
  PutLittleEndian<2>(out, static_cast<uint32_t>(format.bitsPerSample));
  PutTag(out, "data");
  PutLittleEndian<4>(out, dataBytes);
  for (int frame = 0; frame < frames; ++frame) {
    const bool high = (frame / kToneHalfPeriodFrames) % 2 == 0;
    for (int channel = 0; channel < format.channels; ++channel) {
      if (format.bitsPerSample == 8) {
        out.push_back(static_cast<uint8_t>(high ? 128 + kToneAmplitude / 256
                                                : 128 - kToneAmplitude / 256));
      } else {
        const int16_t sample = high ? kToneAmplitude : -kToneAmplitude;
        PutLittleEndian<2>(out, static_cast<uint16_t>(sample));
      }
    }
  }
  return out;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

std::string WriteTone(const std::string& name, int ms, WavFormat format = {}) {
  WriteFile(name, MakeToneWav(ms, format));
  return name;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string ReadLog() {
  const std::vector<uint8_t> bytes = ReadFile("Log.txt");
  return {bytes.begin(), bytes.end()};
}

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

int MsSince(Clock::time_point start) {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start)
          .count());
}

// Polls until the sound has stopped by itself; false if it still plays after the
// generous bound.
bool WaitUntilSilent(SoundHandle sound) {
  const Clock::time_point start = Clock::now();
  while (IsSoundPlaying(sound) == 1) {
    if (MsSince(start) > kGenerousMs) {
      return false;
    }
    SleepMs(5);
  }
  return true;
}

// Every case starts the library on the audio driver it needs and shuts it down.
class SoundTest : public ::testing::Test {
 protected:
  void StartLibrary(const char* audioDriver = "dummy") {
    setenv("SDL_AUDIODRIVER", audioDriver, 1);
    ASSERT_EQ(InitializeLibrary(), 0);
  }

  void TearDown() override {
    ShutDownLibrary();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILE");
  }
};

// ---- Loading ------------------------------------------------------------------------

TEST_F(SoundTest, LoadedSoundsGetDistinctHandlesAndTheirBufferCounts) {
  StartLibrary();
  const std::string path = WriteTone("short.wav", 100);
  struct Case {
    int asked;
    int expected;
  };
  const Case cases[] = {
      {3, 3},
      {1, 1},
      {0, 1},
      {-4, 1},
      {kMaxSoundBufferCount, kMaxSoundBufferCount},
      {1000000, kMaxSoundBufferCount},
      {INT_MAX, kMaxSoundBufferCount},
  };
  std::vector<SoundHandle> handles;
  for (const Case& c : cases) {
    SCOPED_TRACE("bufferCount " + std::to_string(c.asked));
    const SoundHandle sound = LoadSoundFile(path.c_str(), c.asked, -1);
    ASSERT_NE(sound, -1);
    for (SoundHandle earlier : handles) {
      EXPECT_NE(sound, earlier);
    }
    handles.push_back(sound);
    EXPECT_EQ(GetSoundBufferCount(sound), c.expected);
    EXPECT_EQ(IsSoundPlaying(sound), 0);
  }
  // Every one of them still plays on its own channels.
  for (SoundHandle sound : handles) {
    EXPECT_EQ(PlaySoundHandle(sound, PlayInBackground, 1), 0);
    EXPECT_EQ(IsSoundPlaying(sound), 1);
  }
  for (SoundHandle sound : handles) {
    EXPECT_EQ(StopSoundHandle(sound), 0);
    EXPECT_EQ(IsSoundPlaying(sound), 0);
  }
}

// Files that cannot become a sound: each gives -1 and says why in the log.
struct BadFile {
  const char* name;
  std::vector<uint8_t> (*make)();  // nullptr: the file does not exist
};

void PrintTo(const BadFile& bad, std::ostream* out) { *out << bad.name; }

std::vector<uint8_t> MakeEmpty() { return {}; }
std::vector<uint8_t> MakeText() {
  const std::string text = "This is a list of sounds, not a sound.\n";
  return {text.begin(), text.end()};
}
std::vector<uint8_t> MakeHeaderCut() {
  std::vector<uint8_t> wav = MakeToneWav(200);
  wav.resize(30);  // inside the format chunk
  return wav;
}
std::vector<uint8_t> MakeDataCut() {
  std::vector<uint8_t> wav = MakeToneWav(200);
  wav.resize(wav.size() / 2);  // the data chunk promises twice what is there
  return wav;
}
std::vector<uint8_t> MakeUnknownEncoding() { return MakeToneWav(200, {}, 0x7777); }
std::vector<uint8_t> MakeNoChannels() { return MakeToneWav(200, {22050, 0, 16}); }
std::vector<uint8_t> MakeNoSamples() { return MakeToneWav(0); }

class BadSoundFileTest : public SoundTest,
                         public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadSoundFileTest, IsRefusedWithItsReasonInTheLog) {
  StartLibrary();
  const BadFile& bad = GetParam();
  const std::string path = std::string(bad.name) + ".wav";
  std::remove(path.c_str());
  if (bad.make != nullptr) {
    WriteFile(path, bad.make());
  }
  EXPECT_EQ(LoadSoundFile(path.c_str(), 3, -1), -1);

  const std::string log = ReadLog();
  const std::string prefix = "LoadSoundFile: " + path + ": ";
  const size_t at = log.find(prefix);
  ASSERT_NE(at, std::string::npos) << log;
  const size_t lineEnd = log.find('\n', at);
  EXPECT_GT(lineEnd, at + prefix.size() + 3) << "no reason given: " << log;

  // A refused file takes no handle and leaves loading working.
  const std::string good = WriteTone("good.wav", 50);
  const SoundHandle sound = LoadSoundFile(good.c_str(), 3, -1);
  EXPECT_NE(sound, -1);
  EXPECT_EQ(IsSoundPlaying(sound), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadSoundFileTest,
    ::testing::Values(BadFile{"missing", nullptr}, BadFile{"empty", MakeEmpty},
                      BadFile{"text", MakeText}, BadFile{"header_cut", MakeHeaderCut},
                      BadFile{"data_cut", MakeDataCut},
                      BadFile{"unknown_encoding", MakeUnknownEncoding},
                      BadFile{"no_channels", MakeNoChannels},
                      BadFile{"no_samples", MakeNoSamples}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundTest, WithoutASoundDeviceEveryOperationAnswersMinusOne) {
  StartLibrary("kobel-no-such-driver");  // the library starts all the same, silent
  const std::string path = WriteTone("tone.wav", 100);
  EXPECT_EQ(LoadSoundFile(path.c_str(), 3, -1), -1);
  EXPECT_NE(ReadLog().find("LoadSoundFile: tone.wav: no sound device"), std::string::npos)
      << ReadLog();
  SoundOutputFormat format;
  EXPECT_FALSE(GetSoundOutputFormat(&format));
  for (SoundHandle sound : {-1, 0, 1}) {
    SCOPED_TRACE("handle " + std::to_string(sound));
    for (int type : {PlayAndWait, PlayInBackground, PlayLooping}) {
      EXPECT_EQ(PlaySoundHandle(sound, type, 1), -1);
    }
    EXPECT_EQ(StopSoundHandle(sound), -1);
    EXPECT_EQ(IsSoundPlaying(sound), -1);
  }
}

// ---- Playing ------------------------------------------------------------------------

TEST_F(SoundTest, UnknownHandlesAndPlayTypesAnswerMinusOne) {
  StartLibrary();
  const std::string path = WriteTone("tone.wav", 300);
  const SoundHandle sound = LoadSoundFile(path.c_str(), 3, -1);
  ASSERT_NE(sound, -1);

  for (SoundHandle unknown : {-1, sound + 1, sound + 1000, INT_MIN, INT_MAX}) {
    SCOPED_TRACE("handle " + std::to_string(unknown));
    for (int type : {PlayAndWait, PlayInBackground, PlayLooping}) {
      const Clock::time_point start = Clock::now();
      EXPECT_EQ(PlaySoundHandle(unknown, type, 1), -1);
      EXPECT_LT(MsSince(start), kGenerousMs);
    }
    EXPECT_EQ(StopSoundHandle(unknown), -1);
    EXPECT_EQ(IsSoundPlaying(unknown), -1);
  }
  for (int type : {-1, 2, 4, 100}) {
    SCOPED_TRACE("type " + std::to_string(type));
    EXPECT_EQ(PlaySoundHandle(sound, type, 1), -1);
    EXPECT_EQ(IsSoundPlaying(sound), 0);
  }
}

TEST_F(SoundTest, PlaysRoundTheBuffersInTurn) {
  StartLibrary();
  const std::string path = WriteTone("long.wav", 3000);
  const SoundHandle sound = LoadSoundFile(path.c_str(), 3, -1);
  ASSERT_NE(sound, -1);
  for (int play = 0; play < 3; ++play) {
    ASSERT_EQ(PlaySoundHandle(sound, PlayInBackground, 1), 0);
    for (int buffer = 0; buffer < 3; ++buffer) {
      EXPECT_EQ(IsSoundBufferPlaying(sound, buffer), buffer <= play ? 1 : 0)
          << "after play " << play << ", buffer " << buffer;
    }
  }
  EXPECT_EQ(StopSoundHandle(sound), 0);
  for (int buffer = 0; buffer < 3; ++buffer) {
    EXPECT_EQ(IsSoundBufferPlaying(sound, buffer), 0);
  }
  EXPECT_EQ(IsSoundPlaying(sound), 0);
}

// A copy plays at once, then - half its length later - bufferCount more plays land
// on every buffer, the last one on the first copy's buffer again. Looking after the
// first copy would have ended but before the others do shows whether it was cut off
// and restarted from the beginning (fromStart 1) or left to play out (fromStart 0).
struct CutOffCase {
  int bufferCount;
  int fromStart;
  bool firstBufferPlaysLate;
};

void PrintTo(const CutOffCase& c, std::ostream* out) {
  *out << c.bufferCount << " buffers, fromStart " << c.fromStart;
}

class SoundCutOffTest : public SoundTest,
                        public ::testing::WithParamInterface<CutOffCase> {};

TEST_P(SoundCutOffTest, PlayOnABusyBufferRestartsItOnlyFromStart) {
  constexpr int kLengthMs = 2000;
  constexpr int kSecondWaveMs = 1000;
  constexpr int kLookMs = 2500;  // 500 ms after the first copy's end, before the others'
  const CutOffCase& c = GetParam();
  StartLibrary();
  const std::string path = WriteTone("long.wav", kLengthMs);
  const SoundHandle sound = LoadSoundFile(path.c_str(), c.bufferCount, -1);
  ASSERT_NE(sound, -1);

  const Clock::time_point start = Clock::now();
  ASSERT_EQ(PlaySoundHandle(sound, PlayInBackground, c.fromStart), 0);
  SleepMs(kSecondWaveMs);
  for (int play = 0; play < c.bufferCount; ++play) {
    ASSERT_EQ(PlaySoundHandle(sound, PlayInBackground, c.fromStart), 0);
  }
  for (int buffer = 0; buffer < c.bufferCount; ++buffer) {
    EXPECT_EQ(IsSoundBufferPlaying(sound, buffer), 1) << "buffer " << buffer;
  }
  SleepMs(kLookMs - MsSince(start));
  ASSERT_LT(MsSince(start), kLengthMs + kSecondWaveMs)
      << "the machine slept too long to tell";
  EXPECT_EQ(IsSoundBufferPlaying(sound, 0), c.firstBufferPlaysLate ? 1 : 0);
  for (int buffer = 1; buffer < c.bufferCount; ++buffer) {
    EXPECT_EQ(IsSoundBufferPlaying(sound, buffer), 1)
        << "buffer " << buffer;  // played on
  }
  EXPECT_EQ(IsSoundPlaying(sound), c.firstBufferPlaysLate || c.bufferCount > 1 ? 1 : 0);
  EXPECT_EQ(StopSoundHandle(sound), 0);
  EXPECT_EQ(IsSoundPlaying(sound), 0);
}

INSTANTIATE_TEST_SUITE_P(Buffers, SoundCutOffTest,
                         ::testing::Values(CutOffCase{3, 1, true},
                                           CutOffCase{3, 0, false},
                                           CutOffCase{1, 1, true},
                                           CutOffCase{1, 0, false}),
                         [](const auto& info) {
                           return std::to_string(info.param.bufferCount) +
                                  "Buffers_FromStart" +
                                  std::to_string(info.param.fromStart);
                         });

TEST_F(SoundTest, BackgroundPlayEndsByItselfAndLoopingOnlyWhenStopped) {
  constexpr int kLengthMs = 200;
  StartLibrary();
  const std::string path = WriteTone("tone.wav", kLengthMs);
  const SoundHandle sound = LoadSoundFile(path.c_str(), 3, -1);
  ASSERT_NE(sound, -1);

  const Clock::time_point start = Clock::now();
  ASSERT_EQ(PlaySoundHandle(sound, PlayInBackground, 1), 0);
  EXPECT_EQ(IsSoundPlaying(sound), 1);
  ASSERT_TRUE(WaitUntilSilent(sound));
  EXPECT_GE(MsSince(start), kLengthMs - kEarlySlackMs);
  EXPECT_EQ(IsSoundPlaying(sound), 0);

  ASSERT_EQ(PlaySoundHandle(sound, PlayLooping, 1), 0);
  SleepMs(5 * kLengthMs);
  EXPECT_EQ(IsSoundPlaying(sound), 1);  // five lengths on, still going
  EXPECT_EQ(StopSoundHandle(sound), 0);
  EXPECT_EQ(IsSoundPlaying(sound), 0);
  EXPECT_EQ(StopSoundHandle(sound), 0);  // stopping a silent sound is harmless
}

// PlayAndWait lasts as long as the sound, whatever the file's format, since the
// mixer converts it to its own rate.
class PlayAndWaitTest : public SoundTest,
                        public ::testing::WithParamInterface<WavFormat> {};

TEST_P(PlayAndWaitTest, ReturnsOnceTheSoundHasPlayed) {
  constexpr int kLengthMs = 400;
  StartLibrary();
  const std::string path = WriteTone("tone.wav", kLengthMs, GetParam());
  const SoundHandle sound = LoadSoundFile(path.c_str(), 3, -1);
  ASSERT_NE(sound, -1);
  const Clock::time_point start = Clock::now();
  EXPECT_EQ(PlaySoundHandle(sound, PlayAndWait, 1), 0);
  const int elapsed = MsSince(start);
  EXPECT_GE(elapsed, kLengthMs - kEarlySlackMs);
  EXPECT_LT(elapsed, kGenerousMs);
  EXPECT_EQ(IsSoundPlaying(sound), 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, PlayAndWaitTest,
                         ::testing::Values(WavFormat{22050, 1, 16},
                                           WavFormat{44100, 2, 16},
                                           WavFormat{11025, 1, 8},
                                           WavFormat{48000, 2, 8}),
                         [](const auto& info) {
                           return std::to_string(info.param.rate) + "Hz_" +
                                  std::to_string(info.param.channels) + "ch_" +
                                  std::to_string(info.param.bitsPerSample) + "bit";
                         });

Uint32 PushQuit(Uint32, void*) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  return 0;  // once
}

TEST_F(SoundTest, PlayAndWaitWaitsForEveryCopyUntilTheWindowCloses) {
  constexpr int kLengthMs = 200;
  constexpr int kCloseAfterMs = 800;
  StartLibrary();
  const std::string path = WriteTone("tone.wav", kLengthMs);
  const SoundHandle sound = LoadSoundFile(path.c_str(), 3, -1);
  ASSERT_NE(sound, -1);
  ASSERT_EQ(PlaySoundHandle(sound, PlayLooping, 1), 0);

  const SDL_TimerID timer = SDL_AddTimer(kCloseAfterMs, PushQuit, nullptr);
  ASSERT_NE(timer, 0);
  const Clock::time_point start = Clock::now();
  EXPECT_EQ(PlaySoundHandle(sound, PlayAndWait, 1), 0);
  const int elapsed = MsSince(start);
  SDL_RemoveTimer(timer);
  // Its own copy ended after kLengthMs; the looping copy kept it waiting.
  EXPECT_GE(elapsed, kCloseAfterMs - kEarlySlackMs);
  EXPECT_LT(elapsed, kGenerousMs);
  EXPECT_EQ(IsSoundPlaying(sound), 1);  // closing the window stops no sound
}

TEST_F(SoundTest, PlayAndWaitReturnsAtOnceWhenTheWindowIsAlreadyClosed) {
  constexpr int kLengthMs = 2 * kGenerousMs;
  StartLibrary();
  const std::string path = WriteTone("very_long.wav", kLengthMs);
  const SoundHandle sound = LoadSoundFile(path.c_str(), 3, -1);
  ASSERT_NE(sound, -1);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  const Clock::time_point start = Clock::now();
  EXPECT_EQ(PlaySoundHandle(sound, PlayAndWait, 1), 0);
  EXPECT_LT(MsSince(start), kGenerousMs);
  EXPECT_EQ(IsSoundPlaying(sound), 1);
}

// ---- Shutting down ------------------------------------------------------------------

TEST_F(SoundTest, ShutDownStopsEverySoundAndReleasesTheHandles) {
  StartLibrary();
  const std::string path = WriteTone("long.wav", 2000);
  const SoundHandle looping = LoadSoundFile(path.c_str(), 3, -1);
  const SoundHandle once = LoadSoundFile(path.c_str(), 3, -1);
  ASSERT_NE(looping, -1);
  ASSERT_NE(once, -1);
  ASSERT_EQ(PlaySoundHandle(looping, PlayLooping, 1), 0);
  ASSERT_EQ(PlaySoundHandle(once, PlayInBackground, 1), 0);
  ASSERT_EQ(ShutDownLibrary(), 0);

  for (SoundHandle old : {looping, once}) {
    EXPECT_EQ(IsSoundPlaying(old), -1);
    EXPECT_EQ(PlaySoundHandle(old, PlayInBackground, 1), -1);
    EXPECT_EQ(StopSoundHandle(old), -1);
  }

  // A new run starts afresh: the old handles stay unknown, new sounds start silent.
  StartLibrary();
  const SoundHandle fresh = LoadSoundFile(path.c_str(), 3, -1);
  ASSERT_NE(fresh, -1);
  for (SoundHandle old : {looping, once}) {
    EXPECT_NE(fresh, old);
    EXPECT_EQ(IsSoundPlaying(old), -1);
    EXPECT_EQ(PlaySoundHandle(old, PlayInBackground, 1), -1);
  }
  EXPECT_EQ(IsSoundPlaying(fresh), 0);
  for (int buffer = 0; buffer < 3; ++buffer) {
    EXPECT_EQ(IsSoundBufferPlaying(fresh, buffer), 0);
  }
  EXPECT_EQ(PlaySoundHandle(fresh, PlayInBackground, 1), 0);
  EXPECT_EQ(IsSoundPlaying(fresh), 1);
}

// ---- What is mixed --------------------------------------------------------------------

// The disk driver writes the mixed output to a file, in real time. This reads it
// back as a row of 10-millisecond blocks, each either sounding or silent.
class MixedOutputTest : public SoundTest {
 protected:
  static constexpr const char* kOutputPath = "mixed.raw";
  static constexpr int kBlockMs = 10;
  static constexpr int kSoundingLevel = kToneAmplitude / 4;

  void StartOnDisk() {
    std::remove(kOutputPath);
    setenv("SDL_DISKAUDIOFILE", kOutputPath, 1);
    StartLibrary("disk");
    ASSERT_TRUE(GetSoundOutputFormat(&format));
    ASSERT_EQ(format.bitsPerSample, 16);
    ASSERT_TRUE(format.isSignedInteger);
    ASSERT_FALSE(format.isBigEndian);  // read back below as little-endian
  }

  // After ShutDownLibrary, when the file is complete.
  std::vector<bool> ReadSoundingBlocks() const {
    const std::vector<uint8_t> bytes = ReadFile(kOutputPath);
    const size_t samplesPerBlock = static_cast<size_t>(format.rate) * kBlockMs / 1000 *
                                   static_cast<size_t>(format.channels);
    const size_t sampleCount = bytes.size() / 2;
    std::vector<bool> blocks;
    for (size_t first = 0; first + samplesPerBlock <= sampleCount;
         first += samplesPerBlock) {
      bool sounding = false;
      for (size_t i = first; i < first + samplesPerBlock; ++i) {
        const auto sample = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
        sounding = sounding || std::abs(sample) >= kSoundingLevel;
      }
      blocks.push_back(sounding);
    }
    return blocks;
  }

  SoundOutputFormat format;
};

TEST_F(MixedOutputTest, LoopingSoundKeepsSoundingUntilStoppedThenSilence) {
  constexpr int kLengthMs = 100;
  constexpr int kLoopForMs = 1000;
  constexpr int kSilentForMs = 500;
  ASSERT_NO_FATAL_FAILURE(StartOnDisk());
  const std::string path = WriteTone("tone.wav", kLengthMs);
  const SoundHandle sound = LoadSoundFile(path.c_str(), 3, -1);
  ASSERT_NE(sound, -1);
  SleepMs(200);  // some output before the sound starts
  ASSERT_EQ(PlaySoundHandle(sound, PlayLooping, 1), 0);
  SleepMs(kLoopForMs);
  ASSERT_EQ(StopSoundHandle(sound), 0);
  SleepMs(kSilentForMs);
  ShutDownLibrary();

  const std::vector<bool> blocks = ReadSoundingBlocks();
  ASSERT_FALSE(blocks.empty());
  size_t firstSounding = 0;
  while (firstSounding < blocks.size() && !blocks[firstSounding]) {
    ++firstSounding;
  }
  ASSERT_LT(firstSounding, blocks.size()) << "nothing was ever heard";
  size_t end = firstSounding;
  while (end < blocks.size() && blocks[end]) {
    ++end;
  }
  const int soundingMs = static_cast<int>(end - firstSounding) * kBlockMs;
  // The device may run a little slower than the wall clock; half the wait is still
  // five times the sound's own length.
  EXPECT_GE(soundingMs, kLoopForMs / 2) << "the loop did not keep going";
  for (size_t i = end; i < blocks.size(); ++i) {
    EXPECT_FALSE(blocks[i]) << "sound " << (i - end) * kBlockMs << " ms after the stop";
  }
  EXPECT_GE(static_cast<int>(blocks.size() - end) * kBlockMs, kSilentForMs / 2);
}

TEST_F(MixedOutputTest, ShutDownLeavesNothingPlayingForTheNextRun) {
  ASSERT_NO_FATAL_FAILURE(StartOnDisk());
  const std::string path = WriteTone("tone.wav", 100);
  const SoundHandle sound = LoadSoundFile(path.c_str(), 3, -1);
  ASSERT_NE(sound, -1);
  ASSERT_EQ(PlaySoundHandle(sound, PlayLooping, 1), 0);
  SleepMs(200);
  ShutDownLibrary();
  std::vector<bool> blocks = ReadSoundingBlocks();
  EXPECT_NE(std::find(blocks.begin(), blocks.end(), true), blocks.end())
      << "never sounded";

  ASSERT_NO_FATAL_FAILURE(StartOnDisk());
  SleepMs(300);
  ShutDownLibrary();
  blocks = ReadSoundingBlocks();
  EXPECT_GE(static_cast<int>(blocks.size()) * kBlockMs, 100)
      << "the device produced nothing";
  EXPECT_EQ(std::find(blocks.begin(), blocks.end(), true), blocks.end())
      << "the last run's loop came back";
}

}  // namespace
