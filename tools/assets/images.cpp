// Writes the game's eleven pictures: the eight sprites straight from their grids,
// and the background, title and congratulations pictures composed from small grids
// and shapes. Only integer arithmetic and our own generator decide pixels, so the
// files come out byte for byte the same on every machine.
#include "images.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bmp_writer.h"
#include "pictures_field.h"
#include "pictures_letters.h"
#include "pictures_sprites.h"

namespace {

constexpr int kSpriteSize = 32;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kFieldHeight = 430;  // rows below this are the earth strip
constexpr int kTitleWidth = 480;
constexpr int kTitleHeight = 190;
constexpr int kCongWidth = 640;
constexpr int kCongHeight = 100;

// Where the game prints its black status text over the field; kept free of
// decorations so the text reads cleanly.
constexpr int kTextTop = 392;
constexpr int kTextRight = 360;

// Decorations keep this far from the field's edges, so nothing is cut where the
// field wraps around.
constexpr int kEdgeMargin = 6;

// xorshift32: the same sequence everywhere, unlike std::rand. Every draw is its
// own statement: the order in which a function's arguments are evaluated differs
// between compilers, and with it the picture.
class Xorshift {
 public:
  explicit Xorshift(std::uint32_t seed) : state_(seed != 0 ? seed : 1) {}
  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // A number in [0, n), n > 0.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

