// The picture files' decoder: a pure function from a BMP file's bytes to its pixels
// in the back buffer's format, or the reason for refusing it. No window, no SDL
// state: the loader, its tests and its fuzz target all call it directly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The game's largest picture is the 640x480 background. These bound what a corrupt
// or hostile header can make the loader allocate.
inline constexpr int kMaxPictureSide = 8192;
inline constexpr int64_t kMaxPicturePixels = int64_t{4096} * 4096;
// Large enough for the largest picture stored uncompressed at 32 bits.
inline constexpr int64_t kMaxPictureFileBytes = kMaxPicturePixels * 4 + (1 << 20);

// Stored pixels keep only red, green and blue: 0x00RRGGBB.
inline constexpr uint32_t kPictureColorBits = 0x00FFFFFFu;

struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows top down, width * height
};

// Decodes the whole file's bytes. An empty string on success; else what is wrong
// with the file, and *picture is empty.
std::string DecodeBmp(const std::vector<uint8_t>& bytes, DecodedPicture* picture);
