// The game's four looping pieces: title, play, cleared round and failed round. Each
// loop is whole bars and its last bar leads back into its first. One score line is
// one bar.
#pragma once

#include <string_view>
#include <vector>

#include "songs_timbres.h"
#include "synth_score.h"

namespace songs {

using synth::Piece;

constexpr int kMusicPeakPercent = 70;  // about -3 dBFS
// The waltz is sparse (its peaks stand far less above its body), so it sits lower
// to stay as gentle as it sounds.
constexpr int kGentlePeakPercent = 60;

// Title: a cute shuffle in G major, 144 bpm, 12 bars (20 s).
// | G | Em | C | D | G | Em | C D | G | C | D | Bm Em | Am D |
constexpr std::string_view kTitleLead =
    "D5 6, G5 12, B5 6, G5 12, D6 4, B5 4,"
    " E6 6, D6 12, B5 6, G5 12, E5 4, G5 4,"
    " E5 6, G5 12, C6 6, E6 12, D6 6, C6 12, B5 6, A5 12,"
    " A5 6, F#5 12, D5 6, F#5 12, A5 4, r 4,"
    " D5 6, G5 12, B5 6, G5 12, D6 4, B5 4,"
    " E6 6, D6 12, B5 6, G5 12, E5 4, G5 4,"
    " E6 6, D6 12, C6 6, G5 12, F#5 6, A5 12, D6 6, C6 12,"
    " B5 4, D6 12, B5 12, A5 12, G5 4, r 4,"
    " C6 6, E6 12, G6 4, E6 6, C6 12, G5 4,"
    " D6 6, F#6 12, A6 4, F#6 6, D6 12, A5 4,"
    " B5 6, D6 12, F#6 6, D6 12, E6 6, B5 12, G5 6, E5 12,"
    " A5 6, C6 12, E6 6, C6 12, D6 6, C6 12, A5 6, F#5 12";
// Chord tones on the short half of every shuffled beat.
constexpr std::string_view kTitleChords =
    "[r 6, B4 12, r 6, D5 12]2,"
    " [r 6, B4 12, r 6, E5 12]2,"
    " [r 6, C5 12, r 6, E5 12]2,"
    " [r 6, A4 12, r 6, D5 12]2,"
    " [r 6, B4 12, r 6, D5 12]2,"
    " [r 6, B4 12, r 6, E5 12]2,"
    " r 6, C5 12, r 6, E5 12, r 6, A4 12, r 6, C5 12,"
    " [r 6, B4 12, r 6, D5 12]2,"
    " [r 6, C5 12, r 6, E5 12]2,"
    " [r 6, A4 12, r 6, D5 12]2,"
    " r 6, B4 12, r 6, D5 12, r 6, B4 12, r 6, E5 12,"
    " r 6, C5 12, r 6, E5 12, r 6, A4 12, r 6, C5 12";
constexpr std::string_view kTitleBass =
    "[G2 6, G3 12, D3 6, G3 12]2,"
    " [E2 6, E3 12, B2 6, E3 12]2,"
    " [C3 6, C4 12, G3 6, C4 12]2,"
    " [D3 6, D4 12, A3 6, D4 12]2,"
    " [G2 6, G3 12, D3 6, G3 12]2,"
    " [E2 6, E3 12, B2 6, E3 12]2,"
    " C3 6, C4 12, G3 6, C4 12, D3 6, D4 12, A3 6, D4 12,"
    " [G2 6, G3 12, D3 6, G3 12]2,"
    " [C3 6, C4 12, G3 6, C4 12]2,"
    " [D3 6, D4 12, A3 6, D4 12]2,"
    " B2 6, B3 12, F#3 6, B3 12, E2 6, E3 12, B2 6, E3 12,"
    " A2 6, A3 12, E3 6, A3 12, D3 6, D4 12, A3 6, C4 12";
constexpr std::string_view kTitleDrums =
    "[K 6, H 12, S 6, H 12, K 6, H 12, S 6, H 12]11,"
    " K 6, H 12, S 6, H 12, S 12, S 12, S 12, T 12, T 12, T 12";

// Play: a bouncy C major tune, 150 bpm, 16 bars (25.6 s). It plays for whole rounds,
// so its second half turns to longer notes, and the second pulse from off-beat stabs
// to arpeggios, instead of repeating the first.
// | C | Am | F | G | C | Am | F G | C | F | G | Em | Am | Dm | Em | F | G |
constexpr std::string_view kPlayLead =
    "G5 8., E5 16, G5 8, C6 8, E6 4, D6 8, C6 8,"
    " A5 8., E5 16, A5 8, C6 8, B5 4, A5 8, B5 8,"
    " C6 8., A5 16, F5 8, A5 8, C6 8, D6 8, C6 8, A5 8,"
    " B5 8, G5 8, D5 8, G5 8, B5 4, r 4,"
    " G5 8., E5 16, G5 8, C6 8, E6 4, D6 8, C6 8,"
    " A5 8., E5 16, A5 8, C6 8, B5 4, A5 8, B5 8,"
    " C6 8., A5 16, F5 8, A5 8, B5 8., G5 16, D6 8, B5 8,"
    " C6 4, G5 8, E5 8, C5 4, r 4,"
    " A5 4., G5 8, F5 4, C6 4,"
    " B5 4., A5 8, G5 4, D6 4,"
    " E6 4, D6 8, C6 8, B5 4, G5 4,"
    " C6 4, B5 8, A5 8, E5 2,"
    " F5 8, A5 8, D6 8, A5 8, F6 4, E6 8, D6 8,"
    " E5 8, G5 8, B5 8, G5 8, E6 4, D6 8, B5 8,"
    " C6 8, A5 8, F5 8, A5 8, C6 8, F6 8, E6 8, C6 8,"
    " D6 8, B5 8, G5 8, D5 8, G5 16, A5 16, B5 16, C6 16, D6 8, r 8";
constexpr std::string_view kPlayChords =
    "[r 8, E5 16, r 16]8,"
    " [r 8, F5 16, r 16]4,"
    " [r 8, D5 16, r 16]4,"
    " [r 8, E5 16, r 16]8,"
    " [r 8, F5 16, r 16]2, [r 8, D5 16, r 16]2,"
    " [r 8, E5 16, r 16]4,"
    " [F4 16, A4 16, C5 16, A4 16]4,"
    " [G4 16, B4 16, D5 16, B4 16]4,"
    " [E4 16, G4 16, B4 16, G4 16]4,"
    " [A4 16, C5 16, E5 16, C5 16]4,"
    " [D4 16, F4 16, A4 16, F4 16]4,"
    " [E4 16, G4 16, B4 16, G4 16]4,"
    " [F4 16, A4 16, C5 16, A4 16]4,"
    " [G4 16, B4 16, D5 16, B4 16]4";
constexpr std::string_view kPlayBass =
    "[C3 8, C4 8, G3 8, C4 8]2,"
    " [A2 8, A3 8, E3 8, A3 8]2,"
    " [F2 8, F3 8, C3 8, F3 8]2,"
    " [G2 8, G3 8, D3 8, G3 8]2,"
    " [C3 8, C4 8, G3 8, C4 8]2,"
    " [A2 8, A3 8, E3 8, A3 8]2,"
    " F2 8, F3 8, C3 8, F3 8, G2 8, G3 8, D3 8, G3 8,"
    " [C3 8, C4 8, G3 8, C4 8]2,"
    " [F2 8, F3 8, C3 8, F3 8]2,"
    " [G2 8, G3 8, D3 8, G3 8]2,"
    " [E2 8, E3 8, B2 8, E3 8]2,"
    " [A2 8, A3 8, E3 8, A3 8]2,"
    " [D3 8, D4 8, A3 8, D4 8]2,"
    " [E2 8, E3 8, B2 8, E3 8]2,"
    " [F2 8, F3 8, C3 8, F3 8]2,"
    " G2 8, G3 8, D3 8, G3 8, A2 8, A3 8, B2 8, B3 8";
constexpr std::string_view kPlayDrums =
    "[K 8, H 8, S 8, H 8, K 8, K 8, S 8, H 8]7,"
    " K 8, H 8, S 8, H 8, S 16, S 16, S 16, S 16, T 8, T 8,"
    " [K 8, H 16, H 16, S 8, H 8, K 8, K 8, S 8, H 16, H 16]7,"
    " K 8, H 8, S 8, K 8, S 16, S 16, S 16, S 16, T 16, T 16, T 16, T 16";

// Cleared round: a festive march in F major, 140 bpm, 8 bars (13.7 s).
// | F | Dm | Bb | C | F | Dm | Gm C | F C |
constexpr std::string_view kClearedLead =
    "C5 8, F5 8, A5 8, C6 8, A5 4, F5 4,"
    " D5 8, F5 8, A5 8, D6 8, C6 4, A5 4,"
    " D6 8., C6 16, Bb5 8, A5 8, Bb5 8, D6 8, F6 4,"
    " E6 4, C6 8, G5 8, Bb5 4, A5 8, G5 8,"
    " A5 8, C6 8, F6 4, E6 8, F6 8, C6 4,"
    " D6 8, F6 8, A6 4, G6 8, F6 8, D6 4,"
    " Bb5 8, D6 8, G6 8, F6 8, E6 8, G6 8, C6 8, Bb5 8,"
    " A5 4, F5 8, C5 8, G5 8, A5 8, Bb5 8, G5 8";
constexpr std::string_view kClearedChords =
    "[A4 16, C5 16, F5 16, C5 16]4,"
    " [A4 16, D5 16, F5 16, D5 16]4,"
    " [Bb4 16, D5 16, F5 16, D5 16]4,"
    " [G4 16, C5 16, E5 16, C5 16]4,"
    " [A4 16, C5 16, F5 16, C5 16]4,"
    " [A4 16, D5 16, F5 16, D5 16]4,"
    " [G4 16, Bb4 16, D5 16, Bb4 16]2, [G4 16, Bb4 16, E5 16, Bb4 16]2,"
    " [A4 16, C5 16, F5 16, C5 16]2, [G4 16, Bb4 16, E5 16, Bb4 16]2";
constexpr std::string_view kClearedBass =
    "F2 4, A2 4, C3 4, A2 4,"
    " D3 4, A2 4, F2 4, A2 4,"
    " Bb2 4, D3 4, F3 4, D3 4,"
    " C3 4, E3 4, G3 4, E3 4,"
    " F2 4, A2 4, C3 4, A2 4,"
    " D3 4, A2 4, F2 4, A2 4,"
    " G2 4, D3 4, C3 4, G2 4,"
    " F2 4, A2 4, C3 4, E3 4";
constexpr std::string_view kClearedDrums =
    "[K 8, H 8, S 8, H 8, K 8, H 8, S 8, H 8]7,"
    " K 8, H 8, S 8, H 8, S 16, S 16, S 16, S 16, S 8, O 8";

// Failed round: a gentle D minor waltz, 120 bpm in 3/4, 8 bars (12 s). It sighs down
// in semitones at the end and droops a glide before starting over.
// | Dm | A7 | Dm | Gm | Bb | A7 | Bb | A7 |
constexpr std::string_view kFailedLead =
    "A5 4, F5 8, E5 8, D5 4,"
    " E5 4, C#5 8, D5 8, E5 4,"
    " F5 4, A5 8, G5 8, F5 4,"
    " G5 4., F5 8, E5 8, D5 8,"
    " D5 4, F5 8, Bb5 8, A5 4,"
    " G5 4, E5 8, C#5 8, A4 4,"
    " F5 4, E5 4, Eb5 4,"
    " D5~C#5 2, r 4";
// The "pah, pah" after the bass's "oom".
constexpr std::string_view kFailedChords =
    "r 4, F4 4, A4 4,"
    " r 4, C#4 4, G4 4,"
    " r 4, F4 4, A4 4,"
    " r 4, G4 4, Bb4 4,"
    " r 4, F4 4, Bb4 4,"
    " r 4, C#4 4, G4 4,"
    " r 4, D4 4, F4 4,"
    " r 4, E4 4, G4 4";
constexpr std::string_view kFailedBass =
    "D3 4, r 4, A2 4,"
    " A2 4, r 4, E2 4,"
    " D3 4, r 4, A2 4,"
    " G2 4, r 4, D3 4,"
    " Bb2 4, r 4, F2 4,"
    " A2 4, r 4, E2 4,"
    " Bb2 4, r 4, F2 4,"
    " A2 4, r 4, E2 4";
constexpr std::string_view kFailedDrums = "[K 4, H 4, H 4]7, K 4, H 4, S 8, S 8";

inline std::vector<Piece> MusicPieces() {
  return {
      Piece{.file = "KobelOP.wav",
            .beatsPerMinute = 144,
            .beatsPerBar = 4,
            .loops = true,
            .peakPercent = kMusicPeakPercent,
            .parts = {{kRoundLead, kTitleLead},
                      {kStab, kTitleChords},
                      {kBass, kTitleBass},
                      {kDrums, kTitleDrums}}},
      Piece{.file = "KobelBG.wav",
            .beatsPerMinute = 150,
            .beatsPerBar = 4,
            .loops = true,
            .peakPercent = kMusicPeakPercent,
            .parts = {{kBrightLead, kPlayLead},
                      {kSparkle, kPlayChords},
                      {kBass, kPlayBass},
                      {kDrums, kPlayDrums}}},
      Piece{.file = "Result_C.wav",
            .beatsPerMinute = 140,
            .beatsPerBar = 4,
            .loops = true,
            .peakPercent = kMusicPeakPercent,
            .parts = {{kBrightLead, kClearedLead},
                      {kSparkle, kClearedChords},
                      {kBass, kClearedBass},
                      {kDrums, kClearedDrums}}},
      Piece{.file = "Result_G.wav",
            .beatsPerMinute = 120,
            .beatsPerBar = 3,
            .loops = true,
            .peakPercent = kGentlePeakPercent,
            .parts = {{kWobbleLead, kFailedLead},
                      {kStab, kFailedChords},
                      {kBass, kFailedBass},
                      {kDrums, kFailedDrums}}},
  };
}

}  // namespace songs