 private:
  std::uint32_t state_;
};

struct SpriteArt {
  const char* file;
  std::string_view grid;
  std::span<const PaletteEntry> palette;
};

constexpr SpriteArt kSprites[] = {
    {"Kobel.bmp", kKobelGrid, kKobelPalette}, {"KobelD.bmp", kKobelDGrid, kKobelDPalette},
    {"Leo.bmp", kLeoGrid, kLeoPalette},       {"Leo2.bmp", kLeo2Grid, kLeo2Palette},
    {"LeoD.bmp", kLeoDGrid, kLeoDPalette},    {"Grass.bmp", kGrassGrid, kGrassPalette},
    {"Mesu.bmp", kMesuGrid, kMesuPalette},    {"Heart.bmp", kHeartGrid, kHeartPalette},
};

Rgb Mix(Rgb a, Rgb b, int weightOfB256) {
  auto channel = [weightOfB256](int x, int y) {
    return static_cast<std::uint8_t>((x * (256 - weightOfB256) + y * weightOfB256) / 256);
  };
  return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

Rgb Shift(Rgb c, int amount) {
  auto channel = [amount](int x) {
    const int v = x + amount;
    return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
  };
  return {channel(c.r), channel(c.g), channel(c.b)};
}

// Copies the grid's non-transparent pixels onto the picture with the top-left
// corner at (x, y), optionally scaled up.
void Stamp(Picture& target, const Picture& art, int x, int y, int scale = 1) {
  for (int ay = 0; ay < art.height(); ++ay) {
    for (int ax = 0; ax < art.width(); ++ax) {
      const Rgb color = art.Get(ax, ay);
      if (color == kTransparent) continue;
      for (int sy = 0; sy < scale; ++sy) {
        for (int sx = 0; sx < scale; ++sx) {
          target.Plot(x + ax * scale + sx, y + ay * scale + sy, color);
        }
      }
    }
  }
}

bool ParseAll(std::string_view name, std::span<const std::string_view> grids,
              std::span<const PaletteEntry> palette, std::vector<Picture>* out) {
  for (const std::string_view grid : grids) {
    Picture picture;
    if (!ParseGrid(name, grid, palette, &picture)) return false;
    out->push_back(std::move(picture));
  }
  return true;
}

// ---- Background ------------------------------------------------------------------

// Smooth value noise over a lattice that repeats across the field, so the left
// edge continues the right one and the top continues the bottom. 0..255.
class WrappingNoise {
 public:
  WrappingNoise(int cellWidth, int cellHeight, Xorshift& random)
      : cellWidth_(cellWidth),
        cellHeight_(cellHeight),
        columns_(kScreenWidth / cellWidth),
        rows_(kFieldHeight / cellHeight) {
    for (int i = 0; i < columns_ * rows_; ++i) lattice_.push_back(random.Below(256));
  }

  int At(int x, int y) const {
    const int cx = x / cellWidth_;
    const int cy = y / cellHeight_;
    const int tx = Ease((x % cellWidth_) * 256 / cellWidth_);
    const int ty = Ease((y % cellHeight_) * 256 / cellHeight_);
    const int top = Lerp(Corner(cx, cy), Corner(cx + 1, cy), tx);
    const int bottom = Lerp(Corner(cx, cy + 1), Corner(cx + 1, cy + 1), tx);
    return Lerp(top, bottom, ty);
  }

 private:
  static int Ease(int t) { return t * t * (768 - 2 * t) / 65536; }  // smoothstep, 0..256
  static int Lerp(int a, int b, int t) { return a + (b - a) * t / 256; }
  int Corner(int cx, int cy) const {
    const int index = (cy % rows_) * columns_ + (cx % columns_);  // small: a few dozen
    return lattice_[static_cast<std::size_t>(index)];
  }

  int cellWidth_;
  int cellHeight_;
  int columns_;
  int rows_;
  std::vector<int> lattice_;
};

// The field's ground, from pale sand to the greener patches.
constexpr std::array<Rgb, 4> kFieldTones = {{
    {242, 224, 160},
    {236, 214, 140},
    {226, 208, 128},
    {212, 202, 118},
}};

// 2x2 ordered dither; the field's size is even both ways, so it tiles.
constexpr int kDither[2][2] = {{32, 160}, {224, 96}};

void PaintFieldGround(Picture& back, Xorshift& random) {
  const WrappingNoise broad(128, 86, random);
  const WrappingNoise fine(64, 43, random);
  const int steps = static_cast<int>(kFieldTones.size()) - 1;
  for (int y = 0; y < kFieldHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const int value = (2 * broad.At(x, y) + fine.At(x, y)) / 3;
      const int scaled = value * steps;
      int tone = scaled / 256;
      if ((scaled % 256) > kDither[y % 2][x % 2]) ++tone;
      Rgb color = kFieldTones[static_cast<std::size_t>(tone)];
      // Grains of sand: one pixel in 24 a shade lighter or darker.
      const int grain = random.Below(48);
      if (grain == 0) color = Shift(color, -14);
      if (grain == 1) color = Shift(color, 10);
      back.Set(x, y, color);
    }
  }
}

bool InTextArea(int x, int y, int height) { return x < kTextRight && y + height > kTextTop; }

// Where a piece of width by height may go: fully inside the field, clear of the
// edges and of the status text.
bool FitsInField(int x, int y, int width, int height) {
  return x >= kEdgeMargin && y >= kEdgeMargin && x + width <= kScreenWidth - kEdgeMargin &&
         y + height <= kFieldHeight - kEdgeMargin && !InTextArea(x, y, height);
}

const Picture& PickOne(const std::vector<Picture>& pieces, Xorshift& random) {
  return pieces[static_cast<std::size_t>(random.Below(static_cast<int>(pieces.size())))];
}

// Drops count copies of the pieces at random places where they fit.
void Scatter(Picture& back, const std::vector<Picture>& pieces, int count, Xorshift& random) {
  for (int placed = 0; placed < count;) {
    const Picture& piece = PickOne(pieces, random);
    const int x = random.Below(kScreenWidth);
    const int y = random.Below(kFieldHeight);
    if (!FitsInField(x, y, piece.width(), piece.height())) continue;
    Stamp(back, piece, x, y);
    ++placed;
  }
}

// Patches of grass: clumps of tufts thick in the middle and thinning out, wider
// than tall like grass seen from a slant.
void PlantClumps(Picture& back, const std::vector<Picture>& tufts, int clumps, Xorshift& random) {
  for (int clump = 0; clump < clumps; ++clump) {
    const int centreX = random.Below(kScreenWidth);
    const int centreY = random.Below(kFieldHeight);
    const int count = 6 + random.Below(10);
    for (int i = 0; i < count; ++i) {
      const Picture& tuft = PickOne(tufts, random);
      // Two draws summed fall mostly near the middle.
      const int across1 = random.Below(36);
      const int across2 = random.Below(36);
      const int down1 = random.Below(20);
      const int down2 = random.Below(20);
      const int x = centreX + across1 + across2 - 36;
      const int y = centreY + down1 + down2 - 20;
      if (FitsInField(x, y, tuft.width(), tuft.height())) Stamp(back, tuft, x, y);
    }
  }
}

// The strip under the field: dark earth under a ragged edge of turf, darkening
// toward the bottom, with stones and roots in it. Never pure black.
void PaintEarthStrip(Picture& back, const std::vector<Picture>& stones,
                     const std::vector<Picture>& roots, Xorshift& random) {
  constexpr Rgb kEarth{60, 42, 30};
  constexpr Rgb kEarthDeep{30, 21, 16};
  const int stripHeight = kScreenHeight - kFieldHeight;
  for (int y = kFieldHeight; y < kScreenHeight; ++y) {
    const int depth = y - kFieldHeight;
    const Rgb row = Mix(kEarth, kEarthDeep, depth * 256 / stripHeight);
    for (int x = 0; x < kScreenWidth; ++x) {
      Rgb color = row;
      const int grain = random.Below(10);
      if (grain == 0) color = Shift(color, 8);
      if (grain == 1) color = Shift(color, -6);
      back.Set(x, y, color);
    }
  }
  // The turf the field ends in: a ragged band of grass roots over the earth, lit
  // on top, with a shadow under its ragged edge.
  constexpr Rgb kTurfLight{150, 126, 66};
  constexpr Rgb kTurf{112, 90, 48};
  constexpr Rgb kTurfShadow{34, 23, 17};
  int turfDepth = 2;
  for (int x = 0; x < kScreenWidth; ++x) {
    if (random.Below(3) == 0) turfDepth += random.Below(3) - 1;
    turfDepth = turfDepth < 1 ? 1 : (turfDepth > 4 ? 4 : turfDepth);
    back.Set(x, kFieldHeight, kTurfLight);
    for (int d = 1; d <= turfDepth; ++d) back.Set(x, kFieldHeight + d, kTurf);
    back.Set(x, kFieldHeight + turfDepth + 1, kTurfShadow);
    back.Set(x, kScreenHeight - 1, kTurfShadow);  // a clean bottom edge
  }
  for (int i = 0; i < 70; ++i) {
    const Picture& stone = PickOne(stones, random);
    const int x = random.Below(kScreenWidth - stone.width());
    const int y = kFieldHeight + 8 + random.Below(stripHeight - 10 - stone.height());
    Stamp(back, stone, x, y);
  }
  for (int i = 0; i < 30; ++i) {
    const Picture& root = PickOne(roots, random);
    const int x = random.Below(kScreenWidth - root.width());
    const int y = kFieldHeight + 6 + random.Below(8);
    Stamp(back, root, x, y);
  }
}

bool MakeBack(Picture* out) {
  std::vector<Picture> tufts;
  std::vector<Picture> pebbles;
  std::vector<Picture> flowers;
  std::vector<Picture> stones;
  std::vector<Picture> roots;
  if (!ParseAll("field tuft", kFieldTuftGrids, kFieldPalette, &tufts) ||
      !ParseAll("field pebble", kFieldPebbleGrids, kFieldPalette, &pebbles) ||
      !ParseAll("field flower", kFieldFlowerGrids, kFieldPalette, &flowers) ||
      !ParseAll("earth stone", kEarthStoneGrids, kEarthPalette, &stones) ||
      !ParseAll("earth root", kEarthRootGrids, kEarthPalette, &roots)) {
    return false;
  }
  Xorshift random(0x4B6F6265u);
  Picture back(kScreenWidth, kScreenHeight);
  PaintFieldGround(back, random);
  PlantClumps(back, tufts, 26, random);
  Scatter(back, tufts, 90, random);
  Scatter(back, pebbles, 40, random);
  Scatter(back, flowers, 28, random);
  PaintEarthStrip(back, stones, roots, random);
  *out = std::move(back);
  return true;
}

// ---- Lettering -------------------------------------------------------------------

struct Font {
  std::vector<char> letters;
  std::vector<Picture> masks;

