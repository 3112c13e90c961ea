// Fuzzes the picture decoder with whole files: whatever the bytes, a refusal leaves
// the picture empty, and an accepted picture is within the size bounds and holds
// exactly width * height pixels, each with its top byte clear.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sdl/bmp_file.h"

namespace {

[[noreturn]] void Fail(const char* what, const DecodedPicture& picture) {
  std::fprintf(stderr, "picture_fuzz: %s (%dx%d, %zu pixels)\n", what, picture.width,
               picture.height, picture.pixels.size());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  DecodedPicture picture;
  picture.width = -1;  // stale contents the decoder must clear
  picture.pixels.assign(3, 0xFFFFFFFFu);
  const std::string reason = DecodeBmp(bytes, &picture);
  if (!reason.empty()) {
    if (picture.width != 0 || picture.height != 0 || !picture.pixels.empty()) {
      Fail("a refused file left a picture behind", picture);
    }
    return 0;
  }
  if (picture.width <= 0 || picture.height <= 0 || picture.width > kMaxPictureSide ||
      picture.height > kMaxPictureSide ||
      int64_t{picture.width} * picture.height > kMaxPicturePixels) {
    Fail("dimensions out of bounds", picture);
  }
  if (static_cast<uint64_t>(picture.width) * static_cast<uint64_t>(picture.height) !=
      picture.pixels.size()) {
    Fail("pixel count is not width * height", picture);
  }
  for (const uint32_t pixel : picture.pixels) {
    if ((pixel & ~kPictureColorBits) != 0) {
      Fail("a pixel has its top byte set", picture);
    }
  }
  return 0;
}
