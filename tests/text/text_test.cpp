// Texts in the default font checked pixel by pixel: the box a text lights, the
// half- and full-width advances, Shift-JIS decoded to the font's own glyphs,
// clipping at every edge, the 1024-byte buffer's cut, bad bytes, formatting, the
// glyph cache, and the font's lookup with the texts' silence when there is none.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/text_testing.h"
#include "platform/sdl/video_testing.h"
#include "tests/drawing/library_fixture.h"

namespace {

constexpr int kWidth = kBackBufferWidth;
constexpr int kHeight = kBackBufferHeight;
constexpr int kBoxHeight = 16;
constexpr int kHalf = 8;
constexpr int kFull = 16;
constexpr uint32_t kBackground = 0x404040;  // not black, so every lit pixel shows
constexpr uint32_t kInk = 0xF0C828;

// Shift-JIS, byte by byte (the source is UTF-8).
const std::string kHiraganaA = "\x82\xa0";   // あ U+3042
const std::string kHiraganaI = "\x82\xa2";   // い U+3044
const std::string kFullWidthA = "\x82\x60";  // Ａ U+FF21
const std::string kFullSpace = "\x81\x40";   // 　 U+3000
const std::string kFullEquals = "\x81\x81";  // ＝ U+FF1D: its trail is a lead byte too
const std::string kHalfKanaA = "\xb1";       // ｱ U+FF71
const std::string kKanjiKan = "\x8a\xbf";    // 漢 U+6F22
const std::string kShiawase = "\x82\xb5\x82\xa0\x82\xed\x82\xb9";  // しあわせ
const std::string kJikan = "\x82\xb6\x82\xa9\x82\xf1";             // じかん

using Buffer = std::vector<uint32_t>;

std::size_t At(int64_t x, int64_t y) { return static_cast<std::size_t>(y * kWidth + x); }

void ExpectSameBuffer(const Buffer& actual, const Buffer& expected, const std::string& label) {
  ASSERT_EQ(actual.size(), expected.size());
  int differing = 0;
  std::size_t first = 0;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] != expected[i] && differing++ == 0) {
      first = i;
    }
  }
  EXPECT_EQ(differing, 0) << label << ": " << differing << " pixels differ, first at ("
                          << first % kWidth << ", " << first / kWidth << "): " << std::hex
                          << actual[first] << " instead of " << expected[first];
}

int CountInk(const Buffer& buffer, int x1, int y1, int x2, int y2) {
  int count = 0;
  for (int y = std::max(y1, 0); y < std::min(y2, kHeight); ++y) {
    for (int x = std::max(x1, 0); x < std::min(x2, kWidth); ++x) {
      count += buffer[At(x, y)] == kInk ? 1 : 0;
    }
  }
  return count;
}

int CountLines(const std::string& text) {
  int lines = 0;
  for (const char c : text) {
    lines += c == '\n' ? 1 : 0;
  }
  return lines;
}

// A font file fontconfig knows under exactly that family; empty when none.
std::string FindInstalledFont(const char* family) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  std::string file;
  FcChar8* value = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch &&
      std::string(reinterpret_cast<const char*>(value)) == family &&
      FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch) {
    file = reinterpret_cast<const char*>(value);
  }
  if (match != nullptr) {
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return file;
}

// The glyphs straight from the font file with FreeType, as the contract says they
// are drawn: monochrome at 16 pixels, every lit pixel also lighting the one to its
// right, on the baseline at the ascender scaled to 16 pixels and rounded, within
// the character's cell (its advance plus that one pixel) of the 16-pixel box.
class FontReference {
 public:
  explicit FontReference(const std::string& file) {
    ok_ = FT_Init_FreeType(&library_) == 0 && FT_New_Face(library_, file.c_str(), 0, &face_) == 0 &&
          FT_Set_Pixel_Sizes(face_, 0, kBoxHeight) == 0;
    if (ok_) {
      baseline_ = static_cast<int>((face_->ascender * kBoxHeight + face_->units_per_EM / 2) /
                                   face_->units_per_EM);
    }
  }
  ~FontReference() {
    if (face_ != nullptr) {
      FT_Done_Face(face_);
    }
    if (library_ != nullptr) {
      FT_Done_FreeType(library_);
    }
  }
  FontReference(const FontReference&) = delete;
  FontReference& operator=(const FontReference&) = delete;

