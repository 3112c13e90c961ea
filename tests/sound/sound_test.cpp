// The sound engine on SDL2_mixer, headless: loading, the playback buffers in turn,
// the play types, failures, and what the mixer actually produces (disk driver).
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sound_testing.h"
#include "platform/sdl/wav_file.h"
#include "tests/sound/wav_maker.h"
#include "tests/support/open_descriptors.h"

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
  *out << format.rate << " Hz, " << format.channels << " channels, " << format.bitsPerSample
       << " bits";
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
        out.push_back(
            static_cast<uint8_t>(high ? 128 + kToneAmplitude / 256 : 128 - kToneAmplitude / 256));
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
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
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
  std::vector<uint8_t> (*make)();                    // nullptr: no plain file (see place)
  const char* reason;                                // words the log line must hold
  void (*place)(const std::string& path) = nullptr;  // a FIFO, a link, a directory...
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
// 4000 frames at 1 Hz: a converter that trusts the rate makes them 44100 times as many.
std::vector<uint8_t> MakeOneHertz() { return MakeToneWav(4000 * 1000, {1, 1, 16}); }
// 183 bytes that promise nearly 4 GB of samples.
std::vector<uint8_t> MakeHugeData() {
  return MakeRiff({{"fmt ", MakeFormat(kWavePcm, 1, 22050, 16)},
                   {"data", std::vector<uint8_t>(139), 0xFFFFFFF0}});
}
// Other formats' first bytes, each of which SDL_mixer's own loader would decode.
std::vector<uint8_t> MakeVoc() { return MakeForeign("Creative Voice File\x1a", 42); }
std::vector<uint8_t> MakeAiff() {
  return MakeForeign(std::string("FORM\0\0\0\x2e"
                                 "AIFFCOMM",
                                 16),
                     54);
}
std::vector<uint8_t> MakeMidi() { return MakeForeign(std::string("MThd\0\0\0\x06", 8), 36); }

void PlaceFifo(const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }
void PlaceLinkToDevZero(const std::string& path) {
  ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
}
void PlaceDirectory(const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0700), 0); }
// Sparse: a byte over the cap costs no disk.
void PlaceOverTheCap(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(ftruncate(fd, kMaxSoundFileBytes + 1), 0);
  close(fd);
}

const BadFile kBadFiles[] = {
    {"missing", nullptr, "No such file or directory"},
    {"empty", MakeEmpty, "not a RIFF/WAVE file"},
    {"text", MakeText, "not a RIFF/WAVE file"},
    {"header_cut", MakeHeaderCut, "fmt chunk runs past the end"},
    {"data_cut", MakeDataCut, "data chunk declares"},
    {"unknown_encoding", MakeUnknownEncoding, "unsupported encoding 0x7777"},
    {"no_channels", MakeNoChannels, "0 channels"},
    {"no_samples", MakeNoSamples, "holds no sound"},
    {"one_hertz", MakeOneHertz, "sample rate 1 Hz"},
    {"huge_data", MakeHugeData, "data chunk declares 4294967280 bytes"},
    {"voc", MakeVoc, "not a RIFF/WAVE file"},
    {"aiff", MakeAiff, "not a RIFF/WAVE file"},
    {"midi", MakeMidi, "not a RIFF/WAVE file"},
    {"fifo", nullptr, "not a regular file", PlaceFifo},
    {"dev_zero_link", nullptr, "not a regular file", PlaceLinkToDevZero},
    {"directory", nullptr, "not a regular file", PlaceDirectory},
    {"over_the_cap", nullptr, "file too large", PlaceOverTheCap},
};

std::string BadFilePath(const BadFile& bad) { return std::string(bad.name) + ".wav"; }

void PlaceBadFile(const BadFile& bad) {
  const std::string path = BadFilePath(bad);
  std::filesystem::remove_all(path);
  if (bad.make != nullptr) {
    WriteFile(path, bad.make());
  } else if (bad.place != nullptr) {
    bad.place(path);
  }
}

