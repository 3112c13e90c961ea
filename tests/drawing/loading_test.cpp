// Image loading over fixture BMPs the test writes itself: every depth, header, row
// order and compression read back pixel for pixel, and broken files of every kind
// refused with -1 and a reason in the log.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/bmp_file.h"
#include "platform/sdl/video_testing.h"
#include "tests/drawing/bmp_fixture.h"
#include "tests/drawing/library_fixture.h"
#include "tests/support/open_descriptors.h"

namespace {

constexpr uint32_t kSentinel = 0x5A5A5A;  // around a drawn picture; in no fixture
// At 8 bits a row of 13 pixels is padded from 13 to 16 bytes, so five rows make the 80 bytes
// quoted in the bad cases; at 24 bits 39 bytes are padded to 40, the length cut off for a missing
// last row. Changing either size means changing those numbers too.
constexpr int kFixtureWidth = 13;         // an odd width pads the rows of every depth
constexpr int kFixtureHeight = 5;

// The first entry is not black and neither is white, so a reader that ignored the palette and
// assumed plain black and white would fail.
const std::vector<uint32_t> kTwoColors = {0xC81E64, 0x000000};
// Red and blue differ in every entry but black, so swapping the two channels shows. Six entries
// also leave a 4-bit palette partly filled.
const std::vector<uint32_t> kSixColors = {0x000000, 0xFF8000, 0x0080FF,
                                          0x123456, 0xFEDCBA, 0x01FF02};
// One colour for each of the 16 values a 4-bit pixel can hold.
const std::vector<uint32_t> kSixteenColors = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
// Channels of 0 or 255 only: exact through the 5- and 6-bit channels of 16 bits.
const std::vector<uint32_t> kPureColors = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00,
                                           0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};

// Forty colours, black first: too many for 4 bits and far fewer than the 256 that 8 bits allow, so
// one list serves the short 8-bit palette as well as the depths without a palette.
std::vector<uint32_t> ManyColors() {
  std::vector<uint32_t> colors = {0x000000};
  for (uint32_t i = 1; i < 40; ++i) {
    // The mask drops what spills past 24 bits: for i = 1 the sum is 0x4B3F37 and fits, for i = 5
    // it is 0x137BB53 and becomes 0x37BB53. The odd multiplier keeps the 39 results distinct after
    // masking.
    colors.push_back((i * 0x3B1F07u + 0x102030u) & 0xFFFFFF);
  }
  return colors;
}

// A layout and the colours to encode in it. The name labels failures and, through FileName, also
// names the fixture file. The slack is the largest difference allowed in a colour channel; a case
// that leaves it out must match exactly.
struct GoodCase {
  const char* name;
  bmp::Layout layout;
  std::vector<uint32_t> colors;
  // 5- and 6-bit channels come back widened to 8 bits by SDL's own rounding.
  int channelSlack = 0;
};