  const Picture* Find(char letter) const {
    for (std::size_t i = 0; i < letters.size(); ++i) {
      if (letters[i] == letter) return &masks[i];
    }
    return nullptr;
  }
};

bool LoadFont(Font* font) {
  for (const GlyphArt& glyph : kBoldLetters) {
    Picture mask;
    const char name[] = {'l', 'e', 't', 't', 'e', 'r', ' ', glyph.letter, '\0'};
    if (!ParseGrid(name, glyph.grid, kGlyphPalette, &mask)) return false;
    font->letters.push_back(glyph.letter);
    font->masks.push_back(std::move(mask));
  }
  return true;
}

// A boolean layer the size of the target picture.
class Mask {
 public:
  Mask(int width, int height)
      : width_(width),
        height_(height),
        bits_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0) {}
  int width() const { return width_; }
  int height() const { return height_; }
  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_ && bits_[Index(x, y)] != 0;
  }
  void Mark(int x, int y) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) {
      bits_[Index(x, y)] = 1;
    }
  }
  // Every point within radius (a disc) of a marked point.
  Mask Grown(int radius) const {
    Mask grown(width_, height_);
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        if (!At(x, y)) continue;
        for (int dy = -radius; dy <= radius; ++dy) {
          for (int dx = -radius; dx <= radius; ++dx) {
            if (dx * dx + dy * dy <= radius * radius + radius) grown.Mark(x + dx, y + dy);
          }
        }
      }
    }
    return grown;
  }
  // The unmarked points reachable from the border without crossing a marked one:
  // everything around a letter, but not the holes inside an O or a B.
  Mask Outside() const {
    Mask outside(width_, height_);
    std::vector<std::pair<int, int>> pending;
    auto visit = [&](int x, int y) {
      if (x < 0 || y < 0 || x >= width_ || y >= height_ || At(x, y) || outside.At(x, y)) return;
      outside.Mark(x, y);
      pending.emplace_back(x, y);
    };
    for (int x = 0; x < width_; ++x) {
      visit(x, 0);
      visit(x, height_ - 1);
    }
    for (int y = 0; y < height_; ++y) {
      visit(0, y);
      visit(width_ - 1, y);
    }
    while (!pending.empty()) {
      const auto [x, y] = pending.back();
      pending.pop_back();
      visit(x - 1, y);
      visit(x + 1, y);
      visit(x, y - 1);
      visit(x, y + 1);
    }
    return outside;
  }

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }

  int width_;
  int height_;
  std::vector<std::uint8_t> bits_;
};

