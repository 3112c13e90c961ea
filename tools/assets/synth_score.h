// The game's music as text: a piece is a tempo and up to four voices, each voice a
// score like "G5 8., E5 16, [C3 8, C4 8]2, r 4" read into notes placed in samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "synth_voices.h"

namespace synth {

// Lengths are note values: 1 whole, 2 half, 4 quarter, ... 32, and the triplets 3, 6,
// 12, 24; a dot adds half, '+' ties ("4+16"). 192 ticks to the whole note divides them
// all, so every note starts on a whole tick.
constexpr int kTicksPerWhole = 192;
constexpr int kTicksPerBeat = kTicksPerWhole / 4;
constexpr int kMaxRepeatDepth = 4;

// A voice's score: pitches like C4, F#5, Bb3, "r" for a rest, "A4~A2" for a glide, or
// on the noise voice a drum letter of kDrumKit; a length follows each; "[ ... ]N" plays
// its contents N times.
struct Part {
  Timbre timbre;
  std::string_view score;
};

struct Piece {
  std::string_view file;
  int beatsPerMinute;
  int beatsPerBar;
  bool loops;       // a loop must be whole bars, and every voice exactly as long
  int peakPercent;  // the loudest sample, in percent of full scale
  std::vector<Part> parts;
};

// The sample at which a tick falls: every note's end is exactly the next one's start.
inline int SampleOfTick(int tick, int beatsPerMinute) {
  const std::uint64_t perWhole = std::uint64_t{kSampleRate} * 60 * 4;
  return static_cast<int>(std::uint64_t(tick) * perWhole /
                          (std::uint64_t(beatsPerMinute) * kTicksPerWhole));
}

// Reads one score into notes timed in ticks. Rests leave no note.
class ScoreReader {
 public:
  struct TickNote {
    int startTick;
    int lengthTicks;
    int pitch;
    int slideTo;
    char drum;
  };

  ScoreReader(std::string_view score, bool drums) : score_(score), drums_(drums) {}

  // False, with error() saying what and where, on any malformed token.
  bool Read() { return ReadSequence(0); }

  const std::vector<TickNote>& notes() const { return notes_; }
  int ticks() const { return tick_; }
  const std::string& error() const { return error_; }

 private:
  bool ReadSequence(int depth) {
    while (true) {
      const std::string_view token = PeekToken();
      if (token.empty()) return true;
      if (token.front() == ']') return depth > 0 || Fail("stray ']'");
      NextToken();
      if (token == "[") {
        if (!ReadRepeat(depth + 1)) return false;
        continue;
      }
      const std::string_view length = NextToken();
      if (!ReadNote(token, length)) return false;
    }
  }

  // Reads up to and including "]N" and plays the enclosed notes N times in all.
  bool ReadRepeat(int depth) {
    if (depth > kMaxRepeatDepth) return Fail("repeats nested too deep");
    const std::size_t firstNote = notes_.size();
    const int firstTick = tick_;
    if (!ReadSequence(depth)) return false;
    const std::string_view close = NextToken();
    if (close.empty()) return Fail("'[' without ']'");
    const int times = ReadCount(close.substr(1));
    if (times < 1) return Fail("bad repeat count");
    const std::size_t lastNote = notes_.size();
    const int span = tick_ - firstTick;
    for (int time = 1; time < times; ++time) {
      for (std::size_t i = firstNote; i < lastNote; ++i) {
        TickNote copy = notes_[i];
        copy.startTick += span * time;
        notes_.push_back(copy);
      }
    }
    tick_ = firstTick + span * times;
    return true;
  }

  bool ReadNote(std::string_view name, std::string_view length) {
    const int ticks = ReadLength(length);
    if (ticks <= 0) return Fail("bad length '" + std::string(length) + "'");
    TickNote note{tick_, ticks, 0, 0, 0};
    tick_ += ticks;
    if (name == "r") return true;
    if (drums_) {
      if (name.size() != 1 || FindDrum(name.front()) == nullptr) {
        return Fail("unknown drum '" + std::string(name) + "'");
      }
      note.drum = name.front();
    } else {
      const std::size_t glide = name.find('~');
      note.pitch = ReadPitch(name.substr(0, glide));
      note.slideTo =
          glide == std::string_view::npos ? note.pitch : ReadPitch(name.substr(glide + 1));
      if (note.pitch < 0 || note.slideTo < 0) return Fail("bad pitch '" + std::string(name) + "'");
    }
    notes_.push_back(note);
    return true;
  }

  // "C4" is middle C; returns the pitch in 1/256 semitone, or -1.
  static int ReadPitch(std::string_view name) {
    constexpr std::string_view kLetters = "CDEFGAB";
    constexpr int kSemitones[] = {0, 2, 4, 5, 7, 9, 11};
    if (name.size() < 2) return -1;
    const std::size_t letter = kLetters.find(name.front());
    if (letter == std::string_view::npos) return -1;
    int note = kSemitones[letter];
    std::size_t at = 1;
    if (name[at] == '#') {
      ++note;
      ++at;
    } else if (name[at] == 'b') {
      --note;
      ++at;
    }
    const int octave = ReadCount(name.substr(at));
    if (octave < 0) return -1;
    note += (octave + 1) * 12;
    if (note < kLowestNote || note > kHighestNote) return -1;
    return note * kPitchOne;
  }

  // "8", "8.", "4+16"; returns ticks, or -1.
  static int ReadLength(std::string_view text) {
    int ticks = 0;
    while (true) {
      const std::size_t plus = text.find('+');
      std::string_view part = text.substr(0, plus);
      const bool dotted = !part.empty() && part.back() == '.';
      if (dotted) part.remove_suffix(1);
      const int value = ReadCount(part);
      if (value <= 0 || kTicksPerWhole % value != 0) return -1;
      const int base = kTicksPerWhole / value;
      if (dotted && base % 2 != 0) return -1;
      ticks += dotted ? base + base / 2 : base;
      if (plus == std::string_view::npos) return ticks;
      text.remove_prefix(plus + 1);
    }
  }

  // A decimal number of at most four digits, or -1.
  static int ReadCount(std::string_view text) {
    if (text.empty() || text.size() > 4) return -1;
    int value = 0;
    for (const char c : text) {
      if (c < '0' || c > '9') return -1;
      value = value * 10 + (c - '0');
    }
    return value;
  }

  static bool IsSeparator(char c) { return c == ' ' || c == ',' || c == '\n' || c == '\t'; }

  // Tokens are split by spaces and commas; '[' stands alone and ']' takes its count.
  std::string_view PeekToken() {
    while (at_ < score_.size() && IsSeparator(score_[at_])) ++at_;
    if (at_ >= score_.size()) return {};
    std::size_t end = at_ + 1;
    if (score_[at_] != '[') {
      while (end < score_.size() && !IsSeparator(score_[end]) && score_[end] != '[' &&
             score_[end] != ']') {
        ++end;
      }
    }
    return score_.substr(at_, end - at_);
  }

  std::string_view NextToken() {
    const std::string_view token = PeekToken();
    at_ += token.size();
    return token;
  }

  bool Fail(const std::string& what) {
    error_ = what + " at character " + std::to_string(at_);
    return false;
  }

  std::string_view score_;
  bool drums_;
  std::size_t at_ = 0;
  int tick_ = 0;
  std::vector<TickNote> notes_;
  std::string error_;
};

}  // namespace synth
