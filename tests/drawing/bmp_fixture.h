// Small BMP files written byte by byte for the drawing and loading tests: every
// depth, header, row order and compression the loader takes, and the offsets of the
// fields a test patches to make a corrupt one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace bmp {

// A picture as the back buffer holds it: 0x00RRGGBB, rows top down.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// Fills the picture from the colours in an order with no left-right or top-bottom
// symmetry, so a mirrored or upside-down read shows.
inline Picture MakePicture(int width, int height, const std::vector<uint32_t>& colors) {
  Picture picture{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t pick = static_cast<std::size_t>(x * x + 3 * y + x * y) % colors.size();
      picture.pixels.push_back(colors[pick]);
    }
  }
  return picture;
}

// Field offsets in the file header and the 40-byte info header.
enum : std::size_t {
  kOffsetMagic = 0,
  kOffsetPixelData = 10,
  kOffsetHeaderSize = 14,
  kOffsetWidth = 18,
  kOffsetHeight = 22,
  kOffsetPlanes = 26,
  kOffsetBitsPerPixel = 28,
  kOffsetCompression = 30,
  kOffsetImageSize = 34,
  kOffsetColorsUsed = 46,
  kOffsetAfterInfoHeader = 54,  // the palette, or the colour masks of BI_BITFIELDS
};

enum : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3 };

struct Layout {
  int bitsPerPixel = 24;
  bool topDown = false;
  uint32_t headerSize = 40;  // 12 (OS/2 core), 40, 108 or 124
  uint32_t compression = kRgb;
  uint32_t colorsUsed = 0;  // palette entries written; 0 writes all 1 << bits
  // BI_BITFIELDS masks (at most 8 bits a channel): after a 40-byte header, inside
  // a larger one.
  uint32_t redMask = 0x00FF0000;
  uint32_t greenMask = 0x0000FF00;
  uint32_t blueMask = 0x000000FF;
};

inline void PutLe16(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

inline void PutLe32(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value) {
  PutLe16(bytes, at, value & 0xFFFF);
  PutLe16(bytes, at + 2, value >> 16);
}

namespace detail {

inline void Append16(std::vector<uint8_t>& bytes, uint32_t value) {
  bytes.push_back(static_cast<uint8_t>(value));
  bytes.push_back(static_cast<uint8_t>(value >> 8));
}

inline void Append32(std::vector<uint8_t>& bytes, uint32_t value) {
  Append16(bytes, value & 0xFFFF);
  Append16(bytes, value >> 16);
}

// One 8-bit channel of color into the bits of mask (which holds at most 8 bits).
inline uint32_t PackChannel(uint32_t channel, uint32_t mask) {
  const int shift = __builtin_ctz(mask);
  const int bits = __builtin_popcount(mask);
  return (channel >> (8 - bits)) << shift;
}

inline uint32_t PackColor(uint32_t color, uint32_t red, uint32_t green, uint32_t blue) {
  return PackChannel((color >> 16) & 0xFF, red) | PackChannel((color >> 8) & 0xFF, green) |
         PackChannel(color & 0xFF, blue);
}

// Runs of equal indexes, one row at a time from the bottom: (count, index) pairs,
// an end-of-line mark after each row but the last and an end-of-bitmap mark.
inline std::vector<uint8_t> EncodeRunLength(const std::vector<std::vector<uint8_t>>& rows,
                                            bool fourBits) {
  std::vector<uint8_t> data;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::vector<uint8_t>& row = rows[r];
    for (std::size_t x = 0; x < row.size();) {
      std::size_t run = 1;
      while (x + run < row.size() && row[x + run] == row[x] && run < 255) {
        ++run;
      }
      data.push_back(static_cast<uint8_t>(run));
      data.push_back(fourBits ? static_cast<uint8_t>(row[x] << 4 | row[x]) : row[x]);
      x += run;
    }
    data.push_back(0);
    data.push_back(r + 1 < rows.size() ? 0 : 1);
  }
  return data;
}

}  // namespace detail

