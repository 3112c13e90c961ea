// The game's little sound chip: two pulse leads, a triangle bass and a noise drum,
// each note shaped by its envelope. Integer arithmetic only (no libm, no floating
// point), so every machine and every build writes the same samples.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace synth {

constexpr int kSampleRate = 22050;
constexpr int kLowestNote = 12;    // C0, in MIDI numbering (C4 = 60)
constexpr int kHighestNote = 108;  // C8: (frequency in µHz) << 32 still fits 64 bits
constexpr int kPitchOne = 256;     // pitches are MIDI note numbers in 1/256 semitone
constexpr int kEnvelopeOne = 1 << 16;
constexpr int kWaveAmplitude = 16384;  // the 50 % pulse and the triangle swing ±this
constexpr int kLfsrSeed = 1;

enum class Wave { kPulse, kTriangle, kNoise };

// How one voice sounds. A note holds for gatePercent of its slot (at most the slot
// minus the release), then releases; so every note is silent again by the end of its
// slot, which keeps note joins and loop seams free of clicks.
struct Timbre {
  Wave wave;
  int dutyEighths;  // pulse only: 1, 2 or 4 eighths high (12.5, 25, 50 %)
  int volume;       // percent: the voice's share of the mix
  int attackMs;
  int decayMs;
  int sustainPercent;
  int releaseMs;
  int gatePercent;
  int vibratoDelayMs;  // vibrato starts this far into a note and fades in
  int vibratoCents;    // 0: none
};

// One note placed in samples. Tones glide from pitch to slideTo while held (equal
// when steady); drum notes name their drum instead.
struct Note {
  int start;
  int length;
  int pitch;
  int slideTo;
  char drum;
};

// A drum of the noise voice: an LFSR noise burst whose clock rate sweeps, plus an
// optional triangle thump sweeping down, each fading out on a squared curve.
struct Drum {
  char name;
  int noiseHzFrom;
  int noiseHzTo;
  int noisePercent;
  int noiseMs;
  int toneHzFrom;
  int toneHzTo;
  int tonePercent;
  int toneMs;
};

constexpr std::array<Drum, 6> kDrumKit = {{
    {'K', 4000, 900, 30, 45, 190, 48, 100, 110},     // kick
    {'S', 16000, 9000, 80, 130, 240, 170, 35, 45},   // snare
    {'H', 220000, 220000, 40, 35, 0, 0, 0, 0},       // closed hat
    {'O', 220000, 120000, 40, 220, 0, 0, 0, 0},      // open hat, a small crash
    {'T', 6000, 3000, 25, 60, 330, 140, 90, 140},    // tom
    {'X', 32000, 1100, 100, 340, 300, 60, 45, 300},  // the harsh burst of a hit
}};

inline const Drum* FindDrum(char name) {
  for (const Drum& drum : kDrumKit) {
    if (drum.name == name) return &drum;
  }
  return nullptr;
}

inline int SamplesOfMs(int ms) { return static_cast<int>(std::int64_t{ms} * kSampleRate / 1000); }

// Phase step per sample (a full cycle is 2^32) of an equal-tempered note, from the
// octave above middle C in µHz (A4 = 440 Hz) shifted to the note's octave.
inline std::uint32_t StepOfNote(int note) {
  constexpr std::array<std::uint64_t, 12> kOctaveFourMicroHz = {
      261625565, 277182631, 293664768, 311126984, 329627557, 349228231,
      369994423, 391995436, 415304698, 440000000, 466163762, 493883301};
  note = std::clamp(note, kLowestNote, kHighestNote);
  const int octave = note / 12 - 1;
  std::uint64_t microHz = kOctaveFourMicroHz[static_cast<std::size_t>(note % 12)];
  microHz = octave >= 4 ? microHz << (octave - 4) : microHz >> (4 - octave);
  return static_cast<std::uint32_t>((microHz << 32) / (std::uint64_t{kSampleRate} * 1000000));
}

// Between two semitones the step is interpolated linearly, close enough to the
// exponential curve for glides and vibrato.
inline std::uint32_t StepOfPitch(int pitch) {
  const int note = pitch / kPitchOne;
  const std::uint64_t low = StepOfNote(note);
  const std::uint64_t high = StepOfNote(note + 1);
  const auto fraction = static_cast<std::uint64_t>(pitch % kPitchOne);
  return static_cast<std::uint32_t>(low + (high - low) * fraction / kPitchOne);
}

