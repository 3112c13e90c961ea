// Formatted text in the default font. No font is wired up yet: the layer says so
// once in the log and draws nothing.
#include "platform/platform.h"
#include "platform/sdl/internal.h"

namespace {
bool reported = false;
}

bool StartText() {
  reported = false;
  return false;
}

void StopText() {}

int DrawFormattedText(int, int, ColorValue, const char*, ...) {
  if (!reported) {
    WriteLog("DrawFormattedText: no font available; texts are not drawn");
    reported = true;
  }
  return -1;
}
