// The layer's lifetime: start-up and shut-down of SDL and of every subsystem, the
// single-instance lock, ./Log.txt, the event pump and its waiting while the window
// is inactive, the clock, the one random generator and the system sleep.
#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/internal.h"

namespace {

constexpr const char* kLogPath = "Log.txt";
constexpr const char* kLockName = "kobel.lock";
// While inactive, the pump sleeps in SDL_WaitEventTimeout this long per round, so a
// close that arrives without an event (none known) is still seen eventually.
constexpr int kInactiveWaitMs = 100;

bool windowed = false;
bool running = false;
bool closed = false;
FILE* logFile = nullptr;
int lockFd = -1;
std::string lockError;  // why the lock could not be taken, for the log
std::mt19937 generator;

void WriteLogV(const char* format, va_list args) {
  if (logFile == nullptr) {
    return;
  }
  std::vfprintf(logFile, format, args);
  std::fputc('\n', logFile);
  std::fflush(logFile);
}

// SDL's own messages go to the log too, so a driver failure explains itself.
void LogFromSdl(void*, int, SDL_LogPriority, const char* message) {
  WriteLog("SDL: %s", message);
}

std::string LockPath() {
  // The per-user runtime directory is private to the user; without one, a name
  // keyed by the user id in the temporary directory.
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  if (runtimeDir != nullptr && runtimeDir[0] == '/') {
    return std::string(runtimeDir) + "/" + kLockName;
  }
  return "/tmp/kobel-" + std::to_string(getuid()) + ".lock";
}

enum class LockResult { Taken, HeldByOther, Unavailable };

// flock is released by the system when the process ends, however it ends, so a
// crashed copy never blocks the next start.
LockResult TakeInstanceLock() {
  const std::string path = LockPath();
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    lockError = path + ": " + std::strerror(errno);
    return LockResult::Unavailable;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool busy = errno == EWOULDBLOCK;
    lockError = path + ": " + std::strerror(errno);
    close(fd);
    return busy ? LockResult::HeldByOther : LockResult::Unavailable;
  }
  lockFd = fd;
  return LockResult::Taken;
}

void ReleaseInstanceLock() {
  if (lockFd >= 0) {
    close(lockFd);  // closing the last descriptor drops the flock
    lockFd = -1;
  }
}

void OpenLog() {
  // Emptied, then appended to: a second copy refused meanwhile adds its line at the
  // end, and the lines this copy writes later go after it instead of over it.
  const int fd = open(kLogPath, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0666);
  logFile = fd >= 0 ? fdopen(fd, "a") : nullptr;
  if (logFile == nullptr) {
    std::fprintf(stderr, "Kobel: cannot create %s: %s\n", kLogPath, std::strerror(errno));
    if (fd >= 0) {
      close(fd);
    }
  }
}

void CloseLog() {
  if (logFile != nullptr) {
    std::fclose(logFile);
    logFile = nullptr;
  }
}

void HandleEvent(const SDL_Event& event) {
  if (event.type == SDL_QUIT) {
    closed = true;
  }
  HandleVideoEvent(event);
  HandleInputEvent(event);
  if (IsWindowCloseRequested()) {
    closed = true;
  }
}

uint32_t ReadMonotonicMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u +
                      static_cast<uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<uint32_t>(ms);  // keeps the low 32 bits: the clock wraps
}

}  // namespace

void WriteLog(const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteLogV(format, args);
  va_end(args);
}

bool IsWindowClosed() { return closed; }

bool IsLibraryRunning() { return running; }

bool PumpEvents() {
  if (!running) {
    return false;
  }
  SDL_Event event;
  while (!closed && SDL_PollEvent(&event)) {
    HandleEvent(event);
  }
  while (!closed && !IsWindowActive()) {
    if (SDL_WaitEventTimeout(&event, kInactiveWaitMs)) {
      HandleEvent(event);
      while (!closed && SDL_PollEvent(&event)) {
        HandleEvent(event);
      }
    }
  }
  return !closed;
}

int ChangeWindowMode(int windowedMode) {
  windowed = windowedMode != 0;
  return 0;
}

int InitializeLibrary(void) {
  if (running) {
    WriteLog("InitializeLibrary: already running");
    return -1;
  }
  const LockResult lock = TakeInstanceLock();
  if (lock == LockResult::HeldByOther) {
    // The running copy owns ./Log.txt: add to it rather than wipe it.
    logFile = std::fopen(kLogPath, "a");
    WriteLog("InitializeLibrary: another copy of Kobel is already running");
    CloseLog();
    std::fprintf(stderr, "Kobel: another copy is already running\n");
    return -1;
  }
  OpenLog();
  if (lock == LockResult::Unavailable) {
    WriteLog("InitializeLibrary: no single-instance lock (%s); going on without it",
             lockError.c_str());
  }
  SDL_LogSetOutputFunction(LogFromSdl, nullptr);
  closed = false;

  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    WriteLog("InitializeLibrary: SDL_Init failed: %s", SDL_GetError());
    SDL_Quit();
    CloseLog();
    ReleaseInstanceLock();
    return -1;
  }
  WriteLog("InitializeLibrary: SDL %d.%d.%d, video driver %s", SDL_MAJOR_VERSION,
           SDL_MINOR_VERSION, SDL_PATCHLEVEL, SDL_GetCurrentVideoDriver());
  if (!StartVideo(windowed)) {
    WriteLog("InitializeLibrary: no window, giving up");
    StopVideo();
    SDL_Quit();
    CloseLog();
    ReleaseInstanceLock();
    return -1;
  }
  running = true;
  StartInput();
  if (!StartSound()) {
    WriteLog("InitializeLibrary: no sound device; the game runs silent");
  }
  if (!StartText()) {
    WriteLog("InitializeLibrary: no font; texts are not drawn");
  }
  generator.seed(ReadMonotonicMilliseconds());
  WriteLog("InitializeLibrary: ready");
  return 0;
}

int ShutDownLibrary(void) {
  if (!running) {
    return 0;
  }
  StopSound();
  StopText();
  StopInput();
  StopVideo();
  SDL_Quit();
  running = false;
  WriteLog("ShutDownLibrary: done");
  SDL_LogSetOutputFunction(nullptr, nullptr);
  CloseLog();
  ReleaseInstanceLock();
  return 0;
}

int ProcessMessage(void) { return PumpEvents() ? 0 : -1; }

int32_t GetClockMilliseconds(void) {
  return static_cast<int32_t>(ReadMonotonicMilliseconds());
}

int WaitMilliseconds(int ms) {
  const int32_t start = GetClockMilliseconds();
  // Differences in unsigned arithmetic: right across the clock's wrap.
  while (PumpEvents()) {
    const uint32_t passed =
        static_cast<uint32_t>(GetClockMilliseconds()) - static_cast<uint32_t>(start);
    if (ms <= 0 || passed >= static_cast<uint32_t>(ms)) {
      break;
    }
    Sleep(1);
  }
  return 0;
}

int GetRandomUpTo(int n) {
  if (n <= 0) {
    return 0;
  }
  std::uniform_int_distribution<int> draw(0, n);
  return draw(generator);
}

void Sleep(int ms) {
  if (ms <= 0) {
    return;
  }
  timespec wait{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}
