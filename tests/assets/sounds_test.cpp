// The sound generator's score reader and WAV encoder: bad scores refused, lengths
// and timings added up, the header and samples laid out byte by byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "synth_score.h"
#include "wav_writer.h"

namespace {

TEST(ScoreReader, RefusesMalformedScoresWithAReason) {
  struct Bad {
    const char* score;
    bool drums;
  };
  // Some of these lengths do not come out in whole ticks: with 192 to a whole note, a 7th does not
  // divide evenly, and a dotted 64th would be 3 + 1.5.
  const Bad cases[] = {{"C5", false},      {"C5 7", false},     {"H4 4", false},
                       {"C9 4", false},    {"C5 4.+", false},   {"[C5 4", false},
                       {"C5 4]2", false},  {"[C5 4]0", false},  {"Z 4", true},
                       {"C5 64.", false},  {"C5~ 4", false},    {"[[[[[C5 4]2]2]2]2]2", false},
                       {"Cb-1 4", false},  {"C#5 4 E5", false}};
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.score);
    synth::ScoreReader reader(c.score, c.drums);
    EXPECT_FALSE(reader.Read());
    // A refusal without a reason fails too.
    EXPECT_FALSE(reader.error().empty());
  }
}

TEST(ScoreReader, AddsUpDotsTiesTripletsAndRepeats) {
  struct Length {
    const char* score;
    int ticks;
  };
  // A length n lasts 192 / n ticks. A dot adds half, so "4." is 48 + 24 = 72; a plus ties, so
  // "4+16" is 48 + 12 = 60. Nested repeats multiply: (2 * 12 + 24) * 2 = 96. An empty score is
  // valid and has no length.
  const Length cases[] = {{"C5 1", 192},   {"C5 4.", 72},         {"C5 4+16", 60},
                          {"C5 12", 16},   {"r 8, C5 8", 48},     {"[C5 8, r 8]3", 144},
                          {"[[C5 16]2, D5 8]2", 96}, {"", 0},     {"A0 32", 6},
                          {"C8 2.", 144}};
  for (const Length& c : cases) {
    SCOPED_TRACE(c.score);
    synth::ScoreReader reader(c.score, false);
    ASSERT_TRUE(reader.Read()) << reader.error();
    EXPECT_EQ(reader.ticks(), c.ticks);
  }
}

TEST(ScoreReader, PlacesNotesAndGlidesOnTheirTicks) {
  // One pass of the bracket lasts 24 + 12 = 36 ticks, so the second starts at 36, its glide at 60
  // and the last note at 72.
  synth::ScoreReader reader("[C4 8, E4~G4 16]2, F#5 4", false);
  ASSERT_TRUE(reader.Read()) << reader.error();
  const auto& notes = reader.notes();
  ASSERT_EQ(notes.size(), 5u);
  EXPECT_EQ(notes[2].startTick, 36);
  // Pitches are note numbers in 256ths of a semitone, with C4 as 60.
  EXPECT_EQ(notes[2].pitch, 60 * 256);
  EXPECT_EQ(notes[3].startTick, 60);
  EXPECT_EQ(notes[3].pitch, 64 * 256);
  EXPECT_EQ(notes[3].slideTo, 67 * 256);
  EXPECT_EQ(notes[4].startTick, 72);
  EXPECT_EQ(notes[4].pitch, 78 * 256);
  EXPECT_EQ(notes[4].lengthTicks, 48);

  synth::ScoreReader drums("K 8, r 8, S 16", true);
  ASSERT_TRUE(drums.Read()) << drums.error();
  // The rest yields no note but still takes its 24 ticks, which puts the second drum at 48.
  ASSERT_EQ(drums.notes().size(), 2u);
  EXPECT_EQ(drums.notes()[1].drum, 'S');
  EXPECT_EQ(drums.notes()[1].startTick, 48);
}

TEST(Synth, TicksBecomeSamplesAndNotesBecomePhaseSteps) {
  EXPECT_EQ(synth::SampleOfTick(192, 120), 44100);
  EXPECT_EQ(synth::SampleOfTick(3072, 150), 564480);
  // A4: 440/22050 of a cycle per sample, in 32-bit phase.
  EXPECT_EQ(synth::StepOfNote(69), static_cast<std::uint32_t>((440ull << 32) / 22050));
}

TEST(WavWriter, WritesTheCanonicalHeaderAndLittleEndianSamples) {
  const std::int16_t samples[] = {0, -1, 32767, -32768};
  const auto bytes = EncodeWav(samples, 22050);
  // A 44-byte header and four samples of two bytes.
  ASSERT_EQ(bytes.size(), 52u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  EXPECT_EQ(bytes[4], 44);  // RIFF size: 36 + 8 bytes of data
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 12), "WAVE");
  // 22050 is 0x5622, stored low byte first.
  EXPECT_EQ(bytes[24], 0x22);  // 22050 Hz
  EXPECT_EQ(bytes[25], 0x56);
  EXPECT_EQ(bytes[40], 8);  // data size
  // The samples in order: 0, -1 as ff ff, 32767 as ff 7f and -32768 as 00 80, which covers both
  // ends of the range.
  const std::uint8_t data[] = {0, 0, 0xff, 0xff, 0xff, 0x7f, 0x00, 0x80};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(bytes[44 + i], data[i]) << "data byte " << i;
  }
}

TEST(WavWriter, ReportsAFileThatCannotBeWritten) {
  const std::int16_t samples[] = {0};
  // The directory does not exist, so the failure must come back as the return value.
  EXPECT_FALSE(WriteWav("no-such-directory/x.wav", samples, 22050));
}

}  // namespace
