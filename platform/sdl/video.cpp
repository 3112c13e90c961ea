// The window and its activity, the 640x480 software back buffer and everything
// drawn into it (images, rectangles, clears), its presentation through a streaming
// texture, and the loading of BMP files into the image table.
#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/internal.h"
#include "platform/sdl/video_testing.h"

namespace {

constexpr const char* kWindowCaption = "Kobel";
constexpr int kPixelCount = kBackBufferWidth * kBackBufferHeight;
constexpr int kBackBufferPitch = kBackBufferWidth * static_cast<int>(sizeof(uint32_t));
// Stored pixels keep only red, green and blue, so "exactly black" is exactly 0.
constexpr uint32_t kColorBits = 0x00FFFFFFu;
constexpr uint32_t kTransparentPixel = 0;

// ---- BMP layout (all fields little-endian) ----
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kPixelOffsetField = 10;
constexpr std::size_t kHeaderSizeField = 14;
constexpr uint32_t kCoreHeaderSize = 12;  // OS/2 1.x: 16-bit sizes, 3-byte palette
constexpr uint32_t kInfoHeaderSize = 40;  // Windows 3; later versions grow it
constexpr uint32_t kCompressionRgb = 0;
constexpr uint32_t kCompressionRle8 = 1;
constexpr uint32_t kCompressionRle4 = 2;
constexpr uint32_t kCompressionBitfields = 3;
constexpr std::size_t kBitfieldMasksSize = 12;  // red, green, blue
// The game's pictures are at most the screen's size; these only keep a corrupt or
// hostile header from making us allocate without bound.
constexpr int kMaxImageSide = 8192;
constexpr int64_t kMaxImagePixels = int64_t{4096} * 4096;
constexpr int64_t kMaxFileBytes = kMaxImagePixels * 4 + (1 << 20);

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;    // rows top down
  std::vector<uint32_t> mirrored;  // the same rows, each reversed
};

struct Video {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::vector<uint32_t> backBuffer;  // kPixelCount once started, empty otherwise
  bool drawingToScreen = true;
  // Active means focused and not minimised; it starts so, since SDL's headless
  // drivers and a bare X server never send a focus event.
  bool hasFocus = true;
  bool minimized = false;
  bool closeRequested = false;
  bool presentFailureLogged = false;
  int presentCount = 0;
  std::vector<Image> images;  // an ImageHandle is an index into this table
};

Video video;

// ---- Window and presentation ----

SDL_Renderer* CreateRenderer(SDL_Window* window) {
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer == nullptr) {
    WriteLog("StartVideo: no hardware renderer with vsync (%s); using SDL's software renderer",
             SDL_GetError());
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
  }
  if (renderer == nullptr) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer == nullptr) {
    WriteLog("StartVideo: no renderer: %s", SDL_GetError());
    return nullptr;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) == 0) {
    WriteLog("StartVideo: renderer %s (%s, %s)", info.name,
             (info.flags & SDL_RENDERER_ACCELERATED) != 0 ? "hardware" : "software",
             (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 ? "vsync" : "no vsync");
  }
  return renderer;
}

bool CreateTexture() {
  video.texture =
      SDL_CreateTexture(video.renderer, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING,
                        kBackBufferWidth, kBackBufferHeight);
  if (video.texture == nullptr) {
    WriteLog("StartVideo: no streaming texture: %s", SDL_GetError());
    return false;
  }
  // Pixel art scaled to a full screen stays sharp.
  SDL_SetTextureScaleMode(video.texture, SDL_ScaleModeNearest);
  return true;
}

void UploadAndPresent() {
  if (video.texture == nullptr) {
    return;
  }
  // The letterbox bars of a scaled full screen are cleared to black each frame.
  if (SDL_UpdateTexture(video.texture, nullptr, video.backBuffer.data(), kBackBufferPitch) != 0 ||
      SDL_RenderClear(video.renderer) != 0 ||
      SDL_RenderCopy(video.renderer, video.texture, nullptr, nullptr) != 0) {
    if (!video.presentFailureLogged) {  // once: this would repeat every frame
      WriteLog("PresentBackBuffer: %s", SDL_GetError());
      video.presentFailureLogged = true;
    }
  }
  SDL_RenderPresent(video.renderer);
  ++video.presentCount;
}

