// A play frame's drawing on the SDL layer under its headless driver: clear, the
// opaque 640x480 background, 32 transparent sprites half of them mirrored, present;
// and the frame's four texts, alone and over that picture.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

// A BMP written for the run: 24-bit, bottom-up, a pattern with black holes so the
// transparent path skips pixels.
std::string WriteBmp(const char* name, int width, int height) {
  const int rowSize = (width * 3 + 3) & ~3;
  const int dataSize = rowSize * height;
  unsigned char header[54] = {'B', 'M'};
  auto put32 = [&](int offset, int value) {
    for (int i = 0; i < 4; ++i) header[offset + i] = static_cast<unsigned char>(value >> (8 * i));
  };
  put32(2, 54 + dataSize);
  put32(10, 54);
  put32(14, 40);
  put32(18, width);
  put32(22, height);
  header[26] = 1;
  header[28] = 24;
  put32(34, dataSize);
  std::string path = std::string("bench-") + name + ".bmp";
  FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(header, 1, sizeof header, file);
  std::vector<unsigned char> row(static_cast<size_t>(rowSize), 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool hole = (x + y) % 5 == 0;
      unsigned char* pixel = &row[static_cast<size_t>(x) * 3];
      pixel[0] = hole ? 0 : static_cast<unsigned char>(x & 0xFF);
      pixel[1] = hole ? 0 : static_cast<unsigned char>(y & 0xFF);
      pixel[2] = hole ? 0 : 90;
    }
    std::fwrite(row.data(), 1, row.size(), file);
  }
  std::fclose(file);
  return path;
}

// The frame's picture: the background and 32 sprites, half of them mirrored.
void DrawPlayPicture(ImageHandle back, ImageHandle sprite) {
  ClearDrawTarget();
  DrawImage(0, 0, back, 0);
  for (int k = 0; k < 32; ++k) {
    const int x = (k * 97) % 660 - 10;
    const int y = (k * 61) % 450 - 10;
    if (k % 2 == 0) {
      DrawImage(x, y, sprite, 1);
    } else {
      DrawImageMirrored(x, y, sprite, 1);
    }
  }
}

// A frame's four texts, as the play screen's heads-up lines: happiness, time,
// score and the round, in Shift-JIS, with numbers that change every frame.
void DrawFourTexts(int frame) {
  const ColorValue white = MakeColor(255, 255, 255);
  // しあわせ　%d, じかん　%d, とくてん　%d, ラウンド　%d
  DrawFormattedText(20, 440, white, "\x82\xb5\x82\xa0\x82\xed\x82\xb9\x81\x40%d", frame % 1000);
  DrawFormattedText(220, 440, white, "\x82\xb6\x82\xa9\x82\xf1\x81\x40%d", 3600 - frame % 3600);
  DrawFormattedText(420, 440, white, "\x82\xc6\x82\xad\x82\xc4\x82\xf1\x81\x40%d", frame * 10);
  DrawFormattedText(20, 460, white, "\x83\x89\x83\x45\x83\x93\x83\x68\x81\x40%d", frame / 600 + 1);
}

// The library on SDL's dummy drivers, drawing into the back buffer; false (and the
// benchmark skipped) when it does not start.
bool StartHeadless(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ChangeWindowMode(1);
  if (InitializeLibrary() != 0) {
    state.SkipWithError("the library did not start");
    return false;
  }
  SelectDrawTarget(BackBufferTarget);
  return true;
}

}  // namespace

static void BM_DrawPlayFrame(benchmark::State& state) {
  if (!StartHeadless(state)) {
    return;
  }
  const ImageHandle back = LoadImageFile(WriteBmp("back", 640, 480).c_str(), 0);
  const ImageHandle sprite = LoadImageFile(WriteBmp("sprite", 32, 32).c_str(), 0);
  for (auto _ : state) {
    DrawPlayPicture(back, sprite);
    PresentBackBuffer();
  }
  ShutDownLibrary();
}
BENCHMARK(BM_DrawPlayFrame)->Unit(benchmark::kMicrosecond);

// The four texts alone, drawn into the back buffer (glyphs already cached after
// the first iteration).
static void BM_DrawFourTexts(benchmark::State& state) {
  if (!StartHeadless(state)) {
    return;
  }
  if (DrawFormattedText(0, 0, MakeColor(255, 255, 255), "%d", 0) != 0) {
    state.SkipWithError("no font");
  }
  int frame = 0;
  for (auto _ : state) {
    DrawFourTexts(frame++);
  }
  ShutDownLibrary();
}
BENCHMARK(BM_DrawFourTexts)->Unit(benchmark::kMicrosecond);

// The play frame of BM_DrawPlayFrame with the four texts drawn over it.
static void BM_DrawPlayFrameWithTexts(benchmark::State& state) {
  if (!StartHeadless(state)) {
    return;
  }
  const ImageHandle back = LoadImageFile(WriteBmp("back", 640, 480).c_str(), 0);
  const ImageHandle sprite = LoadImageFile(WriteBmp("sprite", 32, 32).c_str(), 0);
  int frame = 0;
  for (auto _ : state) {
    DrawPlayPicture(back, sprite);
    DrawFourTexts(frame++);
    PresentBackBuffer();
  }
  ShutDownLibrary();
}
BENCHMARK(BM_DrawPlayFrameWithTexts)->Unit(benchmark::kMicrosecond);