  bool ok() const { return ok_; }
  std::string family() const { return ok_ ? face_->family_name : ""; }

  // Paints the character with its cell's top-left corner at (x, y).
  bool Paint(Buffer& buffer, int x, int y, char32_t codePoint, int advance) const {
    if (FT_Load_Char(face_, codePoint, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) {
      return false;
    }
    const FT_Bitmap& bitmap = face_->glyph->bitmap;
    for (unsigned int row = 0; row < bitmap.rows; ++row) {
      for (unsigned int column = 0; column < bitmap.width; ++column) {
        const unsigned char byte =
            bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column / 8];
        if (((byte >> (7 - column % 8)) & 1) == 0) {
          continue;
        }
        const int cellY = baseline_ - face_->glyph->bitmap_top + static_cast<int>(row);
        for (int extra = 0; extra <= 1; ++extra) {
          const int cellX = face_->glyph->bitmap_left + static_cast<int>(column) + extra;
          if (cellX >= 0 && cellX <= advance && cellY >= 0 && cellY < kBoxHeight) {
            buffer[At(x + cellX, y + cellY)] = kInk;
          }
        }
      }
    }
    return true;
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  bool ok_ = false;
  int baseline_ = 0;
};

// A character of a text and where its cell starts, relative to the text.
struct Piece {
  int dx;
  std::string bytes;
};

ColorValue Ink() { return MakeColor(0xF0, 0xC8, 0x28); }

void FillBackground() {
  DrawRectangle(0, 0, kWidth, kHeight, static_cast<ColorValue>(kBackground), 1);
}

Buffer Background() { return Buffer(std::size_t{kWidth} * kHeight, kBackground); }

Buffer BackBuffer() {
  const uint32_t* pixels = GetBackBufferPixelsForTesting();
  return Buffer(pixels, pixels + std::size_t{kWidth} * kHeight);
}

int Draw(int x, int y, const std::string& bytes) {
  return DrawFormattedText(x, y, Ink(), "%s", bytes.c_str());
}

// Draws exactly these bytes, from a buffer of exactly their size (no terminating
// zero), so that AddressSanitizer sees any read past them.
int DrawBytes(int x, int y, const std::string& bytes) {
  const std::vector<char> exact(bytes.begin(), bytes.end());
  return DrawTextBytesForTesting(x, y, Ink(), exact.data(), exact.size());
}

// The picture of the text drawn alone at (x, y).
Buffer Drawn(int x, int y, const std::string& bytes) {
  FillBackground();
  EXPECT_EQ(Draw(x, y, bytes), 0);
  return BackBuffer();
}

// The picture of the pieces, each drawn alone at its place on one background.
Buffer DrawnPieces(int x, int y, const std::vector<Piece>& pieces) {
  FillBackground();
  for (const Piece& piece : pieces) {
    EXPECT_EQ(Draw(x + piece.dx, y, piece.bytes), 0);
  }
  return BackBuffer();
}

class TextTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    ASSERT_FALSE(GetFontFileForTesting().empty()) << ReadLog();
    FillBackground();
  }
};

// ---- The box a text lights ----

// A text's cells, one letter a character: 'h' a half-width glyph, 'f' a full-width
// one, '_' a half-width space, '=' a full-width space.
struct Cell {
  int advance;
  bool blank;
};

