// The process's entry point: hands over to the game's WinMain and exits with its
// result (-1 becomes exit status 255).
#include "platform/platform.h"

int main(int, char**) {
  char commandLine[] = "";
  constexpr int kShowNormal = 1;
  return WinMain(nullptr, nullptr, commandLine, kShowNormal);
}
