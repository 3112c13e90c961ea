// The default font: the fontconfig lookup of a fixed-pitch Japanese gothic face,
// the FreeType face at 16 pixels, and the rasterising of one character into a
// monochrome, emboldened cell on the text's baseline.
#include "platform/sdl/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include <algorithm>
#include <string>

#include "platform/sdl/internal.h"
#include "platform/sdl/text_testing.h"

namespace {

constexpr const char* kDefaultFamily = "IPAGothic";
constexpr const char* kLanguage = "ja";
// A face counts as Japanese when it has a hiragana, a katakana and a kanji.
constexpr FcChar32 kJapaneseProbes[] = {0x3042, 0x30A2, 0x6F22};  // あ, ア, 漢
// One pixel in FreeType's 26.6 fixed point.
constexpr FT_Pos kOnePixel = 64;

struct Font {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // The baseline's row within the 16-pixel box, counted from its top.
  int baseline = 0;
  std::string file;
};

Font font;
FontLookupForTesting lookup;  // as shipped: the system's fonts

struct FontChoice {
  std::string file;
  int index = 0;  // the face within a collection
};

std::string PatternString(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr) {
    return std::string();
  }
  return reinterpret_cast<const char*>(value);
}

// Our cells are fixed pitch, so a proportional face would be cut and spaced oddly:
// only a face that covers Japanese and is monospaced (or dual width, the usual
// spacing of a Japanese gothic: half-width and full-width) will do.
bool IsFixedPitchJapanese(FcPattern* pattern) {
  FcCharSet* characters = nullptr;
  if (FcPatternGetCharSet(pattern, FC_CHARSET, 0, &characters) != FcResultMatch) {
    return false;
  }
  for (const FcChar32 probe : kJapaneseProbes) {
    if (FcCharSetHasChar(characters, probe) == FcFalse) {
      return false;
    }
  }
  int spacing = 0;
  if (FcPatternGetInteger(pattern, FC_SPACING, 0, &spacing) != FcResultMatch) {
    return false;  // fontconfig leaves the spacing out for proportional faces
  }
  return spacing == FC_MONO || spacing == FC_DUAL || spacing == FC_CHARCELL;
}

FcConfig* LoadFontConfig() {
  if (lookup.systemFonts) {
    return FcInitLoadConfigAndFonts();
  }
  FcConfig* config = FcConfigCreate();
  if (config != nullptr) {
    for (const std::string& file : lookup.files) {
      // A file fontconfig cannot read is simply not among the faces.
      FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str()));
    }
  }
  return config;
}

// Asks for the family with lang ja and spacing mono. The best match is taken when
// it is a fixed-pitch Japanese face; otherwise the next such face in fontconfig's
// order of closeness, i.e. any monospaced face with Japanese coverage.
bool ChooseFromSortedFaces(FcConfig* config, const std::string& family, FontChoice* choice) {
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) {
    WriteLog("StartText: fontconfig: out of memory");
    return false;
  }
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(kLanguage));
  FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // Untrimmed: trimming drops a face whose characters an earlier (perhaps
  // rejected) face already covers.
  FcFontSet* faces = FcFontSort(config, pattern, FcFalse, nullptr, &result);
  FcPatternDestroy(pattern);
  if (faces == nullptr || faces->nfont == 0) {
    WriteLog("StartText: fontconfig knows no font at all");
    if (faces != nullptr) {
      FcFontSetDestroy(faces);
    }
    return false;
  }
  bool found = false;
  for (int i = 0; i < faces->nfont && !found; ++i) {
    FcPattern* face = faces->fonts[i];
    const std::string file = PatternString(face, FC_FILE);
    if (file.empty() || !IsFixedPitchJapanese(face)) {
      if (i == 0) {
        WriteLog("StartText: the best match for %s is %s (%s), not a fixed-pitch Japanese face",
                 family.c_str(), PatternString(face, FC_FAMILY).c_str(), file.c_str());
      }
      continue;
    }
    int index = 0;
    FcPatternGetInteger(face, FC_INDEX, 0, &index);
    WriteLog("StartText: %s %s (%s, face %d)", i == 0 ? "font" : "falling back to",
             PatternString(face, FC_FAMILY).c_str(), file.c_str(), index);
    choice->file = file;
    choice->index = index;
    found = true;
  }
  if (!found) {
    WriteLog("StartText: fontconfig finds no fixed-pitch Japanese face among %d fonts",
             faces->nfont);
  }
  FcFontSetDestroy(faces);
  return found;
}

bool FindFontFile(FontChoice* choice) {
  if (!lookup.fontFile.empty()) {
    choice->file = lookup.fontFile;
    choice->index = 0;
    WriteLog("StartText: font file %s as given", choice->file.c_str());
    return true;
  }
  if (FcInit() == FcFalse) {
    WriteLog("StartText: fontconfig does not start");
    return false;
  }
  FcConfig* config = LoadFontConfig();
  bool found = false;
  if (config == nullptr) {
    WriteLog("StartText: fontconfig has no configuration");
  } else {
    found = ChooseFromSortedFaces(config, lookup.family.empty() ? kDefaultFamily : lookup.family,
                                  choice);
    FcConfigDestroy(config);
  }
  // Nothing of fontconfig is needed once the file is known; this frees its caches
  // too, so that nothing of it outlives the lookup.
  FcFini();
  return found;
}