std::vector<Cell> Cells(const std::string& letters) {
  std::vector<Cell> cells;
  for (const char letter : letters) {
    const bool full = letter == 'f' || letter == '=';
    cells.push_back({full ? kFull : kHalf, letter == '_' || letter == '='});
  }
  return cells;
}

TEST_F(TextTest, TextLightsOnlyItsBoxAndOnlyInTheColour) {
  const struct {
    const char* name;
    std::string bytes;
    std::vector<Cell> cells;
  } cases[] = {
      {"ascii", "Kobel 0123", Cells("hhhhh_hhhh")},
      {"hud", kShiawase + kFullSpace + "-42", Cells("ffff=hhh")},
      {"mixed", "A" + kHiraganaA + "W" + kKanjiKan + kHalfKanaA, Cells("hfhfh")},
      {"descenders", "gjpq_|", Cells("hhhhhh")},
  };
  const struct { int x, y; } places[] = {{0, 0}, {37, 201}, {300, 464}};
  for (const auto& c : cases) {
    for (const auto& place : places) {
      const std::string label =
          std::string(c.name) + " at " + std::to_string(place.x) + "," + std::to_string(place.y);
      const Buffer drawn = Drawn(place.x, place.y, c.bytes);
      int width = 0;
      for (const Cell& cell : c.cells) {
        width += cell.advance;
      }
      // The box: 16 rows from y; the advances from x, and the one pixel that the
      // emboldening of the last character may light.
      const int right = place.x + width + 1;
      int wrong = 0;
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          const bool inside = x >= place.x && x < right && y >= place.y && y < place.y + kBoxHeight;
          const uint32_t pixel = drawn[At(x, y)];
          wrong += pixel == kBackground || (inside && pixel == kInk) ? 0 : 1;
        }
      }
      EXPECT_EQ(wrong, 0) << label;
      // Every character but a space lights its own cell past the first column
      // (which the character before may light); a space lights nothing there.
      int cellX = place.x;
      for (const Cell& cell : c.cells) {
        const int ink =
            CountInk(drawn, cellX + 1, place.y, cellX + cell.advance, place.y + kBoxHeight);
        if (cell.blank) {
          EXPECT_EQ(ink, 0) << label << ": the space at " << cellX;
        } else {
          EXPECT_GT(ink, 0) << label << ": the character at " << cellX;
        }
        cellX += cell.advance;
      }
    }
  }
}

TEST_F(TextTest, TheFontReachesEveryEdgeOfTheBox) {
  // 'A' starts at its cell's left edge and its emboldening lights the column after
  // its 8; '|' runs from the box's top row to its bottom row.
  const Buffer drawn = Drawn(100, 50, "A|A");
  int left = kWidth, right = -1, top = kHeight, bottom = -1;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (drawn[At(x, y)] == kInk) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  EXPECT_EQ(left, 100);
  EXPECT_EQ(right, 100 + 3 * kHalf);
  EXPECT_EQ(top, 50);
  EXPECT_EQ(bottom, 50 + kBoxHeight - 1);
}

// ---- Advances ----

TEST_F(TextTest, HalfWidthCharactersAdvanceEightAndFullWidthSixteen) {
  const struct {
    const char* name;
    std::string text;
    std::vector<Piece> pieces;
  } cases[] = {
      {"two A", "AA", {{0, "A"}, {kHalf, "A"}}},
      {"two half-width katakana", kHalfKanaA + kHalfKanaA, {{0, kHalfKanaA}, {kHalf, kHalfKanaA}}},
      {"two hiragana", kHiraganaA + kHiraganaA, {{0, kHiraganaA}, {kFull, kHiraganaA}}},
      {"two full-width A", kFullWidthA + kFullWidthA, {{0, kFullWidthA}, {kFull, kFullWidthA}}},
      {"half then full", "A" + kHiraganaA + "B", {{0, "A"}, {8, kHiraganaA}, {24, "B"}}},
      {"full then half", kKanjiKan + "7" + kKanjiKan, {{0, kKanjiKan}, {16, "7"}, {24, kKanjiKan}}},
      {"a space", " A", {{kHalf, "A"}}},
      {"a full-width space", kFullSpace + "A", {{kFull, "A"}}},
      {"spaces between",
       kHiraganaA + kFullSpace + " " + kHiraganaI,
       {{0, kHiraganaA}, {40, kHiraganaI}}},
      {"only a full-width space", kFullSpace, {}},
  };
  for (const auto& c : cases) {
    ExpectSameBuffer(Drawn(200, 300, c.text), DrawnPieces(200, 300, c.pieces), c.name);
  }
}