// ---- Drawing ----

// Clips the half-open range [from, to) to [0, limit). False when nothing is left.
// Wide arithmetic: callers pass x + width and the like, which may pass INT_MAX.
bool ClipRange(int64_t from, int64_t to, int limit, int* first, int* last) {
  const int64_t clippedFrom = std::max<int64_t>(from, 0);
  const int64_t clippedTo = std::min<int64_t>(to, limit);
  if (clippedFrom >= clippedTo) {
    return false;
  }
  *first = static_cast<int>(clippedFrom);
  *last = static_cast<int>(clippedTo);
  return true;
}

void FillBox(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t pixel) {
  int left = 0, right = 0, top = 0, bottom = 0;
  if (!ClipRange(x1, x2, kBackBufferWidth, &left, &right) ||
      !ClipRange(y1, y2, kBackBufferHeight, &top, &bottom)) {
    return;
  }
  uint32_t* row = video.backBuffer.data() + static_cast<std::size_t>(top) * kBackBufferWidth;
  for (int y = top; y < bottom; ++y, row += kBackBufferWidth) {
    std::fill(row + left, row + right, pixel);
  }
}

// Draws source (image's pixels or their mirror, same size) with its top-left corner
// at (x, y), clipped to the back buffer.
void BlitImage(int x, int y, const Image& image, const std::vector<uint32_t>& source,
               bool transparent) {
  int left = 0, right = 0, top = 0, bottom = 0;
  if (!ClipRange(x, int64_t{x} + image.width, kBackBufferWidth, &left, &right) ||
      !ClipRange(y, int64_t{y} + image.height, kBackBufferHeight, &top, &bottom)) {
    return;
  }
  const std::size_t count = static_cast<std::size_t>(right - left);
  const std::size_t sourceX = static_cast<std::size_t>(int64_t{left} - x);
  const std::size_t sourceY = static_cast<std::size_t>(int64_t{top} - y);
  const std::size_t width = static_cast<std::size_t>(image.width);
  for (int y = top; y < bottom; ++y) {
    const std::size_t row = static_cast<std::size_t>(y - top);
    const uint32_t* from = source.data() + (sourceY + row) * width + sourceX;
    uint32_t* to = video.backBuffer.data() + static_cast<std::size_t>(y) * kBackBufferWidth +
                   static_cast<std::size_t>(left);
    if (!transparent) {
      std::memcpy(to, from, count * sizeof(uint32_t));
      continue;
    }
    // A select rather than a skipped store, so the loop vectorises.
    for (std::size_t i = 0; i < count; ++i) {
      const uint32_t pixel = from[i];
      to[i] = pixel != kTransparentPixel ? pixel : to[i];
    }
  }
}

const Image* FindImage(ImageHandle handle) {
  if (video.backBuffer.empty() || handle < 0 ||
      static_cast<std::size_t>(handle) >= video.images.size()) {
    return nullptr;
  }
  return &video.images[static_cast<std::size_t>(handle)];
}

int DrawImageAs(int x, int y, ImageHandle handle, int transparent, bool mirrored) {
  const Image* image = FindImage(handle);
  if (image == nullptr) {
    return -1;
  }
  BlitImage(x, y, *image, mirrored ? image->mirrored : image->pixels, transparent != 0);
  PresentIfDrawingToScreen();
  return 0;
}

// ---- BMP loading ----

uint32_t ReadLe16(const std::vector<uint8_t>& bytes, std::size_t at) {
  return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8;
}

uint32_t ReadLe32(const std::vector<uint8_t>& bytes, std::size_t at) {
  return ReadLe16(bytes, at) | ReadLe16(bytes, at + 2) << 16;
}