// The table is shared by the exact-read, truncation and random-damage tests. The last of these
// picks cases by index from a seeded generator, so adding or removing an entry changes which files
// it damages and how.
std::vector<GoodCase> GoodCases() {
  const std::vector<uint32_t> many = ManyColors();
  // Red and blue the other way round from plain 32 bits: only reading the masks
  // gives the right colours.
  bmp::Layout swappedMasks{.bitsPerPixel = 32, .compression = bmp::kBitfields};
  // Red sits in the lowest byte here: the colour 0xFF8000 is stored as 0x000080FF, and a reader
  // that took the usual order for granted would return 0x0080FF.
  swappedMasks.redMask = 0x000000FF;
  swappedMasks.greenMask = 0x0000FF00;
  swappedMasks.blueMask = 0x00FF0000;
  // The copies are taken once the three masks are set, so both variants carry them; a mask changed
  // further down would not reach them.
  bmp::Layout swappedTopDown = swappedMasks;
  swappedTopDown.topDown = true;
  bmp::Layout swappedInV4 = swappedMasks;
  // A 108-byte header has the mask fields inside itself, whereas with a 40-byte header the masks
  // follow it, so this case reaches them by the other route.
  swappedInV4.headerSize = 108;
  bmp::Layout rgb565{.bitsPerPixel = 16, .compression = bmp::kBitfields};
  // Green has six bits and red and blue five, so reading this file as 5-5-5 would put the channel
  // borders in the wrong places.
  rgb565.redMask = 0xF800;
  rgb565.greenMask = 0x07E0;
  rgb565.blueMask = 0x001F;
  return {
      {"1-bit, bottom up", {.bitsPerPixel = 1}, kTwoColors},
      {"1-bit, top down", {.bitsPerPixel = 1, .topDown = true}, kTwoColors},
      {"4-bit, bottom up", {.bitsPerPixel = 4}, kSixteenColors},
      {"4-bit, top down", {.bitsPerPixel = 4, .topDown = true}, kSixteenColors},
      {"4-bit, short palette", {.bitsPerPixel = 4, .colorsUsed = 6}, kSixColors},
      {"8-bit, bottom up", {.bitsPerPixel = 8}, many},
      {"8-bit, top down", {.bitsPerPixel = 8, .topDown = true}, many},
      {"8-bit, short palette", {.bitsPerPixel = 8, .colorsUsed = 40}, many},
      {"16-bit 5-5-5, bottom up", {.bitsPerPixel = 16}, kPureColors, 1},
      {"16-bit 5-5-5, top down", {.bitsPerPixel = 16, .topDown = true}, kPureColors, 1},
      {"16-bit 5-6-5 masks", rgb565, kPureColors, 1},
      {"24-bit, bottom up", {.bitsPerPixel = 24}, many},
      {"24-bit, top down", {.bitsPerPixel = 24, .topDown = true}, many},
      {"32-bit, bottom up", {.bitsPerPixel = 32}, many},
      {"32-bit, top down", {.bitsPerPixel = 32, .topDown = true}, many},
      {"32-bit masks after the header", swappedMasks, many},
      {"32-bit masks, top down", swappedTopDown, many},
      {"32-bit masks inside a version 4 header", swappedInV4, many},
      {"24-bit, version 4 header", {.bitsPerPixel = 24, .headerSize = 108}, many},
      {"8-bit, version 5 header", {.bitsPerPixel = 8, .headerSize = 124}, many},
      {"24-bit, version 5 header, top down",
       {.bitsPerPixel = 24, .topDown = true, .headerSize = 124},
       many},
      {"1-bit, OS/2 core header", {.bitsPerPixel = 1, .headerSize = 12}, kTwoColors},
      {"8-bit, OS/2 core header", {.bitsPerPixel = 8, .headerSize = 12}, many},
      {"24-bit, OS/2 core header", {.bitsPerPixel = 24, .headerSize = 12}, many},
      {"8-bit run lengths", {.bitsPerPixel = 8, .compression = bmp::kRle8, .colorsUsed = 40}, many},
      {"4-bit run lengths", {.bitsPerPixel = 4, .compression = bmp::kRle4}, kSixteenColors},
  };
}

// Gives every case the same small size, so expected byte counts depend on the layout alone.
bmp::Picture FixturePicture(const std::vector<uint32_t>& colors) {
  return bmp::MakePicture(kFixtureWidth, kFixtureHeight, colors);
}

// The file name of a case: its name with everything but letters and digits as '-'.
std::string FileName(const std::string& name) {
  // Each replaced character gives its own dash: "1-bit, bottom up" becomes "1-bit--bottom-up.bmp".
  // Names that differ only in punctuation would end up in the same file.
  std::string file;
  for (const char c : name) {
    // The cast matters because std::isalnum is undefined for negative values other than EOF, which
    // a plain char can hold.
    file += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
  }
  return file + ".bmp";
}

// Compares byte by byte rather than as whole numbers, so a small error in red is not mistaken for
// a huge one. With a slack of 1, 0xFE00FF matches 0xFF00FF and 0xFD00FF does not.
bool IsClose(uint32_t actual, uint32_t expected, int slack) {
  for (const int shift : {0, 8, 16, 24}) {
    const int difference =
        static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF);
    // The top byte is no colour channel and must be equal whatever the slack.
    if (difference > slack || difference < -slack || (shift == 24 && difference != 0)) {
      return false;
    }
  }
  return true;
}

