// Grid parsing and the 24-bit BMP writer (see bmp_writer.h for the file layout).
#include "bmp_writer.h"

#include <cstdio>
#include <utility>

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
// With the 14 bytes before it, this puts the first pixel at byte 54, which EncodeBmp uses as the
// pixel offset.
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint16_t kBitsPerPixel = 24;
// 72 / 0.0254 is about 2834.6, rounded up.
constexpr std::int32_t kPixelsPerMetre = 2835;  // 72 dots per inch

// Splits on '\n' and drops the empty lines before the first row and after the last.
std::vector<std::string_view> SplitRows(std::string_view grid) {
  std::vector<std::string_view> rows;
  std::size_t start = 0;
  // The test is <= so that text ending in '\n' still yields a last empty row; once the tail has
  // been taken, start is size + 1 and the loop ends. "\nab\ncd\n" splits into "", "ab", "cd", ""
  // and is then trimmed to two rows.
  while (start <= grid.size()) {
    std::size_t end = grid.find('\n', start);
    if (end == std::string_view::npos) end = grid.size();
    rows.push_back(grid.substr(start, end - start));
    start = end + 1;
  }
  while (!rows.empty() && rows.front().empty()) rows.erase(rows.begin());
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  // Empty lines between rows are kept, so ParseGrid rejects them by their length. The views point
  // into the caller's text, which must outlive them.
  return rows;
}

// Low byte first, as BMP requires, whatever the byte order of the machine.
void Put16(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    bytes.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
  }
}

}  // namespace

// Negative sizes become zero. pixels_ is sized from the clamped members, so it must stay declared
// after width_ and height_.
Picture::Picture(int width, int height)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), kTransparent) {}

bool ParseGrid(std::string_view name, std::string_view grid, std::span<const PaletteEntry> palette,
               Picture* out) {
  // Checked before any lookup, because the search below stops at the first match and would
  // silently hide a second entry with the same key.
  for (std::size_t i = 0; i < palette.size(); ++i) {
    for (std::size_t j = i + 1; j < palette.size(); ++j) {
      if (palette[i].key == palette[j].key) {
        std::fprintf(stderr, "grid %.*s: the palette has '%c' twice\n",
                     static_cast<int>(name.size()), name.data(), palette[i].key);
        return false;
      }
    }
  }
  const std::vector<std::string_view> rows = SplitRows(grid);
  if (rows.empty() || rows.front().empty()) {
    std::fprintf(stderr, "grid %.*s: no pixels\n", static_cast<int>(name.size()), name.data());
    return false;
  }
  const int width = static_cast<int>(rows.front().size());
  const int height = static_cast<int>(rows.size());
  // Filled locally and moved to *out only after the last pixel, which is how a failed parse leaves
  // the caller's picture untouched.
  Picture picture(width, height);
  for (int y = 0; y < height; ++y) {
    const std::string_view row = rows[static_cast<std::size_t>(y)];
    // Only '\n' separates rows, so a '\r' or a trailing space counts as a pixel here and needs a
    // palette entry. The reported row counts from 0 at the first row kept.
    if (static_cast<int>(row.size()) != width) {
      std::fprintf(stderr, "grid %.*s: row %d has %zu pixels, the first row has %d\n",
                   static_cast<int>(name.size()), name.data(), y, row.size(), width);
      return false;
    }
    for (int x = 0; x < width; ++x) {
      const char key = row[static_cast<std::size_t>(x)];
      const PaletteEntry* found = nullptr;
      for (const PaletteEntry& entry : palette) {
        if (entry.key == key) {
          found = &entry;
          break;
        }
      }
      if (found == nullptr) {
        std::fprintf(stderr, "grid %.*s: row %d column %d: '%c' is not in the palette\n",
                     static_cast<int>(name.size()), name.data(), y, x, key);
        return false;
      }
      picture.Set(x, y, found->color);
    }
  }
  *out = std::move(picture);
  return true;
}

std::vector<std::uint8_t> EncodeBmp(const Picture& picture) {
  const auto width = static_cast<std::uint32_t>(picture.width());
  const auto height = static_cast<std::uint32_t>(picture.height());
  // Rounds up to a multiple of four: 5 pixels take 15 bytes, stored as 16, while 32 pixels take 96
  // and need no padding.
  const std::uint32_t rowBytes = (width * 3 + 3) / 4 * 4;
  // Kept in 32 bits like the header fields, so the whole file must fit that range; 640x480 gives
  // 1920 * 480 = 921600 bytes, 921654 with the headers.
  const std::uint32_t pixelBytes = rowBytes * height;
  const std::uint32_t offset = kFileHeaderSize + kInfoHeaderSize;

  std::vector<std::uint8_t> bytes;
  bytes.reserve(offset + pixelBytes);
  bytes.push_back('B');
  bytes.push_back('M');
  // From here the order and width of the Put calls are the file layout; moving one shifts every
  // field after it.
  Put32(bytes, offset + pixelBytes);  // file size
  Put32(bytes, 0);                    // two reserved words
  Put32(bytes, offset);
  Put32(bytes, kInfoHeaderSize);
  Put32(bytes, width);
  Put32(bytes, height);  // positive: the rows are stored bottom-up
  Put16(bytes, 1);       // planes
  Put16(bytes, kBitsPerPixel);
  Put32(bytes, 0);  // BI_RGB, no compression
  Put32(bytes, pixelBytes);
  Put32(bytes, static_cast<std::uint32_t>(kPixelsPerMetre));
  Put32(bytes, static_cast<std::uint32_t>(kPixelsPerMetre));
  Put32(bytes, 0);  // colours used: none, no palette
  Put32(bytes, 0);  // important colours: all

  // Picture's row 0 is the top, so counting down gives the bottom-up order that the positive
  // height announces.
  for (int y = picture.height() - 1; y >= 0; --y) {
    for (int x = 0; x < picture.width(); ++x) {
      const Rgb color = picture.Get(x, y);
      bytes.push_back(color.b);
      bytes.push_back(color.g);
      bytes.push_back(color.r);
    }
    for (std::uint32_t pad = width * 3; pad < rowBytes; ++pad) bytes.push_back(0);
  }
  return bytes;
}

bool WriteBmp(const std::string& path, const Picture& picture) {
  // Catches default-constructed pictures and those whose size was clamped to zero, before the file
  // is created or truncated.
  if (picture.width() <= 0 || picture.height() <= 0) {
    std::fprintf(stderr, "%s: the picture is empty\n", path.c_str());
    return false;
  }
  const std::vector<std::uint8_t> bytes = EncodeBmp(picture);
  // Binary mode matters on Windows, where text mode would expand each 0x0A byte and shift the
  // pixels.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "%s: cannot open for writing\n", path.c_str());
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closed even after a short write, so the handle isn't leaked. The result counts too: buffered
  // bytes may reach the disk only here, so a full disk can first show up as a failed fclose.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    std::fprintf(stderr, "%s: writing failed\n", path.c_str());
    return false;
  }
  return true;
}
