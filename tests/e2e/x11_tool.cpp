// A small X client for the end-to-end test: asks a window to close as a window
// manager's close button does (WM_DELETE_WINDOW), and reads pixels of a window.
//   x11_tool close <window>
//   x11_tool pixel <window> <x> <y>     prints "r g b"
//   x11_tool colours <window>           prints the number of distinct colours
//   x11_tool hash <window> <x> <y> <w> <h>  prints a hash of that part's pixels
//   x11_tool count <window> <x> <y> <w> <h> <r> <g> <b>
//                                       prints how many pixels there have that colour
//   x11_tool png <window> <file>        writes the whole window as a PNG
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Returning 0 means the request reached the X server, not that the window has closed: the client
// that owns the window decides what to do with it.
int Close(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  // Format 32 makes Xlib take the payload from data.l, one 32-bit item per long even where long
  // has 64 bits.
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server sends the event to the client that created the window,
  // whatever events that client selected.
  if (XSendEvent(display, window, False, NoEventMask, &event) == 0) {
    std::fprintf(stderr, "x11_tool: XSendEvent failed\n");
    return 1;
  }
  // XSendEvent only queues the request. The round trip makes the server process it, so an error
  // such as a bad window id reaches Xlib's error handler before success is returned.
  XSync(display, False);
  return 0;
}

// Scales one channel of a pixel to 0..255, rounding down. With mask 0xF800 and pixel 0x8000, shift
// becomes 11 and max 31, so the stored 16 gives 16 * 255 / 31 = 131. An 8-bit channel comes out
// unchanged.
unsigned Channel(unsigned long pixel, unsigned long mask) {
  // An empty mask has no set bit to end the loop below, and would leave max at 0 as a divisor.
  if (mask == 0) {
    return 0;
  }
  int shift = 0;
  while (((mask >> shift) & 1u) == 0) {
    ++shift;
  }
  const unsigned long max = mask >> shift;
  return static_cast<unsigned>(((pixel & mask) >> shift) * 255u / max);
}

// The caller owns the image and frees it with XDestroyImage. The window must be viewable and the
// rectangle must lie within it, otherwise the server answers with an error instead of an image.
XImage* Grab(Display* display, Window window, int x, int y, unsigned width, unsigned height) {
  XImage* image = XGetImage(display, window, x, y, width, height, AllPlanes, ZPixmap);
  if (image == nullptr) {
    std::fprintf(stderr, "x11_tool: XGetImage failed\n");
  }
  return image;
}

int Pixel(Display* display, Window window, int x, int y) {
  // The image holds just the requested pixel, so it is read back at 0, 0 whatever x and y were.
  XImage* image = Grab(display, window, x, y, 1, 1);
  if (image == nullptr) {
    return 1;
  }
  const unsigned long pixel = XGetPixel(image, 0, 0);
  std::printf("%u %u %u\n", Channel(pixel, image->red_mask), Channel(pixel, image->green_mask),
              Channel(pixel, image->blue_mask));
  XDestroyImage(image);
  return 0;
}

int Colours(Display* display, Window window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  XImage* image = Grab(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                       static_cast<unsigned>(attributes.height));
  if (image == nullptr) {
    return 1;
  }
  // Whole pixel values are compared, without splitting them into channels as Pixel and Count do.
  std::set<unsigned long> seen;
  for (int y = 0; y < attributes.height; ++y) {
    for (int x = 0; x < attributes.width; ++x) {
      seen.insert(XGetPixel(image, x, y));
    }
  }
  std::printf("%zu\n", seen.size());
  XDestroyImage(image);
  return 0;
}

int Hash(Display* display, Window window, int x, int y, unsigned width, unsigned height) {
  XImage* image = Grab(display, window, x, y, width, height);
  if (image == nullptr) {
    return 1;
  }
  unsigned long long hash = 14695981039346656037ull;  // FNV-1a over the pixel values
  for (int row = 0; row < static_cast<int>(height); ++row) {
    for (int column = 0; column < static_cast<int>(width); ++column) {
      // Each step mixes in a whole pixel value rather than a byte, and the product wraps modulo
      // 2^64. Row by row order matters: the same pixels in other places give another hash.
      hash = (hash ^ XGetPixel(image, column, row)) * 1099511628211ull;
    }
  }
  std::printf("%016llx\n", hash);
  XDestroyImage(image);
  return 0;
}

// The colour is compared after scaling, so r, g and b must be values as Pixel prints them. On a
// 5-bit channel 123 and 131 are neighbouring levels, and 128 matches nothing.
int Count(Display* display, Window window, int x, int y, unsigned width, unsigned height,
          unsigned r, unsigned g, unsigned b) {
  XImage* image = Grab(display, window, x, y, width, height);
  if (image == nullptr) {
    return 1;
  }
  long count = 0;
  for (int row = 0; row < static_cast<int>(height); ++row) {
    for (int column = 0; column < static_cast<int>(width); ++column) {
      const unsigned long pixel = XGetPixel(image, column, row);
      if (Channel(pixel, image->red_mask) == r && Channel(pixel, image->green_mask) == g &&
          Channel(pixel, image->blue_mask) == b) {
        ++count;
      }
    }
  }
  std::printf("%ld\n", count);
  XDestroyImage(image);
  return 0;
}