// Adds the two checks the tests rest on: that an image draws as its source picture, and that a
// file is refused for the stated reason rather than for some other one.
class LoadTest : public LibraryTest {
 protected:
  // Draws the image opaque at the origin over the sentinel colour and checks that
  // exactly the picture appears, with the sentinel right of and below it.
  static void ExpectDrawsAs(ImageHandle image, const bmp::Picture& picture,
                            const std::string& label, int channelSlack = 0) {
    // Repainting everything first removes what an earlier image left behind, so stale pixels
    // cannot pass for a correct draw when many images are checked in one test.
    DrawRectangle(0, 0, kBackBufferWidth, kBackBufferHeight, static_cast<ColorValue>(kSentinel), 1);
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but
    // carries on with its next statement.
    ASSERT_EQ(DrawImage(0, 0, image, 0), 0) << label;
    int wrong = 0;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        // The counter moves only on a mismatch, because && skips it when the pixel is close. The
        // first three mismatches are printed; later ones add no output, and the test has failed by
        // then.
        if (!IsClose(Pixel(x, y), picture.At(x, y), channelSlack) && wrong++ < 3) {
          ADD_FAILURE() << label << ": (" << x << ", " << y << ") is " << std::hex << Pixel(x, y)
                        << ", expected " << picture.At(x, y);
        }
      }
      // The picture must be smaller than the back buffer both ways: Pixel does no bounds check,
      // and x = kBackBufferWidth would read the first pixel of the next row.
      EXPECT_EQ(Pixel(picture.width, y), kSentinel) << label << ": right of row " << y;
    }
    EXPECT_EQ(Pixel(0, picture.height), kSentinel) << label << ": below";
  }

  // Expects LoadImageFile to refuse the file with a log line naming it and the reason.
  void ExpectRefused(const std::string& path, const std::string& reason, const std::string& label) {
    // The load has to come before the log is read, since it is this call that writes the line
    // looked for below.
    EXPECT_EQ(LoadImageFile(path.c_str(), 0), -1) << label;
    const std::string line = "LoadImageFile: " + path + ": ";
    const std::string log = ReadLog();
    // Searches from the end, because one test may have the same path refused many times and only
    // the latest line belongs to this call.
    const std::size_t at = log.rfind(line);
    ASSERT_NE(at, std::string::npos) << label << ": no log line for " << path;
    // Cuts out that single line, so a reason logged for another file cannot satisfy the check. If
    // no newline follows, the count is huge and substr stops at the end of the log.
    const std::string written = log.substr(at, log.find('\n', at) - at);
    EXPECT_NE(written.find(reason), std::string::npos)
        << label << ": the log says \"" << written << "\", expected \"" << reason << "\"";
  }
};

// ---- Files that load ----

TEST_F(LoadTest, EveryDepthHeaderAndRowOrderReadsExactly) {
  // Handles count up from 0 in a freshly started library, and nothing is released here, so each
  // load must return the next number.
  ImageHandle expectedHandle = 0;
  for (const GoodCase& c : GoodCases()) {
    const bmp::Picture picture = FixturePicture(c.colors);
    const ImageHandle image = LoadPicture(FileName(c.name), picture, c.layout);
    // This stops the test at the first failed load, as every expected handle after it would be off
    // by one.
    ASSERT_EQ(image, expectedHandle++) << c.name << "\n" << ReadLog();
    ExpectDrawsAs(image, picture, c.name, c.channelSlack);
  }
}

TEST_F(LoadTest, TheLargestSideLoadsAndOneMoreIsAbsurd) {
  const bmp::Picture widest = bmp::MakePicture(kMaxPictureSide, 1, kSixColors);
  const ImageHandle image = LoadPicture("widest.bmp", widest);
  ASSERT_GE(image, 0);
  DrawRectangle(0, 0, kBackBufferWidth, kBackBufferHeight, static_cast<ColorValue>(kSentinel), 1);
  // With the image starting at 640 - kMaxPictureSide, its column kMaxPictureSide - 640 falls on
  // screen column 0 and its last column on 639.
  ASSERT_EQ(DrawImage(-kMaxPictureSide + 640, 0, image, 0), 0);  // its last 640 columns
  for (int x = 0; x < kBackBufferWidth; ++x) {
    ASSERT_EQ(Pixel(x, 0), widest.At(kMaxPictureSide - 640 + x, 0)) << x;
  }
  // This file is encoded in full, with real data for the extra column, so its width is the only
  // ground for refusing it.
  const bmp::Picture tooWide = bmp::MakePicture(kMaxPictureSide + 1, 1, kSixColors);
  ASSERT_TRUE(bmp::WriteFile(FixturePath("too-wide.bmp"), bmp::EncodeBmp(tooWide, {})));
  ExpectRefused(FixturePath("too-wide.bmp"),
                "absurd dimensions " + std::to_string(kMaxPictureSide + 1) + "x1", "one too wide");
}