// ---- Shift-JIS decoding ----

TEST_F(TextTest, ShiftJisDrawsTheFontsGlyphForEachCharacter) {
  const FontReference font(GetFontFileForTesting());
  ASSERT_TRUE(font.ok());
  const struct {
    std::string bytes;
    char32_t codePoint;
    int advance;
  } cases[] = {
      {kHiraganaA, U'\u3042', kFull},
      {kHiraganaI, U'\u3044', kFull},
      {kFullWidthA, U'\uFF21', kFull},
      {kKanjiKan, U'\u6F22', kFull},
      {"\x88\x9f", U'\u4E9C', kFull},  // 亜, the first kanji
      {"\x81\x5b", U'\u30FC', kFull},  // ー
      {"\x87\x40", U'\u2460', kFull},  // ①, one of CP932's own additions
      {kFullEquals, U'\uFF1D', kFull},
      {"A", U'A', kHalf},
      {"~", U'~', kHalf},
      {"\\", U'\\', kHalf},
      {kHalfKanaA, U'\uFF71', kHalf},
      {"\xdf", U'\uFF9F', kHalf},  // ﾟ, the last one
  };
  for (const auto& c : cases) {
    Buffer expected = Background();
    ASSERT_TRUE(font.Paint(expected, 120, 90, c.codePoint, c.advance));
    ExpectSameBuffer(Drawn(120, 90, c.bytes), expected,
                     "U+" + std::to_string(static_cast<uint32_t>(c.codePoint)));
  }
  // And the reference itself tells two characters apart.
  Buffer a = Background(), i = Background();
  font.Paint(a, 0, 0, U'\u3042', kFull);
  font.Paint(i, 0, 0, U'\u3044', kFull);
  EXPECT_NE(a, i);
}

TEST_F(TextTest, TheFullWidthSpaceDrawsNothingButTakesSixteen) {
  ExpectSameBuffer(Drawn(10, 10, kFullSpace + kFullSpace), Background(), "two spaces");
  ExpectSameBuffer(Drawn(10, 10, kFullSpace + "x"), DrawnPieces(10, 10, {{kFull, "x"}}), "then x");
}

// ---- Clipping ----

TEST_F(TextTest, TextsAreClippedAtEveryEdge) {
  const std::string text = "Kobel " + kHiraganaA + kKanjiKan + "|_W";
  constexpr int kFreeX = 200, kFreeY = 200;
  const Buffer free = Drawn(kFreeX, kFreeY, text);
  const struct {
    int x, y;
  } places[] = {{-3, -5},       {-40, 100},     {-100, 100},        {100, -9},
                {100, -15},     {600, 470},     {635, 100},         {100, 475},
                {639, 479},     {-104, -15},    {0, -16},           {0, 480},
                {640, 0},       {-1000000, 0},  {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX},
                {INT_MIN, 100}, {100, INT_MAX}, {INT_MAX - 5, 0}};
  for (const auto& place : places) {
    Buffer expected = Background();
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (free[At(x, y)] != kInk) {
          continue;
        }
        const int64_t toX = int64_t{x} - kFreeX + place.x;
        const int64_t toY = int64_t{y} - kFreeY + place.y;
        if (toX >= 0 && toX < kWidth && toY >= 0 && toY < kHeight) {
          expected[At(toX, toY)] = kInk;
        }
      }
    }
    ExpectSameBuffer(Drawn(place.x, place.y, text), expected,
                     "at " + std::to_string(place.x) + "," + std::to_string(place.y));
  }
}