// Reads the whole file, refusing anything but a regular file of sane size. An
// empty string on success, else the reason.
std::string ReadImageBytes(const char* path, std::vector<uint8_t>* bytes) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return std::strerror(errno);
  }
  std::string reason;
  struct stat status {};
  if (fstat(fd, &status) != 0) {
    reason = std::strerror(errno);
  } else if (!S_ISREG(status.st_mode)) {
    reason = "not a regular file";
  } else if (status.st_size > kMaxFileBytes) {
    reason = "file too large (" + std::to_string(status.st_size) + " bytes)";
  } else {
    bytes->resize(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < bytes->size()) {
      const ssize_t got = read(fd, bytes->data() + done, bytes->size() - done);
      if (got < 0 && errno == EINTR) {
        continue;
      }
      if (got < 0) {
        reason = std::strerror(errno);
        break;
      }
      if (got == 0) {
        bytes->resize(done);  // the file shrank while we read it
        break;
      }
      done += static_cast<std::size_t>(got);
    }
  }
  close(fd);
  return reason;
}

bool IsOneOf(uint32_t value, std::initializer_list<uint32_t> choices) {
  return std::find(choices.begin(), choices.end(), value) != choices.end();
}

bool AreMasksSound(uint32_t red, uint32_t green, uint32_t blue, uint32_t bitsPerPixel) {
  const uint64_t limit = uint64_t{1} << bitsPerPixel;
  return red != 0 && green != 0 && blue != 0 && (red & green) == 0 && (red & blue) == 0 &&
         (green & blue) == 0 && (red | green | blue) < limit;
}

