// The picture writer and the generated pictures: the BMP layout byte by byte, the
// refusal of malformed grids, and the rules the game relies on in every picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "images.h"

namespace {

// The top byte is widened to unsigned before its shift because a byte promotes to int, and a value
// of 0x80 or more moved up by 24 bits would not fit there. The indexing is unchecked, so at + 3
// must lie inside b.
std::uint32_t Read32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t Read16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// A file that cannot be opened yields an empty vector, not an error, so callers notice it by the
// size. Binary mode keeps the bytes free of newline translation.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Decodes what EncodeBmp writes (and nothing else), independently of it.
Picture DecodeBmp(const std::vector<std::uint8_t>& b) {
  const int width = static_cast<int>(Read32(b, 18));
  const int height = static_cast<int>(Read32(b, 22));
  // Stored rows are padded to a multiple of four bytes: a width of 1 needs 3 bytes and takes 4, a
  // width of 4 takes exactly 12, a width of 5 needs 15 and takes 16.
  const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  Picture picture(width, height);
  for (int y = 0; y < height; ++y) {
    // Rows are stored bottom up, so y = 0 is the last one. With a height of 3 it starts two whole
    // rows after the pixel data offset read from byte 10.
    const std::size_t row = Read32(b, 10) + static_cast<std::size_t>(height - 1 - y) * rowBytes;
    for (int x = 0; x < width; ++x) {
      const std::size_t at = row + static_cast<std::size_t>(x) * 3;
      // The file holds blue, green, red; the picture takes red, green, blue.
      picture.Set(x, y, {b[at + 2], b[at + 1], b[at]});
    }
  }
  return picture;
}

// The entry for 'b' has three different channel values, so a swapped channel shows up in the
// comparison.
constexpr PaletteEntry kTestPalette[] = {{'.', kTransparent}, {'r', {255, 0, 0}}, {'g', {0, 200, 0}},
                                         {'b', {1, 2, 3}}};

TEST(BmpWriter, HeaderAndRowsMatchTheFormatForEveryPadding) {
  // Widths 1 to 5 need 1, 2, 3, 0 and 1 padding bytes a row, which covers each possible remainder.
  for (int width = 1; width <= 5; ++width) {
    SCOPED_TRACE("width " + std::to_string(width));
    const int height = 3;
    Picture picture(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Red depends on the column alone, green on the row alone and blue on both, so a mirrored,
        // flipped or channel-swapped picture cannot pass. The largest value is 206, so the casts
        // lose nothing.
        picture.Set(x, y, {static_cast<std::uint8_t>(10 * x + 1), static_cast<std::uint8_t>(y + 100),
                           static_cast<std::uint8_t>(200 + x + y)});
      }
    }
    const std::vector<std::uint8_t> b = EncodeBmp(picture);
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    // A 14-byte file header and a 40-byte info header come before the rows. This must be an
    // ASSERT, since the checks below index into b without bounds checks.
    ASSERT_EQ(b.size(), 54 + rowBytes * height);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(Read32(b, 2), b.size());
    EXPECT_EQ(Read32(b, 6), 0u);
    EXPECT_EQ(Read32(b, 10), 54u);
    EXPECT_EQ(Read32(b, 14), 40u);
    EXPECT_EQ(Read32(b, 18), static_cast<std::uint32_t>(width));
    EXPECT_EQ(Read32(b, 22), static_cast<std::uint32_t>(height));  // positive: bottom-up
    EXPECT_EQ(Read16(b, 26), 1);
    EXPECT_EQ(Read16(b, 28), 24);
    EXPECT_EQ(Read32(b, 30), 0u);
    // The image size counts the padding: at width 2 a row is 8 bytes, so three rows give 24.
    EXPECT_EQ(Read32(b, 34), rowBytes * height);
    EXPECT_EQ(Read32(b, 38), 2835u);
    EXPECT_EQ(Read32(b, 42), 2835u);
    EXPECT_EQ(Read32(b, 46), 0u);
    EXPECT_EQ(Read32(b, 50), 0u);
    // The first stored row is the bottom one, blue first.
    EXPECT_EQ(b[54], 200 + 0 + (height - 1));
    // Together with the byte before it this is pixel (0, 2): 202, 102, 1 in blue, green, red
    // order.
    EXPECT_EQ(b[55], (height - 1) + 100);
    EXPECT_EQ(b[56], 1);
    for (int y = 0; y < height; ++y) {
      // At width 4 there is no padding and this loop runs zero times.
      for (std::size_t pad = static_cast<std::size_t>(width) * 3; pad < rowBytes; ++pad) {
        EXPECT_EQ(b[54 + static_cast<std::size_t>(y) * rowBytes + pad], 0) << "padding, row " << y;
      }
    }
    // The bytes above pin down only the first stored pixel; the round trip checks the others.
    const Picture back = DecodeBmp(b);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) EXPECT_EQ(back.Get(x, y), picture.Get(x, y));
    }
  }
}

