// The chunky letters of the title and the congratulations banner, and the small
// hearts and sparkles around them. Letters are masks: '#' is ink, '.' is empty;
// the colours, outlines and shine are added by code.
#pragma once

#include <string_view>

#include "bmp_writer.h"

struct GlyphArt {
  char letter;
  std::string_view grid;  // 8 rows; the width is the glyph's own
};

inline constexpr PaletteEntry kGlyphPalette[] = {
    {'.', kTransparent},     // empty
    {'#', {255, 255, 255}},  // ink
};

// Bold capitals, two cells wide on the uprights, eight rows tall.
inline constexpr GlyphArt kBoldLetters[] = {
    {'A', R"(
..###..
.##.##.
##...##
##...##
#######
##...##
##...##
##...##
)"},
    {'B', R"(
######.
##...##
##...##
######.
##...##
##...##
##...##
######.
)"},
    {'C', R"(
.#####.
##...##
##.....
##.....
##.....
##.....
##...##
.#####.
)"},
    {'E', R"(
#######
##.....
##.....
######.
##.....
##.....
##.....
#######
)"},
    {'F', R"(
#######
##.....
##.....
######.
##.....
##.....
##.....
##.....
)"},
    {'G', R"(
.#####.
##...##
##.....
##.####
##...##
##...##
##...##
.#####.
)"},
    {'I', R"(
######
..##..
..##..
..##..
..##..
..##..
..##..
######
)"},
    {'K', R"(
##...##
##..##.
##.##..
####...
####...
##.##..
##..##.
##...##
)"},
    {'L', R"(
##.....
##.....
##.....
##.....
##.....
##.....
##.....
#######
)"},
    {'N', R"(
##...##
###..##
####.##
##.####
##..###
##...##
##...##
##...##
)"},
    {'O', R"(
.#####.
##...##
##...##
##...##
##...##
##...##
##...##
.#####.
)"},
    {'R', R"(
######.
##...##
##...##
######.
####...
##.##..
##..##.
##...##
)"},
    {'S', R"(
.#####.
##...##
##.....
.#####.
.....##
.....##
##...##
.#####.
)"},
    {'T', R"(
######
..##..
..##..
..##..
..##..
..##..
..##..
..##..
)"},
    {'U', R"(
##...##
##...##
##...##
##...##
##...##
##...##
##...##
.#####.
)"},
    {'V', R"(
##...##
##...##
##...##
##...##
.##.##.
.##.##.
..###..
...#...
)"},
    {'!', R"(
##
##
##
##
##
..
##
##
)"},
};

// A space is this many cells wide.
inline constexpr int kSpaceCells = 4;

// A little heart and a four-pointed sparkle for the title and the banner.
inline constexpr PaletteEntry kDecorPalette[] = {
    {'.', kTransparent},     // background
    {'k', {64, 16, 40}},     // outline
    {'R', {248, 64, 104}},   // heart
    {'D', {200, 32, 72}},    // heart in shade
    {'W', {255, 255, 255}},  // shine
    {'P', {255, 168, 196}},  // pink glow
    {'Y', {255, 224, 64}},   // sparkle
    {'O', {240, 160, 32}},   // sparkle in shade
};

inline constexpr std::string_view kSmallHeartGrid = R"(
.kkk.kkk.
kRPRkRRRk
kPWRRRRDk
kRRRRRRDk
.kRRRRDk.
..kRRDk..
...kDk...
....k....
)";

inline constexpr std::string_view kSparkleGrid = R"(
....k....
...kYk...
...kYk...
.kkYWYkk.
kYYWWWYOk
.kkYWYkk.
...kYk...
...kOk...
....k....
)";

inline constexpr std::string_view kTwinkleGrid = R"(
.k.
kWk
.k.
)";
