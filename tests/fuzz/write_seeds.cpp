// Writes the fuzz targets' seed corpora: small BMPs of every depth, header and
// compression and the usual ways of breaking them, WAVs of every encoding, channel
// count and chunk layout next to other sound formats' headers, and the game's texts
// in Shift-JIS at every edge with bad bytes. Run once; its output is committed.
//   write_fuzz_seeds <corpus directory>   (writes picture/, sound/ and text/ in it)
#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "tests/drawing/bmp_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Set once by main before the Write functions run, since Save builds its paths from it.
std::filesystem::path outputRoot;
int written = 0;
// Sticky: Save and ToShiftJis set it and nothing clears it, so one bad seed does not stop the rest
// from being written, but main still returns 1.
bool failed = false;

// Writes one seed to outputRoot/corpus/name. The corpus directory must exist already, which main
// sees to. Names have to be unique within a corpus, as two seeds of one name share a path. A
// failed write is reported and left out of the count.
void Save(const char* corpus, const std::string& name, const Bytes& bytes) {
  const std::filesystem::path path = outputRoot / corpus / name;
  if (!bmp::WriteFile(path.string(), bytes)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    failed = true;
    return;
  }
  ++written;
}

using bmp::detail::Append16;
using bmp::detail::Append32;

void AppendText(Bytes& bytes, const std::string& text) {
  bytes.insert(bytes.end(), text.begin(), text.end());
}

// ---- Pictures ----

const std::vector<uint32_t> kPalette = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00,
                                        0x0000FF, 0xFFFF00, 0x804020, 0x20C0E0};

// The pixel data replaced by hand-made bytes, sizes in the headers kept true.
Bytes WithPixelData(Bytes file, const Bytes& data) {
  // Takes just the low two bytes of the 32-bit field, so the pixel data must start below 65536.
  // Even a 40-byte header with a full 256-entry palette puts it at 14 + 40 + 1024 = 1078.
  const uint32_t offset =
      uint32_t{file[bmp::kOffsetPixelData]} | uint32_t{file[bmp::kOffsetPixelData + 1]} << 8;
  // Cuts off the encoder's own pixels but keeps the headers, any masks and the palette, which the
  // new data still relies on.
  file.resize(offset);
  file.insert(file.end(), data.begin(), data.end());
  // The file size sits at byte 2 of a BMP and is patched after the insert, so that it counts the
  // new data.
  bmp::PutLe32(file, 2, static_cast<uint32_t>(file.size()));
  bmp::PutLe32(file, bmp::kOffsetImageSize, static_cast<uint32_t>(data.size()));
  return file;
}