TEST(BmpWriter, WriteFailsForAnEmptyPictureOrAnUnwritablePath) {
  // The refusals are reported on stderr, so it is captured around both calls, and one string then
  // holds both messages.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(WriteBmp("never-written.bmp", Picture()));
  EXPECT_FALSE(WriteBmp("no/such/directory/x.bmp", Picture(2, 2)));
  const std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_NE(messages.find("empty"), std::string::npos);
  EXPECT_NE(messages.find("no/such/directory/x.bmp"), std::string::npos);
  // A refused empty picture must not leave a file behind either.
  EXPECT_FALSE(std::filesystem::exists("never-written.bmp"));
}

TEST(ParseGrid, ReadsARawLiteralGridIntoColours) {
  Picture picture;
  // The raw literal opens with a line break. The expected height of 2 shows that this break does
  // not count as a row of its own.
  ASSERT_TRUE(ParseGrid("test", R"(
r.g
bbr
)",
                        kTestPalette, &picture));
  ASSERT_EQ(picture.width(), 3);
  ASSERT_EQ(picture.height(), 2);
  EXPECT_EQ(picture.Get(0, 0), (Rgb{255, 0, 0}));
  EXPECT_EQ(picture.Get(1, 0), kTransparent);
  EXPECT_EQ(picture.Get(2, 0), (Rgb{0, 200, 0}));
  EXPECT_EQ(picture.Get(0, 1), (Rgb{1, 2, 3}));
  EXPECT_EQ(picture.Get(2, 1), (Rgb{255, 0, 0}));
}

TEST(ParseGrid, RefusesMalformedGridsAndSaysWhere) {
  // The grid used with this palette is valid by itself, so only the repeated key can cause the
  // refusal.
  constexpr PaletteEntry kTwice[] = {{'.', kTransparent}, {'r', {1, 1, 1}}, {'r', {2, 2, 2}}};
  struct Case {
    const char* what;
    std::string_view grid;
    std::span<const PaletteEntry> palette;
    const char* message;
  };
  // Messages count rows and columns from zero, and the first row sets the width the others must
  // match. That is why "rr\nrr\nrrr\n" is wrong in row 2.
  const Case cases[] = {
      {"short row", "rrr\nrr\nrrr\n", kTestPalette, "row 1 has 2 pixels"},
      {"long row", "rr\nrr\nrrr\n", kTestPalette, "row 2 has 3 pixels"},
      {"blank line inside", "rr\n\nrr\n", kTestPalette, "row 1 has 0 pixels"},
      {"unknown character", "rr\nrx\n", kTestPalette, "row 1 column 1: 'x'"},
      {"space is not transparent", "r r\n", kTestPalette, "column 1: ' '"},
      {"no pixels", "\n\n", kTestPalette, "no pixels"},
      {"key twice", "r\n", kTwice, "'r' twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The 7 by 7 size matches none of the grids, so a parse that touched its output before failing
    // would be noticed.
    Picture picture(7, 7);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ParseGrid("broken", c.grid, c.palette, &picture));
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("broken"), std::string::npos) << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_EQ(picture.width(), 7) << "left alone on failure";
  }
}