// ---- The 1024-byte buffer ----

TEST_F(TextTest, LongTextsAreCutAtTheBufferWithoutHalfACharacter) {
  // Spaces fill the text up to its tail, drawn so that the tail's first cell is at
  // x = 100 and in view.
  const struct {
    const char* name;
    int spaces;
    std::string tail;
    std::vector<Piece> drawn;  // relative to the tail
  } cases[] = {
      {"1023 bytes fit", 1021, kHiraganaA, {{0, kHiraganaA}}},
      {"a character ending at the last byte stays", 1021, kHiraganaA + "ZZZZ", {{0, kHiraganaA}}},
      {"a trail byte that looks like a lead stays", 1021, kFullEquals + "ZZ", {{0, kFullEquals}}},
      {"the lead byte before the cut is dropped", 1020, "BC" + kHiraganaA, {{0, "B"}, {8, "C"}}},
      {"the same, more text after it",
       1020,
       "BC" + kHiraganaA + std::string(3000, 'Q'),
       {{0, "B"}, {8, "C"}}},
      {"5000 bytes keep their first 1023",
       1021,
       "DE" + std::string(3977, 'F'),
       {{0, "D"}, {8, "E"}}},
  };
  for (const auto& c : cases) {
    const std::string text = std::string(static_cast<std::size_t>(c.spaces), ' ') + c.tail;
    const int x = 100 - c.spaces * kHalf;
    ExpectSameBuffer(Drawn(x, 60, text), DrawnPieces(100, 60, c.drawn), c.name);
  }
}

TEST_F(TextTest, OverLongFormatsAreCutToo) {
  // 1021 spaces, "-7", then 4000 bytes from "3": the 3 is the 1024th byte.
  FillBackground();
  EXPECT_EQ(DrawFormattedText(-1021 * kHalf, 20, Ink(), "%1021s%d%-4000d", "", -7, 3), 0);
  // 1021 spaces, "5", then a two-byte character that the cut splits.
  EXPECT_EQ(DrawFormattedText(-1021 * kHalf, 60, Ink(), "%1022d%s", 5, kHiraganaA.c_str()), 0);
  const Buffer drawn = BackBuffer();
  FillBackground();
  Draw(0, 20, "-7");
  Draw(0, 60, "5");
  ExpectSameBuffer(drawn, BackBuffer(), "cut after -7 and after 5");
}

// ---- Bad bytes ----

TEST_F(TextTest, BadBytesDrawWhatTheyCanAndNothingPastTheText) {
  const struct {
    const char* name;
    std::string bytes;
    std::vector<Piece> drawn;
  } cases[] = {
      {"a lone lead byte at the end", "A\x82", {{0, "A"}}},
      {"only a lead byte", "\x82", {}},
      {"0x80 keeps a half-width cell",
       "\x80"
       "B",
       {{8, "B"}}},
      {"0xA0 keeps a half-width cell",
       "\xa0"
       "B",
       {{8, "B"}}},
      {"0xFF keeps a half-width cell",
       "\xff"
       "B",
       {{8, "B"}}},
      {"0xFD to 0xFF", "\xfd\xfe\xff", {}},
      {"a lead byte before a space", "\x81 C", {{16, "C"}}},
      {"a lead byte before a control",
       "\x81\x7f"
       "C",
       {{8, "C"}}},
      // Every lead byte is a trail byte too: 0x81 0x82 is ≠, and 0xA0 is left over.
      {"a lead byte takes a lead byte as its trail",
       "\x81\x82\xa0"
       "B",
       {{0, "\x81\x82"}, {24, "B"}}},
      {"a pair CP932 does not assign",
       "\x82\x42"
       "C",
       {{16, "C"}}},
      {"a character, then a lone lead", kFullEquals + "\x81", {{0, kFullEquals}}},
      {"control characters take no room",
       "A\nB\tC\x7f"
       "D",
       {{0, "A"}, {8, "B"}, {16, "C"}, {24, "D"}}},
      {"a zero byte takes no room", std::string("A\0B", 3), {{0, "A"}, {8, "B"}}},
      {"nothing at all", "", {}},
  };
  for (const auto& c : cases) {
    FillBackground();
    EXPECT_EQ(DrawBytes(300, 100, c.bytes), 0) << c.name;
    const Buffer drawn = BackBuffer();
    ExpectSameBuffer(drawn, DrawnPieces(300, 100, c.drawn), c.name);
  }
  // Formatted, a zero byte ends the text as it ends any C string.
  FillBackground();
  EXPECT_EQ(DrawFormattedText(300, 100, Ink(), "A%cB", 0), 0);
  const Buffer drawn = BackBuffer();
  ExpectSameBuffer(drawn, DrawnPieces(300, 100, {{0, "A"}}), "%c of zero");
}