// Goes from well-formed pictures to hand-written run-length data, then to files with one damaged
// field and files cut short. The later groups start from a valid encoding, so a decoder gets as
// far as the damage before it can refuse.
void WritePictures() {
  struct Shape {
    const char* name;
    int width;
    int height;
    // Takes the first entries of the palette, so it may not exceed the palette's eight, and an
    // indexed depth needs it to fit: two for 1 bit.
    int colors;  // of kPalette
    bmp::Layout layout;
  };
  // Kept as a named layout because it is the base of bits32 and is used again for the two
  // broken-mask files below. The masks split 16 bits into 5 red, 6 green and 5 blue.
  bmp::Layout bits565;
  bits565.bitsPerPixel = 16;
  bits565.compression = bmp::kBitfields;
  bits565.redMask = 0xF800;
  bits565.greenMask = 0x07E0;
  bits565.blueMask = 0x001F;
  bmp::Layout bits32 = bits565;
  bits32.bitsPerPixel = 32;
  bits32.redMask = 0x000000FF;  // the channels in an unusual order
  bits32.greenMask = 0x0000FF00;
  bits32.blueMask = 0x00FF0000;
  // Fields left out of a layout keep the defaults of bmp::Layout. Many widths are picked so that a
  // row needs padding to four bytes: 5 pixels of 24 bits are 15 bytes and one pad, 9 pixels of 1
  // bit are 2 bytes and two pads.
  const Shape shapes[] = {
      {"rgb1", 9, 3, 2, {.bitsPerPixel = 1}},
      {"rgb4", 5, 3, 8, {.bitsPerPixel = 4}},
      {"rgb8", 7, 4, 8, {.bitsPerPixel = 8}},
      {"rgb8-few-colours", 3, 5, 3, {.bitsPerPixel = 8, .colorsUsed = 3}},
      {"rgb16-555", 5, 3, 8, {.bitsPerPixel = 16}},
      {"rgb24", 5, 3, 8, {.bitsPerPixel = 24}},
      {"rgb32", 3, 2, 8, {.bitsPerPixel = 32}},
      {"rgb8-top-down", 6, 3, 8, {.bitsPerPixel = 8, .topDown = true}},
      {"rgb24-top-down", 3, 4, 8, {.bitsPerPixel = 24, .topDown = true}},
      {"core1", 10, 2, 2, {.bitsPerPixel = 1, .headerSize = 12}},
      {"core4", 3, 3, 8, {.bitsPerPixel = 4, .headerSize = 12}},
      {"core8", 4, 3, 8, {.bitsPerPixel = 8, .headerSize = 12}},
      {"core24", 3, 3, 8, {.bitsPerPixel = 24, .headerSize = 12}},
      {"v4-rgb24", 3, 2, 8, {.bitsPerPixel = 24, .headerSize = 108}},
      {"v5-rgb8", 4, 2, 8, {.bitsPerPixel = 8, .headerSize = 124}},
      {"bitfields16-565", 4, 3, 8, bits565},
      {"bitfields32", 3, 3, 8, bits32},
      {"rle8", 12, 4, 4, {.bitsPerPixel = 8, .compression = bmp::kRle8}},
      {"rle4", 11, 3, 4, {.bitsPerPixel = 4, .compression = bmp::kRle4}},
      {"one-pixel", 1, 1, 1, {.bitsPerPixel = 24}},
  };
  for (const Shape& shape : shapes) {
    const std::vector<uint32_t> colors(kPalette.begin(), kPalette.begin() + shape.colors);
    const bmp::Picture picture = bmp::MakePicture(shape.width, shape.height, colors);
    Save("picture", std::string(shape.name) + ".bmp", bmp::EncodeBmp(picture, shape.layout));
  }
  // With a 124-byte header the masks are fields of the header itself instead of words following a
  // 40-byte one, so this takes another way through a reader than bitfields32.
  bmp::Layout v5bits32 = bits32;
  v5bits32.headerSize = 124;
  Save("picture", "v5-bitfields32.bmp", bmp::EncodeBmp(bmp::MakePicture(2, 2, kPalette), v5bits32));

  // Run-length data written by hand: absolute runs (odd ones padded), a delta, an
  // end of line, and the ways it runs off the picture or the file.
  const bmp::Layout rle8{.bitsPerPixel = 8, .compression = bmp::kRle8};
  // Supplies the headers and a two-colour palette for an 8 by 4 picture; its own pixel data is
  // thrown away by WithPixelData. The streams below therefore use the indices 0 and 1.
  const Bytes rle8File = bmp::EncodeBmp(bmp::MakePicture(8, 4, {0, 0xFFFFFF}), rle8);
  struct Stream {
    const char* name;
    Bytes data;
  };
  // A pair is a count and an index; a count of 0 is an escape: 0 ends the line, 1 ends the
  // picture, 2 moves by the next two bytes, and 3 or more copies that many literal indices, padded
  // to an even length. So rle8-absolute copies 1, 0, 1, skips a pad, runs five more to fill the
  // row of 8, ends the line, copies four without a pad and ends. In rle8-rows-past-top five line
  // ends come before a run, in a picture of four rows.
  const Stream streams8[] = {
      {"rle8-absolute", {0, 3, 1, 0, 1, 0, 5, 1, 0, 0, 0, 4, 0, 1, 0, 1, 0, 1}},
      {"rle8-delta", {2, 1, 0, 2, 3, 1, 2, 0, 0, 1}},
      {"rle8-run-past-row", {200, 1, 0, 0, 9, 0, 0, 1}},
      {"rle8-delta-past-picture", {0, 2, 255, 255, 1, 1, 0, 1}},
      {"rle8-absolute-past-file", {0, 40, 1, 0, 1}},
      {"rle8-no-end", {4, 1, 4, 0}},
      {"rle8-rows-past-top", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 1, 0, 1}},
  };
  for (const Stream& stream : streams8) {
    Save("picture", std::string(stream.name) + ".bmp", WithPixelData(rle8File, stream.data));
  }
  const bmp::Layout rle4{.bitsPerPixel = 4, .compression = bmp::kRle4};
  const Bytes rle4File = bmp::EncodeBmp(bmp::MakePicture(7, 3, {0, 0xFF0000, 0x00FF00}), rle4);
  // Two indices share a byte, high half first: the 5 literals 1, 2, 1, 0, 2 take three bytes and
  // so need one pad. The next run, 7 of 0x21, alternates 2 and 1 over a whole row.
  Save("picture", "rle4-absolute-odd.bmp",
       WithPixelData(rle4File, {0, 5, 0x12, 0x10, 0x20, 0, 0, 0, 7, 0x21, 0, 0, 3, 0x11, 0, 1}));
  Save("picture", "rle4-run-past-row.bmp", WithPixelData(rle4File, {255, 0x12, 0, 1}));

  // Each one broken in a single field.
  const Bytes good = bmp::EncodeBmp(bmp::MakePicture(4, 3, kPalette), {.bitsPerPixel = 24});
  // The palette patches need a file that has a palette, which the 24-bit one does not; they set
  // the indexed flag to get this one.
  const Bytes goodIndexed = bmp::EncodeBmp(bmp::MakePicture(4, 3, kPalette), {.bitsPerPixel = 8});
  struct Patch {
    const char* name;
    std::size_t at;
    uint32_t value;
    int width;  // bytes
    bool indexed;
  };
  // Numbers are stored low byte first, so the magic here reads "MB" instead of "BM". 0xFFFFFFFC is
  // the true width 4 negated, 0x80000000 is a height whose negation does not fit 32 bits, and 257
  // is one colour more than 8 bits can index. The offset 20 points into the headers, which end at
  // 54.
  const Patch patches[] = {
      {"bad-magic", bmp::kOffsetMagic, 'M' | 'B' << 8, 2, false},
      {"bad-header-size-64", bmp::kOffsetHeaderSize, 64, 4, false},
      {"header-size-52", bmp::kOffsetHeaderSize, 52, 4, false},
      {"header-size-huge", bmp::kOffsetHeaderSize, 0xFFFFFFF0u, 4, false},
      {"zero-width", bmp::kOffsetWidth, 0, 4, false},
      {"negative-width", bmp::kOffsetWidth, 0xFFFFFFFCu, 4, false},
      {"zero-height", bmp::kOffsetHeight, 0, 4, false},
      {"height-int-min", bmp::kOffsetHeight, 0x80000000u, 4, false},
      {"huge-width", bmp::kOffsetWidth, 100000, 4, false},
      {"huge-area", bmp::kOffsetWidth, 8000, 4, false},
      {"two-planes", bmp::kOffsetPlanes, 2, 2, false},
      {"seven-bits", bmp::kOffsetBitsPerPixel, 7, 2, false},
      {"jpeg-compression", bmp::kOffsetCompression, 4, 4, false},
      {"rle8-on-24-bits", bmp::kOffsetCompression, bmp::kRle8, 4, false},
      {"pixel-offset-past-end", bmp::kOffsetPixelData, 0xFFFF, 4, false},
      {"pixel-offset-in-header", bmp::kOffsetPixelData, 20, 4, false},
      {"palette-too-large", bmp::kOffsetColorsUsed, 257, 4, true},
      {"palette-huge", bmp::kOffsetColorsUsed, 0x40000000u, 4, true},
  };
  for (const Patch& patch : patches) {
    // A fresh copy for each patch keeps the damage to one field and leaves the good file whole for
    // the cuts further down.
    Bytes file = patch.indexed ? goodIndexed : good;
    if (patch.width == 2) {
      bmp::PutLe16(file, patch.at, patch.value);
    } else {
      bmp::PutLe32(file, patch.at, patch.value);
    }
    Save("picture", std::string(patch.name) + ".bmp", file);
  }
  Bytes masksZero = bmp::EncodeBmp(bmp::MakePicture(2, 2, kPalette), bits565);
  // The red mask comes first after the info header, so this empties red and leaves green and blue
  // as they were.
  bmp::PutLe32(masksZero, bmp::kOffsetAfterInfoHeader, 0);
  Save("picture", "bitfields-zero-mask.bmp", masksZero);
  Bytes masksOverlap = bmp::EncodeBmp(bmp::MakePicture(2, 2, kPalette), bits565);
  // Red now covers all 16 bits, and so shares bits with both green's 0x07E0 and blue's 0x001F.
  bmp::PutLe32(masksOverlap, bmp::kOffsetAfterInfoHeader, 0xFFFF);
  Save("picture", "bitfields-overlapping-masks.bmp", masksOverlap);

  // Cut short in each part of the file.
  const std::size_t cuts[] = {0, 1, 13, 20, 53, 60, good.size() - 1};
  // The cuts sit at the borders of the format: 13 is one short of the 14-byte file header, 20 is
  // inside the info header, 53 is one short of the first pixel, 60 is inside the first row, and
  // the last loses a single byte.
  for (const std::size_t cut : cuts) {
    Save("picture", "cut-at-" + std::to_string(cut) + ".bmp",
         Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)));
  }
  Save("picture", "cut-in-palette.bmp", Bytes(goodIndexed.begin(), goodIndexed.begin() + 100));
}

