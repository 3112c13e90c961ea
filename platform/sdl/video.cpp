// The window and its activity, the 640x480 software back buffer and everything
// drawn into it (images, rectangles, clears), its presentation through a streaming
// texture, and the loading of BMP files into the image table.
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/bmp_file.h"
#include "platform/sdl/file_bytes.h"
#include "platform/sdl/internal.h"
#include "platform/sdl/video_testing.h"

namespace {

constexpr const char* kWindowCaption = "Kobel";
constexpr int kPixelCount = kBackBufferWidth * kBackBufferHeight;
constexpr int kBackBufferPitch = kBackBufferWidth * static_cast<int>(sizeof(uint32_t));
// Stored pixels keep only red, green and blue, so "exactly black" is exactly 0.
constexpr uint32_t kColorBits = kPictureColorBits;
constexpr uint32_t kTransparentPixel = 0;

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
  // The texture holds the last presented frame, as uploaded; not after a device
  // reset, which leaves a new, empty texture.
  bool textureHoldsFrame = false;
  int presentCount = 0;
  int reshowCount = 0;
  std::vector<Image> images;  // an ImageHandle is an index into this table
};

Video video;

// ---- Window and presentation ----

// GL's names for the strings that say what it is, and glGetString's type: the C
// calling convention is GL's own on the systems this layer is built for.
constexpr unsigned kGlVendor = 0x1F00;
constexpr unsigned kGlRenderer = 0x1F01;
constexpr unsigned kGlVersion = 0x1F02;
using GlGetString = const unsigned char* (*)(unsigned name);
// A driver's string is shown up to this length, so the log line stays a line.
constexpr std::size_t kGlStringShown = 120;

// True for a GL_RENDERER string of a driver that rasterises on the CPU.
bool IsSoftwareRasteriser(const char* glRenderer) {
  // Mesa's llvmpipe, softpipe and swrast ("Software Rasterizer"), Windows' GDI
  // Generic and Basic Render Driver (WARP), Apple's Software Renderer.
  static constexpr const char* kSoftwareNames[] = {
      "llvmpipe",    "softpipe",           "swrast", "software rasterizer", "software renderer",
      "gdi generic", "basic render driver"};
  std::string lower = glRenderer;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::any_of(std::begin(kSoftwareNames), std::end(kSoftwareNames),
                     [&](const char* name) { return lower.find(name) != std::string::npos; });
}

std::string ReadGlString(GlGetString getString, unsigned name) {
  const unsigned char* value = getString(name);
  if (value == nullptr) {
    return "?";
  }
  const char* text = reinterpret_cast<const char*>(value);
  return std::string(text, strnlen(text, kGlStringShown));
}

// What the renderer is, in one line for the log: its name; for OpenGL and OpenGL
// ES the driver's own strings, read while the renderer's context is current (as it
// is right after SDL_CreateRenderer); whether it rasterises in software; and whether
// presents really wait for the vertical blank. SDL reports vsync for every renderer
// asked for it and imitates it with a timer where the driver refuses (SDL's software
// renderer always, OpenGL when the swap interval is refused).
std::string DescribeRenderer(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) {
    return std::string("unknown (") + SDL_GetError() + ")";
  }
  const std::string name = info.name != nullptr ? info.name : "?";
  const bool isGl = name.rfind("opengl", 0) == 0;  // opengl, opengles2, opengles
  std::string line = name;
  bool software = (info.flags & SDL_RENDERER_ACCELERATED) == 0;
  const auto getString = isGl && SDL_GL_GetCurrentContext() != nullptr
                             ? reinterpret_cast<GlGetString>(SDL_GL_GetProcAddress("glGetString"))
                             : nullptr;
  if (getString != nullptr) {
    const std::string glRenderer = ReadGlString(getString, kGlRenderer);
    line += ", GL \"" + glRenderer + "\" (" + ReadGlString(getString, kGlVendor) + ", " +
            ReadGlString(getString, kGlVersion) + ")";
    software = IsSoftwareRasteriser(glRenderer.c_str());
  }
  line += software ? ", a software rasteriser" : ", hardware";
  if ((info.flags & SDL_RENDERER_PRESENTVSYNC) == 0) {
    line += ", no vsync";
  } else if (isGl) {
    const int interval = SDL_GL_GetSwapInterval();
    line += interval != 0 ? ", vsync (swap interval " + std::to_string(interval) + ")"
                          : std::string(", vsync imitated by SDL (swap interval refused)");
  } else if (name == "software") {
    line += ", vsync imitated by SDL";
  } else {
    line += ", vsync";
  }
  return line;
}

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
  WriteLog("StartVideo: renderer %s", DescribeRenderer(renderer).c_str());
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
  const bool uploaded =
      SDL_UpdateTexture(video.texture, nullptr, video.backBuffer.data(), kBackBufferPitch) == 0;
  video.textureHoldsFrame = video.textureHoldsFrame || uploaded;
  if (!uploaded || SDL_RenderClear(video.renderer) != 0 ||
      SDL_RenderCopy(video.renderer, video.texture, nullptr, nullptr) != 0) {
    if (!video.presentFailureLogged) {  // once: this would repeat every frame
      WriteLog("PresentBackBuffer: %s", SDL_GetError());
      video.presentFailureLogged = true;
    }
  }
  SDL_RenderPresent(video.renderer);
  ++video.presentCount;
}

