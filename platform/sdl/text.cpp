// Formatted text in the default font: printf-style formatting into the 1024-byte
// buffer, the Shift-JIS decoding (glibc's iconv, code page 932), the glyph cache and
// the clipped drawing of the cells into the draw target.
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "platform/platform.h"
#include "platform/sdl/font.h"
#include "platform/sdl/internal.h"
#include "platform/sdl/text_testing.h"

namespace {

// The formatted text's buffer: at most 1023 bytes and the terminating zero.
constexpr std::size_t kFormatBufferSize = 1024;
constexpr uint32_t kColorBits = 0x00FFFFFFu;  // as the back buffer stores colours

struct Text {
  bool hasFont = false;
  iconv_t decoder = nullptr;  // CP932 to UTF-32LE; nullptr while closed
  // Keyed by the Shift-JIS code (a single byte, or lead << 8 | trail), so a
  // character is decoded and rasterised once per run: at most 65536 small cells.
  std::unordered_map<uint16_t, GlyphCell> glyphs;
  bool noFontReported = false;
  bool formatErrorReported = false;
};

Text text;

// ---- Shift-JIS ----
//
// A character is one byte (ASCII 0x20-0x7E, half-width katakana 0xA1-0xDF) or a
// lead byte (0x81-0x9F, 0xE0-0xFC) and a trail byte (0x40-0x7E, 0x80-0xFC).
// Control characters (0x01-0x1F, 0x7F) draw nothing and take no room: a text is
// one line and the game sends none. A byte that starts no character (0x80, 0xA0,
// 0xFD-0xFF, or a lead byte whose next byte is no trail byte) leaves an empty
// half-width cell, so the rest keeps its columns; a pair CP932 assigns nothing to
// leaves an empty full-width cell. A lead byte that ends the text has lost its
// trail (the buffer's cut lands there when a long text is cut inside a two-byte
// character) and is dropped.

enum class ByteKind { Control, Single, Lead, Bad };

ByteKind ClassifyFirstByte(uint8_t byte) {
  if (byte < 0x20 || byte == 0x7F) {
    return ByteKind::Control;
  }
  if (byte < 0x80 || (byte >= 0xA1 && byte <= 0xDF)) {
    return ByteKind::Single;
  }
  if ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC)) {
    return ByteKind::Lead;
  }
  return ByteKind::Bad;
}