// The baseline is the face's ascender scaled to 16 pixels and rounded to the
// nearest row. FreeType's own scaled ascender is rounded up (15 rows for
// IPAGothic, whose exact value is 14.08), which would push the descenders of
// '|' or '_' below the 16-pixel box; rounded, IPAGothic's glyphs fill rows 0 to 15
// exactly.
int ComputeBaseline(FT_Face face) {
  long ascender = 0;
  if (FT_IS_SCALABLE(face) && face->units_per_EM > 0) {
    ascender = (long{face->ascender} * kTextHeight + face->units_per_EM / 2) / face->units_per_EM;
  } else {
    ascender = face->size->metrics.ascender / kOnePixel;  // a bitmap strike's own
  }
  return static_cast<int>(std::clamp<long>(ascender, 1, kTextHeight));
}

bool OpenFace(const FontChoice& choice) {
  if (FT_Init_FreeType(&font.library) != 0) {
    font.library = nullptr;
    WriteLog("StartText: FreeType does not start");
    return false;
  }
  FT_Error error = FT_New_Face(font.library, choice.file.c_str(), choice.index, &font.face);
  if (error != 0) {
    font.face = nullptr;
    WriteLog("StartText: FreeType cannot open %s (error %d)", choice.file.c_str(), error);
    return false;
  }
  error = FT_Set_Pixel_Sizes(font.face, 0, kTextHeight);
  if (error != 0) {
    WriteLog("StartText: %s has no %d-pixel size (error %d)", choice.file.c_str(), kTextHeight,
             error);
    return false;
  }
  font.baseline = ComputeBaseline(font.face);
  font.file = choice.file;
  return true;
}

// Copies the lit pixels of an 8-bit bitmap into the cell, placed by the glyph's
// offsets from the pen on the baseline and clipped to the cell.
void PlaceBitmap(const FT_Bitmap& bitmap, int left, int top, int cellWidth, GlyphCell* cell) {
  const int firstRow = font.baseline - top;
  for (unsigned int y = 0; y < bitmap.rows; ++y) {
    const int row = firstRow + static_cast<int>(y);
    if (row < 0 || row >= kTextHeight) {
      continue;
    }
    const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    for (unsigned int x = 0; x < bitmap.width; ++x) {
      const int column = left + static_cast<int>(x);
      // Monochrome gives levels 0 and 1 of 2; a grey bitmap strike is cut at half.
      const bool lit = source[x] * 2 >= bitmap.num_grays && source[x] != 0;
      if (lit && column >= 0 && column < cellWidth) {
        cell->rows[row] |= uint32_t{1} << column;
      }
    }
  }
}

}  // namespace

bool OpenDefaultFont() {
  CloseDefaultFont();
  FontChoice choice;
  if (!FindFontFile(&choice) || !OpenFace(choice)) {
    CloseDefaultFont();
    return false;
  }
  WriteLog("StartText: %s at %d pixels, baseline at row %d", font.file.c_str(), kTextHeight,
           font.baseline);
  return true;
}

void CloseDefaultFont() {
  if (font.face != nullptr) {
    FT_Done_Face(font.face);
  }
  if (font.library != nullptr) {
    FT_Done_FreeType(font.library);
  }
  font = Font{};
}

GlyphCell RasterizeCharacter(char32_t codePoint, int advance) {
  GlyphCell cell;
  if (font.face == nullptr) {
    return cell;
  }
  const FT_UInt index = FT_Get_Char_Index(font.face, codePoint);
  if (index == 0 || FT_Load_Glyph(font.face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) {
    return cell;
  }
  const FT_GlyphSlot slot = font.face->glyph;
  if (slot->bitmap.buffer == nullptr || slot->bitmap.width == 0 || slot->bitmap.rows == 0) {
    return cell;  // a space
  }
  // The weight: the bitmap is emboldened by one pixel to the right, which keeps
  // every glyph's left edge and outline shape as the hinter made them (emboldening
  // the outline would move points and blur the 16-pixel hinting). Converted to one
  // byte a pixel first: FreeType emboldens its own bitmaps, not the slot's.
  FT_Bitmap bitmap;
  FT_Bitmap_Init(&bitmap);
  if (FT_Bitmap_Convert(font.library, &slot->bitmap, &bitmap, 1) == 0 &&
      FT_Bitmap_Embolden(font.library, &bitmap, kEmboldenPixels * kOnePixel, 0) == 0) {
    PlaceBitmap(bitmap, slot->bitmap_left, slot->bitmap_top, advance + kEmboldenPixels, &cell);
  }
  FT_Bitmap_Done(font.library, &bitmap);
  return cell;
}

void SetFontLookupForTesting(const FontLookupForTesting& value) { lookup = value; }

std::string GetFontFileForTesting() { return font.file; }