// ---- Formatting ----

TEST_F(TextTest, FormatsPrintfStyleWithNegativeNumbers) {
  const struct {
    const char* name;
    std::function<int(int, int, ColorValue)> draw;
    std::string expected;
  } cases[] = {
      {"%d", [](int x, int y, ColorValue c) { return DrawFormattedText(x, y, c, "%d", -12345); },
       "-12345"},
      {"INT_MIN",
       [](int x, int y, ColorValue c) { return DrawFormattedText(x, y, c, "%d", INT_MIN); },
       "-2147483648"},
      {"%5d", [](int x, int y, ColorValue c) { return DrawFormattedText(x, y, c, "%5d", -7); },
       "   -7"},
      {"%03d", [](int x, int y, ColorValue c) { return DrawFormattedText(x, y, c, "%03d", -5); },
       "-05"},
      {"hud",
       [](int x, int y, ColorValue c) {
         return DrawFormattedText(x, y, c, "\x82\xb5\x82\xa0\x82\xed\x82\xb9\x81\x40%d", -3);
       },
       kShiawase + kFullSpace + "-3"},
      {"%s%x%%",
       [](int x, int y, ColorValue c) {
         return DrawFormattedText(x, y, c, "%s%x%%", "\x82\xb6\x82\xa9\x82\xf1", 255);
       },
       kJikan + "ff%"},
  };
  for (const auto& c : cases) {
    FillBackground();
    EXPECT_EQ(c.draw(40, 40, Ink()), 0) << c.name;
    const Buffer drawn = BackBuffer();
    ExpectSameBuffer(drawn, Drawn(40, 40, c.expected), c.name);
  }
}

TEST_F(TextTest, AFormatThatFailsDrawsNothingAndIsLoggedOnce) {
  // In the C locale a wide character beyond ASCII cannot be converted: vsnprintf
  // fails.
  const ColorValue ink = Ink();
  const int linesBefore = CountLines(ReadLog());
  EXPECT_EQ(DrawFormattedText(0, 0, ink, "A%lsB", L"\u3042"), -1);
  const std::string log = ReadLog();
  EXPECT_EQ(CountLines(log), linesBefore + 1) << log;
  EXPECT_NE(log.find("DrawFormattedText: cannot format \"A%lsB\""), std::string::npos) << log;
  const char* volatile noFormat = nullptr;
  EXPECT_EQ(DrawFormattedText(0, 0, ink, noFormat, 0), -1);
  EXPECT_EQ(CountLines(ReadLog()), linesBefore + 1);
  ExpectSameBuffer(BackBuffer(), Background(), "nothing drawn");
  EXPECT_EQ(Draw(0, 0, "A"), 0);  // the next good text draws
}

// ---- The glyph cache ----

