// Sound: the mixer's lifetime, sounds decoded whole into memory by our own WAV
// decoder, and their playback buffers. Each sound owns a fixed run of mixer channels,
// one per buffer, used in turn; the mixer's own thread plays them.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/file_bytes.h"
#include "platform/sdl/internal.h"
#include "platform/sdl/sound_testing.h"
#include "platform/sdl/wav_file.h"

namespace {

constexpr int kMixRate = 44100;
constexpr Uint16 kMixFormat = AUDIO_S16SYS;
constexpr int kMixChannels = 2;         // stereo
constexpr int kMixBufferFrames = 1024;  // about 23 ms at 44100 Hz: low latency
// A play that keeps going until stopped, in Mix_PlayChannel's loop count.
constexpr int kLoopForever = -1;

struct Sound {
  // The mixer's samples, owned here: the chunk only points at them (Mix_QuickLoad_RAW),
  // so they are released after Mix_FreeChunk. Moving the vector keeps its buffer.
  std::vector<int16_t> samples;
  Mix_Chunk* chunk = nullptr;  // shared by every buffer of the sound
  int firstChannel = 0;        // buffers are channels firstChannel ... + bufferCount - 1
  int bufferCount = 1;
  int nextBuffer = 0;  // the buffer the next play starts on
};

bool deviceOpen = false;
// Every channel belongs to exactly one sound; channelsUsed is the next free one.
int channelsUsed = 0;
std::vector<Sound> sounds;
// Handle of sounds[0]. It moves on past every released handle at StopSound, so a
// handle kept from an earlier run of the library is never mistaken for a new sound.
SoundHandle handleBase = 0;

Sound* FindSound(SoundHandle handle) {
  if (!deviceOpen || handle < handleBase) {
    return nullptr;
  }
  const auto index = static_cast<size_t>(handle - handleBase);
  return index < sounds.size() ? &sounds[index] : nullptr;
}

bool IsAnyBufferPlaying(const Sound& sound) {
  for (int buffer = 0; buffer < sound.bufferCount; ++buffer) {
    if (Mix_Playing(sound.firstChannel + buffer) != 0) {
      return true;
    }
  }
  return false;
}

// A chunk holds samples already converted to the mixer's output format.
int ChunkLengthMs(const Mix_Chunk& chunk) {
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  const Uint64 bytesPerSecond =
      static_cast<Uint64>(rate) * static_cast<Uint64>(channels) * (SDL_AUDIO_BITSIZE(format) / 8);
  return bytesPerSecond == 0 ? 0 : static_cast<int>(chunk.alen * Uint64{1000} / bytesPerSecond);
}

const char* DescribeSampleType(Uint16 format) {
  if (SDL_AUDIO_ISFLOAT(format)) {
    return "float";
  }
  return SDL_AUDIO_ISSIGNED(format) ? "signed" : "unsigned";
}

}  // namespace

bool StartSound() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    WriteLog("StartSound: no sound device: %s", SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(kMixRate, kMixFormat, kMixChannels, kMixBufferFrames) != 0) {
    WriteLog("StartSound: no sound device (driver %s): %s", SDL_GetCurrentAudioDriver(),
             Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  WriteLog("StartSound: audio driver %s, %d Hz, %d-bit %s, %d channels, %d-frame buffer",
           SDL_GetCurrentAudioDriver(), rate, SDL_AUDIO_BITSIZE(format), DescribeSampleType(format),
           channels, kMixBufferFrames);
  deviceOpen = true;
  channelsUsed = 0;
  sounds.clear();
  return true;
}

void StopSound() {
  if (!deviceOpen) {
    return;
  }
  Mix_HaltChannel(-1);
  for (Sound& sound : sounds) {
    Mix_FreeChunk(sound.chunk);
  }
  const size_t released = sounds.size();
  sounds.clear();
  channelsUsed = 0;
  if (released > static_cast<size_t>(INT_MAX / 2 - handleBase)) {
    handleBase = 0;  // only after billions of loads; keeps the arithmetic defined
  } else {
    handleBase += static_cast<SoundHandle>(released);
  }
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  deviceOpen = false;
}

SoundHandle LoadSoundFile(const char* path, int bufferCount, int) {
  if (path == nullptr) {
    WriteLog("LoadSoundFile: no path given");
    return -1;
  }
  if (!deviceOpen) {
    WriteLog("LoadSoundFile: %s: no sound device", path);
    return -1;
  }
  // Only our decoder ever sees the file: SDL_mixer is handed finished samples, so
  // none of its own decoders can be reached from a file's first bytes.
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS) {
    WriteLog("LoadSoundFile: %s: the mixer does not play signed 16-bit samples", path);
    return -1;
  }
  DecodedSound decoded;
  {
    std::vector<uint8_t> bytes;
    std::string reason = ReadRegularFile(path, kMaxSoundFileBytes, &bytes);
    if (reason.empty()) {
      reason = DecodeWav(bytes, SoundOutputSpec{rate, channels}, &decoded);
    }
    if (!reason.empty()) {
      WriteLog("LoadSoundFile: %s: %s", path, reason.c_str());
      return -1;
    }
  }  // the file's bytes are gone before the mixer gets the samples
  // DecodeWav caps a sound far below 4 GB, the most a chunk can hold.
  const auto byteCount = static_cast<Uint32>(decoded.samples.size() * sizeof(int16_t));
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(decoded.samples.data()), byteCount);
  if (chunk == nullptr) {
    WriteLog("LoadSoundFile: %s: %s", path, Mix_GetError());
    return -1;
  }

  Sound sound;
  sound.samples = std::move(decoded.samples);
  sound.chunk = chunk;
  sound.bufferCount = std::clamp(bufferCount, 1, kMaxSoundBufferCount);
  sound.firstChannel = channelsUsed;
  const int channelsNeeded = channelsUsed + sound.bufferCount;
  // The mixer opens with a few channels of its own; grow only, never shrink, since
  // shrinking would halt channels that other sounds own.
  if (Mix_AllocateChannels(-1) < channelsNeeded &&
      Mix_AllocateChannels(channelsNeeded) < channelsNeeded) {
    WriteLog("LoadSoundFile: %s: no mixer channels for %d buffers", path, sound.bufferCount);
    Mix_FreeChunk(chunk);
    return -1;
  }
  channelsUsed = channelsNeeded;
  const SoundHandle handle = handleBase + static_cast<SoundHandle>(sounds.size());
  WriteLog("LoadSoundFile: %s: handle %d, %d ms, %d buffers", path, handle, ChunkLengthMs(*chunk),
           sound.bufferCount);
  sounds.push_back(std::move(sound));
  return handle;
}