// The whole file. Indexed depths take the picture's colours into the palette in
// order of first appearance (the rest of the palette is filler); the picture must
// not have more colours than the palette holds.
inline std::vector<uint8_t> EncodeBmp(const Picture& picture, const Layout& layout) {
  using detail::Append16;
  using detail::Append32;
  const int bits = layout.bitsPerPixel;
  const bool indexed = bits <= 8;
  const bool core = layout.headerSize == 12;

  std::vector<uint32_t> palette;
  std::vector<uint8_t> indexes;  // per pixel, rows top down
  if (indexed) {
    for (const uint32_t color : picture.pixels) {
      std::size_t index = 0;
      while (index < palette.size() && palette[index] != color) {
        ++index;
      }
      if (index == palette.size()) {
        palette.push_back(color);
      }
      indexes.push_back(static_cast<uint8_t>(index));
    }
    const std::size_t entries = layout.colorsUsed != 0 ? layout.colorsUsed : std::size_t{1} << bits;
    while (palette.size() < entries) {
      palette.push_back(0x00A0B0C0);
    }
  }

  // Rows in file order: bottom up unless top down.
  std::vector<std::vector<uint8_t>> indexRows;
  std::vector<uint8_t> pixelData;
  const std::size_t rowBytes = (static_cast<std::size_t>(picture.width) * bits + 31) / 32 * 4;
  for (int r = 0; r < picture.height; ++r) {
    const int y = layout.topDown ? r : picture.height - 1 - r;
    std::vector<uint8_t> row;
    if (indexed) {
      const auto first = indexes.begin() + static_cast<std::ptrdiff_t>(y) * picture.width;
      indexRows.emplace_back(first, first + picture.width);
      uint32_t accumulator = 0;
      int filled = 0;
      for (int x = 0; x < picture.width; ++x) {
        accumulator = accumulator << bits | indexRows.back()[static_cast<std::size_t>(x)];
        filled += bits;
        if (filled == 8) {
          row.push_back(static_cast<uint8_t>(accumulator));
          accumulator = 0;
          filled = 0;
        }
      }
      if (filled != 0) {
        row.push_back(static_cast<uint8_t>(accumulator << (8 - filled)));
      }
    } else {
      const bool masked = layout.compression == kBitfields;
      for (int x = 0; x < picture.width; ++x) {
        const uint32_t color = picture.At(x, y);
        if (bits == 24) {
          row.push_back(static_cast<uint8_t>(color));
          row.push_back(static_cast<uint8_t>(color >> 8));
          row.push_back(static_cast<uint8_t>(color >> 16));
        } else if (bits == 16) {
          const uint32_t value =
              masked ? detail::PackColor(color, layout.redMask, layout.greenMask, layout.blueMask)
                     : detail::PackColor(color, 0x7C00, 0x03E0, 0x001F);
          Append16(row, value);
        } else {
          const uint32_t value = masked ? detail::PackColor(color, layout.redMask, layout.greenMask,
                                                            layout.blueMask)
                                        : color;  // blue, green, red, then a zero byte
          Append32(row, value);
        }
      }
    }
    row.resize(rowBytes, 0);
    pixelData.insert(pixelData.end(), row.begin(), row.end());
  }
  if (layout.compression == kRle8 || layout.compression == kRle4) {
    pixelData = detail::EncodeRunLength(indexRows, layout.compression == kRle4);
  }

  std::vector<uint8_t> info;
  if (core) {
    Append32(info, 12);
    Append16(info, static_cast<uint32_t>(picture.width));
    Append16(info, static_cast<uint32_t>(picture.height));
    Append16(info, 1);
    Append16(info, static_cast<uint32_t>(bits));
  } else {
    Append32(info, layout.headerSize);
    Append32(info, static_cast<uint32_t>(picture.width));
    Append32(info, static_cast<uint32_t>(layout.topDown ? -picture.height : picture.height));
    Append16(info, 1);
    Append16(info, static_cast<uint32_t>(bits));
    Append32(info, layout.compression);
    Append32(info, static_cast<uint32_t>(pixelData.size()));
    Append32(info, 2835);  // 72 dots per inch
    Append32(info, 2835);
    Append32(info, layout.colorsUsed);
    Append32(info, 0);
    const bool masks = layout.compression == kBitfields;
    if (masks || layout.headerSize > 40) {
      Append32(info, masks ? layout.redMask : 0);
      Append32(info, masks ? layout.greenMask : 0);
      Append32(info, masks ? layout.blueMask : 0);
    }
    if (layout.headerSize > 40) {
      Append32(info, 0);           // alpha mask
      Append32(info, 0x73524742);  // colour space "sRGB"
      info.resize(108, 0);         // end points and gamma, unused with sRGB
    }
    if (layout.headerSize > 108) {
      Append32(info, 4);  // rendering intent: pictures
      info.resize(124, 0);
    }
  }
  for (const uint32_t color : palette) {
    info.push_back(static_cast<uint8_t>(color));
    info.push_back(static_cast<uint8_t>(color >> 8));
    info.push_back(static_cast<uint8_t>(color >> 16));
    if (!core) {
      info.push_back(0);
    }
  }

  std::vector<uint8_t> file{'B', 'M'};
  const uint32_t pixelOffset = static_cast<uint32_t>(14 + info.size());
  Append32(file, static_cast<uint32_t>(pixelOffset + pixelData.size()));
  Append32(file, 0);
  Append32(file, pixelOffset);
  file.insert(file.end(), info.begin(), info.end());
  file.insert(file.end(), pixelData.begin(), pixelData.end());
  return file;
}

inline bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    return false;
  }
  const bool written =
      bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace bmp