TEST_F(TextTest, EachCharacterIsRasterizedOncePerRun) {
  EXPECT_EQ(GetCachedGlyphCountForTesting(), 0u);
  Draw(0, 0, "ABA" + kHiraganaA);
  EXPECT_EQ(GetCachedGlyphCountForTesting(), 3u);
  const Buffer first = BackBuffer();
  FillBackground();
  Draw(0, 0, "ABA" + kHiraganaA);
  EXPECT_EQ(GetCachedGlyphCountForTesting(), 3u);
  ExpectSameBuffer(BackBuffer(), first, "drawn from the cache");
  ShutDownLibrary();
  ASSERT_EQ(InitializeLibrary(), 0);
  EXPECT_EQ(GetCachedGlyphCountForTesting(), 0u);
}

// ---- Around the library's lifetime ----

TEST_F(TextTest, TextsNeedTheRunningLibrary) {
  ShutDownLibrary();
  EXPECT_EQ(Draw(0, 0, "A"), -1);
  ASSERT_EQ(InitializeLibrary(), 0);
  ASSERT_EQ(SelectDrawTarget(BackBufferTarget), 0);
  EXPECT_EQ(Draw(0, 0, "A"), 0);
  EXPECT_GT(CountInk(BackBuffer(), 0, 0, kWidth, kHeight), 0);
}

// Right after InitializeLibrary, before the back buffer is selected.
class ScreenTextTest : public LibraryTest {
 protected:
  ScreenTextTest() : LibraryTest(true, false) {}
};

TEST_F(ScreenTextTest, ATextIsShownUntilTheBackBufferIsSelected) {
  const int before = GetPresentCountForTesting();
  EXPECT_EQ(Draw(0, 0, "A"), 0);
  EXPECT_EQ(GetPresentCountForTesting(), before + 1);
  ASSERT_EQ(SelectDrawTarget(BackBufferTarget), 0);
  EXPECT_EQ(Draw(0, 0, "A"), 0);
  EXPECT_EQ(GetPresentCountForTesting(), before + 1);
}

// ---- The font's lookup ----

// Each test sets how the font is looked for before the library starts, and puts
// the shipped lookup back afterwards.
class FontLookupTest : public ::testing::Test {
 protected:
  static constexpr const char* kFixtureDir = "fixtures";

  void SetUp() override {
    gothic_ = FindInstalledFont("IPAGothic");
    proportionalGothic_ = FindInstalledFont("IPAPGothic");
    latinMono_ = FindInstalledFont("DejaVu Sans Mono");
    ASSERT_FALSE(gothic_.empty());
    ASSERT_FALSE(proportionalGothic_.empty());
    ASSERT_FALSE(latinMono_.empty());
    mkdir(kFixtureDir, 0755);
  }

  void TearDown() override {
    ShutDownLibrary();
    SetFontLookupForTesting(FontLookupForTesting{});
  }

  static void Start(const FontLookupForTesting& lookup) {
    SetFontLookupForTesting(lookup);
    ChangeWindowMode(1);
    ASSERT_EQ(InitializeLibrary(), 0);
    ASSERT_EQ(SelectDrawTarget(BackBufferTarget), 0);
  }