// fromStart 0 never interrupts: a buffer still playing when its turn comes plays on.
int PlaySoundHandle(SoundHandle handle, int type, int fromStart) {
  Sound* sound = FindSound(handle);
  if (sound == nullptr) {
    return -1;
  }
  if (type != PlayAndWait && type != PlayInBackground && type != PlayLooping) {
    WriteLog("PlaySoundHandle: %d: unknown play type %d", handle, type);
    return -1;
  }
  const int channel = sound->firstChannel + sound->nextBuffer;
  sound->nextBuffer = (sound->nextBuffer + 1) % sound->bufferCount;
  const bool busy = Mix_Playing(channel) != 0;
  if (busy && fromStart != 0) {
    Mix_HaltChannel(channel);
  }
  if (!busy || fromStart != 0) {
    const int loops = type == PlayLooping ? kLoopForever : 0;
    if (Mix_PlayChannel(channel, sound->chunk, loops) < 0) {
      WriteLog("PlaySoundHandle: %d: %s", handle, Mix_GetError());
      return -1;
    }
  }
  if (type == PlayAndWait) {
    // The mixer plays on its own thread; this thread only watches and keeps the
    // window answering.
    while (IsAnyBufferPlaying(*sound) && PumpEvents()) {
      Sleep(1);
    }
  }
  return 0;
}

int StopSoundHandle(SoundHandle handle) {
  const Sound* sound = FindSound(handle);
  if (sound == nullptr) {
    return -1;
  }
  for (int buffer = 0; buffer < sound->bufferCount; ++buffer) {
    Mix_HaltChannel(sound->firstChannel + buffer);
  }
  return 0;
}

int IsSoundPlaying(SoundHandle handle) {
  const Sound* sound = FindSound(handle);
  if (sound == nullptr) {
    return -1;
  }
  return IsAnyBufferPlaying(*sound) ? 1 : 0;
}

// ---- Test-only views --------------------------------------------------------------

int GetSoundBufferCount(SoundHandle handle) {
  const Sound* sound = FindSound(handle);
  return sound == nullptr ? -1 : sound->bufferCount;
}

int IsSoundBufferPlaying(SoundHandle handle, int buffer) {
  const Sound* sound = FindSound(handle);
  if (sound == nullptr || buffer < 0 || buffer >= sound->bufferCount) {
    return -1;
  }
  return Mix_Playing(sound->firstChannel + buffer) != 0 ? 1 : 0;
}

bool GetSoundOutputFormat(SoundOutputFormat* format) {
  if (!deviceOpen || format == nullptr) {
    return false;
  }
  Uint16 sdlFormat = 0;
  if (Mix_QuerySpec(&format->rate, &sdlFormat, &format->channels) == 0) {
    return false;
  }
  format->bitsPerSample = SDL_AUDIO_BITSIZE(sdlFormat);
  format->isSignedInteger = !SDL_AUDIO_ISFLOAT(sdlFormat) && SDL_AUDIO_ISSIGNED(sdlFormat);
  format->isBigEndian = SDL_AUDIO_ISBIGENDIAN(sdlFormat);
  return true;
}
