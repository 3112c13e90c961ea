// Decoding pictures at start-up, and refusing hostile ones: the 640x480 background,
// the largest picture in the largest file the cap allows, and run-length files
// built to cost the decoder the most. Every one must take well under a second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/bmp_file.h"
#include "tests/drawing/bmp_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

const std::vector<uint32_t> kColors = {0x000000, 0xFF8000, 0x0080FF, 0x123456, 0xFEDCBA};

// The largest picture as run-length data: one colour, and a stream of the pattern
// repeated until the file is as large as the cap allows (one repeat when once).
Bytes RunLengthFile(bool fourBits, const Bytes& pattern, bool once = false) {
  Bytes file = bmp::EncodeBmp(bmp::MakePicture(1, 1, {0x102030}),
                              {.bitsPerPixel = fourBits ? 4 : 8,
                               .compression = fourBits ? bmp::kRle4 : bmp::kRle8,
                               .colorsUsed = 1});
  const std::size_t pixelOffset = file[bmp::kOffsetPixelData] | file[bmp::kOffsetPixelData + 1]
                                                                    << 8;
  file.resize(pixelOffset);
  do {
    file.insert(file.end(), pattern.begin(), pattern.end());
  } while (!once && static_cast<int64_t>(file.size() + pattern.size()) <= kMaxPictureFileBytes);
  bmp::PutLe32(file, 2, static_cast<uint32_t>(file.size()));
  bmp::PutLe32(file, bmp::kOffsetWidth, kMaxPictureSide);
  bmp::PutLe32(file, bmp::kOffsetHeight,
               static_cast<uint32_t>(kMaxPicturePixels / kMaxPictureSide));
  bmp::PutLe32(file, bmp::kOffsetImageSize, static_cast<uint32_t>(file.size() - pixelOffset));
  return file;
}

// An absolute run of 255 pixels of index 0 and its padding.
Bytes AbsoluteRun(bool fourBits) {
  Bytes run = {0, 255};
  run.resize(2 + (fourBits ? 128 : 256), 0);
  return run;
}

void DecodeFile(benchmark::State& state, const Bytes& file) {
  DecodedPicture picture;
  std::string reason;
  for (auto _ : state) {
    reason = DecodeBmp(file, &picture);
    benchmark::DoNotOptimize(picture.pixels.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(file.size()));
  state.SetLabel(reason.empty()
                     ? std::to_string(picture.width) + "x" + std::to_string(picture.height) + ", " +
                           std::to_string(file.size()) + " bytes"
                     : reason);
}

void BM_Background640x480At24Bits(benchmark::State& state) {
  static const Bytes file = bmp::EncodeBmp(bmp::MakePicture(640, 480, kColors), {});
  DecodeFile(state, file);
}
BENCHMARK(BM_Background640x480At24Bits)->Unit(benchmark::kMillisecond);

void BM_LargestPictureAt32BitsInTheLargestFile(benchmark::State& state) {
  static const Bytes file = bmp::EncodeBmp(
      bmp::MakePicture(kMaxPictureSide, static_cast<int>(kMaxPicturePixels / kMaxPictureSide),
                       kColors),
      {.bitsPerPixel = 32, .headerSize = 124});
  DecodeFile(state, file);
}
BENCHMARK(BM_LargestPictureAt32BitsInTheLargestFile)->Unit(benchmark::kMillisecond);

// 60 bytes declaring the largest picture: refused before anything is allocated.
void BM_TinyRunLengthFileDeclaringTheLargestPicture(benchmark::State& state) {
  static const Bytes file = RunLengthFile(false, {0, 1}, true);
  DecodeFile(state, file);
}
BENCHMARK(BM_TinyRunLengthFileDeclaringTheLargestPicture);

// The largest run-length files the cap allows. arg 0: 8 bits, 1: 4 bits.
void BM_LongRunsPastTheRowsEnd(benchmark::State& state) {
  static const Bytes files[] = {RunLengthFile(false, {255, 0}), RunLengthFile(true, {255, 0})};
  DecodeFile(state, files[state.range(0)]);
}
BENCHMARK(BM_LongRunsPastTheRowsEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_AbsoluteRunsPastTheRowsEnd(benchmark::State& state) {
  static const Bytes files[] = {RunLengthFile(false, AbsoluteRun(false)),
                                RunLengthFile(true, AbsoluteRun(true))};
  DecodeFile(state, files[state.range(0)]);
}
BENCHMARK(BM_AbsoluteRunsPastTheRowsEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Every row filled by long runs, then the rest of the stream above the top row.
Bytes FullRow() {
  Bytes row;
  for (int x = 0; x < kMaxPictureSide; x += 255) {
    row.insert(row.end(), {255, 0});
  }
  row.insert(row.end(), {0, 0});
  return row;
}

void BM_FullRowsThenRunsAboveTheTop(benchmark::State& state) {
  static const Bytes files[] = {RunLengthFile(false, FullRow()), RunLengthFile(true, FullRow())};
  DecodeFile(state, files[state.range(0)]);
}
BENCHMARK(BM_FullRowsThenRunsAboveTheTop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DeltasOnly(benchmark::State& state) {
  static const Bytes files[] = {RunLengthFile(false, {0, 2, 255, 0}),
                                RunLengthFile(true, {0, 2, 255, 0})};
  DecodeFile(state, files[state.range(0)]);
}
BENCHMARK(BM_DeltasOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
