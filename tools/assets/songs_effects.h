// The game's five effects. Each starts sounding on its first sample and fades to
// silence by its last.
#pragma once

#include <vector>

#include "songs_timbres.h"
#include "synth_score.h"

namespace songs {

using synth::Piece;

// Effects sit a little below the music's peak: a single bare square is far denser
// than a mix of four voices.
constexpr int kEffectPeakPercent = 60;

// At 150 bpm a 32nd is 50 ms, a 16th 100 ms, an 8th 200 ms.
constexpr int kEffectTempo = 150;

inline std::vector<Piece> EffectPieces() {
  return {
      // A lion's hit: two falling square bonks over a burst of noise (0.35 s).
      Piece{.file = "Hit.wav",
            .beatsPerMinute = kEffectTempo,
            .beatsPerBar = 4,
            .loops = false,
            .peakPercent = kEffectPeakPercent,
            .parts = {{kZap, "D5~D3 16, A4~A2 8+32"},
                      {kEffectBass, "A3~A1 8+16+32"},
                      {kEffectDrums, "X 8+16+32"}}},
      // A grass picked up: a quick upward chime with a thin harmony (0.2 s).
      Piece{.file = "Get.wav",
            .beatsPerMinute = kEffectTempo,
            .beatsPerBar = 4,
            .loops = false,
            .peakPercent = kEffectPeakPercent,
            .parts = {{kChime, "G5 32, C6 32, G6 16"}, {kChimeEcho, "C6 32, E6 32, C7 16"}}},
      // Back after a hit: a rising C major arpeggio and its echo a 32nd behind, over
      // a bass gliding up an octave (0.6 s).
      Piece{.file = "Res.wav",
            .beatsPerMinute = kEffectTempo,
            .beatsPerBar = 4,
            .loops = false,
            .peakPercent = kEffectPeakPercent,
            .parts = {{kArpeggio, "C5 32, E5 32, G5 32, C6 32, E6 32, G6 32, C7 8."},
                      {kArpeggioEcho, "r 32, C5 32, E5 32, G5 32, C6 32, E6 32, G6 8."},
                      {kEffectBass, "C3~C4 8., C4 8."}}},
      // The female reached: a triplet pickup into a bright held C (1.0 s).
      Piece{.file = "Mesu.wav",
            .beatsPerMinute = kEffectTempo,
            .beatsPerBar = 4,
            .loops = false,
            .peakPercent = kEffectPeakPercent,
            .parts = {{kFanfare, "G5 24, C6 24, E6 24, G6 8, E6 16, G6 16, C7 4"},
                      {kFanfareHarmony, "E5 24, G5 24, C6 24, E6 8, C6 16, E6 16, G6 4"},
                      {kEffectBass, "C3 24, E3 24, G3 24, C4 8, G3 16, G3 16, C3 4"},
                      {kEffectDrums, "S 32, S 32, S 32, S 32, K 8, S 16, S 16, O 4"}}},
      // The title ends: "ready, ready, go!" (1.0 s); play starts when it is over.
      Piece{.file = "Start.wav",
            .beatsPerMinute = kEffectTempo,
            .beatsPerBar = 4,
            .loops = false,
            .peakPercent = kEffectPeakPercent,
            .parts = {{kFanfare, "G5 16, r 16, G5 16, r 16, C6 16, E6 16, G6 4"},
                      {kFanfareHarmony, "E5 16, r 16, E5 16, r 16, G5 16, C6 16, E6 4"},
                      {kEffectBass, "C3 16, r 16, C3 16, r 16, G2 16, G2 16, C3 4"},
                      {kEffectDrums, "K 16, r 16, K 16, r 16, S 16, S 16, O 4"}}},
  };
}

}  // namespace songs
