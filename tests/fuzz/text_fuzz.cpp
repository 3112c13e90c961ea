// Fuzzes the text drawing with any bytes at any place: the input's first eight
// bytes are x and y (32-bit, little-endian), the rest is the Shift-JIS text. The
// text may light only its own box: from x to x + 8 * length (the last cell's
// emboldened column), from y for the font's 16 rows, clipped to the 640x480 target.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/sdl/internal.h"
#include "platform/sdl/text_testing.h"

namespace {

constexpr std::size_t kPlaceBytes = 8;
constexpr int64_t kBoxHeight = 16;
constexpr int64_t kAdvancePerByte = 8;  // half width a byte, full width two
constexpr int64_t kEmboldenColumns = 1;
// The top byte set, which the drawing must drop as the back buffer stores colours.
constexpr ColorValue kColor = static_cast<ColorValue>(0xFF123456u);
constexpr uint32_t kInk = 0x00123456u;

std::vector<uint32_t> target(std::size_t{kBackBufferWidth} * kBackBufferHeight);

const uint32_t kBlankLine[kBackBufferWidth] = {};

// Compared whole rather than pixel by pixel: the check must not cost more than
// the drawing, or the fuzzer spends its time here.
bool IsBlank(const uint32_t* pixels, int64_t count) {
  return std::memcmp(pixels, kBlankLine, static_cast<std::size_t>(count) * sizeof *pixels) == 0;
}

int32_t ReadLe32(const uint8_t* bytes) {
  return static_cast<int32_t>(uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 |
                              uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!StartText()) {
    std::fprintf(stderr, "text_fuzz: no default font (fonts-ipafont-gothic)\n");
    std::exit(1);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kPlaceBytes) {
    return 0;
  }
  const int32_t x = ReadLe32(data);
  const int32_t y = ReadLe32(data + 4);
  const std::size_t length = size - kPlaceBytes;
  if (DrawTextBytesIntoForTesting(target.data(), x, y, kColor,
                                  reinterpret_cast<const char*>(data + kPlaceBytes), length) != 0) {
    std::fprintf(stderr, "text_fuzz: the drawing refused with the font open\n");
    std::abort();
  }
  // Outside the box every pixel must still be blank; inside it a pixel is blank or
  // the ink, and is cleared for the next input.
  const int64_t top = y;
  const int64_t left = std::clamp<int64_t>(x, 0, kBackBufferWidth);
  const int64_t right = std::clamp<int64_t>(
      int64_t{x} + kAdvancePerByte * static_cast<int64_t>(length) + kEmboldenColumns, 0,
      kBackBufferWidth);
  for (int64_t row = 0; row < kBackBufferHeight; ++row) {
    uint32_t* line = target.data() + row * kBackBufferWidth;
    const bool inBox = row >= top && row < top + kBoxHeight;
    const int64_t boxLeft = inBox ? left : kBackBufferWidth;
    const int64_t boxRight = inBox ? std::max(left, right) : kBackBufferWidth;
    if (!IsBlank(line, boxLeft) || !IsBlank(line + boxRight, kBackBufferWidth - boxRight)) {
      std::fprintf(stderr, "text_fuzz: row %lld lit outside the box of %zu bytes at (%d, %d)\n",
                   static_cast<long long>(row), length, x, y);
      std::abort();
    }
    for (int64_t column = boxLeft; column < boxRight; ++column) {
      if (line[column] != 0 && line[column] != kInk) {
        std::fprintf(stderr, "text_fuzz: (%lld, %lld) is %08x, not the ink %08x\n",
                     static_cast<long long>(column), static_cast<long long>(row), line[column],
                     kInk);
        std::abort();
      }
      line[column] = 0;
    }
  }
  return 0;
}
