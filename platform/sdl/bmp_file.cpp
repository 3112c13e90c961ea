// BMP files: every header field checked against what the file holds, then the
// pixels decoded into the back buffer's format by our own code, in one allocation
// whose size is known before it is made. A pure function of the file's bytes.
#include "platform/sdl/bmp_file.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>

namespace {
// ---- BMP layout (all fields little-endian) ----
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kPixelOffsetField = 10;
constexpr std::size_t kHeaderSizeField = 14;
constexpr uint32_t kCoreHeaderSize = 12;       // OS/2 1.x: 16-bit sizes, 3-byte palette
constexpr uint32_t kInfoHeaderSize = 40;       // Windows 3; later versions grow it
constexpr uint32_t kAlphaMaskHeaderSize = 56;  // the first with an alpha mask
constexpr uint32_t kCompressionRgb = 0;
constexpr uint32_t kCompressionRle8 = 1;
constexpr uint32_t kCompressionRle4 = 2;
constexpr uint32_t kCompressionBitfields = 3;
constexpr std::size_t kMasksField = kFileHeaderSize + kInfoHeaderSize;
constexpr std::size_t kBitfieldMasksSize = 12;  // red, green, blue
constexpr std::size_t kAlphaMaskField = kMasksField + kBitfieldMasksSize;
constexpr uint32_t kMaxPaletteColors = 256;
// The most pixels two bytes of run-length data can set: one encoded run.
constexpr int64_t kMaxRunPixels = 255;

// ---- Pixel layouts of 16 and 32 bits ----
struct Masks {
  uint32_t red = 0;
  uint32_t green = 0;
  uint32_t blue = 0;
  uint32_t alpha = 0;
};

constexpr bool operator==(const Masks& a, const Masks& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

// Without colour masks the pixels are 5-5-5 at 16 bits and B, G, R, X at 32.
constexpr Masks kPlain16 = {0x7C00, 0x03E0, 0x001F, 0};
constexpr Masks kPlain32 = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
constexpr Masks kRgb565 = {0xF800, 0x07E0, 0x001F, 0};
// These masks (6-5-5, blue on top) are read as red-first 5-6-5, as the loader always
// has read them.
constexpr Masks kRgb565Misnamed = {0x003F, 0x07C0, 0xF800, 0};

// The masks the loader takes (the alpha mask is read from version 3 headers on, and
// alpha is then dropped): the usual orders of 5-5-5, 5-6-5, 4-4-4-4, 5-5-5-1,
// 8-8-8(-8) and 10-10-10-2.
constexpr Masks kKnownMasks16[] = {
    kPlain16,
    {0x001F, 0x03E0, 0x7C00, 0},
    kRgb565,
    {0x001F, 0x07E0, 0xF800, 0},
    kRgb565Misnamed,
    {0x0F00, 0x00F0, 0x000F, 0xF000},
    {0xF000, 0x0F00, 0x00F0, 0x000F},
    {0x000F, 0x00F0, 0x0F00, 0xF000},
    {0x00F0, 0x0F00, 0xF000, 0x000F},
    {0x7C00, 0x03E0, 0x001F, 0x8000},
    {0xF800, 0x07C0, 0x003E, 0x0001},
    {0x001F, 0x03E0, 0x7C00, 0x8000},
    {0x003E, 0x07C0, 0xF800, 0x0001},
};
constexpr Masks kKnownMasks32[] = {
    kPlain32,
    {0xFF000000, 0x00FF0000, 0x0000FF00, 0},
    {0x000000FF, 0x0000FF00, 0x00FF0000, 0},
    {0x0000FF00, 0x00FF0000, 0xFF000000, 0},
    {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
    {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF},
    {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
    {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF},
    {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000},
};

// One channel of a stored pixel: where it sits and how many bits it has.
struct Channel {
  int shift = 0;
  int bits = 0;
};

Channel ChannelOf(uint32_t mask) { return {__builtin_ctz(mask), __builtin_popcount(mask)}; }

// A channel scaled to 8 bits: a narrower one rounding down, v * 255 / (2^bits - 1),
// a wider one keeping its top 8 bits.
uint32_t Widen(uint32_t pixel, Channel channel) {
  const uint32_t largest = (uint32_t{1} << channel.bits) - 1;
  const uint32_t value = pixel >> channel.shift & largest;
  return channel.bits > 8 ? value >> (channel.bits - 8) : value * 255 / largest;
}

// The green of 5-6-5 pixels stored red first is scaled in two halves, the 3 bits in
// each byte on their own, and the halves added (so 63 gives 254): SDL's converter
// reads it through one table a byte, and the loader has always shown it so.
uint32_t WidenRgb565Green(uint32_t pixel) {
  const uint32_t green = pixel >> 5 & 0x3F;
  return (green & 0x38) * 255 / 0x3F + (green & 0x07) * 255 / 0x3F;
}

// ---- Reading the headers ----

uint32_t ReadLe16(const uint8_t* at) { return uint32_t{at[0]} | uint32_t{at[1]} << 8; }

uint32_t ReadLe32(const uint8_t* at) { return ReadLe16(at) | ReadLe16(at + 2) << 16; }

uint32_t ReadLe16(const std::vector<uint8_t>& bytes, std::size_t at) {
  return ReadLe16(bytes.data() + at);
}

uint32_t ReadLe32(const std::vector<uint8_t>& bytes, std::size_t at) {
  return ReadLe32(bytes.data() + at);
}

bool IsOneOf(uint32_t value, std::initializer_list<uint32_t> choices) {
  return std::find(choices.begin(), choices.end(), value) != choices.end();
}

bool AreMasksSound(uint32_t red, uint32_t green, uint32_t blue, uint32_t bitsPerPixel) {
  const uint64_t limit = uint64_t{1} << bitsPerPixel;
  return red != 0 && green != 0 && blue != 0 && (red & green) == 0 && (red & blue) == 0 &&
         (green & blue) == 0 && (red | green | blue) < limit;
}

// What the headers say, once every field has been checked against the file.
struct Layout {
  int64_t width = 0;
  int64_t rows = 0;
  bool topDown = false;
  bool core = false;
  uint32_t bitsPerPixel = 0;
  uint32_t compression = kCompressionRgb;
  std::size_t paletteAt = 0;
  uint32_t colors = 0;         // palette entries, 1 to 256, at 8 bits or fewer
  std::size_t pixelsAt = 0;    // the first byte of the pixel data
  std::size_t pixelBytes = 0;  // the rows, or the whole run-length stream
  std::size_t rowBytes = 0;    // uncompressed rows, padded to 4 bytes
  Masks masks;                 // 16 and 32 bits: what the pixels are decoded by
};

// Checks every header field, that the palette and the pixel data lie within the
// file, and that the picture is one we can hold, before anything is allocated. An
// empty string when the file is sound, else what is wrong with it.
std::string ReadLayout(const std::vector<uint8_t>& bytes, Layout* layout) {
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
  if (!core && !IsOneOf(headerSize, {kInfoHeaderSize, 52, kAlphaMaskHeaderSize, 108, 124})) {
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
  Masks masks = bitsPerPixel == 16 ? kPlain16 : kPlain32;
  if (compression == kCompressionBitfields) {
    if (headerSize == kInfoHeaderSize) {
      tableStart += kBitfieldMasksSize;
      if (size < tableStart) {
        return "truncated in the colour masks";
      }
    }
    masks = {ReadLe32(bytes, kMasksField), ReadLe32(bytes, kMasksField + 4),
             ReadLe32(bytes, kMasksField + 8),
             headerSize >= kAlphaMaskHeaderSize ? ReadLe32(bytes, kAlphaMaskField) : 0};
    if (!AreMasksSound(masks.red, masks.green, masks.blue, bitsPerPixel)) {
      return "bad colour masks";
    }
    const Masks* known = bitsPerPixel == 16 ? std::begin(kKnownMasks16) : std::begin(kKnownMasks32);
    const Masks* knownEnd = bitsPerPixel == 16 ? std::end(kKnownMasks16) : std::end(kKnownMasks32);
    if (std::find(known, knownEnd, masks) == knownEnd) {
      std::snprintf(text, sizeof text,
                    "unreadable: no pixel layout for the colour masks %08x %08x %08x %08x",
                    masks.red, masks.green, masks.blue, masks.alpha);
      return text;
    }
    if (masks == kRgb565Misnamed) {
      masks = kRgb565;
    }
  }
  uint32_t colors = 0;
  const std::size_t paletteAt = tableStart;
  if (bitsPerPixel <= 8) {
    const uint32_t maxColors = 1u << bitsPerPixel;
    colors = colorsUsed == 0 ? maxColors : colorsUsed;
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
  // Run-length data has no fixed size: without one in the header it runs to the
  // end of the file.
  const int64_t available = static_cast<int64_t>(size) - pixelOffset;
  const int64_t rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
  const int64_t needed = rle ? (imageSize != 0 ? imageSize : available) : rowBytes * rows;
  if (needed > available) {
    std::snprintf(text, sizeof text, "truncated in the pixel data (%lld of %lld bytes)",
                  static_cast<long long>(available), static_cast<long long>(needed));
    return text;
  }
  // Checked before anything is allocated or decoded: a few bytes cannot stand for a
  // large picture.
  if (rle && width * rows > kMaxRunPixels * (needed / 2)) {
    std::snprintf(text, sizeof text, "%lld bytes of run-length data cannot encode %lldx%lld pixels",
                  static_cast<long long>(needed), static_cast<long long>(width),
                  static_cast<long long>(rows));
    return text;
  }

  layout->width = width;
  layout->rows = rows;
  layout->topDown = height < 0;
  layout->core = core;
  layout->bitsPerPixel = bitsPerPixel;
  layout->compression = compression;
  layout->paletteAt = paletteAt;
  layout->colors = colors;
  layout->pixelsAt = pixelOffset;
  layout->pixelBytes = static_cast<std::size_t>(needed);
  layout->rowBytes = static_cast<std::size_t>(rowBytes);
  layout->masks = masks;
  return std::string();
}

// ---- Decoding the pixels ----

using Palette = std::array<uint32_t, kMaxPaletteColors>;

// Unused entries stay black: an index is checked against the colours before use.
Palette ReadPalette(const std::vector<uint8_t>& bytes, const Layout& layout) {
  Palette palette{};
  const std::size_t entrySize = layout.core ? 3 : 4;
  for (std::size_t i = 0; i < layout.colors; ++i) {
    const uint8_t* entry = bytes.data() + layout.paletteAt + i * entrySize;  // B, G, R(, 0)
    palette[i] = uint32_t{entry[2]} << 16 | uint32_t{entry[1]} << 8 | entry[0];
  }
  return palette;
}

std::string OutsideThePalette(uint32_t index, uint32_t colors) {
  char text[96];
  std::snprintf(text, sizeof text,
                "unreadable: a pixel outside the palette (index %u of %u colours)", index, colors);
  return text;
}

// Rows of 1, 4 or 8 bits a pixel, the leftmost pixel in a byte's top bits.
std::string DecodeIndexed(const std::vector<uint8_t>& bytes, const Layout& layout,
                          const Palette& palette, uint32_t* pixels) {
  const uint32_t bits = layout.bitsPerPixel;
  const uint32_t indexMask = (1u << bits) - 1;
  const std::size_t width = static_cast<std::size_t>(layout.width);
  const std::size_t rows = static_cast<std::size_t>(layout.rows);
  for (std::size_t r = 0; r < rows; ++r) {
    const uint8_t* from = bytes.data() + layout.pixelsAt + r * layout.rowBytes;
    uint32_t* to = pixels + (layout.topDown ? r : rows - 1 - r) * width;
    for (std::size_t x = 0; x < width; ++x) {
      const std::size_t bit = x * bits;
      const uint32_t index = from[bit / 8] >> (8 - bits - bit % 8) & indexMask;
      if (index >= layout.colors) {
        return OutsideThePalette(index, layout.colors);
      }
      to[x] = palette[index];
    }
  }
  return std::string();
}

// Rows of 16, 24 or 32 bits a pixel.
void DecodeDirect(const std::vector<uint8_t>& bytes, const Layout& layout, uint32_t* pixels) {
  const Channel red = ChannelOf(layout.masks.red);
  const Channel green = ChannelOf(layout.masks.green);
  const Channel blue = ChannelOf(layout.masks.blue);
  const bool rgb565 = layout.bitsPerPixel == 16 && layout.masks == kRgb565;
  const std::size_t width = static_cast<std::size_t>(layout.width);
  const std::size_t rows = static_cast<std::size_t>(layout.rows);
  for (std::size_t r = 0; r < rows; ++r) {
    const uint8_t* from = bytes.data() + layout.pixelsAt + r * layout.rowBytes;
    uint32_t* to = pixels + (layout.topDown ? r : rows - 1 - r) * width;
    for (std::size_t x = 0; x < width; ++x) {
      if (layout.bitsPerPixel == 24) {
        const uint8_t* at = from + x * 3;  // B, G, R
        to[x] = uint32_t{at[2]} << 16 | uint32_t{at[1]} << 8 | at[0];
        continue;
      }
      const uint32_t stored =
          layout.bitsPerPixel == 16 ? ReadLe16(from + x * 2) : ReadLe32(from + x * 4);
      const uint32_t wideGreen = rgb565 ? WidenRgb565Green(stored) : Widen(stored, green);
      to[x] = Widen(stored, red) << 16 | wideGreen << 8 | Widen(stored, blue);
    }
  }
}

// Run-length data, from the bottom row up. An encoded run repeats one index (at 4
// bits, alternates two); an absolute run lists its indexes, padded to 16 bits; end
// of line moves to the start of the row above; a delta moves right and up. Pixels a
// run would set right of its row's end, or once the position has moved above the
// top row, are dropped (the run's bytes are still read); pixels no run sets keep
// palette colour 0. The picture ends at end of bitmap or where the data ends
// between two commands; a command cut short by the end of the data is refused.
std::string DecodeRunLengths(const std::vector<uint8_t>& bytes, const Layout& layout,
                             const Palette& palette, uint32_t* pixels) {
  const bool fourBits = layout.compression == kCompressionRle4;
  const uint32_t colors = layout.colors;
  const int64_t width = layout.width;
  const uint8_t* data = bytes.data() + layout.pixelsAt;
  const std::size_t size = layout.pixelBytes;
  std::size_t at = 0;
  int64_t x = 0;
  int64_t y = layout.rows - 1;  // top down
  const auto cut = [](const char* where) {
    return std::string("unreadable: run-length data ends inside ") + where;
  };
  // Puts count pixels of index from the position on; at 4 bits even pixels take the
  // byte's top half and odd ones its bottom half.
  const auto put = [&](int64_t count, uint32_t indexes) {
    if (y >= 0 && x < width) {
      uint32_t* row = pixels + y * width;
      const int64_t end = std::min(width, x + count);
      if (fourBits) {
        const uint32_t pair[2] = {palette[indexes >> 4], palette[indexes & 0x0F]};
        for (int64_t i = x; i < end; ++i) {
          row[i] = pair[(i - x) & 1];
        }
      } else {
        std::fill(row + x, row + end, palette[indexes]);
      }
    }
    x += count;
  };
  while (at < size) {
    if (size - at < 2) {
      return cut("a run");
    }
    const uint32_t count = data[at];
    const uint32_t value = data[at + 1];
    at += 2;
    if (count != 0) {
      const uint32_t first = fourBits ? value >> 4 : value;
      if (first >= colors) {
        return OutsideThePalette(first, colors);
      }
      if (fourBits && count > 1 && (value & 0x0F) >= colors) {
        return OutsideThePalette(value & 0x0F, colors);
      }
      put(count, value);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      --y;
    } else if (value == 1) {  // end of bitmap
      break;
    } else if (value == 2) {  // delta
      if (size - at < 2) {
        return cut("a delta");
      }
      x += data[at];
      y -= data[at + 1];
      at += 2;
    } else {  // an absolute run of value pixels
      const std::size_t runBytes = fourBits ? (value + 1) / 2 : value;
      const std::size_t padded = runBytes + runBytes % 2;
      if (size - at < padded) {
        return cut("an absolute run");
      }
      for (uint32_t i = 0; i < value; ++i) {
        const uint32_t byte = data[at + (fourBits ? i / 2 : i)];
        const uint32_t index = fourBits ? (i % 2 == 0 ? byte >> 4 : byte & 0x0F) : byte;
        if (index >= colors) {
          return OutsideThePalette(index, colors);
        }
        put(1, fourBits ? index << 4 : index);
      }
      at += padded;
    }
  }
  return std::string();
}

}  // namespace

std::string DecodeBmp(const std::vector<uint8_t>& bytes, DecodedPicture* picture) {
  *picture = DecodedPicture{};
  Layout layout;
  std::string reason = ReadLayout(bytes, &layout);
  if (!reason.empty()) {
    return reason;
  }
  const bool rle = layout.compression == kCompressionRle8 || layout.compression == kCompressionRle4;
  const Palette palette = ReadPalette(bytes, layout);
  // The one allocation. Pixels a run-length stream never sets show palette colour 0.
  picture->pixels.assign(static_cast<std::size_t>(layout.width * layout.rows), palette[0]);
  uint32_t* pixels = picture->pixels.data();
  if (rle) {
    reason = DecodeRunLengths(bytes, layout, palette, pixels);
  } else if (layout.bitsPerPixel <= 8) {
    reason = DecodeIndexed(bytes, layout, palette, pixels);
  } else {
    DecodeDirect(bytes, layout, pixels);
  }
  if (!reason.empty()) {
    *picture = DecodedPicture{};
    return reason;
  }
  picture->width = static_cast<int>(layout.width);
  picture->height = static_cast<int>(layout.rows);
  return std::string();
}