// Checks every header field SDL's loader relies on, and that the palette and the
// pixel data lie within the file, before SDL sees a byte. An empty string when the
// file is sound, else what is wrong with it.
std::string ValidateBmp(const std::vector<uint8_t>& bytes) {
  char text[160];
  const std::size_t size = bytes.size();
  if (size < kFileHeaderSize) {
    std::snprintf(text, sizeof text, "truncated in the file header (%zu bytes)", size);
    return text;
  }
  if (bytes[0] != 'B' || bytes[1] != 'M') {
    return "not a BMP file (no BM signature)";
  }
  const uint32_t pixelOffset = ReadLe32(bytes, kPixelOffsetField);
  if (size < kHeaderSizeField + 4) {
    return "truncated in the info header";
  }
  const uint32_t headerSize = ReadLe32(bytes, kHeaderSizeField);
  const bool core = headerSize == kCoreHeaderSize;
  // 52 and 56 add colour masks inside the header, 108 and 124 colour spaces.
  if (!core && !IsOneOf(headerSize, {kInfoHeaderSize, 52, 56, 108, 124})) {
    std::snprintf(text, sizeof text, "unsupported info header size %u", headerSize);
    return text;
  }
  if (size < kFileHeaderSize + headerSize) {
    return "truncated in the info header";
  }

  int64_t width = 0, height = 0;
  uint32_t planes = 0, bitsPerPixel = 0, compression = kCompressionRgb, imageSize = 0,
           colorsUsed = 0;
  if (core) {
    width = ReadLe16(bytes, 18);
    height = ReadLe16(bytes, 20);
    planes = ReadLe16(bytes, 22);
    bitsPerPixel = ReadLe16(bytes, 24);
  } else {
    width = static_cast<int32_t>(ReadLe32(bytes, 18));
    height = static_cast<int32_t>(ReadLe32(bytes, 22));
    planes = ReadLe16(bytes, 26);
    bitsPerPixel = ReadLe16(bytes, 28);
    compression = ReadLe32(bytes, 30);
    imageSize = ReadLe32(bytes, 34);
    colorsUsed = ReadLe32(bytes, 46);
  }
  // Negative height means rows top down; INT_MIN has no positive counterpart.
  const int64_t rows = height < 0 ? -height : height;
  if (width <= 0 || height == 0 || height == INT32_MIN) {
    std::snprintf(text, sizeof text, "bad dimensions %lldx%lld", static_cast<long long>(width),
                  static_cast<long long>(height));
    return text;
  }
  if (width > kMaxImageSide || rows > kMaxImageSide || width * rows > kMaxImagePixels) {
    std::snprintf(text, sizeof text, "absurd dimensions %lldx%lld", static_cast<long long>(width),
                  static_cast<long long>(height));
    return text;
  }
  if (planes != 1) {
    std::snprintf(text, sizeof text, "%u colour planes (must be 1)", planes);
    return text;
  }
  if (!IsOneOf(bitsPerPixel, {1, 4, 8, 16, 24, 32}) ||
      (core && bitsPerPixel > 8 && bitsPerPixel != 24)) {
    std::snprintf(text, sizeof text, "unsupported bit depth %u", bitsPerPixel);
    return text;
  }
  const bool rle = compression == kCompressionRle8 || compression == kCompressionRle4;
  const bool supported = compression == kCompressionRgb ||
                         (compression == kCompressionRle8 && bitsPerPixel == 8) ||
                         (compression == kCompressionRle4 && bitsPerPixel == 4) ||
                         (compression == kCompressionBitfields && IsOneOf(bitsPerPixel, {16, 32}));
  if (!supported) {
    std::snprintf(text, sizeof text, "unsupported compression %u for %u bits", compression,
                  bitsPerPixel);
    return text;
  }
  if (rle && height < 0) {
    return "run-length data cannot be top down";
  }

  // Colour masks follow a plain info header; the later headers hold them inside.
  std::size_t tableStart = kFileHeaderSize + headerSize;
  if (compression == kCompressionBitfields) {
    const std::size_t masksAt = kFileHeaderSize + kInfoHeaderSize;
    if (headerSize == kInfoHeaderSize) {
      tableStart += kBitfieldMasksSize;
      if (size < tableStart) {
        return "truncated in the colour masks";
      }
    }
    if (!AreMasksSound(ReadLe32(bytes, masksAt), ReadLe32(bytes, masksAt + 4),
                       ReadLe32(bytes, masksAt + 8), bitsPerPixel)) {
      return "bad colour masks";
    }
  }
  if (bitsPerPixel <= 8) {
    const uint32_t maxColors = 1u << bitsPerPixel;
    const uint32_t colors = colorsUsed == 0 ? maxColors : colorsUsed;
    if (colors > maxColors) {
      std::snprintf(text, sizeof text, "palette of %u colours for %u bits", colors, bitsPerPixel);
      return text;
    }
    tableStart += std::size_t{colors} * (core ? 3 : 4);
    if (size < tableStart) {
      return "truncated in the palette";
    }
  }
  if (pixelOffset < tableStart) {
    std::snprintf(text, sizeof text, "pixel data offset %u overlaps the headers", pixelOffset);
    return text;
  }
  if (pixelOffset >= size) {
    std::snprintf(text, sizeof text, "pixel data offset %u past the end of the file (%zu bytes)",
                  pixelOffset, size);
    return text;
  }
  // Run-length data has no fixed size; SDL's decoder stops at the end of the file.
  const int64_t rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
  const int64_t needed = rle ? imageSize : rowBytes * rows;
  if (int64_t{pixelOffset} + needed > static_cast<int64_t>(size)) {
    std::snprintf(text, sizeof text, "truncated in the pixel data (%zu of %lld bytes)",
                  size - pixelOffset, static_cast<long long>(needed));
    return text;
  }
  return std::string();
}

