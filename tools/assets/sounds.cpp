// Renders the game's nine sounds from their scores: every voice is added into one
// integer mix, which is then scaled to the piece's peak and written as a WAV file.
#include "sounds.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "songs_effects.h"
#include "songs_music.h"
#include "synth_score.h"
#include "synth_voices.h"
#include "wav_writer.h"

namespace {

using synth::Piece;

constexpr int kFullScale = 32767;
// The chip: two pulse voices, one triangle, one noise.
constexpr int kPulseVoices = 2;
constexpr int kTriangleVoices = 1;
constexpr int kNoiseVoices = 1;

int CountVoices(const Piece& piece, synth::Wave wave) {
  return static_cast<int>(
      std::count_if(piece.parts.begin(), piece.parts.end(),
                    [wave](const synth::Part& part) { return part.timbre.wave == wave; }));
}

// Adds every voice of piece into one mix; false, with a message, when the piece asks
// for more voices than the chip has, a score is malformed, the voices differ in
// length or a loop is not whole bars. Every note ends inside its slot, so nothing
// sounds past the last tick and a loop's end is as silent as its start.
bool MixPiece(const Piece& piece, std::vector<int>& mix) {
  if (CountVoices(piece, synth::Wave::kPulse) > kPulseVoices ||
      CountVoices(piece, synth::Wave::kTriangle) > kTriangleVoices ||
      CountVoices(piece, synth::Wave::kNoise) > kNoiseVoices) {
    std::fprintf(stderr, "make_assets: %.*s needs more voices than the chip has\n",
                 static_cast<int>(piece.file.size()), piece.file.data());
    return false;
  }
  std::vector<synth::ScoreReader> readers;
  int ticks = -1;
  for (const synth::Part& part : piece.parts) {
    synth::ScoreReader& reader =
        readers.emplace_back(part.score, part.timbre.wave == synth::Wave::kNoise);
    if (!reader.Read()) {
      std::fprintf(stderr, "make_assets: %.*s, voice %zu: %s\n",
                   static_cast<int>(piece.file.size()), piece.file.data(), readers.size(),
                   reader.error().c_str());
      return false;
    }
    if (ticks >= 0 && reader.ticks() != ticks) {
      std::fprintf(stderr, "make_assets: %.*s, voice %zu lasts %d ticks, voice 1 %d\n",
                   static_cast<int>(piece.file.size()), piece.file.data(), readers.size(),
                   reader.ticks(), ticks);
      return false;
    }
    ticks = reader.ticks();
  }
  const int barTicks = piece.beatsPerBar * synth::kTicksPerBeat;
  if (ticks <= 0 || (piece.loops && ticks % barTicks != 0)) {
    std::fprintf(stderr, "make_assets: %.*s lasts %d ticks, not whole bars of %d\n",
                 static_cast<int>(piece.file.size()), piece.file.data(), ticks, barTicks);
    return false;
  }
  mix.assign(static_cast<std::size_t>(synth::SampleOfTick(ticks, piece.beatsPerMinute)), 0);
  for (std::size_t voice = 0; voice < piece.parts.size(); ++voice) {
    const synth::Timbre& timbre = piece.parts[voice].timbre;
    synth::Noise noise;
    for (const synth::ScoreReader::TickNote& tickNote : readers[voice].notes()) {
      const int start = synth::SampleOfTick(tickNote.startTick, piece.beatsPerMinute);
      const int end =
          synth::SampleOfTick(tickNote.startTick + tickNote.lengthTicks, piece.beatsPerMinute);
      const synth::Note note{start, end - start, tickNote.pitch, tickNote.slideTo, tickNote.drum};
      if (timbre.wave == synth::Wave::kNoise) {
        synth::AddDrum(timbre, note, noise, mix);
      } else {
        synth::AddTone(timbre, note, mix);
      }
    }
  }
  return true;
}

// Scales the mix so its loudest sample is peakPercent of full scale, rounding to
// the nearest step.
std::vector<std::int16_t> ScaleToPeak(const std::vector<int>& mix, int peakPercent) {
  std::int64_t loudest = 1;
  for (const int value : mix) loudest = std::max<std::int64_t>(loudest, std::abs(value));
  const std::int64_t target = std::int64_t{kFullScale} * peakPercent / 100;
  std::vector<std::int16_t> samples;
  samples.reserve(mix.size());
  for (const int value : mix) {
    const std::int64_t scaled = std::int64_t{value} * target;
    const std::int64_t rounded =
        (scaled >= 0 ? scaled + loudest / 2 : scaled - loudest / 2) / loudest;
    samples.push_back(static_cast<std::int16_t>(rounded));
  }
  return samples;
}

}  // namespace

bool WriteSounds(const std::string& dir) {
  std::vector<Piece> pieces = songs::EffectPieces();
  for (Piece& piece : songs::MusicPieces()) pieces.push_back(std::move(piece));
  for (const Piece& piece : pieces) {
    std::vector<int> mix;
    if (!MixPiece(piece, mix)) return false;
    const std::vector<std::int16_t> samples = ScaleToPeak(mix, piece.peakPercent);
    if (!WriteWav(dir + "/" + std::string(piece.file), samples, synth::kSampleRate)) return false;
  }
  return true;
}
