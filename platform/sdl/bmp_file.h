// The picture files' decoder: a pure function from a BMP file's bytes to its pixels
// in the back buffer's format, or the reason for refusing it. No window, no SDL
// state: the loader, its tests and its fuzz target all call it directly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The game's largest picture is the 640x480 background. A side of at most 2048 and
// at most 2048 x 1024 pixels in all (8 MB decoded, as much again for the mirrored
// copy) still take a 1024x1024 picture, and bound what a corrupt or hostile header
// can make the loader allocate.
inline constexpr int kMaxPictureSide = 2048;
inline constexpr int64_t kMaxPicturePixels = int64_t{2048} * 1024;
// The largest picture stored uncompressed at 32 bits (no depth takes more than 4
// bytes a pixel, padding included), with 4 KB for the headers (at most 138 bytes),
// a palette (at most 1 KB) and a small gap before the pixels.
inline constexpr int64_t kMaxPictureFileBytes = kMaxPicturePixels * 4 + 4096;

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
