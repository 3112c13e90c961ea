// The default font behind the text drawing: a fixed-pitch Japanese face found
// through fontconfig, opened with FreeType at 16 pixels, and each character
// rasterised into a one-bit cell of the text's 16-pixel box.
#pragma once

#include <cstdint>

// The text box's height, which is also the font's pixel size.
inline constexpr int kTextHeight = 16;
// Fixed pitch: a single-byte Shift-JIS character takes a half-width cell, a
// double-byte character a full-width one, whatever the face's own advances are.
inline constexpr int kHalfWidthAdvance = 8;
inline constexpr int kFullWidthAdvance = 16;
// Emboldening widens every stroke by one pixel to the right, so a glyph may light
// the first column of the next cell, or the column just after the text.
inline constexpr int kEmboldenPixels = 1;

// A rasterised character: bit c of rows[r] lights column c of row r, counted from
// the cell's top-left corner. A cell is its advance plus kEmboldenPixels wide.
struct GlyphCell {
  uint32_t rows[kTextHeight] = {};
};

// Finds and opens the default font; false (with the reason in the log) when there
// is none. Logs the file it chose.
bool OpenDefaultFont();

// Releases the face and FreeType. Harmless when nothing is open.
void CloseDefaultFont();

// Rasterises the character into a cell of the given advance: monochrome, emboldened,
// on the font's baseline, clipped to the cell. A character the face lacks (or one
// FreeType cannot render) leaves the cell empty. Needs an open font.
GlyphCell RasterizeCharacter(char32_t codePoint, int advance);
