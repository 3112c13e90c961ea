// Loading of the image table and the sound list. Results go in untested: a file
// that failed leaves -1, which every drawing and sound operation ignores.
#include "game/assets.h"

const char* const kImagePaths[kImageCount] = {
    "./img/Kobel.bmp", "./img/Back.bmp",   "./img/Leo.bmp",   "./img/Leo2.bmp",
    "./img/LeoD.bmp",  "./img/KobelD.bmp", "./img/Grass.bmp", "./img/Mesu.bmp",
    "./img/Title.bmp", "./img/Heart.bmp",  "./img/Cong.bmp",
};

const char* const kSoundPaths[kSoundCount] = {
    "./wav/Hit.wav",      "./wav/Get.wav",     "./wav/Res.wav",
    "./wav/Mesu.wav",     "./wav/Start.wav",   "./wav/Result_C.wav",
    "./wav/Result_G.wav", "./wav/KobelOP.wav", "./wav/KobelBG.wav",
};

namespace {
constexpr int kImageMode = 0;        // the library's ordinary way of holding an image
constexpr int kPlaybackBuffers = 3;  // up to three copies of a sound play at once
constexpr int kSoundUnusedArg = -1;
}  // namespace

void LoadImages(ImageTable* imageTable) {
  for (int entry = 0; entry < kImageCount; ++entry) {
    imageTable->image[entry] = LoadImageFile(kImagePaths[entry], kImageMode);
  }
}

void LoadSounds(SoundList* soundList) {
  for (int entry = 0; entry < kSoundCount; ++entry) {
    soundList->push_back(LoadSoundFile(kSoundPaths[entry], kPlaybackBuffers, kSoundUnusedArg));
  }
}
