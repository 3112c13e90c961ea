// BMP files: every header field checked against what the file holds, then the
// pixels decoded into the back buffer's format. A pure function of the file's
// bytes, so that tests and fuzzing need no window.
#include "platform/sdl/bmp_file.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace {
// ---- BMP layout (all fields little-endian) ----
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kPixelOffsetField = 10;
constexpr std::size_t kHeaderSizeField = 14;
constexpr uint32_t kCoreHeaderSize = 12;  // OS/2 1.x: 16-bit sizes, 3-byte palette
constexpr uint32_t kInfoHeaderSize = 40;  // Windows 3; later versions grow it
constexpr uint32_t kCompressionRgb = 0;
constexpr uint32_t kCompressionRle8 = 1;
constexpr uint32_t kCompressionRle4 = 2;
constexpr uint32_t kCompressionBitfields = 3;
constexpr std::size_t kBitfieldMasksSize = 12;  // red, green, blue

uint32_t ReadLe16(const std::vector<uint8_t>& bytes, std::size_t at) {
  return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8;
}

uint32_t ReadLe32(const std::vector<uint8_t>& bytes, std::size_t at) {
  return ReadLe16(bytes, at) | ReadLe16(bytes, at + 2) << 16;
}

bool IsOneOf(uint32_t value, std::initializer_list<uint32_t> choices) {
  return std::find(choices.begin(), choices.end(), value) != choices.end();
}

bool AreMasksSound(uint32_t red, uint32_t green, uint32_t blue, uint32_t bitsPerPixel) {
  const uint64_t limit = uint64_t{1} << bitsPerPixel;
  return red != 0 && green != 0 && blue != 0 && (red & green) == 0 && (red & blue) == 0 &&
         (green & blue) == 0 && (red | green | blue) < limit;
}

// Checks every header field SDL's loader relies on, and that the palette and the
// pixel data lie within the file, before SDL sees a byte. An empty string when the
// file is sound, else what is wrong with it.
std::string ValidateBmp(const std::vector<uint8_t>& bytes) {
  char text[160];
  const std::size_t size = bytes.size();
  if (size < kFileHeaderSize) {
    std::snprintf(text, sizeof text, "truncated in the file header (%zu bytes)", size);
    return text;
  }
  if (bytes[0] != 'B' || bytes[1] != 'M') {
    return "not a BMP file (no BM signature)";
  }
  const uint32_t pixelOffset = ReadLe32(bytes, kPixelOffsetField);
  if (size < kHeaderSizeField + 4) {
    return "truncated in the info header";
  }
  const uint32_t headerSize = ReadLe32(bytes, kHeaderSizeField);
  const bool core = headerSize == kCoreHeaderSize;
  // 52 and 56 add colour masks inside the header, 108 and 124 colour spaces.
  if (!core && !IsOneOf(headerSize, {kInfoHeaderSize, 52, 56, 108, 124})) {
    std::snprintf(text, sizeof text, "unsupported info header size %u", headerSize);
    return text;
  }
  if (size < kFileHeaderSize + headerSize) {
    return "truncated in the info header";
  }

  int64_t width = 0, height = 0;
  uint32_t planes = 0, bitsPerPixel = 0, compression = kCompressionRgb, imageSize = 0,
           colorsUsed = 0;
  if (core) {
    width = ReadLe16(bytes, 18);
    height = ReadLe16(bytes, 20);
    planes = ReadLe16(bytes, 22);
    bitsPerPixel = ReadLe16(bytes, 24);
  } else {
    width = static_cast<int32_t>(ReadLe32(bytes, 18));
    height = static_cast<int32_t>(ReadLe32(bytes, 22));
    planes = ReadLe16(bytes, 26);
    bitsPerPixel = ReadLe16(bytes, 28);
    compression = ReadLe32(bytes, 30);
    imageSize = ReadLe32(bytes, 34);
    colorsUsed = ReadLe32(bytes, 46);
  }
  // Negative height means rows top down; INT_MIN has no positive counterpart.
  const int64_t rows = height < 0 ? -height : height;
  if (width <= 0 || height == 0 || height == INT32_MIN) {
    std::snprintf(text, sizeof text, "bad dimensions %lldx%lld", static_cast<long long>(width),
                  static_cast<long long>(height));
    return text;
  }
  if (width > kMaxPictureSide || rows > kMaxPictureSide || width * rows > kMaxPicturePixels) {
    std::snprintf(text, sizeof text, "absurd dimensions %lldx%lld", static_cast<long long>(width),
                  static_cast<long long>(height));
    return text;
  }
  if (planes != 1) {
    std::snprintf(text, sizeof text, "%u colour planes (must be 1)", planes);
    return text;
  }
  if (!IsOneOf(bitsPerPixel, {1, 4, 8, 16, 24, 32}) ||
      (core && bitsPerPixel > 8 && bitsPerPixel != 24)) {
    std::snprintf(text, sizeof text, "unsupported bit depth %u", bitsPerPixel);
    return text;
  }
  const bool rle = compression == kCompressionRle8 || compression == kCompressionRle4;
  const bool supported = compression == kCompressionRgb ||
                         (compression == kCompressionRle8 && bitsPerPixel == 8) ||
                         (compression == kCompressionRle4 && bitsPerPixel == 4) ||
                         (compression == kCompressionBitfields && IsOneOf(bitsPerPixel, {16, 32}));
  if (!supported) {
    std::snprintf(text, sizeof text, "unsupported compression %u for %u bits", compression,
                  bitsPerPixel);
    return text;
  }
  if (rle && height < 0) {
    return "run-length data cannot be top down";
  }

  // Colour masks follow a plain info header; the later headers hold them inside.
  std::size_t tableStart = kFileHeaderSize + headerSize;
  if (compression == kCompressionBitfields) {
    const std::size_t masksAt = kFileHeaderSize + kInfoHeaderSize;
    if (headerSize == kInfoHeaderSize) {
      tableStart += kBitfieldMasksSize;
      if (size < tableStart) {
        return "truncated in the colour masks";
      }
    }
    if (!AreMasksSound(ReadLe32(bytes, masksAt), ReadLe32(bytes, masksAt + 4),
                       ReadLe32(bytes, masksAt + 8), bitsPerPixel)) {
      return "bad colour masks";
    }
  }
  if (bitsPerPixel <= 8) {
    const uint32_t maxColors = 1u << bitsPerPixel;
    const uint32_t colors = colorsUsed == 0 ? maxColors : colorsUsed;
    if (colors > maxColors) {
      std::snprintf(text, sizeof text, "palette of %u colours for %u bits", colors, bitsPerPixel);
      return text;
    }
    tableStart += std::size_t{colors} * (core ? 3 : 4);
    if (size < tableStart) {
      return "truncated in the palette";
    }
  }
  if (pixelOffset < tableStart) {
    std::snprintf(text, sizeof text, "pixel data offset %u overlaps the headers", pixelOffset);
    return text;
  }
  if (pixelOffset >= size) {
    std::snprintf(text, sizeof text, "pixel data offset %u past the end of the file (%zu bytes)",
                  pixelOffset, size);
    return text;
  }
  // Run-length data has no fixed size; SDL's decoder stops at the end of the file.
  const int64_t rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
  const int64_t needed = rle ? imageSize : rowBytes * rows;
  if (int64_t{pixelOffset} + needed > static_cast<int64_t>(size)) {
    std::snprintf(text, sizeof text, "truncated in the pixel data (%zu of %lld bytes)",
                  size - pixelOffset, static_cast<long long>(needed));
    return text;
  }
  return std::string();
}