// The largest picture at the deepest depth, in the largest header: its file is
// within the file cap, so the pixel cap is the one that bounds a picture.
TEST_F(LoadTest, TheLargestPictureLoadsFromTheLargestFile) {
  const int width = kMaxPictureSide;
  // The division rounds down, so width times height cannot exceed the pixel cap.
  const int height = static_cast<int>(kMaxPicturePixels / kMaxPictureSide);
  const bmp::Picture largest = bmp::MakePicture(width, height, ManyColors());
  const bmp::Layout layout{.bitsPerPixel = 32, .headerSize = 124};
  // Checked before loading, so that if the caps are ever changed to contradict each other the
  // failure points at them and not at the loader.
  ASSERT_LE(static_cast<int64_t>(bmp::EncodeBmp(largest, layout).size()), kMaxPictureFileBytes);
  const ImageHandle image = LoadPicture("largest.bmp", largest, layout);
  ASSERT_GE(image, 0) << ReadLog();
  // Both offsets must be zero or negative, that is, the picture must cover the whole back buffer;
  // otherwise the loop below would ask for picture coordinates below zero.
  ASSERT_EQ(DrawImage(kBackBufferWidth - width, kBackBufferHeight - height, image, 0), 0);
  for (int y = 0; y < kBackBufferHeight; ++y) {  // its bottom-right corner
    for (int x = 0; x < kBackBufferWidth; ++x) {
      ASSERT_EQ(Pixel(x, y),
                largest.At(width - kBackBufferWidth + x, height - kBackBufferHeight + y))
          << x << ", " << y;
    }
  }
}

// ---- Files that do not ----

TEST_F(LoadTest, MissingFilesAndOtherModesAreRefused) {
  ExpectRefused(FixturePath("missing.bmp"), "No such file or directory", "missing");
  // A directory can be opened for reading on POSIX systems, so a successful open does not prove
  // there is a file to read.
  ExpectRefused(kFixtureDir, "not a regular file", "a directory");
  ASSERT_TRUE(
      bmp::WriteFile(FixturePath("good.bmp"), bmp::EncodeBmp(FixturePicture(kSixColors), {})));
  // The file itself is good, which leaves the mode as the only reason to refuse it.
  for (const int mode : {1, -1, 2, INT_MAX}) {
    EXPECT_EQ(LoadImageFile(FixturePath("good.bmp").c_str(), mode), -1) << mode;
  }
  EXPECT_NE(ReadLog().find("LoadImageFile: fixtures/good.bmp: mode 1 is not supported"),
            std::string::npos);
  EXPECT_EQ(LoadImageFile(nullptr, 0), -1);
  // Handle 0 shows that none of the refusals above used up a number.
  EXPECT_EQ(LoadImageFile(FixturePath("good.bmp").c_str(), 0), 0) << "the first handle";
}

// Paths that name no regular file of a picture's size, and a tiny file that
// declares the largest picture: each refused at once (a FIFO with no writer would
// block an ordinary open, /dev/zero never ends, the sparse file costs no disk), and
// no descriptor is left open by any refusal.
TEST_F(LoadTest, OnlyRegularFilesWithinTheCapAreReadAndNothingIsLeftOpen) {
  const std::string fifo = FixturePath("fifo.bmp");
  const std::string zero = FixturePath("zero.bmp");
  const std::string sparse = FixturePath("sparse.bmp");
  const std::string tiny = FixturePath("tiny.bmp");
  for (const std::string& path : {fifo, zero}) {
    // Leftovers of an earlier run would make mkfifo and symlink fail because the name exists. The
    // result is ignored, since on a first run there is nothing to remove; for the link, only the
    // link goes, not its target.
    unlink(path.c_str());
  }
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The link has an ordinary .bmp name but leads to a character device, so the verdict must come
  // from what the path resolves to.
  ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
  { std::ofstream create(sparse); }
  // One byte over the cap, the smallest size that must be refused. truncate needs an existing
  // file, which is why the stream above creates it first.
  ASSERT_EQ(truncate(sparse.c_str(), kMaxPictureFileBytes + 1), 0);
  // A valid one-pixel file whose header is then rewritten to the largest permitted dimensions.
  // Neither the file cap nor the dimension limits can catch it, so the refusal has to come from
  // weighing the few data bytes against the pixels they claim to encode.
  std::vector<uint8_t> declared = bmp::EncodeBmp(
      bmp::MakePicture(1, 1, {0}), {.bitsPerPixel = 8, .compression = bmp::kRle8, .colorsUsed = 1});
  bmp::PutLe32(declared, bmp::kOffsetWidth, kMaxPictureSide);
  bmp::PutLe32(declared, bmp::kOffsetHeight,
               static_cast<uint32_t>(kMaxPicturePixels / kMaxPictureSide));
  ASSERT_TRUE(bmp::WriteFile(tiny, declared));
  const std::string cap = std::to_string(kMaxPictureFileBytes);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {fifo, "not a regular file"},
      {zero, "not a regular file"},
      {kFixtureDir, "not a regular file"},
      {sparse, "file too large (" + std::to_string(kMaxPictureFileBytes + 1) + " bytes, at most " +
                   cap + ")"},
      {tiny, "4 bytes of run-length data cannot encode"},
      {FixturePath("missing.bmp"), "No such file or directory"},
  };
  // Counted after the fixtures are written and before the first refusal, so only descriptors
  // opened by the loads and the log reads can change the number.
  const int before = CountOpenDescriptors();
  // Six paths over ten rounds make 60 refusals, so a path that leaked one descriptor each time
  // would leave ten behind.
  for (int round = 0; round < 10; ++round) {
    for (const auto& [path, reason] : cases) {
      ExpectRefused(path, reason, path);
    }
  }
  EXPECT_EQ(CountOpenDescriptors(), before);
}