// A window uncovered while the game shows a still picture (a wait for a key, a
// sound played to its end) would stay black, or keep what covered it, until the
// next frame: it gets the last presented frame again, from the texture as last
// uploaded. The back buffer is not uploaded: it may already hold half of the next
// frame. What the game draws, and when, stays as it was; this is no presented frame.
void ReshowLastFrame() {
  if (video.texture == nullptr) {
    return;
  }
  SDL_RenderClear(video.renderer);
  // After a device reset the new texture holds nothing of ours, so the window shows
  // black until the next present. Keeping a second copy of every presented frame
  // would cost a full-frame copy each frame, for an event that hardly ever comes.
  if (video.textureHoldsFrame) {
    SDL_RenderCopy(video.renderer, video.texture, nullptr, nullptr);
  }
  SDL_RenderPresent(video.renderer);
  ++video.reshowCount;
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
  WaitWhileInactive();
  const Image* image = FindImage(handle);
  if (image == nullptr) {
    return -1;
  }
  BlitImage(x, y, *image, mirrored ? image->mirrored : image->pixels, transparent != 0);
  PresentIfDrawingToScreen();
  return 0;
}

// ---- BMP loading ----

std::string LoadBmp(const char* path, Image* image) {
  std::vector<uint8_t> bytes;
  std::string reason = ReadRegularFile(path, kMaxPictureFileBytes, &bytes);
  DecodedPicture picture;
  if (reason.empty()) {
    reason = DecodeBmp(bytes, &picture);
  }
  if (!reason.empty()) {
    return reason;
  }
  const std::size_t width = static_cast<std::size_t>(picture.width);
  image->width = picture.width;
  image->height = picture.height;
  image->mirrored.resize(picture.pixels.size());
  for (std::size_t row = 0; row < picture.pixels.size(); row += width) {
    std::reverse_copy(picture.pixels.begin() + static_cast<std::ptrdiff_t>(row),
                      picture.pixels.begin() + static_cast<std::ptrdiff_t>(row + width),
                      image->mirrored.begin() + static_cast<std::ptrdiff_t>(row));
  }
  image->pixels = std::move(picture.pixels);
  return std::string();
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
    // The device took our texture with it; the back buffer is still ours. A targets
    // reset loses only render targets' contents, and the streaming texture is none.
    SDL_DestroyTexture(video.texture);
    CreateTexture();  // on failure the frames go unshown, and the log says why
    video.textureHoldsFrame = false;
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
    case SDL_WINDOWEVENT_EXPOSED:
      ReshowLastFrame();
      break;
    default:
      break;
  }
}

bool IsWindowActive() { return video.hasFocus && !video.minimized; }

void WaitWhileInactive() {
  // The queue is only looked at, not pumped: nothing asks the display anything.
  if (video.window == nullptr || (IsWindowActive() && !SDL_HasEvent(SDL_WINDOWEVENT))) {
    return;
  }
  PumpEvents();
}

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

int GetReshowCountForTesting() { return video.reshowCount; }

bool IsSoftwareRasteriserForTesting(const char* glRenderer) {
  return IsSoftwareRasteriser(glRenderer);
}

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
  WaitWhileInactive();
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
  WaitWhileInactive();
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