inline std::uint32_t StepOfHz(int hz) {
  return static_cast<std::uint32_t>((std::uint64_t{static_cast<std::uint32_t>(hz)} << 32) /
                                    kSampleRate);
}

// The pulse averaged over one sample's stretch of phase [phase, phase + step): the
// exact share of it spent high. This box filter tames the aliasing of hard edges.
// High and low levels are set so the wave has no DC at any duty.
inline int PulseValue(std::uint32_t phase, std::uint32_t step, int dutyEighths) {
  const std::uint64_t period = std::uint64_t{1} << 32;
  const std::uint64_t highSpan = period / 8 * static_cast<std::uint64_t>(dutyEighths);
  const auto highUpTo = [&](std::uint64_t x) {
    return (x / period) * highSpan + std::min(x % period, highSpan);
  };
  const std::uint64_t begin = phase;
  const std::uint64_t end = begin + std::max<std::uint32_t>(step, 1);
  const auto high = static_cast<std::int64_t>(highUpTo(end) - highUpTo(begin));
  const auto span = static_cast<std::int64_t>(end - begin);
  const std::int64_t highLevel = 2 * kWaveAmplitude * (8 - dutyEighths) / 8;
  const std::int64_t lowLevel = -2 * kWaveAmplitude * dutyEighths / 8;
  return static_cast<int>((highLevel * high + lowLevel * (span - high)) / span);
}

// Rises from 0 at phase 0, so a note starting at phase 0 starts at 0.
inline int TriangleValue(std::uint32_t phase) {
  const int quarter = 1 << 14;
  const int position = static_cast<int>(phase >> 16);  // 0 .. 4 quarters
  int value;
  if (position < quarter) {
    value = position;
  } else if (position < 3 * quarter) {
    value = 2 * quarter - position;
  } else {
    value = position - 4 * quarter;
  }
  return value * kWaveAmplitude / quarter;
}

// A squared fall from kEnvelopeOne at 0 to 0 at length: drums die away fast, then linger.
inline int FadeValue(int at, int length) {
  if (at >= length) return 0;
  const std::int64_t left = std::int64_t{length - at} * kEnvelopeOne / length;
  return static_cast<int>(left * left / kEnvelopeOne);
}

// Triangle in [-1024, 1024] at about 5.5 Hz, rising from 0.
inline int VibratoWave(int at) {
  constexpr int kPeriod = kSampleRate * 2 / 11;
  const int x = static_cast<int>(std::int64_t{at % kPeriod} * 4096 / kPeriod);
  if (x < 1024) return x;
  if (x < 3072) return 2048 - x;
  return x - 4096;
}

// The ADSR level at sample `at` of a note held for `gate` samples and then released
// over `release` samples; 0 at the first sample and from gate + release - 1 on.
class Envelope {
 public:
  Envelope(const Timbre& timbre, int gate, int release)
      : attack_(std::max(1, SamplesOfMs(timbre.attackMs))),
        decay_(std::max(1, SamplesOfMs(timbre.decayMs))),
        sustain_(kEnvelopeOne * timbre.sustainPercent / 100),
        gate_(gate),
        release_(std::max(1, release)),
        gateLevel_(HeldLevel(gate)) {}

  int Level(int at) const {
    if (at < gate_) return HeldLevel(at);
    const int left = gate_ + release_ - 1 - at;  // reaches 0 on the last sample
    if (left <= 0) return 0;
    return static_cast<int>(std::int64_t{gateLevel_} * left / release_);
  }

 private:
  int HeldLevel(int at) const {
    if (at < attack_) return static_cast<int>(std::int64_t{kEnvelopeOne} * at / attack_);
    if (at < attack_ + decay_) {
      return kEnvelopeOne -
             static_cast<int>(std::int64_t{kEnvelopeOne - sustain_} * (at - attack_) / decay_);
    }
    return sustain_;
  }

  int attack_;
  int decay_;
  int sustain_;
  int gate_;
  int release_;
  int gateLevel_;
};

// The note's own stretch of the mix; a note never writes outside it.
inline std::span<int> SlotOf(const Note& note, std::vector<int>& mix) {
  return std::span<int>(mix).subspan(static_cast<std::size_t>(note.start),
                                     static_cast<std::size_t>(note.length));
}

inline int Scale(std::int64_t value, int level, int volumePercent) {
  return static_cast<int>(value * level / kEnvelopeOne * volumePercent / 100);
}

