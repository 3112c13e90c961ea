// A picture in memory, the text grids its pixel art is written in, and the writer
// of uncompressed 24-bit BMP files the game loads.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Exactly black is what the game skips when it draws a sprite.
inline constexpr Rgb kTransparent{0, 0, 0};

// One character of a grid and the colour it stands for.
struct PaletteEntry {
  char key;
  Rgb color;
};

// Pixels in rows from the top; a new picture is all transparent black.
class Picture {
 public:
  Picture() = default;
  Picture(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  Rgb Get(int x, int y) const { return pixels_[Index(x, y)]; }
  void Set(int x, int y, Rgb color) { pixels_[Index(x, y)] = color; }
  // Set, ignoring points outside the picture, so shapes may run over the edges.
  void Plot(int x, int y, Rgb color) {
    if (Contains(x, y)) Set(x, y, color);
  }

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<Rgb> pixels_;
};

// Reads a grid: one text line per pixel row, one palette character per pixel. Empty
// lines at the start and end are ignored so a grid can sit in a raw string literal.
// Every row must be as long as the first, every character must be in the palette
// and no key may appear twice in it; otherwise prints why (naming the grid, row and
// column) and returns false, leaving *out alone.
bool ParseGrid(std::string_view name, std::string_view grid, std::span<const PaletteEntry> palette,
               Picture* out);

// The file's bytes: 14-byte file header, 40-byte BITMAPINFOHEADER, 24 bits per
// pixel stored blue-green-red, rows bottom-up and padded to four bytes.
std::vector<std::uint8_t> EncodeBmp(const Picture& picture);

// Writes EncodeBmp's bytes to path. False, with a message on stderr, when the
// picture is empty or the file cannot be written.
bool WriteBmp(const std::string& path, const Picture& picture);
