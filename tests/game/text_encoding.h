// Helpers for the tests of the screens the game draws itself: the game hands its
// texts to the platform in Shift-JIS (code page 932), while the tests write what
// they expect in readable UTF-8 and convert it here.
#pragma once

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"

namespace screens {

// The UTF-8 text in code page 932, as the game's compiled literals are.
inline std::string Sjis(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (reinterpret_cast<intptr_t>(cd) == -1) {
    ADD_FAILURE() << "iconv cannot convert UTF-8 to CP932";
    return {};
  }
  std::string in = utf8;
  std::string out(in.size() * 2 + 1, '\0');
  char* inPtr = in.data();
  size_t inLeft = in.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  const size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  const int error = errno;
  iconv_close(cd);
  if (done == static_cast<size_t>(-1)) {
    ADD_FAILURE() << "\"" << utf8 << "\" has no CP932 form (errno " << error << ")";
    return {};
  }
  out.resize(out.size() - outLeft);
  return out;
}

// The recorded form of a DrawFormattedText call whose formatted text is utf8.
inline std::string TextCall(int x, int y, ColorValue color, const std::string& utf8) {
  return "DrawFormattedText(" + std::to_string(x) + "," + std::to_string(y) + "," +
         std::to_string(color) + "," + Sjis(utf8) + ")";
}

// The bytes of a string as hex, "82 B5 82 A0", for messages that show encodings.
inline std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) {
      out += ' ';
    }
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// The recorded calls as strings, cut into pieces each beginning with a call named
// first (calls before the first such call are dropped): one piece per frame.
inline std::vector<std::vector<std::string>> SplitFrames(const std::string& first) {
  std::vector<std::vector<std::string>> frames;
  for (const fake::Call& call : fake::Calls()) {
    if (call.name == first) {
      frames.emplace_back();
    }
    if (!frames.empty()) {
      frames.back().push_back(call.ToString());
    }
  }
  return frames;
}

constexpr ColorValue kWhite = 0xFFFFFF;  // the fake's MakeColor(255, 255, 255)
constexpr ColorValue kBlack = 0;

}  // namespace screens