using Bytes = std::vector<uint8_t>;

// The bytes come from a function, so each broken file is built when its case runs and not when the
// table is made. The reason may be any fragment of the log line, which lets a case leave out
// numbers it does not care about.
struct BadCase {
  const char* name;
  std::function<Bytes()> make;
  const char* reason;  // found in the log line
};

Bytes Encode(const bmp::Layout& layout, const std::vector<uint32_t>& colors) {
  return bmp::EncodeBmp(FixturePicture(colors), layout);
}

// The usual victim: 8 bits, a palette of 40 colours, pixel data from byte 214.
Bytes Palette8() { return Encode({.bitsPerPixel = 8, .colorsUsed = 40}, ManyColors()); }

// Takes its bytes by value, so the caller's copy stays whole and can be cut again at another size.
// The size should not exceed the current one, as resize would then append zeros.
Bytes Truncated(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// Overwrites one little-endian field and returns the result, so calls can be nested to damage two
// fields of the same file.
Bytes Patched32(Bytes bytes, std::size_t at, uint32_t value) {
  bmp::PutLe32(bytes, at, value);
  return bytes;
}

Bytes Patched16(Bytes bytes, std::size_t at, uint32_t value) {
  bmp::PutLe16(bytes, at, value);
  return bytes;
}

// The three 4-byte masks follow the 54 bytes of headers in the order red, green, blue, so they
// fill bytes 54 to 65 and a cut at 60 falls within them.
Bytes Masks32() {
  return Encode({.bitsPerPixel = 32, .compression = bmp::kBitfields}, ManyColors());
}

// The header states the length of the encoded data, so a cut can be noticed before any decoding,
// unless a case sets that field to zero.
Bytes Rle8() {
  return Encode({.bitsPerPixel = 8, .compression = bmp::kRle8, .colorsUsed = 40}, ManyColors());
}

// Apart from the empty file and the one filled with 'x', each case damages a good file. The
// reasons also pin the order of the checks: a width of 8193 leaves too few pixel bytes as well,
// yet it must be reported as absurd dimensions. "unreadable" marks damage that passes the header
// checks and is refused in decoding.
std::vector<BadCase> BadCases() {
  using namespace bmp;
  // 14 bytes of file header, 40 of info header and 40 palette entries of 4 bytes each: 214. Cuts
  // on either side of it separate a palette fault from a pixel data fault.
  const std::size_t palette8Data = 14 + 40 + 40 * 4;
  return {
      {"empty", [] { return Bytes{}; }, "truncated in the file header (0 bytes)"},
      {"one byte", [] { return Truncated(Palette8(), 1); }, "truncated in the file header"},
      {"cut in the file header", [] { return Truncated(Palette8(), 13); },
       "truncated in the file header"},
      {"only the file header", [] { return Truncated(Palette8(), 14); },
       "truncated in the info header"},
      {"cut in the header size", [] { return Truncated(Palette8(), 17); },
       "truncated in the info header"},
      {"cut in the dimensions", [] { return Truncated(Palette8(), 20); },
       "truncated in the info header"},
      {"cut at the compression", [] { return Truncated(Palette8(), 30); },
       "truncated in the info header"},
      {"cut at the end of the info header", [] { return Truncated(Palette8(), 53); },
       "truncated in the info header"},
      {"version 5 header cut short",
       [] { return Truncated(Encode({.headerSize = 124}, kSixColors), 100); },
       "truncated in the info header"},
      {"cut at the palette", [] { return Truncated(Palette8(), 54); }, "truncated in the palette"},
      {"cut in the palette", [] { return Truncated(Palette8(), 100); }, "truncated in the palette"},
      {"cut at the last palette byte", [=] { return Truncated(Palette8(), palette8Data - 1); },
       "truncated in the palette"},
      {"cut in the colour masks", [] { return Truncated(Masks32(), 60); },
       "truncated in the colour masks"},
      {"cut at the pixel data", [=] { return Truncated(Palette8(), palette8Data); },
       "past the end of the file"},
      {"cut in the first row", [=] { return Truncated(Palette8(), palette8Data + 5); },
       "truncated in the pixel data (5 of 80 bytes)"},
      {"last byte missing",
       [] {
         Bytes b = Palette8();
         b.pop_back();
         return b;
       },
       "truncated in the pixel data"},
      {"24-bit, last row missing",
       [] {
         Bytes b = Encode({}, kSixColors);
         // Removes exactly one stored row: 13 pixels of 3 bytes, padded from 39 to 40.
         return Truncated(b, b.size() - 40);
       },
       "truncated in the pixel data"},
      {"run lengths cut short",
       [] {
         Bytes b = Rle8();
         return Truncated(b, b.size() - 3);
       },
       "truncated in the pixel data"},
      {"run lengths cut short without a size",
       [] {
         // Zeroing the stated size takes away the number a cut could be checked against, so the
         // same missing 3 bytes are found only when the decoder runs out of data.
         Bytes b = Patched32(Rle8(), kOffsetImageSize, 0);
         return Truncated(b, b.size() - 3);
       },
       "unreadable"},
      {"wrong magic", [] { return Patched16(Palette8(), kOffsetMagic, 'B' << 8 | 'M'); },
       "no BM signature"},
      {"zero magic", [] { return Patched16(Palette8(), kOffsetMagic, 0); }, "no BM signature"},
      {"not a picture at all", [] { return Bytes(300, 'x'); }, "no BM signature"},
      {"zero width", [] { return Patched32(Palette8(), kOffsetWidth, 0); }, "bad dimensions 0x5"},
      {"negative width",
       [] { return Patched32(Palette8(), kOffsetWidth, static_cast<uint32_t>(-13)); },
       "bad dimensions -13x5"},
      {"zero height", [] { return Patched32(Palette8(), kOffsetHeight, 0); },
       "bad dimensions 13x0"},
      {"height INT_MIN", [] { return Patched32(Palette8(), kOffsetHeight, 0x80000000u); },
       "bad dimensions 13x-2147483648"},
      {"width 8193", [] { return Patched32(Palette8(), kOffsetWidth, 8193); },
       "absurd dimensions 8193x5"},
      {"width INT_MAX", [] { return Patched32(Palette8(), kOffsetWidth, INT_MAX); },
       "absurd dimensions"},
      {"height 100000", [] { return Patched32(Palette8(), kOffsetHeight, 100000); },
       "absurd dimensions 13x100000"},
      {"height -100000",
       [] { return Patched32(Palette8(), kOffsetHeight, static_cast<uint32_t>(-100000)); },
       "absurd dimensions 13x-100000"},
      {"8192 by 8192",
       [] { return Patched32(Patched32(Palette8(), kOffsetWidth, 8192), kOffsetHeight, 8192); },
       "absurd dimensions 8192x8192"},
      {"zero bits", [] { return Patched16(Palette8(), kOffsetBitsPerPixel, 0); },
       "unsupported bit depth 0"},
      {"2 bits", [] { return Patched16(Palette8(), kOffsetBitsPerPixel, 2); },
       "unsupported bit depth 2"},
      {"7 bits", [] { return Patched16(Palette8(), kOffsetBitsPerPixel, 7); },
       "unsupported bit depth 7"},
      {"64 bits", [] { return Patched16(Palette8(), kOffsetBitsPerPixel, 64); },
       "unsupported bit depth 64"},
      {"65535 bits", [] { return Patched16(Palette8(), kOffsetBitsPerPixel, 0xFFFF); },
       "unsupported bit depth 65535"},
      {"16 bits in a core header",
       [] { return Patched16(Encode({.headerSize = 12}, kSixColors), 24, 16); },
       "unsupported bit depth 16"},
      {"no planes", [] { return Patched16(Palette8(), kOffsetPlanes, 0); }, "0 colour planes"},
      {"two planes", [] { return Patched16(Palette8(), kOffsetPlanes, 2); }, "2 colour planes"},
      {"JPEG inside", [] { return Patched32(Palette8(), kOffsetCompression, 4); },
       "unsupported compression 4 for 8 bits"},
      {"PNG inside", [] { return Patched32(Palette8(), kOffsetCompression, 5); },
       "unsupported compression 5"},
      {"compression 0xFFFFFFFF",
       [] { return Patched32(Palette8(), kOffsetCompression, 0xFFFFFFFF); },
       "unsupported compression 4294967295"},
      {"8-bit run lengths on 24 bits",
       [] { return Patched32(Encode({}, kSixColors), kOffsetCompression, kRle8); },
       "unsupported compression 1 for 24 bits"},
      {"4-bit run lengths on 8 bits",
       [] { return Patched32(Palette8(), kOffsetCompression, kRle4); },
       "unsupported compression 2 for 8 bits"},
      {"masks on 8 bits", [] { return Patched32(Palette8(), kOffsetCompression, kBitfields); },
       "unsupported compression 3 for 8 bits"},
      {"masks on 24 bits",
       [] { return Patched32(Encode({}, kSixColors), kOffsetCompression, kBitfields); },
       "unsupported compression 3 for 24 bits"},
      {"run lengths top down",
       [] { return Patched32(Rle8(), kOffsetHeight, static_cast<uint32_t>(-kFixtureHeight)); },
       "cannot be top down"},
      {"a zero mask", [] { return Patched32(Masks32(), kOffsetAfterInfoHeader + 4, 0); },
       "bad colour masks"},
      {"overlapping masks", [] { return Patched32(Masks32(), kOffsetAfterInfoHeader, 0x00FFFF00); },
       "bad colour masks"},
      {"a 16-bit mask past 16 bits",
       [] {
         // Starts from valid 5-5-5 masks and then moves red to bits 16 to 23, which a 16-bit pixel
         // does not have. Everything else in the file stays valid.
         bmp::Layout layout{.bitsPerPixel = 16, .compression = kBitfields};
         layout.redMask = 0x7C00;
         layout.greenMask = 0x03E0;
         layout.blueMask = 0x001F;
         return Patched32(Encode(layout, kPureColors), kOffsetAfterInfoHeader, 0x00FF0000);
       },
       "bad colour masks"},
      {"masks SDL has no format for",
       [] {
         // Green moves to the lowest byte and blue to the middle one. The masks still do not
         // overlap and none is zero, so they pass the mask check and the refusal comes later.
         return Patched32(Patched32(Masks32(), kOffsetAfterInfoHeader + 4, 0x000000FF),
                          kOffsetAfterInfoHeader + 8, 0x0000FF00);
       },
       "unreadable"},
      {"header size 0", [] { return Patched32(Palette8(), kOffsetHeaderSize, 0); },
       "unsupported info header size 0"},
      {"header size 39", [] { return Patched32(Palette8(), kOffsetHeaderSize, 39); },
       "unsupported info header size 39"},
      {"OS/2 2 header", [] { return Patched32(Palette8(), kOffsetHeaderSize, 64); },
       "unsupported info header size 64"},
      {"header size 0xFFFFFFFF",
       [] { return Patched32(Palette8(), kOffsetHeaderSize, 0xFFFFFFFF); },
       "unsupported info header size 4294967295"},
      {"257 colours for 8 bits", [] { return Patched32(Palette8(), kOffsetColorsUsed, 257); },
       "palette of 257 colours for 8 bits"},
      {"a huge palette", [] { return Patched32(Palette8(), kOffsetColorsUsed, 0xFFFFFFFF); },
       "palette of 4294967295 colours"},
      {"17 colours for 4 bits",
       [] { return Patched32(Encode({.bitsPerPixel = 4}, kSixColors), kOffsetColorsUsed, 17); },
       "palette of 17 colours for 4 bits"},
      {"3 colours for 1 bit",
       [] { return Patched32(Encode({.bitsPerPixel = 1}, kTwoColors), kOffsetColorsUsed, 3); },
       "palette of 3 colours for 1 bits"},
      {"a pixel outside the palette", [] { return Patched32(Palette8(), kOffsetColorsUsed, 2); },
       "unreadable"},
      {"pixel data past the end",
       [] {
         Bytes b = Palette8();
         // The file has 214 + 80 = 294 bytes, so the offset becomes 304, beyond anything that
         // could be read.
         return Patched32(b, kOffsetPixelData, static_cast<uint32_t>(b.size() + 10));
       },
       "past the end of the file"},
      {"pixel data at 0xFFFFFFFF",
       [] { return Patched32(Palette8(), kOffsetPixelData, 0xFFFFFFFF); },
       "pixel data offset 4294967295 past the end"},
      {"pixel data at 0", [] { return Patched32(Palette8(), kOffsetPixelData, 0); },
       "pixel data offset 0 overlaps the headers"},
      {"pixel data inside the palette", [] { return Patched32(Palette8(), kOffsetPixelData, 60); },
       "overlaps the headers"},
      {"pixel data running past the end",
       [] {
         Bytes b = Palette8();
         // The offset becomes 294 - 40 = 254. That is past the palette and inside the file, so
         // both offset checks pass and only the count of remaining bytes shows the fault.
         return Patched32(b, kOffsetPixelData, static_cast<uint32_t>(b.size() - 40));
       },
       "truncated in the pixel data (40 of 80 bytes)"},
  };
}

TEST_F(LoadTest, BrokenFilesAreRefusedWithAReason) {
  for (const BadCase& c : BadCases()) {
    const std::string path = FixturePath(FileName(c.name));
    // A failed write ends the test here; otherwise a stale file of that name could be judged in
    // place of the intended one.
    ASSERT_TRUE(bmp::WriteFile(path, c.make())) << path;
    ExpectRefused(path, c.reason, c.name);
  }
}

// Every proper prefix of every good fixture is refused (the run-length ones by the
// size in their header).
TEST_F(LoadTest, EveryTruncationIsRefused) {
  for (const GoodCase& c : GoodCases()) {
    const Bytes whole = bmp::EncodeBmp(FixturePicture(c.colors), c.layout);
    const std::string path = FixturePath("cut-" + FileName(c.name));
    // Runs from the empty file to one byte short of the whole. For 24-bit rows that last byte is
    // mere padding, and losing it must still be refused.
    for (std::size_t size = 0; size < whole.size(); ++size) {
      ASSERT_TRUE(bmp::WriteFile(path, Truncated(whole, size)));
      ASSERT_EQ(LoadImageFile(path.c_str(), 0), -1) << c.name << " cut to " << size << " bytes";
    }
  }
}

// Run-length data without a size in its header is cut anywhere: SDL's decoder must
// refuse it (or, where the cut falls after the last row, load what is there).
TEST_F(LoadTest, RunLengthDataCutAnywhereNeverCrashes) {
  for (const uint32_t compression : {bmp::kRle8, bmp::kRle4}) {
    // The run-length kind decides the depth, as each is valid for one only. The sixteen colours
    // used below fit both.
    bmp::Layout layout{.bitsPerPixel = compression == bmp::kRle8 ? 8 : 4,
                       .compression = compression};
    Bytes whole = bmp::EncodeBmp(FixturePicture(kSixteenColors), layout);
    bmp::PutLe32(whole, bmp::kOffsetImageSize, 0);
    // The offset is little-endian, and its low byte alone may not be enough: 1078, a full
    // 256-colour palette after 54 header bytes, is 0x36 | 0x04 << 8. Starting there leaves headers
    // and palette intact, so every cut falls in the run-length data.
    const uint32_t dataStart = whole[bmp::kOffsetPixelData] | whole[bmp::kOffsetPixelData + 1] << 8;
    for (std::size_t size = dataStart; size < whole.size(); ++size) {
      const std::string path = FixturePath("rle-cut.bmp");
      ASSERT_TRUE(bmp::WriteFile(path, Truncated(whole, size)));
      const ImageHandle image = LoadImageFile(path.c_str(), 0);
      // Either outcome of the load is accepted, but a handle that is returned must stand for an
      // image that can be drawn.
      if (image >= 0) {
        EXPECT_EQ(DrawImage(0, 0, image, 1), 0);
      }
    }
  }
}

// Random damage to good files: each load either refuses or gives an image that
// draws.
TEST_F(LoadTest, RandomDamageNeverCrashes) {
  // The fixed seed gives the same sequence on each run, so a failing round can be repeated.
  std::mt19937 random(20240601);
  const std::vector<GoodCase> cases = GoodCases();
  const std::string path = FixturePath("damaged.bmp");
  for (int round = 0; round < 3000; ++round) {
    const GoodCase& c = cases[random() % cases.size()];
    Bytes bytes = bmp::EncodeBmp(FixturePicture(c.colors), c.layout);
    // One to four damaged bytes per file, so that faults also occur in combination.
    const int hits = 1 + static_cast<int>(random() % 4);
    for (int hit = 0; hit < hits; ++hit) {
      // Mostly in the headers and palette, where the damage matters most.
      const std::size_t span =
          random() % 2 == 0 ? std::min<std::size_t>(bytes.size(), 64) : bytes.size();
      // A hit may land in pixel data or write the value already there, so a damaged file can still
      // be a valid picture; that is why the load below may succeed.
      bytes[random() % span] = static_cast<uint8_t>(random());
    }
    ASSERT_TRUE(bmp::WriteFile(path, bytes));
    const ImageHandle image = LoadImageFile(path.c_str(), 0);
    if (image >= 0) {
      // x runs from -20 to 619 and y from -20 to 459, so images hang over the edges or, at 13
      // pixels wide, lie wholly outside. Drawing must report success even then.
      EXPECT_EQ(DrawImage(static_cast<int>(random() % 640) - 20,
                          static_cast<int>(random() % 480) - 20, image, 1),
                0);
      // The mirrored draw starts just outside the top-left corner, so clipping there is exercised
      // for every image that loads.
      EXPECT_EQ(DrawImageMirrored(-3, -3, image, 0), 0);
    }
  }
}

}  // namespace
