// make_assets: writes the game's pictures into <root>/img and its sounds into
// <root>/wav. The output depends on nothing but this tool's sources, so a second
// run gives the same bytes.
#include <cstdio>
#include <filesystem>
#include <string>

#include "images.h"
#include "sounds.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output root>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root = argv[1];
  std::error_code error;
  std::filesystem::create_directories(root / "img", error);
  std::filesystem::create_directories(root / "wav", error);
  if (!WriteImages((root / "img").string())) {
    std::fprintf(stderr, "make_assets: writing the pictures failed\n");
    return 1;
  }
  if (!WriteSounds((root / "wav").string())) {
    std::fprintf(stderr, "make_assets: writing the sounds failed\n");
    return 1;
  }
  return 0;
}