// Adds a pulse or triangle note into mix. The wave restarts at phase 0 with every
// note (whose envelope starts at 0, so nothing jumps).
inline void AddTone(const Timbre& timbre, const Note& note, std::vector<int>& mix) {
  int release = std::min(SamplesOfMs(timbre.releaseMs), note.length / 2);
  const int gate = std::min(note.length * timbre.gatePercent / 100, note.length - release);
  release = std::max(1, release);
  const Envelope envelope(timbre, gate, release);
  const int sounding = std::min(gate + release, note.length);
  const int vibratoDelay = SamplesOfMs(timbre.vibratoDelayMs);
  const int vibratoFadeIn = SamplesOfMs(120);
  const int vibratoDepth = timbre.vibratoCents * kPitchOne / 100;
  const std::span<int> slot = SlotOf(note, mix);
  std::uint32_t phase = 0;
  for (int at = 0; at < sounding; ++at) {
    const int held = std::min(at, gate);
    int pitch = note.pitch + static_cast<int>(std::int64_t{note.slideTo - note.pitch} * held /
                                              std::max(1, gate));
    if (vibratoDepth > 0 && at > vibratoDelay) {
      const int into = at - vibratoDelay;
      const int depth = vibratoDepth * std::min(into, vibratoFadeIn) / vibratoFadeIn;
      pitch += depth * VibratoWave(into) / 1024;
    }
    const std::uint32_t step = StepOfPitch(pitch);
    const int value = timbre.wave == Wave::kPulse ? PulseValue(phase, step, timbre.dutyEighths)
                                                  : TriangleValue(phase);
    slot[static_cast<std::size_t>(at)] += Scale(value, envelope.Level(at), timbre.volume);
    phase += step;
  }
}

// The noise channel's 15-bit shift register: feedback of bits 0 and 1, clocked at
// the drum's rate; a sample is the mean of the bits shifted out during it.
class Noise {
 public:
  int Next(std::uint32_t clocksPerSampleQ16) {
    clock_ += clocksPerSampleQ16;
    const std::uint32_t clocks = clock_ >> 16;
    clock_ &= 0xffff;
    if (clocks == 0) return Bit();
    int sum = 0;
    for (std::uint32_t i = 0; i < clocks; ++i) {
      const std::uint32_t feedback = (lfsr_ ^ (lfsr_ >> 1)) & 1u;
      lfsr_ = (lfsr_ >> 1) | (feedback << 14);
      sum += Bit();
    }
    return static_cast<int>(sum / static_cast<int>(clocks));
  }

 private:
  int Bit() const { return (lfsr_ & 1u) != 0 ? kWaveAmplitude : -kWaveAmplitude; }

  std::uint32_t lfsr_ = kLfsrSeed;
  std::uint32_t clock_ = 0;
};

// Adds a drum into mix; both parts fade out within the note's slot.
inline void AddDrum(const Timbre& timbre, const Note& note, Noise& noise, std::vector<int>& mix) {
  const Drum& drum = *FindDrum(note.drum);
  const int attack = SamplesOfMs(1);
  const int noiseLength = std::min(SamplesOfMs(drum.noiseMs), note.length);
  const int toneLength = std::min(SamplesOfMs(drum.toneMs), note.length);
  const int sounding = std::max(noiseLength, toneLength);
  const std::span<int> slot = SlotOf(note, mix);
  std::uint32_t tonePhase = 0;
  for (int at = 0; at < sounding; ++at) {
    std::int64_t value = 0;
    if (at < noiseLength) {
      const int hz =
          drum.noiseHzFrom +
          static_cast<int>(std::int64_t{drum.noiseHzTo - drum.noiseHzFrom} * at / noiseLength);
      const std::uint32_t clocksQ16 = static_cast<std::uint32_t>(
          (std::uint64_t{static_cast<std::uint32_t>(hz)} << 16) / kSampleRate);
      value += std::int64_t{noise.Next(clocksQ16)} * drum.noisePercent / 100 *
               FadeValue(at, noiseLength) / kEnvelopeOne;
    }
    if (at < toneLength) {
      const int hz =
          drum.toneHzFrom +
          static_cast<int>(std::int64_t{drum.toneHzTo - drum.toneHzFrom} * at / toneLength);
      value += std::int64_t{TriangleValue(tonePhase)} * drum.tonePercent / 100 *
               FadeValue(at, toneLength) / kEnvelopeOne;
      tonePhase += StepOfHz(hz);
    }
    const int level = at < attack ? kEnvelopeOne / attack * at : kEnvelopeOne;
    slot[static_cast<std::size_t>(at)] += Scale(value, level, timbre.volume);
  }
}

}  // namespace synth
