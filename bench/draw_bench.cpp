// A play frame's drawing on the SDL layer under its headless driver: clear, the
// opaque 640x480 background, 32 transparent sprites half of them mirrored, present.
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

}  // namespace

static void BM_DrawPlayFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ChangeWindowMode(1);
  if (InitializeLibrary() != 0) {
    state.SkipWithError("the library did not start");
    return;
  }
  SelectDrawTarget(BackBufferTarget);
  const ImageHandle back = LoadImageFile(WriteBmp("back", 640, 480).c_str(), 0);
  const ImageHandle sprite = LoadImageFile(WriteBmp("sprite", 32, 32).c_str(), 0);
  for (auto _ : state) {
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
    PresentBackBuffer();
  }
  ShutDownLibrary();
}
BENCHMARK(BM_DrawPlayFrame)->Unit(benchmark::kMicrosecond);