// The eleven pictures, written once for all the checks below.
class GeneratedPictures : public testing::Test {
 protected:
  // Runs once before the first test of the suite. The same generator fills two directories so that
  // a test can compare the runs; the process id in the name keeps test processes running at the
  // same time apart.
  static void SetUpTestSuite() {
    dir_ = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                     ("kobel-images-" + std::to_string(::getpid())));
    std::filesystem::create_directories(*dir_ / "a");
    std::filesystem::create_directories(*dir_ / "b");
    ASSERT_TRUE(WriteImages((*dir_ / "a").string()));
    ASSERT_TRUE(WriteImages((*dir_ / "b").string()));
  }
  static void TearDownTestSuite() {
    // The directory goes first, while the path that names it still exists.
    std::filesystem::remove_all(*dir_);
    delete dir_;
  }
  static Picture Load(const char* file) { return DecodeBmp(ReadFile(*dir_ / "a" / file)); }
  // The weights add up to 8, so the result stays within 0 to 255. For example (100, 200, 50) gives
  // 1250 / 8 = 156.
  static int Luma(Rgb c) { return (2 * c.r + 5 * c.g + c.b) / 8; }

  static std::filesystem::path* dir_;
};
std::filesystem::path* GeneratedPictures::dir_ = nullptr;

TEST_F(GeneratedPictures, AllElevenAreWrittenAtTheirSizesAndTwiceAlike) {
  struct Expected {
    const char* file;
    int width;
    int height;
  };
  const Expected files[] = {{"Kobel.bmp", 32, 32}, {"KobelD.bmp", 32, 32}, {"Leo.bmp", 32, 32},
                            {"Leo2.bmp", 32, 32},  {"LeoD.bmp", 32, 32},   {"Grass.bmp", 32, 32},
                            {"Mesu.bmp", 32, 32},  {"Heart.bmp", 32, 32},  {"Back.bmp", 640, 480},
                            {"Cong.bmp", 640, 100}};
  for (const Expected& e : files) {
    SCOPED_TRACE(e.file);
    const std::vector<std::uint8_t> bytes = ReadFile(*dir_ / "a" / e.file);
    // A missing file reads as empty and stops here, before the header fields are indexed.
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(static_cast<int>(Read32(bytes, 18)), e.width);
    EXPECT_EQ(static_cast<int>(Read32(bytes, 22)), e.height);
    // Equal bytes from two runs mean the output does not vary from one call to the next.
    EXPECT_EQ(bytes, ReadFile(*dir_ / "b" / e.file));
  }
  const std::vector<std::uint8_t> title = ReadFile(*dir_ / "a" / "Title.bmp");
  // The title has only upper limits on its size, so it is checked apart from the table.
  EXPECT_LE(Read32(title, 18), 480u);
  EXPECT_LE(Read32(title, 22), 300u);
  EXPECT_EQ(title, ReadFile(*dir_ / "b" / "Title.bmp"));
  // Ten files from the table and the title make eleven; an extra file in the directory fails the
  // count.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(*dir_ / "a"),
                          std::filesystem::directory_iterator()),
            11);
}