// PNG stores integers with the most significant byte first: 258 is appended as 0, 0, 1, 2.
void PutBigEndian(std::string* out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out->push_back(static_cast<char>((value >> shift) & 0xFFu));
  }
}

// The length counts the data alone, while the CRC covers the type and the data. An empty IEND
// therefore has length 0 but still a CRC over its four letters. The type must have at least four
// characters.
void PutChunk(std::string* out, const char* type, const std::string& data) {
  PutBigEndian(out, static_cast<uint32_t>(data.size()));
  const std::string typed = std::string(type, 4) + data;
  out->append(typed);
  PutBigEndian(out, static_cast<uint32_t>(
                        crc32(0, reinterpret_cast<const Bytef*>(typed.data()), typed.size())));
}

// An 8-bit RGB PNG of the whole window, each row with filter 0, deflated by zlib.
int Png(Display* display, Window window, const char* path) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  const int width = attributes.width;
  const int height = attributes.height;
  XImage* image =
      Grab(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (image == nullptr) {
    return 1;
  }
  std::vector<unsigned char> raw;
  // A row takes one filter byte plus three bytes a pixel, so a 4x3 window needs 3 * (1 + 12) = 39
  // bytes.
  raw.reserve(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    for (int x = 0; x < width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      raw.push_back(static_cast<unsigned char>(Channel(pixel, image->red_mask)));
      raw.push_back(static_cast<unsigned char>(Channel(pixel, image->green_mask)));
      raw.push_back(static_cast<unsigned char>(Channel(pixel, image->blue_mask)));
    }
  }
  XDestroyImage(image);
  // Holds the worst-case capacity going into compress2, which overwrites it with the size actually
  // used.
  uLongf packedSize = compressBound(raw.size());
  std::vector<unsigned char> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), raw.size(), 9) != Z_OK) {
    std::fprintf(stderr, "x11_tool: compress failed\n");
    return 1;
  }
  std::string header;
  PutBigEndian(&header, static_cast<uint32_t>(width));
  PutBigEndian(&header, static_cast<uint32_t>(height));
  // The explicit length keeps the zero bytes, which would otherwise end the string early. With
  // width and height, the header comes to 13 bytes.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, filter 0, no interlace
  std::string png("\x89PNG\r\n\x1a\n", 8);
  PutChunk(&png, "IHDR", header);
  // Takes packedSize bytes, not the whole vector, whose tail is spare capacity.
  PutChunk(&png, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packedSize));
  PutChunk(&png, "IEND", "");
  FILE* file = std::fopen(path, "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "x11_tool: cannot write %s\n", path);
    return 1;
  }
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  // Closing flushes buffered bytes and can itself fail, so it counts towards the result. It is
  // evaluated first, so the file is closed even after a short write.
  return (std::fclose(file) == 0 && written) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: x11_tool close|pixel|colours|hash|count|png <window> [...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x11_tool: cannot open the display\n");
    return 1;
  }
  // Base 0 accepts both decimal and 0x-prefixed ids, so 0x2a and 42 name the same window.
  const Window window = std::strtoul(argv[2], nullptr, 0);
  // Stays 2, the same exit code as the usage error, when no branch matches both the command and
  // its argument count.
  int result = 2;
  if (std::strcmp(argv[1], "close") == 0) {
    result = Close(display, window);
  } else if (std::strcmp(argv[1], "pixel") == 0 && argc == 5) {
    result = Pixel(display, window, std::atoi(argv[3]), std::atoi(argv[4]));
  } else if (std::strcmp(argv[1], "hash") == 0 && argc == 7) {
    result =
        Hash(display, window, std::atoi(argv[3]), std::atoi(argv[4]),
             static_cast<unsigned>(std::atoi(argv[5])), static_cast<unsigned>(std::atoi(argv[6])));
  } else if (std::strcmp(argv[1], "count") == 0 && argc == 10) {
    result =
        Count(display, window, std::atoi(argv[3]), std::atoi(argv[4]),
              static_cast<unsigned>(std::atoi(argv[5])), static_cast<unsigned>(std::atoi(argv[6])),
              static_cast<unsigned>(std::atoi(argv[7])), static_cast<unsigned>(std::atoi(argv[8])),
              static_cast<unsigned>(std::atoi(argv[9])));
  } else if (std::strcmp(argv[1], "png") == 0 && argc == 4) {
    result = Png(display, window, argv[3]);
  } else if (std::strcmp(argv[1], "colours") == 0) {
    result = Colours(display, window);
  }
  XCloseDisplay(display);
  return result;
}
