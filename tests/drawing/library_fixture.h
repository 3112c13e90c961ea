// The running library for a test: a 640x480 window on SDL's headless driver, the
// back buffer's pixels, the log, and fixture files written under the working
// directory.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/video_testing.h"
#include "tests/drawing/bmp_fixture.h"

// Starts the library (windowed, drawing into the back buffer, unless a derived
// fixture says otherwise); each test ends it.
class LibraryTest : public ::testing::Test {
 protected:
  static constexpr const char* kFixtureDir = "fixtures";

  LibraryTest(bool windowed = true, bool selectBackBuffer = true)
      : windowed_(windowed), selectBackBuffer_(selectBackBuffer) {}

  void SetUp() override {
    ChangeWindowMode(windowed_ ? 1 : 0);
    ASSERT_EQ(InitializeLibrary(), 0);
    if (selectBackBuffer_) {
      ASSERT_EQ(SelectDrawTarget(BackBufferTarget), 0);
    }
    mkdir(kFixtureDir, 0755);
  }

  void TearDown() override {
    ShutDownLibrary();
    ChangeWindowMode(0);
  }

  static uint32_t Pixel(int x, int y) {
    return GetBackBufferPixelsForTesting()[y * kBackBufferWidth + x];
  }

  static std::vector<uint32_t> BackBuffer() {
    const uint32_t* pixels = GetBackBufferPixelsForTesting();
    return std::vector<uint32_t>(pixels,
                                 pixels + std::size_t{kBackBufferWidth} * kBackBufferHeight);
  }

  static std::string FixturePath(const std::string& name) {
    return std::string(kFixtureDir) + "/" + name;
  }

  // Writes the picture as a BMP of that layout and loads it; -1 when it fails.
  static ImageHandle LoadPicture(const std::string& name, const bmp::Picture& picture,
                                 const bmp::Layout& layout = {}) {
    const std::string path = FixturePath(name);
    EXPECT_TRUE(bmp::WriteFile(path, bmp::EncodeBmp(picture, layout))) << path;
    return LoadImageFile(path.c_str(), 0);
  }

  static std::string ReadLog() {
    std::ifstream file("Log.txt");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

 private:
  bool windowed_;
  bool selectBackBuffer_;
};