// Marks the glyph at (x, y) with each cell scale pixels square. Two touches make the
// big letters soft: a diagonal step between strokes is filled to a straight 45
// degree edge, and the other outer corners are rounded off.
void MarkGlyph(Mask& mask, const Picture& glyph, int x, int y, int scale) {
  auto ink = [&glyph](int gx, int gy) {
    return glyph.Contains(gx, gy) && glyph.Get(gx, gy) != kTransparent;
  };
  // An empty cell whose neighbours toward corner (dx, dy) are both ink, on a step
  // that goes no further (so the inside corners of L or E stay square).
  auto fillsCorner = [&ink](int gx, int gy, int dx, int dy) {
    return !ink(gx, gy) && ink(gx + dx, gy) && ink(gx, gy + dy) && !ink(gx - dx, gy + dy) &&
           !ink(gx + dx, gy - dy);
  };
  const int corner = scale / 3;  // radius of the rounded corners
  for (int gy = 0; gy < glyph.height(); ++gy) {
    for (int gx = 0; gx < glyph.width(); ++gx) {
      for (int sy = 0; sy < scale; ++sy) {
        for (int sx = 0; sx < scale; ++sx) {
          // The corner of the cell this pixel lies toward, and how far into it.
          const int dx = 2 * sx < scale ? -1 : 1;
          const int dy = 2 * sy < scale ? -1 : 1;
          const int u = dx < 0 ? sx : scale - 1 - sx;
          const int v = dy < 0 ? sy : scale - 1 - sy;
          bool on = ink(gx, gy);
          if (!on) {
            on = fillsCorner(gx, gy, dx, dy) && u + v < scale;
          } else if (!ink(gx + dx, gy) && !ink(gx, gy + dy) && !ink(gx + dx, gy + dy) &&
                     !fillsCorner(gx + dx, gy, -dx, dy) && !fillsCorner(gx, gy + dy, dx, -dy) &&
                     u < corner && v < corner) {
            const int cu = corner - u;
            const int cv = corner - v;
            on = cu * cu + cv * cv <= corner * corner;
          }
          if (on) mask.Mark(x + gx * scale + sx, y + gy * scale + sy);
        }
      }
    }
  }
}

int TextWidth(const Font& font, std::string_view text, int scale, int gap) {
  int width = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Picture* glyph = font.Find(text[i]);
    width += (glyph != nullptr ? glyph->width() : kSpaceCells) * scale;
    if (i + 1 < text.size()) width += gap;
  }
  return width;
}