// Converts what SDL read to the back buffer's format. An empty string on success.
std::string ConvertSurface(SDL_Surface* surface, Image* image) {
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_XRGB8888, 0);
  if (converted == nullptr) {
    return std::string("cannot convert: ") + SDL_GetError();
  }
  if (SDL_LockSurface(converted) != 0) {
    SDL_FreeSurface(converted);
    return std::string("cannot convert: ") + SDL_GetError();
  }
  const std::size_t width = static_cast<std::size_t>(converted->w);
  const std::size_t height = static_cast<std::size_t>(converted->h);
  image->width = converted->w;
  image->height = converted->h;
  image->pixels.resize(width * height);
  image->mirrored.resize(width * height);
  for (std::size_t y = 0; y < height; ++y) {
    const auto* from =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(converted->pixels) +
                                          y * static_cast<std::size_t>(converted->pitch));
    uint32_t* row = image->pixels.data() + y * width;
    for (std::size_t x = 0; x < width; ++x) {
      row[x] = from[x] & kColorBits;
    }
    std::reverse_copy(row, row + width, image->mirrored.data() + y * width);
  }
  SDL_UnlockSurface(converted);
  SDL_FreeSurface(converted);
  return std::string();
}

std::string LoadBmp(const char* path, Image* image) {
  std::vector<uint8_t> bytes;
  std::string reason = ReadImageBytes(path, &bytes);
  if (reason.empty()) {
    reason = ValidateBmp(bytes);
  }
  if (!reason.empty()) {
    return reason;
  }
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (stream == nullptr) {
    return SDL_GetError();
  }
  SDL_Surface* surface = SDL_LoadBMP_RW(stream, 1);
  if (surface == nullptr) {
    return std::string("unreadable: ") + SDL_GetError();
  }
  reason = ConvertSurface(surface, image);
  SDL_FreeSurface(surface);
  return reason;
}

}  // namespace

// ---- The layer's seam (internal.h) ----

bool StartVideo(bool windowed) {
  video = Video{};
  const Uint32 flags = windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
  video.window = SDL_CreateWindow(kWindowCaption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  kBackBufferWidth, kBackBufferHeight, flags);
  if (video.window == nullptr) {
    WriteLog("StartVideo: no window: %s", SDL_GetError());
    return false;
  }
  video.renderer = CreateRenderer(video.window);
  if (video.renderer == nullptr) {
    return false;
  }
  // A full screen shows the 640x480 picture scaled to fit, aspect kept, with bars.
  if (SDL_RenderSetLogicalSize(video.renderer, kBackBufferWidth, kBackBufferHeight) != 0) {
    WriteLog("StartVideo: cannot scale the picture: %s", SDL_GetError());
  }
  SDL_SetRenderDrawColor(video.renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
  if (!CreateTexture()) {
    return false;
  }
  video.backBuffer.assign(kPixelCount, 0);
  int width = 0, height = 0;
  SDL_GetWindowSize(video.window, &width, &height);
  WriteLog("StartVideo: %s window %dx%d", windowed ? "windowed" : "full-screen", width, height);
  UploadAndPresent();  // black instead of whatever the new window holds
  return true;
}

void StopVideo() {
  if (video.texture != nullptr) {
    SDL_DestroyTexture(video.texture);
  }
  if (video.renderer != nullptr) {
    SDL_DestroyRenderer(video.renderer);
  }
  if (video.window != nullptr) {
    SDL_DestroyWindow(video.window);
  }
  video = Video{};  // frees the back buffer and every image; old handles are unknown
}

void HandleVideoEvent(const SDL_Event& event) {
  if (video.window == nullptr) {
    return;
  }
  if (event.type == SDL_RENDER_DEVICE_RESET) {
    // The device took our texture with it; the back buffer is still ours.
    SDL_DestroyTexture(video.texture);
    CreateTexture();  // on failure the frames go unshown, and the log says why
    return;
  }
  if (event.type != SDL_WINDOWEVENT || event.window.windowID != SDL_GetWindowID(video.window)) {
    return;
  }
  switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      video.hasFocus = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      video.hasFocus = true;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      video.minimized = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      // Some drivers send no focus event after a restore: waiting for one could
      // block for ever, so a restored window counts as focused.
      video.minimized = false;
      video.hasFocus = true;
      break;
    case SDL_WINDOWEVENT_CLOSE:
      video.closeRequested = true;
      break;
    default:
      break;
  }
}

