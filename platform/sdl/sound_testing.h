// Test-only views into the sound engine: a sound's playback buffers and the format
// the mixer actually produces. Not for the game.
#pragma once

#include "platform/platform.h"

// The most playback buffers a sound gets: far above any sound's need (the game asks
// for 3), so that a wrong count cannot claim thousands of mixer channels.
constexpr int kMaxSoundBufferCount = 32;

// The number of playback buffers the sound got, or -1 for an unknown handle.
int GetSoundBufferCount(SoundHandle sound);

// 1 while the given buffer (0 to count - 1) plays, 0 when it does not, -1 for an
// unknown handle or buffer.
int IsSoundBufferPlaying(SoundHandle sound, int buffer);

struct SoundOutputFormat {
  int rate = 0;      // frames per second
  int channels = 0;  // interleaved samples per frame
  int bitsPerSample = 0;
  bool isSignedInteger = false;
  bool isBigEndian = false;
};

// The mixer's output format; false without a sound device.
bool GetSoundOutputFormat(SoundOutputFormat* format);