// How a run of letters is dressed: each letter its own colour, a bevel of light
// and shade, a dark outline, an optional white rim and a drop shadow.
struct LetterStyle {
  int scale;
  int gap;
  std::span<const Rgb> colors;  // used in turn, letter by letter
  std::span<const int> lift;    // vertical offsets used in turn (a bounce)
  int outline;
  int rim;
  int shadow;
  int bevel;
};

constexpr Rgb kInkOutline{44, 22, 40};
constexpr Rgb kRim{255, 252, 244};
constexpr Rgb kShadow{96, 52, 64};

bool DrawLetters(Picture& target, const Font& font, std::string_view text, int x, int y,
                 const LetterStyle& style) {
  const int width = target.width();
  const int height = target.height();
  // Each letter is drawn whole: its shadow and rim only onto empty pixels, so they
  // never cover a neighbour's outline; its outline and body over anything.
  std::size_t colorIndex = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Picture* glyph = font.Find(text[i]);
    if (glyph == nullptr) {
      if (text[i] != ' ') {
        std::fprintf(stderr, "lettering: no glyph for '%c'\n", text[i]);
        return false;
      }
      x += kSpaceCells * style.scale + style.gap;
      continue;
    }
    const int top = y + style.lift[i % style.lift.size()];
    Mask body(width, height);
    MarkGlyph(body, *glyph, x, top, style.scale);
    const Mask outlined = body.Grown(style.outline);
    // The rim and the shadow go round the outside only; a letter's holes keep just
    // their outline, so they stay open.
    const Mask open = outlined.Outside();
    Mask rimmed = outlined;
    if (style.rim > 0) {
      const Mask grown = outlined.Grown(style.rim);
      for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
          if (grown.At(px, py) && open.At(px, py)) rimmed.Mark(px, py);
        }
      }
    }
    const Rgb color = style.colors[colorIndex % style.colors.size()];
    ++colorIndex;
    const Rgb light = Mix(color, kRim, 150);
    const Rgb dark = Mix(color, kInkOutline, 80);
    for (int py = 0; py < height; ++py) {
      for (int px = 0; px < width; ++px) {
        const int sx = px - style.shadow;
        const int sy = py - style.shadow;
        if (rimmed.At(sx, sy) && !rimmed.At(px, py) && open.At(px, py) &&
            target.Get(px, py) == kTransparent) {
          target.Set(px, py, kShadow);
        }
      }
    }
    for (int py = 0; py < height; ++py) {
      for (int px = 0; px < width; ++px) {
        if (!rimmed.At(px, py)) continue;
        if (body.At(px, py)) {
          Rgb c = color;
          // The lower part of each letter a little deeper, like a printed sticker.
          if (py - top >= glyph->height() * style.scale * 5 / 8) c = Mix(color, kInkOutline, 36);
          if (!body.At(px - style.bevel, py - style.bevel)) {
            c = light;
          } else if (!body.At(px + style.bevel, py + style.bevel)) {
            c = dark;
          }
          target.Set(px, py, c);
        } else if (outlined.At(px, py)) {
          target.Set(px, py, kInkOutline);
        } else if (target.Get(px, py) == kTransparent || target.Get(px, py) == kShadow) {
          target.Set(px, py, kRim);
        }
      }
    }
    x += glyph->width() * style.scale + style.gap;
  }
  return true;
}

constexpr Rgb kTitleColors[] = {
    {255, 96, 136}, {255, 158, 48}, {255, 214, 52}, {100, 206, 84}, {72, 170, 255},
};
constexpr int kTitleLift[] = {6, 0, 6, 0, 6};
constexpr int kNoLift[] = {0};
constexpr Rgb kSubtitleColors[] = {{255, 250, 236}};