bool IsWindowActive() { return video.hasFocus && !video.minimized; }

bool IsWindowCloseRequested() { return video.closeRequested; }

uint32_t* GetDrawTargetPixels() {
  return video.backBuffer.empty() ? nullptr : video.backBuffer.data();
}

void PresentIfDrawingToScreen() {
  if (video.drawingToScreen) {
    UploadAndPresent();
  }
}

const uint32_t* GetBackBufferPixelsForTesting() { return GetDrawTargetPixels(); }

SDL_Window* GetWindowForTesting() { return video.window; }

SDL_Renderer* GetRendererForTesting() { return video.renderer; }

int GetPresentCountForTesting() { return video.presentCount; }

// ---- platform.h ----

int SelectDrawTarget(int target) {
  if (target != BackBufferTarget) {
    WriteLog("SelectDrawTarget: unknown target %d", target);
    return -1;
  }
  video.drawingToScreen = false;
  return 0;
}

int ClearDrawTarget(void) {
  if (!video.backBuffer.empty()) {
    std::fill(video.backBuffer.begin(), video.backBuffer.end(), kTransparentPixel);
    PresentIfDrawingToScreen();
  }
  return 0;
}

int PresentBackBuffer(void) {
  PumpEvents();  // waits here while the window is inactive
  UploadAndPresent();
  return 0;
}

ImageHandle LoadImageFile(const char* path, int mode) {
  const char* name = path != nullptr ? path : "(no path)";
  if (mode != 0) {
    WriteLog("LoadImageFile: %s: mode %d is not supported", name, mode);
    return -1;
  }
  if (path == nullptr || !IsLibraryRunning() || video.backBuffer.empty()) {
    WriteLog("LoadImageFile: %s: the library is not running", name);
    return -1;
  }
  if (video.images.size() >= static_cast<std::size_t>(INT32_MAX)) {
    WriteLog("LoadImageFile: %s: too many images", name);
    return -1;
  }
  Image image;
  const std::string reason = LoadBmp(path, &image);
  if (!reason.empty()) {
    WriteLog("LoadImageFile: %s: %s", name, reason.c_str());
    return -1;
  }
  const auto handle = static_cast<ImageHandle>(video.images.size());
  WriteLog("LoadImageFile: %s: %dx%d, handle %d", name, image.width, image.height, handle);
  video.images.push_back(std::move(image));
  return handle;
}

int DrawImage(int x, int y, ImageHandle image, int transparent) {
  return DrawImageAs(x, y, image, transparent, false);
}

int DrawImageMirrored(int x, int y, ImageHandle image, int transparent) {
  return DrawImageAs(x, y, image, transparent, true);
}

int DrawRectangle(int x1, int y1, int x2, int y2, ColorValue color, int filled) {
  if (video.backBuffer.empty()) {
    return 0;
  }
  const uint32_t pixel = static_cast<uint32_t>(color) & kColorBits;
  if (x2 > x1 && y2 > y1) {
    if (filled != 0) {
      FillBox(x1, y1, x2, y2, pixel);
    } else {
      // Top and bottom rows span the box; the sides run between them.
      FillBox(x1, y1, x2, int64_t{y1} + 1, pixel);
      FillBox(x1, int64_t{y2} - 1, x2, y2, pixel);
      FillBox(x1, int64_t{y1} + 1, int64_t{x1} + 1, int64_t{y2} - 1, pixel);
      FillBox(int64_t{x2} - 1, int64_t{y1} + 1, x2, int64_t{y2} - 1, pixel);
    }
  }
  PresentIfDrawingToScreen();
  return 0;
}

ColorValue MakeColor(int r, int g, int b) {
  const auto channel = [](int value) { return std::clamp(value, 0, 255); };
  return (channel(r) << 16) | (channel(g) << 8) | channel(b);
}