  static std::string ReadLog() {
    std::ifstream file("Log.txt");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  static FontLookupForTesting OnlyFiles(std::vector<std::string> files) {
    FontLookupForTesting lookup;
    lookup.systemFonts = false;
    lookup.files = std::move(files);
    return lookup;
  }

  std::string gothic_, proportionalGothic_, latinMono_;
};

TEST_F(FontLookupTest, TheShippedLookupFindsIpaGothicAndLogsItsFile) {
  Start(FontLookupForTesting{});
  const std::string file = GetFontFileForTesting();
  ASSERT_FALSE(file.empty());
  const FontReference font(file);
  EXPECT_EQ(font.family(), "IPAGothic");
  const std::string log = ReadLog();
  EXPECT_NE(log.find("StartText: font IPAGothic"), std::string::npos) << log;
  EXPECT_NE(log.find(file), std::string::npos) << log;
}

TEST_F(FontLookupTest, TheFixedPitchJapaneseFaceIsChosenOverTheProportionalOne) {
  Start(OnlyFiles({proportionalGothic_, latinMono_, gothic_}));
  EXPECT_EQ(GetFontFileForTesting(), gothic_);
}

TEST_F(FontLookupTest, AnotherFamilyThatIsNotJapaneseFallsBackToAJapaneseMonospace) {
  FontLookupForTesting lookup = OnlyFiles({latinMono_, proportionalGothic_, gothic_});
  lookup.family = "DejaVu Sans Mono";
  Start(lookup);
  EXPECT_EQ(GetFontFileForTesting(), gothic_);
  const std::string log = ReadLog();
  EXPECT_NE(log.find("StartText: the best match for DejaVu Sans Mono is DejaVu Sans Mono"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("StartText: falling back to IPAGothic"), std::string::npos) << log;
}

TEST_F(FontLookupTest, WithoutAFontTextsAreSilentAndSaySoOnce) {
  const std::string notAFont = std::string(kFixtureDir) + "/not-a-font.ttf";
  std::ofstream(notAFont) << "these bytes are no font\n";
  const struct {
    const char* name;
    FontLookupForTesting lookup;
    const char* reason;
  } cases[] = {
      {"fontconfig knows no font", OnlyFiles({}), "StartText: fontconfig knows no font at all"},
      {"only a proportional Japanese face", OnlyFiles({proportionalGothic_}),
       "StartText: fontconfig finds no fixed-pitch Japanese face"},
      {"only a Latin monospace", OnlyFiles({latinMono_}),
       "StartText: fontconfig finds no fixed-pitch Japanese face"},
      {"a missing file",
       [] {
         FontLookupForTesting lookup;
         lookup.fontFile = "fixtures/missing.ttf";
         return lookup;
       }(),
       "StartText: FreeType cannot open fixtures/missing.ttf"},
      {"a file that is no font",
       [&] {
         FontLookupForTesting lookup;
         lookup.fontFile = notAFont;
         return lookup;
       }(),
       "StartText: FreeType cannot open fixtures/not-a-font.ttf"},
  };
  const ColorValue ink = Ink();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.lookup);
    EXPECT_TRUE(GetFontFileForTesting().empty());
    const std::string startLog = ReadLog();
    EXPECT_NE(startLog.find(c.reason), std::string::npos) << startLog;
    EXPECT_NE(startLog.find("InitializeLibrary: no font; texts are not drawn"), std::string::npos);
    DrawRectangle(0, 0, kWidth, kHeight, static_cast<ColorValue>(kBackground), 1);
    const int lines = CountLines(startLog);
    EXPECT_EQ(DrawFormattedText(10, 10, ink, "%s %d", "A", -1), -1);
    const std::string log = ReadLog();
    EXPECT_EQ(CountLines(log), lines + 1) << log;
    EXPECT_NE(log.find("DrawFormattedText: no font available; texts are not drawn"),
              std::string::npos);
    EXPECT_EQ(DrawFormattedText(10, 10, ink, "B"), -1);
    const std::vector<char> bytes = {'C'};
    EXPECT_EQ(DrawTextBytesForTesting(10, 10, ink, bytes.data(), bytes.size()), -1);
    EXPECT_EQ(CountLines(ReadLog()), lines + 1);
    const uint32_t* pixels = GetBackBufferPixelsForTesting();
    EXPECT_EQ(Buffer(pixels, pixels + std::size_t{kWidth} * kHeight),
              Buffer(std::size_t{kWidth} * kHeight, kBackground));
    // The game plays on: everything else still draws.
    EXPECT_EQ(ClearDrawTarget(), 0);
    EXPECT_EQ(PresentBackBuffer(), 0);
    ShutDownLibrary();
  }
}

}  // namespace
