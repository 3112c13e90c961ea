// The BMP decoder alone, on small files built here byte by byte: run-length streams
// and their edges read back pixel for pixel, the scaling of every 16- and 32-bit
// layout, the picture size limits, and refusals with their reasons. No window.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/bmp_file.h"
#include "tests/drawing/bmp_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

using bmp::detail::Append16;
using bmp::detail::Append32;

// A file of the given info header (40 bytes, or 56 with masks and an alpha mask),
// palette and pixel data. imageSize is written as given.
Bytes MakeFile(int width, int height, uint32_t bits, uint32_t compression, uint32_t imageSize,
               const std::vector<uint32_t>& palette, const Bytes& data,
               const std::vector<uint32_t>& masks = {}) {
  Bytes info;
  Append32(info, masks.size() == 4 ? 56 : 40);
  Append32(info, static_cast<uint32_t>(width));
  Append32(info, static_cast<uint32_t>(height));
  Append16(info, 1);
  Append16(info, bits);
  Append32(info, compression);
  Append32(info, imageSize);
  Append32(info, 2835);
  Append32(info, 2835);
  Append32(info, static_cast<uint32_t>(palette.size()));
  Append32(info, 0);
  for (const uint32_t mask : masks) {  // after a 40-byte header, or inside the 56-byte one
    Append32(info, mask);
  }
  for (const uint32_t color : palette) {
    Append32(info, color);  // B, G, R, 0
  }
  Bytes file{'B', 'M'};
  const auto pixelOffset = static_cast<uint32_t>(14 + info.size());
  Append32(file, pixelOffset + static_cast<uint32_t>(data.size()));
  Append32(file, 0);
  Append32(file, pixelOffset);
  file.insert(file.end(), info.begin(), info.end());
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

// Palette colour 0 is not black, so that pixels no run sets show.
const std::vector<uint32_t> kPalette = {0x102030, 0xFF0000, 0x00FF00, 0x0000FF};

constexpr uint32_t kStreamSize = 0xFFFFFFFF;  // imageSize: the stream's own size, and 0

Bytes RunLengthFile(int width, int height, bool fourBits, const Bytes& stream,
                    uint32_t imageSize = kStreamSize) {
  return MakeFile(width, height, fourBits ? 4 : 8, fourBits ? bmp::kRle4 : bmp::kRle8,
                  imageSize == kStreamSize ? static_cast<uint32_t>(stream.size()) : imageSize,
                  kPalette, stream);
}

// The palette indexes of the expected picture, a string a row, top row first.
std::vector<uint32_t> Expected(const std::vector<std::string>& rows) {
  std::vector<uint32_t> pixels;
  for (const std::string& row : rows) {
    for (const char index : row) {
      pixels.push_back(kPalette[static_cast<std::size_t>(index - '0')]);
    }
  }
  return pixels;
}

struct RunLengthCase {
  const char* name;
  bool fourBits;
  Bytes stream;  // the bottom row first
  std::vector<std::string> rows;
  uint32_t imageSize = kStreamSize;
};

// Pictures 4 wide and 3 high: two-byte commands are (count, index) runs, or 0 and
// then 0 end of line, 1 end of bitmap, 2 delta (right, up), 3 or more an absolute run.
std::vector<RunLengthCase> RunLengthCases() {
  return {
      {"encoded runs and ends of line",
       false,
       {4, 1, 0, 0, 2, 2, 2, 3, 0, 0, 1, 3, 0, 1},
       {"3000", "2233", "1111"}},
      {"4-bit runs alternate their two indexes",
       true,
       {3, 0x12, 0, 0, 4, 0x33, 0, 1},
       {"0000", "3333", "1210"}},
      {"a 4-bit run of one pixel uses its first index only",
       true,
       {1, 0x1F, 0, 1},
       {"0000", "0000", "1000"}},
      {"absolute runs, odd ones padded to 16 bits",
       false,
       {0, 3, 1, 2, 3, 0xEE, 0, 0, 0, 4, 3, 2, 1, 0, 0, 1},
       {"0000", "3210", "1230"}},
      {"4-bit absolute runs, padded to 16 bits, an odd one's last half unread",
       true,
       {0, 3, 0x12, 0x3F, 0, 0, 0, 4, 0x32, 0x10, 0, 0, 0, 3, 0x23, 0x1F, 0, 1},
       {"2310", "3210", "1230"}},
      {"a delta moves right and up",
       false,
       {1, 1, 0, 2, 2, 1, 1, 2, 0, 1},
       {"0000", "0002", "1000"}},
      {"a run past the row's end is clipped, not carried into the next row",
       false,
       {0, 0, 6, 1, 0, 0, 1, 2, 0, 1},
       {"2000", "1111", "0000"}},
      {"an absolute run past the row's end is clipped",
       false,
       {0, 5, 1, 2, 3, 1, 2, 0, 0, 0, 1, 3, 0, 1},
       {"0000", "3000", "1231"}},
      {"a delta past the right edge drops the rest of the row",
       false,
       {0, 2, 9, 0, 1, 1, 0, 0, 1, 2, 0, 1},
       {"0000", "2000", "0000"}},
      {"a delta above the top row drops all that follows",
       false,
       {1, 3, 0, 2, 0, 5, 4, 1, 0, 0, 4, 1, 0, 1},
       {"0000", "0000", "3000"}},
      {"ends of line above the top row drop all that follows",
       false,
       {0, 0, 0, 0, 0, 0, 4, 1, 0, 1},
       {"0000", "0000", "0000"}},
      {"data ending between two commands ends the picture",
       false,
       {4, 1, 0, 0, 2, 2},
       {"0000", "2200", "1111"}},
      {"data after the end of bitmap is not read",
       false,
       {4, 1, 0, 1, 4, 2},
       {"0000", "0000", "1111"}},
      {"data past the size in the header is not read",
       false,
       {4, 1, 0, 0, 4, 2, 0, 1},
       {"0000", "0000", "1111"},
       4},
  };
}

TEST(PictureFile, RunLengthStreamsDecodeToExactPixels) {
  for (const RunLengthCase& c : RunLengthCases()) {
    // A stream whose size the header gives reads the same with no size given.
    for (const uint32_t imageSize : {c.imageSize, uint32_t{0}}) {
      if (imageSize == 0 && c.imageSize != kStreamSize) {
        continue;
      }
      DecodedPicture picture;
      const std::string reason =
          DecodeBmp(RunLengthFile(4, 3, c.fourBits, c.stream, imageSize), &picture);
      ASSERT_EQ(reason, "") << c.name << ", image size " << imageSize;
      EXPECT_EQ(picture.width, 4) << c.name;
      EXPECT_EQ(picture.height, 3) << c.name;
      EXPECT_EQ(picture.pixels, Expected(c.rows)) << c.name << ", image size " << imageSize;
    }
  }
}

// The most pixels two bytes can set is one run of 255.
TEST(PictureFile, RunLengthPicturesAreBoundedByWhatTheirBytesCanEncode) {
  DecodedPicture picture;
  ASSERT_EQ(DecodeBmp(MakeFile(255, 1, 8, bmp::kRle8, 0, kPalette, {255, 1}), &picture), "");
  EXPECT_EQ(picture.pixels, std::vector<uint32_t>(255, kPalette[1]));

  EXPECT_EQ(DecodeBmp(MakeFile(256, 1, 8, bmp::kRle8, 0, kPalette, {255, 1}), &picture),
            "2 bytes of run-length data cannot encode 256x1 pixels");
  EXPECT_TRUE(picture.pixels.empty());
  // 60 bytes in all, declaring the largest picture there is.
  const Bytes tiny = MakeFile(2048, 1024, 8, bmp::kRle8, 0, {0}, {0, 1});
  ASSERT_EQ(tiny.size(), 60u);
  EXPECT_EQ(DecodeBmp(tiny, &picture), "2 bytes of run-length data cannot encode 2048x1024 pixels");
  // A size in the header that is smaller than the data is what counts.
  EXPECT_EQ(DecodeBmp(MakeFile(256, 1, 8, bmp::kRle8, 2, kPalette, {255, 1, 1, 1}), &picture),
            "2 bytes of run-length data cannot encode 256x1 pixels");
}

struct RefusedCase {
  const char* name;
  Bytes file;
  const char* reason;  // found in what DecodeBmp answers
};

TEST(PictureFile, DamagedDataIsRefusedWithItsReason) {
  const std::vector<RefusedCase> cases = {
      {"a run cut before its index", RunLengthFile(4, 3, false, {4, 1, 0, 0, 4}, 0),
       "run-length data ends inside a run"},
      {"an escape cut after its zero", RunLengthFile(4, 3, false, {4, 1, 0}, 0),
       "run-length data ends inside a run"},
      {"a delta cut short", RunLengthFile(4, 3, false, {0, 2, 1}, 0),
       "run-length data ends inside a delta"},
      {"an absolute run cut short", RunLengthFile(4, 3, false, {0, 4, 1, 2}, 0),
       "run-length data ends inside an absolute run"},
      {"an absolute run without its padding", RunLengthFile(4, 3, false, {0, 3, 1, 2, 3}, 0),
       "run-length data ends inside an absolute run"},
      {"a 4-bit absolute run cut short", RunLengthFile(4, 3, true, {0, 4, 0x12}, 0),
       "run-length data ends inside an absolute run"},
      {"a run outside the palette", RunLengthFile(4, 3, false, {4, 7, 0, 1}),
       "a pixel outside the palette (index 7 of 4 colours)"},
      {"a 4-bit run's second index outside the palette", RunLengthFile(4, 3, true, {2, 0x15, 0, 1}),
       "a pixel outside the palette (index 5 of 4 colours)"},
      {"an absolute run outside the palette", RunLengthFile(4, 3, false, {0, 3, 1, 9, 1, 0, 0, 1}),
       "a pixel outside the palette (index 9 of 4 colours)"},
      {"a clipped run outside the palette", RunLengthFile(4, 3, false, {0, 2, 9, 0, 4, 200, 0, 1}),
       "a pixel outside the palette (index 200 of 4 colours)"},
      {"an uncompressed pixel outside the palette",
       MakeFile(2, 1, 8, bmp::kRgb, 0, kPalette, {3, 4, 0, 0}),
       "a pixel outside the palette (index 4 of 4 colours)"},
      {"masks of no known layout",
       MakeFile(1, 1, 32, bmp::kBitfields, 0, {}, {0, 0, 0, 0}, {0x00FF0000, 0xFF, 0xFF00, 0}),
       "no pixel layout for the colour masks 00ff0000 000000ff 0000ff00 00000000"},
      {"an alpha mask of no known layout",
       MakeFile(1, 1, 16, bmp::kBitfields, 0, {}, {0, 0, 0, 0}, {0x7C00, 0x03E0, 0x001F, 0x0001}),
       "no pixel layout for the colour masks"},
  };
  for (const RefusedCase& c : cases) {
    DecodedPicture picture{1, 1, {0x123456}};
    const std::string reason = DecodeBmp(c.file, &picture);
    EXPECT_NE(reason.find(c.reason), std::string::npos)
        << c.name << ": \"" << reason << "\", expected \"" << c.reason << "\"";
    EXPECT_EQ(picture.width, 0) << c.name;
    EXPECT_TRUE(picture.pixels.empty()) << c.name;
  }
}

struct ScalingCase {
  const char* name;
  uint32_t bits;
  std::vector<uint32_t> masks;  // none: no masks (5-5-5 or B, G, R, X); 4: with alpha
  std::vector<uint32_t> stored;
  std::vector<uint32_t> colors;
};

// Narrow channels scale rounding down, v * 255 / (2^bits - 1); wide ones keep their
// top 8 bits; the green of red-first 5-6-5 scales in two halves (63 gives 254);
// alpha and unused bits are dropped.
TEST(PictureFile, EveryPixelLayoutScalesItsChannelsExactly) {
  const std::vector<ScalingCase> cases = {
      {"5-5-5", 16, {}, {0x7FFF, 0x4210, 0x0001, 0x8000}, {0xFFFFFF, 0x838383, 0x000008, 0}},
      {"5-6-5, red first",
       16,
       {0xF800, 0x07E0, 0x001F},
       {0xFFFF, 0x07E0, 0x02A0, 0x0400},
       {0xFFFEFF, 0x00FE00, 0x005400, 0x008100}},
      {"5-6-5, blue first",
       16,
       {0x001F, 0x07E0, 0xF800},
       {0xFFFF, 0x02A0, 0x001F},
       {0xFFFFFF, 0x005500, 0xFF0000}},
      {"5-6-5 masks written as 6-5-5",
       16,
       {0x003F, 0x07C0, 0xF800},
       {0xF800, 0x001F},
       {0xFF0000, 0x0000FF}},
      {"1-5-5-5 with alpha",
       16,
       {0x7C00, 0x03E0, 0x001F, 0x8000},
       {0xFC00, 0x0421},
       {0xFF0000, 0x080808}},
      {"4-4-4-4 with alpha",
       16,
       {0x0F00, 0x00F0, 0x000F, 0xF000},
       {0xF123, 0x0F00},
       {0x112233, 0xFF0000}},
      {"B, G, R, X", 32, {}, {0xFF123456}, {0x123456}},
      {"R, G, B, X", 32, {0x000000FF, 0x0000FF00, 0x00FF0000}, {0x00563412}, {0x123456}},
      {"X, B, G, R", 32, {0xFF000000, 0x00FF0000, 0x0000FF00}, {0x123456FF}, {0x123456}},
      {"10-10-10-2",
       32,
       {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000},
       {0xFFF80003, 0x00103001},
       {0xFF8000, 0x000300}},
  };
  for (const ScalingCase& c : cases) {
    Bytes data;
    for (const uint32_t value : c.stored) {
      c.bits == 16 ? Append16(data, value) : Append32(data, value);
    }
    data.resize((data.size() + 3) / 4 * 4, 0);
    const uint32_t compression = c.masks.empty() ? bmp::kRgb : bmp::kBitfields;
    DecodedPicture picture;
    ASSERT_EQ(DecodeBmp(MakeFile(static_cast<int>(c.stored.size()), 1, c.bits, compression, 0, {},
                                 data, c.masks),
                        &picture),
              "")
        << c.name;
    EXPECT_EQ(picture.pixels, c.colors) << c.name;
  }
}

struct SizeCase {
  int width;
  int height;
  bool loads;
};

// Sides up to kMaxPictureSide, pixels up to kMaxPicturePixels, checked before a byte
// of pixels is read.
TEST(PictureFile, PicturesUpToTheLimitsDecodeAndOneMoreIsAbsurd) {
  const int fullRows = static_cast<int>(kMaxPicturePixels / kMaxPictureSide);
  const std::vector<SizeCase> cases = {
      {1024, 1024, true},
      {kMaxPictureSide, fullRows, true},
      {fullRows, kMaxPictureSide, true},
      {kMaxPictureSide + 1, 1, false},
      {1, kMaxPictureSide + 1, false},
      {kMaxPictureSide, fullRows + 1, false},
      {fullRows + 1, kMaxPictureSide, false},
  };
  const std::vector<uint32_t> colors = {0x000000, 0xFF8000, 0x0080FF, 0x123456};
  for (const SizeCase& c : cases) {
    const std::string label = std::to_string(c.width) + "x" + std::to_string(c.height);
    const bmp::Picture expected = bmp::MakePicture(c.width, c.height, colors);
    DecodedPicture picture;
    const std::string reason = DecodeBmp(bmp::EncodeBmp(expected, {.bitsPerPixel = 8}), &picture);
    if (c.loads) {
      ASSERT_EQ(reason, "") << label;
      EXPECT_EQ(picture.width, c.width);
      EXPECT_EQ(picture.height, c.height);
      EXPECT_TRUE(picture.pixels == expected.pixels) << label << ": the pixels differ";
    } else {
      EXPECT_EQ(reason, "absurd dimensions " + label);
    }
  }
}

}  // namespace