class BadSoundFileTest : public SoundTest, public ::testing::WithParamInterface<BadFile> {
 protected:
  void TearDown() override {
    std::filesystem::remove_all(BadFilePath(GetParam()));
    SoundTest::TearDown();
  }
};

TEST_P(BadSoundFileTest, IsRefusedWithItsReasonInTheLog) {
  StartLibrary();
  const BadFile& bad = GetParam();
  const std::string path = BadFilePath(bad);
  ASSERT_NO_FATAL_FAILURE(PlaceBadFile(bad));
  EXPECT_EQ(LoadSoundFile(path.c_str(), 3, -1), -1);

  const std::string log = ReadLog();
  const std::string prefix = "LoadSoundFile: " + path + ": ";
  const size_t at = log.find(prefix);
  ASSERT_NE(at, std::string::npos) << log;
  const size_t lineEnd = log.find('\n', at);
  EXPECT_GT(lineEnd, at + prefix.size() + 3) << "no reason given: " << log;
  const std::string line = log.substr(at, lineEnd - at);
  EXPECT_NE(line.find(bad.reason), std::string::npos) << line;

  // A refused file takes no handle and leaves loading working.
  const std::string good = WriteTone("good.wav", 50);
  const SoundHandle sound = LoadSoundFile(good.c_str(), 3, -1);
  EXPECT_NE(sound, -1);
  EXPECT_EQ(IsSoundPlaying(sound), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, BadSoundFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundTest, LoadsLeaveNoDescriptorOpen) {
  StartLibrary();
  for (const BadFile& bad : kBadFiles) {
    ASSERT_NO_FATAL_FAILURE(PlaceBadFile(bad));
  }
  const std::string good = WriteTone("good.wav", 50);
  const int before = CountOpenDescriptors();
  for (int round = 0; round < 10; ++round) {
    for (const BadFile& bad : kBadFiles) {
      EXPECT_EQ(LoadSoundFile(BadFilePath(bad).c_str(), 3, -1), -1) << bad.name;
    }
    EXPECT_NE(LoadSoundFile(good.c_str(), 3, -1), -1);
  }
  EXPECT_EQ(CountOpenDescriptors(), before);
  for (const BadFile& bad : kBadFiles) {
    std::filesystem::remove_all(BadFilePath(bad));
  }
}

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

class SoundCutOffTest : public SoundTest, public ::testing::WithParamInterface<CutOffCase> {};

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
  ASSERT_LT(MsSince(start), kLengthMs + kSecondWaveMs) << "the machine slept too long to tell";
  EXPECT_EQ(IsSoundBufferPlaying(sound, 0), c.firstBufferPlaysLate ? 1 : 0);
  for (int buffer = 1; buffer < c.bufferCount; ++buffer) {
    EXPECT_EQ(IsSoundBufferPlaying(sound, buffer), 1) << "buffer " << buffer;  // played on
  }
  EXPECT_EQ(IsSoundPlaying(sound), c.firstBufferPlaysLate || c.bufferCount > 1 ? 1 : 0);
  EXPECT_EQ(StopSoundHandle(sound), 0);
  EXPECT_EQ(IsSoundPlaying(sound), 0);
}