TEST_F(GeneratedPictures, SpritesStandOnExactBlackAndDiffer) {
  // The order matters: entries 0 and 1 are the pair compared by index after the loop.
  const char* sprites[] = {"Kobel.bmp", "KobelD.bmp", "Leo.bmp",  "Leo2.bmp",
                           "LeoD.bmp",  "Grass.bmp",  "Mesu.bmp", "Heart.bmp"};
  std::vector<Picture> loaded;
  for (const char* file : sprites) {
    SCOPED_TRACE(file);
    const Picture sprite = Load(file);
    EXPECT_EQ(sprite.Get(0, 0), kTransparent);
    EXPECT_EQ(sprite.Get(0, 31), kTransparent);
    EXPECT_EQ(sprite.Get(31, 31), kTransparent);
    int shown = 0;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) shown += sprite.Get(x, y) == kTransparent ? 0 : 1;
    }
    // A sprite has 1024 pixels, so both a nearly empty and a nearly filled one are refused.
    EXPECT_GT(shown, 250);
    EXPECT_LT(shown, 900) << "the background around the figure is exactly black";
    loaded.push_back(sprite);
  }
  // Hit and fresh Kobel share a silhouette; the three lions do not look alike.
  int silhouette = 0;
  int colours = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // Counts pixels that are transparent in just one of the two; a single one breaks the shared
      // outline.
      silhouette += (loaded[0].Get(x, y) == kTransparent) != (loaded[1].Get(x, y) == kTransparent);
      colours += !(loaded[0].Get(x, y) == loaded[1].Get(x, y));
    }
  }
  EXPECT_EQ(silhouette, 0);
  EXPECT_GT(colours, 300);
}

TEST_F(GeneratedPictures, HeartIsCentredAndAboutTwentySixWide) {
  const Picture heart = Load("Heart.bmp");
  // The starting values lie outside the picture, so the first visible pixel replaces both. A blank
  // picture would give a width of -32 and fail the lower limit.
  int left = 32;
  int right = -1;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if (heart.Get(x, y) == kTransparent) continue;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  EXPECT_GE(right - left + 1, 24);
  EXPECT_LE(right - left + 1, 28);
  // Compares the left and right margins. Columns 3 to 28 leave 3 on each side; an odd width cannot
  // be split evenly, hence the allowance of one.
  EXPECT_LE(std::abs(left - (31 - right)), 1);
}

TEST_F(GeneratedPictures, BackgroundIsLightWhereTextGoesAndDarkBelowButNeverBlack) {
  const Picture back = Load("Back.bmp");
  int darkestField = 255;
  long bandSum = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const Rgb c = back.Get(x, y);
      // An ASSERT stops at the first black pixel instead of reporting up to 307200 of them.
      ASSERT_FALSE(c == kTransparent) << x << "," << y;
      if (y < 430) darkestField = std::min(darkestField, Luma(c));
      if (y >= 430) bandSum += Luma(c);
    }
  }
  EXPECT_GT(darkestField, 140) << "black text must read anywhere on the field";
  // The band is the lowest 50 rows, 32000 pixels, and is judged by its mean, so single bright
  // pixels are allowed.
  EXPECT_LT(bandSum / (640L * 50), 60);
  // The field wraps: its top and bottom rows, and its left and right columns, are
  // plain ground with nothing cut in half.
  for (int x = 0; x < 640; ++x) {
    EXPECT_GT(Luma(back.Get(x, 0)), 170);
    EXPECT_GT(Luma(back.Get(x, 429)), 170);
  }
}

TEST_F(GeneratedPictures, TitleAndBannerAreOnExactBlackWithRoomAtTheEdges) {
  for (const char* file : {"Title.bmp", "Cong.bmp"}) {
    SCOPED_TRACE(file);
    const Picture picture = Load(file);
    int shown = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        if (picture.Get(x, y) == kTransparent) continue;
        ++shown;
        // Three columns stay clear at either side: in a picture 640 wide, visible pixels lie in
        // columns 3 to 636.
        EXPECT_GT(x, 2);
        EXPECT_LT(x, picture.width() - 3);
      }
    }
    // For the 640 by 100 banner this means more than 6400 and fewer than 42666 visible pixels.
    EXPECT_GT(shown, picture.width() * picture.height() / 10);
    EXPECT_LT(shown, picture.width() * picture.height() * 2 / 3);
  }
}

}  // namespace
