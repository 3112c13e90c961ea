// How many file descriptors this process holds open, for the tests that check a
// run of failed loads leaves none behind.
#pragma once

#include <filesystem>

inline int CountOpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}