INSTANTIATE_TEST_SUITE_P(Buffers, SoundCutOffTest,
                         ::testing::Values(CutOffCase{3, 1, true}, CutOffCase{3, 0, false},
                                           CutOffCase{1, 1, true}, CutOffCase{1, 0, false}),
                         [](const auto& info) {
                           return std::to_string(info.param.bufferCount) + "Buffers_FromStart" +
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
class PlayAndWaitTest : public SoundTest, public ::testing::WithParamInterface<WavFormat> {};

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
                         ::testing::Values(WavFormat{22050, 1, 16}, WavFormat{44100, 2, 16},
                                           WavFormat{11025, 1, 8}, WavFormat{48000, 2, 8}),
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
  static std::vector<int16_t> ReadMixedSamples() {
    const std::vector<uint8_t> bytes = ReadFile(kOutputPath);
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
      samples[i] = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    }
    return samples;
  }

  std::vector<bool> ReadSoundingBlocks() const {
    const std::vector<int16_t> samples = ReadMixedSamples();
    const size_t samplesPerBlock =
        static_cast<size_t>(format.rate) * kBlockMs / 1000 * static_cast<size_t>(format.channels);
    std::vector<bool> blocks;
    for (size_t first = 0; first + samplesPerBlock <= samples.size(); first += samplesPerBlock) {
      bool sounding = false;
      for (size_t i = first; i < first + samplesPerBlock; ++i) {
        sounding = sounding || std::abs(samples[i]) >= kSoundingLevel;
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

// The game's sounds are 22050 Hz mono. At the mixer's 44100 Hz stereo each comes
// out as every file frame and then the midpoint to the next, on both sides, sample
// for sample; a ramp makes every sample tell where it came from.
TEST_F(MixedOutputTest, A22050HzMonoSoundIsMixedSampleForSample) {
  constexpr int kFrames = 2205;  // 100 ms
  constexpr int kFirst = 1000;
  constexpr int kStep = 3;
  ASSERT_NO_FATAL_FAILURE(StartOnDisk());
  ASSERT_EQ(format.rate, 44100);
  ASSERT_EQ(format.channels, 2);
  std::vector<uint8_t> ramp;
  std::vector<int16_t> expected;
  for (int frame = 0; frame < kFrames; ++frame) {
    const int sample = kFirst + kStep * frame;
    PutLittleEndian<2>(ramp, static_cast<uint16_t>(sample));
    const int midpoint = frame + 1 < kFrames ? sample + (kStep + 1) / 2 : sample;
    for (int value : {sample, sample, midpoint, midpoint}) {
      expected.push_back(static_cast<int16_t>(value));
    }
  }
  WriteFile("ramp.wav", MakeWav(MakeFormat(kWavePcm, 1, 22050, 16), ramp));
  const SoundHandle sound = LoadSoundFile("ramp.wav", 3, -1);
  ASSERT_NE(sound, -1);
  SleepMs(100);
  ASSERT_EQ(PlaySoundHandle(sound, PlayInBackground, 1), 0);
  ASSERT_TRUE(WaitUntilSilent(sound));
  SleepMs(100);
  ShutDownLibrary();

  const std::vector<int16_t> mixed = ReadMixedSamples();
  const auto first = std::find_if(mixed.begin(), mixed.end(), [](int16_t s) { return s != 0; });
  ASSERT_NE(first, mixed.end()) << "nothing was ever heard";
  EXPECT_EQ((first - mixed.begin()) % 2, 0) << "the sound starts on a right-hand sample";
  ASSERT_GE(mixed.end() - first, static_cast<std::ptrdiff_t>(expected.size()) + 1);
  const std::vector<int16_t> heard(first, first + static_cast<std::ptrdiff_t>(expected.size()));
  EXPECT_EQ(heard, expected);
  EXPECT_EQ(first[static_cast<std::ptrdiff_t>(expected.size())], 0) << "it plays on";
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
  EXPECT_NE(std::find(blocks.begin(), blocks.end(), true), blocks.end()) << "never sounded";

  ASSERT_NO_FATAL_FAILURE(StartOnDisk());
  SleepMs(300);
  ShutDownLibrary();
  blocks = ReadSoundingBlocks();
  EXPECT_GE(static_cast<int>(blocks.size()) * kBlockMs, 100) << "the device produced nothing";
  EXPECT_EQ(std::find(blocks.begin(), blocks.end(), true), blocks.end())
      << "the last run's loop came back";
}

}  // namespace
