// The image table and the sound list: every picture and sound the game uses,
// loaded once at start-up, addressed by entry number.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

enum ImageEntry : int32_t {
  kKobelImage = 0,
  kBackImage = 1,
  kLeoImage = 2,
  kLeo2Image = 3,
  kLeoDImage = 4,
  kKobelDImage = 5,
  kGrassImage = 6,
  kMesuImage = 7,
  kTitleImage = 8,
  kHeartImage = 9,
  kCongImage = 10,
  kImageCount = 11,
};

enum SoundEntry : int32_t {
  kHitSound = 0,
  kGetSound = 1,
  kResSound = 2,
  kMesuSound = 3,
  kStartSound = 4,
  kResultClearedMusic = 5,
  kResultFailedMusic = 6,
  kTitleMusic = 7,
  kPlayMusic = 8,
  kSoundCount = 9,
};

struct ImageTable {
  ImageHandle image[kImageCount];
};

typedef std::vector<SoundHandle> SoundList;

extern const char* const kImagePaths[kImageCount];
extern const char* const kSoundPaths[kSoundCount];

// Loads the eleven images in entry order; a failed load leaves -1 in its entry.
void LoadImages(ImageTable* imageTable);

// Appends the nine sounds in entry order to the empty list; a failed load appends -1.
void LoadSounds(SoundList* soundList);
