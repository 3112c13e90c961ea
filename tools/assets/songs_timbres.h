// The voices' timbres shared by the game's music and effects.
#pragma once

#include "synth_voices.h"

namespace songs {

using synth::Timbre;
using synth::Wave;

// Fields: wave, duty in eighths, volume %, attack ms, decay ms, sustain %, release ms,
// gate %, vibrato delay ms, vibrato cents.

// Music leads: a bright quarter pulse for play, a rounder square for the title.
constexpr Timbre kBrightLead{Wave::kPulse, 2, 100, 3, 90, 60, 25, 92, 200, 14};
constexpr Timbre kRoundLead{Wave::kPulse, 4, 85, 4, 110, 60, 30, 90, 220, 14};
// The failed round's lead wobbles more, for a droopy, comic sadness.
constexpr Timbre kWobbleLead{Wave::kPulse, 4, 85, 8, 150, 60, 40, 88, 150, 28};
// Thin 12.5 % pulse under the lead: arpeggios and off-beat chord stabs.
constexpr Timbre kSparkle{Wave::kPulse, 1, 42, 2, 60, 45, 20, 78, 0, 0};
constexpr Timbre kStab{Wave::kPulse, 1, 42, 2, 40, 40, 15, 55, 0, 0};
// Detached triangle bass: the gaps between notes give the bounce.
constexpr Timbre kBass{Wave::kTriangle, 0, 100, 3, 0, 100, 15, 72, 0, 0};
// A drum voice uses only its volume; each drum of the kit shapes itself.
constexpr Timbre kDrums{Wave::kNoise, 0, 55, 0, 0, 0, 0, 0, 0, 0};

// Effects: a harsh sweep, a quick chime, and squares and a legato bass that die away
// over a held last note.
constexpr Timbre kZap{Wave::kPulse, 4, 100, 1, 250, 25, 30, 100, 0, 0};
constexpr Timbre kChime{Wave::kPulse, 2, 100, 1, 90, 20, 8, 100, 0, 0};
constexpr Timbre kChimeEcho{Wave::kPulse, 1, 55, 1, 90, 20, 8, 100, 0, 0};
constexpr Timbre kArpeggio{Wave::kPulse, 2, 100, 1, 300, 10, 12, 100, 0, 0};
constexpr Timbre kArpeggioEcho{Wave::kPulse, 1, 55, 1, 300, 10, 12, 100, 0, 0};
constexpr Timbre kFanfare{Wave::kPulse, 4, 100, 2, 380, 15, 12, 100, 150, 12};
constexpr Timbre kFanfareHarmony{Wave::kPulse, 2, 60, 2, 380, 15, 12, 100, 0, 0};
constexpr Timbre kEffectBass{Wave::kTriangle, 0, 100, 2, 400, 20, 20, 100, 0, 0};
constexpr Timbre kEffectDrums{Wave::kNoise, 0, 70, 0, 0, 0, 0, 0, 0, 0};

}  // namespace songs
