// Test-only handles on the text drawing: where the default font is looked for, what
// was found, the glyph cache, and drawing a byte string of exact length. Not for
// the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

// How StartText looks for the default font. The default value is the shipped
// program's lookup: the system's fonts through fontconfig.
struct FontLookupForTesting {
  // False: fontconfig sees no installed font at all, only the files below.
  bool systemFonts = true;
  std::vector<std::string> files;
  // The family asked for first; empty asks for the default, IPAGothic.
  std::string family;
  // When not empty, fontconfig is skipped and FreeType opens this file directly.
  std::string fontFile;
};

// Takes effect at the next InitializeLibrary and stays until set again.
void SetFontLookupForTesting(const FontLookupForTesting& lookup);

// The file of the open default font; empty when there is none.
std::string GetFontFileForTesting();

// How many characters the glyph cache holds.
std::size_t GetCachedGlyphCountForTesting();

// Draws exactly length bytes of Shift-JIS text, as DrawFormattedText draws its
// formatted text, without formatting or a terminating zero. Returns as it does.
int DrawTextBytesForTesting(int x, int y, ColorValue color, const char* bytes, std::size_t length);

// The same drawing into the caller's pixels (640x480, rows top down) instead of the
// draw target, so it needs no video: only StartText (internal.h). Presents nothing.
int DrawTextBytesIntoForTesting(uint32_t* pixels, int x, int y, ColorValue color, const char* bytes,
                                std::size_t length);