// Converts what SDL read to the back buffer's format. An empty string on success.
std::string ConvertSurface(SDL_Surface* surface, DecodedPicture* picture) {
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_XRGB8888, 0);
  if (converted == nullptr) {
    return std::string("cannot convert: ") + SDL_GetError();
  }
  if (SDL_LockSurface(converted) != 0) {
    SDL_FreeSurface(converted);
    return std::string("cannot convert: ") + SDL_GetError();
  }
  const std::size_t width = static_cast<std::size_t>(converted->w);
  const std::size_t height = static_cast<std::size_t>(converted->h);
  picture->width = converted->w;
  picture->height = converted->h;
  picture->pixels.resize(width * height);
  for (std::size_t y = 0; y < height; ++y) {
    const auto* from =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(converted->pixels) +
                                          y * static_cast<std::size_t>(converted->pitch));
    uint32_t* row = picture->pixels.data() + y * width;
    for (std::size_t x = 0; x < width; ++x) {
      row[x] = from[x] & kPictureColorBits;
    }
  }
  SDL_UnlockSurface(converted);
  SDL_FreeSurface(converted);
  return std::string();
}

}  // namespace

std::string DecodeBmp(const std::vector<uint8_t>& bytes, DecodedPicture* picture) {
  *picture = DecodedPicture{};
  std::string reason = ValidateBmp(bytes);
  if (!reason.empty()) {
    return reason;
  }
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (stream == nullptr) {
    return SDL_GetError();
  }
  SDL_Surface* surface = SDL_LoadBMP_RW(stream, 1);
  if (surface == nullptr) {
    return std::string("unreadable: ") + SDL_GetError();
  }
  reason = ConvertSurface(surface, picture);
  SDL_FreeSurface(surface);
  if (!reason.empty()) {
    *picture = DecodedPicture{};
  }
  return reason;
}