bool IsTrailByte(uint8_t byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// The Unicode code point of one Shift-JIS character; false when CP932 has none.
bool DecodeCharacter(uint16_t code, bool twoBytes, char32_t* codePoint) {
  char in[2] = {static_cast<char>(twoBytes ? code >> 8 : code), static_cast<char>(code & 0xFF)};
  unsigned char out[4] = {};
  char* inPointer = twoBytes ? in : in + 1;
  std::size_t inLeft = twoBytes ? 2 : 1;
  char* outPointer = reinterpret_cast<char*>(out);
  std::size_t outLeft = sizeof out;
  iconv(text.decoder, nullptr, nullptr, nullptr, nullptr);  // a fresh state each time
  if (iconv(text.decoder, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<size_t>(-1) ||
      inLeft != 0 || outLeft != 0) {
    return false;
  }
  *codePoint =
      char32_t{out[0]} | char32_t{out[1]} << 8 | char32_t{out[2]} << 16 | char32_t{out[3]} << 24;
  return true;
}

const GlyphCell& FindGlyph(uint16_t code, bool twoBytes) {
  const auto found = text.glyphs.find(code);
  if (found != text.glyphs.end()) {
    return found->second;
  }
  char32_t codePoint = 0;
  const GlyphCell cell =
      DecodeCharacter(code, twoBytes, &codePoint)
          ? RasterizeCharacter(codePoint, twoBytes ? kFullWidthAdvance : kHalfWidthAdvance)
          : GlyphCell{};
  return text.glyphs.emplace(code, cell).first->second;
}

// ---- Drawing ----

// Lights the cell's pixels whose top-left corner is at (left, top), clipped to the
// draw target. Wide arithmetic: the pen may run far past either edge.
void DrawCell(uint32_t* target, int64_t left, int64_t top, const GlyphCell& cell, int width,
              uint32_t pixel) {
  if (left >= kBackBufferWidth || left + width <= 0) {
    return;
  }
  uint32_t columns = (uint32_t{1} << width) - 1;
  if (left < 0) {
    columns &= ~((uint32_t{1} << -left) - 1);
  }
  if (left + width > kBackBufferWidth) {
    columns &= (uint32_t{1} << (kBackBufferWidth - left)) - 1;
  }
  const int64_t firstRow = top < 0 ? -top : 0;
  const int64_t endRow = std::min<int64_t>(kTextHeight, kBackBufferHeight - top);
  for (int64_t row = firstRow; row < endRow; ++row) {
    const int64_t lineStart = (top + row) * kBackBufferWidth + left;
    for (uint32_t bits = cell.rows[row] & columns; bits != 0; bits &= bits - 1) {
      target[lineStart + __builtin_ctz(bits)] = pixel;
    }
  }
}

// Draws length bytes of Shift-JIS text into the target's kBackBufferWidth x
// kBackBufferHeight pixels; never reads a byte past them.
void DrawShiftJis(uint32_t* target, int x, int y, uint32_t pixel, const uint8_t* bytes,
                  std::size_t length) {
  if (target == nullptr || int64_t{y} >= kBackBufferHeight || int64_t{y} + kTextHeight <= 0) {
    return;
  }
  int64_t penX = x;
  for (std::size_t i = 0; i < length && penX < kBackBufferWidth;) {
    const uint8_t byte = bytes[i];
    uint16_t code = byte;
    bool twoBytes = false;
    switch (ClassifyFirstByte(byte)) {
      case ByteKind::Control:
        ++i;
        continue;
      case ByteKind::Bad:
        penX += kHalfWidthAdvance;
        ++i;
        continue;
      case ByteKind::Single:
        ++i;
        break;
      case ByteKind::Lead:
        if (i + 1 == length) {
          return;  // its trail is lost
        }
        if (!IsTrailByte(bytes[i + 1])) {
          penX += kHalfWidthAdvance;
          ++i;
          continue;
        }
        code = static_cast<uint16_t>(byte << 8 | bytes[i + 1]);
        twoBytes = true;
        i += 2;
        break;
    }
    const int advance = twoBytes ? kFullWidthAdvance : kHalfWidthAdvance;
    DrawCell(target, penX, y, FindGlyph(code, twoBytes), advance + kEmboldenPixels, pixel);
    penX += advance;
  }
}

// -1 (said once in the log) while there is no font.
bool CheckFont() {
  if (text.hasFont) {
    return true;
  }
  if (!text.noFontReported) {
    WriteLog("DrawFormattedText: no font available; texts are not drawn");
    text.noFontReported = true;
  }
  return false;
}

}  // namespace

// ---- The layer's seam (internal.h) ----

bool StartText() {
  StopText();
  const iconv_t decoder = iconv_open("UTF-32LE", "CP932");
  if (reinterpret_cast<std::intptr_t>(decoder) == -1) {  // iconv's way of failing
    WriteLog("StartText: no Shift-JIS decoder (iconv CP932: %s)", std::strerror(errno));
    return false;
  }
  text.decoder = decoder;
  if (!OpenDefaultFont()) {
    StopText();
    return false;
  }
  text.hasFont = true;
  return true;
}

void StopText() {
  CloseDefaultFont();
  if (text.decoder != nullptr) {
    iconv_close(text.decoder);
  }
  text = Text{};
}

std::size_t GetCachedGlyphCountForTesting() { return text.glyphs.size(); }

int DrawTextBytesForTesting(int x, int y, ColorValue color, const char* bytes, std::size_t length) {
  if (!CheckFont()) {
    return -1;
  }
  DrawShiftJis(GetDrawTargetPixels(), x, y, static_cast<uint32_t>(color) & kColorBits,
               reinterpret_cast<const uint8_t*>(bytes), length);
  PresentIfDrawingToScreen();
  return 0;
}

int DrawTextBytesIntoForTesting(uint32_t* pixels, int x, int y, ColorValue color, const char* bytes,
                                std::size_t length) {
  if (!CheckFont()) {
    return -1;
  }
  DrawShiftJis(pixels, x, y, static_cast<uint32_t>(color) & kColorBits,
               reinterpret_cast<const uint8_t*>(bytes), length);
  return 0;
}

// ---- platform.h ----

int DrawFormattedText(int x, int y, ColorValue color, const char* format, ...) {
  WaitWhileInactive();
  if (!CheckFont()) {
    return -1;
  }
  char buffer[kFormatBufferSize];
  int formatted = -1;
  if (format != nullptr) {
    va_list args;
    va_start(args, format);
    formatted = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
  }
  if (formatted < 0) {
    // Nothing of a text that did not format is trusted, so nothing is drawn. Said
    // once: a frame's text would repeat it sixty times a second.
    if (!text.formatErrorReported) {
      WriteLog("DrawFormattedText: cannot format \"%s\": %s",
               format != nullptr ? format : "(no format)",
               format != nullptr ? std::strerror(errno) : "null format");
      text.formatErrorReported = true;
    }
    return -1;
  }
  // Longer output was cut by vsnprintf at 1023 bytes; if that split a two-byte
  // character, its lead byte now ends the text and the decoder drops it. A zero
  // byte (from %c) ends the text as it ends any C string.
  const std::size_t length = strnlen(
      buffer, std::min<std::size_t>(static_cast<std::size_t>(formatted), kFormatBufferSize - 1));
  DrawShiftJis(GetDrawTargetPixels(), x, y, static_cast<uint32_t>(color) & kColorBits,
               reinterpret_cast<const uint8_t*>(buffer), length);
  PresentIfDrawingToScreen();
  return 0;
}
