// The small pieces the savanna background is strewn with: dry grass, pebbles and
// tiny flowers on the field, and stones in the dark earth strip below it. Kept
// low in contrast so the sprites on top stay easy to read.
#pragma once

#include <string_view>

#include "bmp_writer.h"

inline constexpr PaletteEntry kFieldPalette[] = {
    {'.', kTransparent},     // nothing
    {'g', {188, 178, 98}},   // blade in shade
    {'G', {206, 194, 112}},  // blade
    {'h', {240, 228, 160}},  // sunlit blade tip
    {'s', {204, 188, 154}},  // pebble
    {'S', {232, 222, 196}},  // pebble highlight
    {'d', {184, 164, 122}},  // pebble shadow side
    {'w', {255, 252, 240}},  // petal
    {'p', {250, 190, 200}},  // pink petal
    {'y', {246, 200, 64}},   // flower heart
};

// Dry grass: a few blades each, the sunlit tips on top.
inline constexpr std::string_view kFieldTuftGrids[] = {
    R"(
..h....
..G..h.
.gG.G..
.g.GG..
..gG.g.
.ggGgg.
)",
    R"(
h...h..
G..hG..
.G.G..h
.GgG.G.
..gGG..
.gggg..
)",
    R"(
...h...
.h.G.h.
.G.G.G.
..gGG..
..gGg..
)",
    R"(
.h..
.G.h
gG.G
.gG.
)",
    R"(
.h.....h.
.G..h..G.
..G.G.G..
..gGGgG..
.gGgGGg..
..ggggg..
)",
};

inline constexpr std::string_view kFieldPebbleGrids[] = {
    R"(
.SSs.
SSsss
dssdd
.ddd.
)",
    R"(
SSs
sdd
)",
    R"(
.SSs..
SSssss
sssddd
.dddd.
)",
};

inline constexpr std::string_view kFieldFlowerGrids[] = {
    R"(
.w.
wyw
.w.
)",
    R"(
.p.
pyp
.p.
)",
};

// Stones and roots in the earth strip under the field.
inline constexpr PaletteEntry kEarthPalette[] = {
    {'.', kTransparent},   // nothing
    {'s', {84, 62, 46}},   // stone
    {'S', {112, 88, 66}},  // stone highlight
    {'d', {44, 30, 24}},   // stone shadow
    {'r', {70, 48, 32}},   // root
};

inline constexpr std::string_view kEarthStoneGrids[] = {
    R"(
.SSss.
SSssss
sssssd
.sdddd
..dd..
)",
    R"(
.Ss.
Sssd
.dd.
)",
    R"(
..SSsss..
.SSsssssd
Sssssssdd
.ssssddd.
...ddd...
)",
};

inline constexpr std::string_view kEarthRootGrids[] = {
    R"(
r......
.rr....
...rrr.
......r
)",
    R"(
....r..
..rr.r.
rr....r
)",
};