// ---- Sounds ----

struct Chunk {
  // Written as it stands, so it has to be four characters, blanks included as in "fmt ", or the
  // size field after it would shift.
  std::string id = {};
  Bytes body = {};
  // The size field as written; by default the body's size.
  int64_t statedSize = -1;
};

// A RIFF file of the chunks, each padded to an even size as RIFF asks.
Bytes MakeRiff(const std::vector<Chunk>& chunks, const char* form = "WAVE",
               int64_t statedRiffSize = -1) {
  // The RIFF size counts the form name and the chunks but not "RIFF" or the size field itself,
  // hence the separate buffer. A 16-byte format and 48 bytes of data give 4 + 24 + 56 = 84, in a
  // file of 92 bytes.
  Bytes body;
  AppendText(body, form);
  for (const Chunk& chunk : chunks) {
    AppendText(body, chunk.id);
    // Being signed and 64 bits wide, the stated size keeps 0xFFFFFFFF apart from the -1 that means
    // "use the real size"; both would look alike in 32 bits.
    Append32(body, static_cast<uint32_t>(chunk.statedSize >= 0
                                             ? chunk.statedSize
                                             : static_cast<int64_t>(chunk.body.size())));
    body.insert(body.end(), chunk.body.begin(), chunk.body.end());
    // The pad follows the real body's length, whatever size was stated, and is not counted in the
    // chunk's size field.
    if (chunk.body.size() % 2 != 0) {
      body.push_back(0);
    }
  }
  Bytes file;
  AppendText(file, "RIFF");
  Append32(file, static_cast<uint32_t>(statedRiffSize >= 0 ? statedRiffSize
                                                           : static_cast<int64_t>(body.size())));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

// The defaults describe 16-bit mono PCM at 22050 Hz, so a seed names just what differs. The values
// are written without being checked against each other, which is what lets a seed contradict
// itself.
struct Format {
  uint32_t tag = 1;  // PCM
  uint32_t channels = 1;
  uint32_t rate = 22050;
  uint32_t bits = 16;
  uint32_t blockAlign = 0;  // 0: channels * bits / 8
  Bytes extension = {};     // after cbSize; none and no cbSize when empty and not forced
  bool withExtensionSize = false;
};

Chunk MakeFormat(const Format& format) {
  // The division rounds down: 12 bits in one channel would give 1 byte, so the 12-bit seed states
  // 2 itself.
  const uint32_t blockAlign =
      format.blockAlign != 0 ? format.blockAlign : format.channels * format.bits / 8;
  Chunk chunk{"fmt ", {}};
  Append16(chunk.body, format.tag);
  Append16(chunk.body, format.channels);
  Append32(chunk.body, format.rate);
  // Bytes per second: 22050 Hz with 2-byte frames gives 44100. A rate of 0 gives 0 here too.
  Append32(chunk.body, format.rate * blockAlign);
  Append16(chunk.body, blockAlign);
  Append16(chunk.body, format.bits);
  // Without an extension the body stays at the classic 16 bytes; forcing the size field alone
  // makes it 18, with a stated extension of 0.
  if (!format.extension.empty() || format.withExtensionSize) {
    Append16(chunk.body, static_cast<uint32_t>(format.extension.size()));
    chunk.body.insert(chunk.body.end(), format.extension.begin(), format.extension.end());
  }
  return chunk;
}

// A short wave in [-1, 1], different in each channel so a swap shows.
double Wave(int frame, int channel) {
  // The peak of 0.8 keeps clear of full scale. Frame 0 is already different per channel: 0 in the
  // first and about 0.67 in the second.
  return 0.8 * std::sin(0.3 * frame * (channel + 1) + channel);
}

// Interleaves the channels frame by frame, choosing the encoding by the tag and then by the bits.
// With no channels or no frames the result is empty.
Bytes MakeSamples(const Format& format, int frames) {
  Bytes data;
  for (int frame = 0; frame < frames; ++frame) {
    for (uint32_t channel = 0; channel < format.channels; ++channel) {
      const double value = Wave(frame, static_cast<int>(channel));
      // Scales to the full 32-bit range, so that narrower integer samples are simply its top
      // bytes.
      const int64_t full = static_cast<int64_t>(std::lround(value * 2147483647.0));
      if (format.tag == 3) {
        if (format.bits == 32) {
          const float sample = static_cast<float>(value);
          uint32_t raw = 0;
          // Copying the bytes takes the float's bit pattern; a cast would convert its value to an
          // integer instead.
          std::memcpy(&raw, &sample, sizeof raw);
          Append32(data, raw);
        } else {
          uint64_t raw = 0;
          std::memcpy(&raw, &value, sizeof raw);
          // The low half goes first, so that the eight bytes are little-endian as a whole.
          Append32(data, static_cast<uint32_t>(raw));
          Append32(data, static_cast<uint32_t>(raw >> 32));
        }
      } else if (format.tag == 6 || format.tag == 7) {
        data.push_back(static_cast<uint8_t>(0x55 ^ (frame * 37 + channel * 11)));  // any code
      } else if (format.bits == 8) {
        // WAV stores 8-bit samples unsigned with silence at 128: the peak of 0.8 shifts down to
        // 102 and is written as 230.
        data.push_back(static_cast<uint8_t>((full >> 24) + 128));
      } else {
        // Rounds up to whole bytes, so 12 bits take 2.
        const uint32_t containerBytes = (format.bits + 7) / 8;
        for (uint32_t byte = 0; byte < containerBytes; ++byte) {
          // Writes the top bytes, lowest of them first: 24 bits use shifts of 8, 16 and 24, and 16
          // bits use 16 and 24. A 12-bit sample thus fills its 2-byte container from the top.
          data.push_back(static_cast<uint8_t>(full >> (32 - 8 * containerBytes + 8 * byte)));
        }
      }
    }
  }
  return data;
}

Bytes MakeWav(const Format& format, int frames) {
  return MakeRiff({MakeFormat(format), {"data", MakeSamples(format, frames)}});
}

// WAVE_FORMAT_EXTENSIBLE around a plain tag (1 PCM, 3 float).
Format MakeExtensible(uint32_t channels, uint32_t bits, uint32_t validBits, uint32_t subTag) {
  // The extension built here is 22 bytes: 2 of valid bits, 4 of speaker mask and a 16-byte GUID.
  // MakeFormat adds the size field before it.
  Format format{.tag = 0xFFFE, .channels = channels, .rate = 48000, .bits = bits};
  Append16(format.extension, validBits);
  // One bit per speaker: two for stereo, six for anything else, so the mask fits the counts 2 and
  // 6 used below.
  Append32(format.extension, channels == 2 ? 0x3 : 0x3F);  // speaker positions
  // The subformat GUID: the tag, then the fixed tail of every such GUID.
  const uint8_t tail[] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                          0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  Append16(format.extension, subTag);
  format.extension.insert(format.extension.end(), std::begin(tail), std::end(tail));
  return format;
}

void WriteSounds() {
  struct Plain {
    const char* name;
    Format format;
    int frames;
  };
  // Empty braces stand for the defaults of Format. Some rows contradict themselves: the wrong
  // block align claims 3 bytes where a stereo 16-bit frame takes 4.
  const Plain plains[] = {
      {"pcm-u8-mono", {.bits = 8}, 40},
      {"pcm-u8-stereo", {.channels = 2, .rate = 11025, .bits = 8}, 30},
      {"pcm-s16-mono-as-the-game", {}, 32},
      {"pcm-s16-stereo", {.channels = 2, .rate = 44100}, 32},
      {"pcm-s16-stereo-8000", {.channels = 2, .rate = 8000}, 16},
      {"pcm-s16-mono-96000", {.rate = 96000}, 64},
      {"pcm-s16-one-hertz", {.rate = 1}, 4},
      {"pcm-s16-zero-hertz", {.rate = 0}, 4},
      {"pcm-s16-six-channels", {.channels = 6, .rate = 48000}, 8},
      {"pcm-s16-no-channels", {.channels = 0}, 8},
      {"pcm-s24-stereo", {.channels = 2, .rate = 48000, .bits = 24}, 20},
      {"pcm-s32-mono", {.rate = 32000, .bits = 32}, 20},
      {"pcm-12-bits", {.bits = 12, .blockAlign = 2}, 8},
      {"pcm-block-align-wrong", {.channels = 2, .blockAlign = 3}, 8},
      {"float32-stereo", {.tag = 3, .channels = 2, .rate = 44100, .bits = 32}, 20},
      {"float64-mono", {.tag = 3, .rate = 22050, .bits = 64}, 12},
      {"alaw-mono", {.tag = 6, .rate = 8000, .bits = 8}, 40},
      {"mulaw-stereo", {.tag = 7, .channels = 2, .rate = 8000, .bits = 8}, 30},
      {"pcm-s16-no-frames", {}, 0},
  };
  for (const Plain& plain : plains) {
    Save("sound", std::string(plain.name) + ".wav", MakeWav(plain.format, plain.frames));
  }
  Save("sound", "extensible-pcm-s16-stereo.wav", MakeWav(MakeExtensible(2, 16, 16, 1), 16));
  Save("sound", "extensible-pcm-24-in-32-six.wav", MakeWav(MakeExtensible(6, 32, 24, 1), 6));
  Save("sound", "extensible-float32-stereo.wav", MakeWav(MakeExtensible(2, 32, 32, 3), 12));
  // The extension holds the valid bits and stops there, 2 bytes in place of 22, so the speaker
  // mask and the subformat are absent.
  Save("sound", "extensible-short-extension.wav",
       MakeWav({.tag = 0xFFFE, .channels = 2, .bits = 16, .extension = {16, 0}}, 8));

  // IMA ADPCM: per channel a 4-byte header, then 4-bit codes, 4 bytes per channel at a time.
  {
    Format ima{.tag = 0x11, .channels = 2, .rate = 22050, .bits = 4, .blockAlign = 72};
    // 64 bytes of codes hold 128, or 64 for each of two channels, and the block header gives one
    // sample more: 65.
    Append16(ima.extension, (72 - 8) * 2 / 2 + 1);  // samples a block
    Bytes data;
    for (int block = 0; block < 2; ++block) {
      for (int channel = 0; channel < 2; ++channel) {
        // The channel's header: its first sample in 16 bits, the step index, and a zero byte. Two
        // of these and the 64 code bytes below make up the stated 72.
        Append16(data, static_cast<uint32_t>(1000 * (channel + 1)));
        data.push_back(static_cast<uint8_t>(10 + block));
        data.push_back(0);
      }
      for (int i = 0; i < 64; ++i) {
        data.push_back(static_cast<uint8_t>(i * 29 + block));
      }
    }
    Save("sound", "ima-adpcm-stereo.wav", MakeRiff({MakeFormat(ima), {"data", data}}));
    Bytes badIndex = data;
    // Byte 2 is the first channel's step index, right after its 16-bit sample.
    badIndex[2] = 200;  // a step index beyond the table
    Save("sound", "ima-adpcm-bad-step-index.wav", MakeRiff({MakeFormat(ima), {"data", badIndex}}));
  }
  // Microsoft ADPCM with the standard seven coefficient pairs.
  {
    Format ms{.tag = 2, .channels = 1, .rate = 11025, .bits = 4, .blockAlign = 32};
    // A mono block spends 7 bytes on its header and 25 on codes: 50 samples, plus the 2 held in
    // the header, make 52.
    Append16(ms.extension, (32 - 7) * 2 + 2);
    const int coefficients[7][2] = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                    {240, 0}, {460, -208}, {392, -232}};
    Append16(ms.extension, 7);
    for (const auto& pair : coefficients) {
      // The cast wraps a negative coefficient, and its low 16 bits are then the two's complement:
      // -256 becomes 0xFFFFFF00, whose low half is 0xFF00.
      Append16(ms.extension, static_cast<uint32_t>(pair[0]));
      Append16(ms.extension, static_cast<uint32_t>(pair[1]));
    }
    Bytes data;
    for (int block = 0; block < 2; ++block) {
      // Picks the coefficient pair: 0 in the first block, 3 in the second. With the delta and two
      // 16-bit samples this is the 7-byte header, and the 25 code bytes fill the block to 32.
      data.push_back(static_cast<uint8_t>(block * 3));  // predictor
      Append16(data, 16);                               // delta
      Append16(data, 300);
      Append16(data, static_cast<uint32_t>(-200));
      for (int i = 0; i < 25; ++i) {
        data.push_back(static_cast<uint8_t>(i * 41 + 7));
      }
    }
    Save("sound", "ms-adpcm-mono.wav", MakeRiff({MakeFormat(ms), {"data", data}}));
    Bytes badPredictor = data;
    badPredictor[0] = 9;  // past the seven pairs
    Save("sound", "ms-adpcm-bad-predictor.wav", MakeRiff({MakeFormat(ms), {"data", badPredictor}}));
  }
  // The block align is stated because 0 bits would derive 0. No frames are asked for, so the data
  // chunk is empty and the format tag alone is what a reader has to judge.
  Save("sound", "gsm-unsupported.wav",
       MakeWav({.tag = 0x31, .rate = 8000, .bits = 0, .blockAlign = 65}, 0));
  Save("sound", "mp3-in-wav-unsupported.wav",
       MakeRiff({MakeFormat({.tag = 0x55, .bits = 0, .blockAlign = 1}),
                 {"data", {0xFF, 0xFB, 0x90, 0x64}}}));

  // The chunks in other orders and sizes.
  const Format s16{.channels = 2, .rate = 22050};
  // A 16-byte format body and 12 stereo frames, 48 bytes, are shared by the layouts below.
  const Chunk fmt = MakeFormat(s16);
  const Chunk data{"data", MakeSamples(s16, 12)};
  Bytes oddBody{'K', 'o', 'b', 'e', 'l'};
  const Chunk odd{"note", oddBody};  // five bytes and a pad
  Bytes listBody;
  AppendText(listBody, "INFOINAM");
  // Counts the five letters and the closing zero appended after them.
  Append32(listBody, 6);
  AppendText(listBody, "Kobel");
  listBody.push_back(0);
  const Chunk list{"LIST", listBody};
  Bytes factBody;
  // The number of frames in the data chunk, so the two agree.
  Append32(factBody, 12);
  const Chunk fact{"fact", factBody};
  struct ChunkOrder {
    const char* name;
    std::vector<Chunk> chunks;
  };
  // A third value in a chunk overrides the written size and leaves the body alone:
  // data-longer-than-file claims 4000 bytes and has 48. Seven bytes of data are one whole 4-byte
  // frame and three bytes of the next. A size such as 0xFFFFFFF0 wraps round when a 32-bit
  // position is added to it.
  const ChunkOrder orders[] = {
      {"list-before-fmt", {list, fmt, data}},
      {"odd-chunk-padded", {fmt, odd, data}},
      {"fact-chunk", {fmt, fact, data}},
      {"data-before-fmt", {data, fmt}},
      {"two-data-chunks", {fmt, data, data}},
      {"two-fmt-chunks", {MakeFormat({.bits = 8}), fmt, data}},
      {"no-data", {fmt, list}},
      {"no-fmt", {list, data}},
      {"data-longer-than-file", {fmt, {"data", data.body, 4000}}},
      {"data-size-unknown", {fmt, {"data", data.body, 0xFFFFFFFF}}},
      {"data-odd-size", {fmt, {"data", Bytes(data.body.begin(), data.body.begin() + 7)}}},
      {"fmt-too-short", {{"fmt ", Bytes(fmt.body.begin(), fmt.body.begin() + 10)}, data}},
      {"fmt-18-bytes", {MakeFormat({.channels = 2, .withExtensionSize = true}), data}},
      {"fmt-size-past-file", {{"fmt ", fmt.body, 0x7FFFFFF0}, data}},
      {"chunk-size-past-file", {fmt, {"junk", Bytes(4, 0), 0xFFFFFFF0}, data}},
  };
  for (const ChunkOrder& order : orders) {
    Save("sound", std::string(order.name) + ".wav", MakeRiff(order.chunks));
  }
  // The true size is 84; a size of 8 ends the RIFF after the form name and the letters of "fmt ".
  Save("sound", "riff-size-too-small.wav", MakeRiff({fmt, data}, "WAVE", 8));
  Save("sound", "riff-size-too-large.wav", MakeRiff({fmt, data}, "WAVE", 0x7FFFFFFF));
  Save("sound", "riff-not-wave.avi", MakeRiff({{"avih", Bytes(56, 0)}}, "AVI "));
  Save("sound", "riff-midi.rmi", MakeRiff({{"data", Bytes(22, 0)}}, "RMID"));
  const Bytes whole = MakeWav(s16, 12);
  // 11 is one short of the RIFF header, 30 is inside the format body, 43 is one short of the first
  // sample, and the last cut loses one byte of it all.
  for (const std::size_t cut : {std::size_t{0}, std::size_t{4}, std::size_t{11}, std::size_t{30},
                                std::size_t{43}, whole.size() - 1}) {
    Save("sound", "cut-at-" + std::to_string(cut) + ".wav",
         Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
  }

  // Other formats' headers, each to be refused.
  Bytes voc;
  AppendText(voc, "Creative Voice File\x1a");
  // The header's own length, then the version 1.10, then the check value derived from it: the
  // version's complement plus 0x1234, kept to 16 bits, is 0x1129.
  Append16(voc, 26);
  Append16(voc, 0x010A);
  Append16(voc, 0x1129);
  // The block length 10 counts the rate byte, the codec byte and the 8 samples appended next. The
  // rate is 1000000 / (256 - 0xA6), about 11111 Hz.
  voc.insert(voc.end(), {1, 10, 0, 0, 0xA6, 0});  // a sound block at 11 kHz
  voc.insert(voc.end(), 8, 0x80);
  voc.push_back(0);
  Save("sound", "creative.voc", voc);
  Bytes aiff;
  AppendText(aiff, "FORM");
  aiff.insert(aiff.end(), {0, 0, 0, 46});
  AppendText(aiff, "AIFFCOMM");
  // AIFF numbers are big-endian: an 18-byte chunk with 1 channel, 4 frames, 16 bits, and the rate
  // as an 80-bit float, here 22050.
  aiff.insert(aiff.end(),
              {0, 0, 0, 18, 0, 1, 0, 0, 0, 4, 0, 16, 0x40, 0x0D, 0xAC, 0x44, 0, 0, 0, 0, 0, 0});
  AppendText(aiff, "SSND");
  // The 16 bytes are two zero words, offset and block size, and then 8 bytes of samples, which are
  // the 4 frames promised above.
  aiff.insert(aiff.end(), {0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8});
  Save("sound", "apple.aiff", aiff);
  Bytes midi;
  AppendText(midi, "MThd");
  midi.insert(midi.end(), {0, 0, 0, 6, 0, 0, 0, 1, 0, 96});
  AppendText(midi, "MTrk");
  // A track of 12 bytes: note 60 on, off again 96 ticks later, which is one quarter note by the
  // header above, and the end-of-track event.
  midi.insert(midi.end(), {0, 0, 0, 12, 0, 0x90, 60, 100, 96, 0x80, 60, 0, 0, 0xFF, 0x2F, 0});
  Save("sound", "song.mid", midi);
  Bytes ogg;
  AppendText(ogg, "OggS");
  // The page holds one segment of 30 bytes: the packet type 1 that ends this list, the six letters
  // of "vorbis" and the 23 bytes after them.
  ogg.insert(ogg.end(),
             {0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 30, 1});
  AppendText(ogg, "vorbis");
  ogg.insert(ogg.end(),
             {0, 0, 0, 0, 2, 0x44, 0xAC, 0, 0, 0, 0, 0, 0, 0, 0xEE, 2, 0, 0, 0, 0, 0, 0xB8, 1});
  Save("sound", "vorbis.ogg", ogg);
  // 1084 bytes are the whole header of a tracker module, whose "M.K." tag lies in the last four,
  // at 1080. The file's start is just a title, so nothing there marks the format.
  Bytes mod(1084, 0);
  const std::string title = "kobel tune";
  std::copy(title.begin(), title.end(), mod.begin());
  mod[950] = 1;  // song length
  const std::string tag = "M.K.";
  std::copy(tag.begin(), tag.end(), mod.begin() + 1080);
  mod.insert(mod.end(), 64, 0);
  Save("sound", "tracker.mod", mod);
  // Announces a 34-byte metadata block but ends after four bytes of it.
  Save("sound", "flac.flac", {'f', 'L', 'a', 'C', 0x80, 0, 0, 34, 16, 0, 16, 0});
  Save("sound", "mpeg.mp3", {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0, 0xFF, 0xFB, 0x90, 0x64, 0, 0});
}

// ---- Texts ----

// The game's texts are written in UTF-8 and drawn in code page 932.
std::string ToShiftJis(const std::string& utf8) {
  // The code page and not plain Shift-JIS, because the texts include characters such as ① that
  // only the vendor extensions have.
  iconv_t converter = iconv_open("CP932", "UTF-8");
  if (reinterpret_cast<std::intptr_t>(converter) == -1) {
    std::fprintf(stderr, "no UTF-8 to CP932 converter\n");
    failed = true;
    return std::string();
  }
  // iconv takes a pointer to non-const text and moves it along, so it works on a copy.
  std::string input = utf8;
  // Generous: none of these characters grows on the way, as ASCII stays one byte and three-byte
  // kana become one or two.
  std::string output(utf8.size() * 2 + 4, '\0');
  char* in = input.data();
  std::size_t inLeft = input.size();
  char* out = output.data();
  std::size_t outLeft = output.size();
  // A character that cannot be converted stops the conversion. What came before it is still
  // returned and saved as a seed, and the run ends with status 1.
  if (iconv(converter, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
    std::fprintf(stderr, "cannot convert \"%s\" to CP932\n", utf8.c_str());
    failed = true;
  }
  iconv_close(converter);
  output.resize(output.size() - outLeft);
  return output;
}

// The layout text_fuzz.cpp reads back: x and y in 4 little-endian bytes each, then the text. The
// casts keep the bit pattern, so -5 is written as 0xFFFFFFFB and read as -5 again.
Bytes MakeTextInput(int32_t x, int32_t y, const std::string& text) {
  Bytes bytes;
  Append32(bytes, static_cast<uint32_t>(x));
  Append32(bytes, static_cast<uint32_t>(y));
  AppendText(bytes, text);
  return bytes;
}

void WriteTexts() {
  struct Placed {
    const char* name;
    int32_t x;
    int32_t y;
    // UTF-8 for the game's texts, which the loop converts; the edge cases put bytes here that are
    // ready to draw and are not converted again.
    std::string utf8;
  };
  // Where the game draws them, with the numbers its formats give.
  const Placed game[] = {
      {"loading", 10, 10, "ろーどちゅー"},
      {"band-score", 20, 440, "しあわせ　123"},
      {"band-time", 170, 440, "じゅみょう　60"},
      {"band-lives", 380, 440, "たいりょく"},
      {"result-score", 100, 120, "しあわせ　98765"},
      {"result-time", 150, 160, "じゅみょう"},
      {"result-time-left", 250, 160, "42"},
      {"result-time-out", 250, 160, "おんなのこの おしりばかりみてた"},
      {"result-lives", 200, 200, "たいりょく"},
      {"result-hurt", 300, 200, "ひんしのじゅうしょう"},
      {"result-lost", 300, 200, "らいおんたちに もてあそばれた"},
      {"result-life", 150, 260, "じんせいのすばらしさ"},
      {"result-total", 360, 260, "-2147483648くらいすばらしかった"},
      {"result-prompt", 10, 400, "なにかキーをおすとタイトルにもどるよ"},
      {"kanji-and-symbols", 0, 0, "漢字①ＡＢ＝～ｶﾀｶﾅ"},
  };
  for (const Placed& placed : game) {
    Save("text", std::string("game-") + placed.name,
         MakeTextInput(placed.x, placed.y, ToShiftJis(placed.utf8)));
  }
  // Characters of one and two bytes in turn, 1 + 2 + 1 + 2 + 1 = 7 bytes, which makes the box 56
  // pixels wide plus the emboldened column.
  const std::string mixed = ToShiftJis("Aあｱ漢 ");
  // With 16 rows, y = -16 ends just above the picture and y = -7 leaves 9 rows in it. At x = -64
  // the box ends at -7, wholly outside. At INT32_MAX the far end of the box no longer fits 32
  // bits.
  const Placed edges[] = {
      {"left-edge", -5, 100, mixed},
      {"right-edge", 630, 100, mixed},
      {"top-edge", 100, -7, mixed},
      {"bottom-edge", 100, 470, mixed},
      {"top-left-corner", -9, -9, mixed},
      {"bottom-right-corner", 633, 473, mixed},
      {"just-above", 100, -16, mixed},
      {"just-below", 100, 480, mixed},
      {"just-left", -64, 100, mixed},
      {"just-right", 640, 100, mixed},
      {"far-left", INT32_MIN, 100, mixed},
      {"far-right", INT32_MAX, 100, mixed},
      {"far-above", 100, INT32_MIN, mixed},
      {"far-below", 100, INT32_MAX, mixed},
      {"from-far-left-into-view", -2147483000, 200, std::string(1000, 'W')},
  };
  for (const Placed& placed : edges) {
    Save("text", std::string("edge-") + placed.name,
         MakeTextInput(placed.x, placed.y, placed.utf8));
  }
  struct Raw {
    const char* name;
    std::string bytes;
  };
  std::string controls;
  // Starts at 1, as zero bytes have a seed of their own. The letter after each control shows
  // whether drawing goes on behind it.
  for (int c = 1; c < 0x20; ++c) {
    controls += static_cast<char>(c);
    controls += 'a';
  }
  // The literal is split because a hex escape takes in all hex digits that follow, and b is one.
  // The same holds for the split literals in the table below.
  controls +=
      "\x7f"
      "b";
  std::string everySingle;
  // The bytes stand next to each other, so a lead byte such as 0x81 has 0x82 behind it and can be
  // taken with it as a pair.
  for (int c = 0x20; c < 0x100; ++c) {
    everySingle += static_cast<char>(c);
  }
  // The text with zero bytes gives its length, as a plain literal would end at the first of them.
  // The long text has an odd 1023 lead bytes, so pairing them up leaves one without a trail.
  const Raw raws[] = {
      {"empty", ""},
      {"ascii", "Score 12345 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"},
      {"half-width-kana", "\xb1\xb2\xb3\xa1\xdf"},
      {"every-single-byte", everySingle},
      {"controls", controls},
      {"zero-bytes", std::string("a\0b\0\0c", 6)},
      {"bad-single-bytes",
       "\x80"
       "a\xa0"
       "b\xfd\xfe\xff"},
      {"lead-before-bad-trail",
       "\x82\x20"
       "a\x82\x7f"
       "b\x82\xfd"},
      {"lead-before-lead", "\x81\x81\x81\x81\x81"},
      {"unassigned-pairs", "\x85\x40\x86\x9f\xeb\x40\xef\xfc"},
      {"user-defined-area", "\xf0\x40\xf9\xfc"},
      {"nec-and-ibm-extensions", "\x87\x40\x87\x9c\xed\x40\xfa\x40\xfc\x4b"},
      {"cut-trail", "\x82\xa0\x82\xa2\x82"},
      {"only-a-lead", "\x9f"},
      {"long-text", std::string(1023, '\x82')},
  };
  for (const Raw& raw : raws) {
    Save("text", std::string("bytes-") + raw.name, MakeTextInput(24, 200, raw.bytes));
  }
  // Three bytes are fewer than the eight of the position, so the text target returns before
  // drawing.
  Save("text", "short-place", {1, 2, 3});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus directory>\n", argv[0]);
    return 2;
  }
  outputRoot = argv[1];
  for (const char* corpus : {"picture", "sound", "text"}) {
    std::error_code error;
    // An error is not examined here: if the directory is not there afterwards, the writes into it
    // fail and Save records that.
    std::filesystem::create_directories(outputRoot / corpus, error);
  }
  WritePictures();
  WriteSounds();
  WriteTexts();
  std::printf("wrote %d seeds\n", written);
  // Status 1 means that some seeds are missing or incomplete although the others were written; a
  // wrong command line gives 2 before anything is touched.
  return failed ? 1 : 0;
}
