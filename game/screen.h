// The size of the screen that the loading, title and result screens and the
// heads-up display draw on: the field, with the band of the display below it.
#pragma once

#include <cstdint>

constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;