bool MakeTitle(const Font& font, const Picture& heart, const Picture& sparkle,
               const Picture& twinkle, Picture* out) {
  Picture title(kTitleWidth, kTitleHeight);
  const LetterStyle big{10, 10, kTitleColors, kTitleLift, 4, 3, 6, 4};
  const std::string_view name = "KOBEL";
  const int nameWidth = TextWidth(font, name, big.scale, big.gap);
  if (!DrawLetters(title, font, name, (kTitleWidth - nameWidth) / 2, 22, big)) return false;

  const LetterStyle small{3, 3, kSubtitleColors, kNoLift, 2, 0, 2, 1};
  const std::string_view subtitle = "RUN FOR LOVE!";
  const int subtitleWidth = TextWidth(font, subtitle, small.scale, small.gap);
  const int subtitleX = (kTitleWidth - subtitleWidth) / 2;
  const int subtitleY = 150;
  if (!DrawLetters(title, font, subtitle, subtitleX, subtitleY, small)) return false;
  Stamp(title, heart, subtitleX - 30, subtitleY + 2, 2);
  Stamp(title, heart, subtitleX + subtitleWidth + 12, subtitleY + 2, 2);

  struct Spot {
    int x, y;
    bool big;
  };
  constexpr Spot kSpots[] = {{8, 24, true},   {452, 44, true},  {24, 104, false},
                             {446, 6, false}, {60, 132, false}, {420, 128, false}};
  for (const Spot& spot : kSpots) {
    if (spot.big) {
      Stamp(title, sparkle, spot.x, spot.y, 2);
    } else {
      Stamp(title, twinkle, spot.x, spot.y, 3);
    }
  }
  *out = std::move(title);
  return true;
}

constexpr Rgb kRainbow[] = {
    {255, 84, 96},  {255, 150, 48},  {255, 214, 52},  {110, 210, 80},
    {60, 196, 224}, {100, 140, 255}, {186, 110, 250}, {255, 112, 192},
};
constexpr int kCongLift[] = {0, -2, -4, -2, 0, 2, 4, 2};

bool MakeCong(const Font& font, const Picture& heart, const Picture& sparkle,
              const Picture& twinkle, Picture* out) {
  Picture cong(kCongWidth, kCongHeight);
  const LetterStyle style{5, 4, kRainbow, kCongLift, 3, 2, 3, 2};
  const std::string_view text = "CONGRATULATIONS!";
  const int width = TextWidth(font, text, style.scale, style.gap);
  if (!DrawLetters(cong, font, text, (kCongWidth - width) / 2, 30, style)) return false;

  // Hearts and sparkles in a row above the words and a row below, the lower row
  // half a step along, each nudged a little at random.
  Xorshift random(0x436F6E67u);
  constexpr int kPerRow = 10;
  constexpr int kStep = (kCongWidth - 40) / kPerRow;
  for (int row = 0; row < 2; ++row) {
    for (int i = 0; i < kPerRow; ++i) {
      const int x = 12 + i * kStep + row * kStep / 2 + random.Below(9) - 4;
      const int y = row == 0 ? 1 + random.Below(3) : 81 + random.Below(2);
      switch ((i + row * 2) % 3) {
        case 0:
          Stamp(cong, sparkle, x, y, 2);
          break;
        case 1:
          Stamp(cong, heart, x, y + 1, 2);
          break;
        default:
          Stamp(cong, twinkle, x + 4, y + 4, 3);
          break;
      }
    }
  }
  *out = std::move(cong);
  return true;
}

bool WritePicture(const std::string& dir, const char* file, const Picture& picture) {
  return WriteBmp(dir + "/" + file, picture);
}

}  // namespace

bool WriteImages(const std::string& dir) {
  for (const SpriteArt& sprite : kSprites) {
    Picture picture;
    if (!ParseGrid(sprite.file, sprite.grid, sprite.palette, &picture)) return false;
    if (picture.width() != kSpriteSize || picture.height() != kSpriteSize) {
      std::fprintf(stderr, "grid %s: %dx%d, a sprite is %dx%d\n", sprite.file, picture.width(),
                   picture.height(), kSpriteSize, kSpriteSize);
      return false;
    }
    if (!WritePicture(dir, sprite.file, picture)) return false;
  }

  Picture back;
  if (!MakeBack(&back) || !WritePicture(dir, "Back.bmp", back)) return false;

  Font font;
  Picture heart;
  Picture sparkle;
  Picture twinkle;
  if (!LoadFont(&font) || !ParseGrid("small heart", kSmallHeartGrid, kDecorPalette, &heart) ||
      !ParseGrid("sparkle", kSparkleGrid, kDecorPalette, &sparkle) ||
      !ParseGrid("twinkle", kTwinkleGrid, kDecorPalette, &twinkle)) {
    return false;
  }
  Picture title;
  if (!MakeTitle(font, heart, sparkle, twinkle, &title) || !WritePicture(dir, "Title.bmp", title)) {
    return false;
  }
  Picture cong;
  if (!MakeCong(font, heart, sparkle, twinkle, &cong) || !WritePicture(dir, "Cong.bmp", cong)) {
    return false;
  }
  return true;
}
