// The layer's lifetime: start-up and shut-down of SDL and of every subsystem, the
// single-instance lock, ./Log.txt, the event pump and its waiting while the window
// is inactive, the clock, the one random generator and the system sleep.
#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/internal.h"
#include "platform/sdl/library_testing.h"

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

constexpr int64_t kNanosecondsPerMillisecond = 1000000;
constexpr int64_t kNanosecondsPerSecond = 1000 * kNanosecondsPerMillisecond;
// The system's entropy source gives this many 32-bit words of each seed.
constexpr int kEntropyWords = 4;

// The clock's source: CLOCK_MONOTONIC in nanoseconds, which only the layer's tests
// move (library_testing.h); in the game the shift stays 0 and the source runs.
int64_t sourceShiftNs = 0;
bool sourceHeld = false;
int64_t sourceHeldNs = 0;

// GetClockMilliseconds reads kClockStartMs at the end of a successful
// InitializeLibrary and counts on from there. The system's monotonic clock counts
// from boot, and its low 32 bits read negative on a machine up for 24.9 days
// (modulo 49.7); the game paces its first frame against a last reading of 0 and
// would then sleep for weeks. Any small positive start would do; with 1 the first
// frame, measured from the game's 0, spans its work plus a millisecond like any
// other. It still wraps after about 24.8 days of running, where two's-complement
// differences stay right.
constexpr int64_t kClockStartMs = 1;
bool clockStarted = false;  // before the first start, the first reading starts it
int64_t clockOriginNs = 0;

void WriteLogV(const char* format, va_list args) {
  if (logFile == nullptr) {
    return;
  }
  std::vfprintf(logFile, format, args);
  std::fputc('\n', logFile);
  std::fflush(logFile);
}

// SDL's own messages go to the log too, so a driver failure explains itself.
void LogFromSdl(void*, int, SDL_LogPriority, const char* message) { WriteLog("SDL: %s", message); }

// Where the lock lives: the per-user runtime directory; without one, a directory
// of this user's own in the shared temporary directory ($TMPDIR, else /tmp), made
// private, since anyone may create a name there and hold a lock on it.
std::string LockDirectory(bool* inSharedDirectory) {
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  *inSharedDirectory = runtimeDir == nullptr || runtimeDir[0] != '/';
  if (!*inSharedDirectory) {
    return runtimeDir;
  }
  const char* temporaryDir = std::getenv("TMPDIR");
  const std::string shared =
      temporaryDir != nullptr && temporaryDir[0] == '/' ? temporaryDir : "/tmp";
  return shared + "/kobel-" + std::to_string(getuid());
}

// Opens (creating it when missing) the lock file at *path, or answers -1 with
// lockError set. Only a lock nobody else can hold is trusted: its directory is a
// real one (no symbolic link), this user's, and writable by nobody else; the file
// is a regular one of this user's. Each is checked on what was opened, so nothing
// can be swapped in between.
int OpenLockFile(std::string* path) {
  bool inSharedDirectory = false;
  const std::string directory = LockDirectory(&inSharedDirectory);
  *path = directory + "/" + kLockName;
  const uid_t user = geteuid();
  if (inSharedDirectory && mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
    lockError = directory + ": " + std::strerror(errno);
    return -1;
  }
  const int directoryFd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (directoryFd < 0) {
    lockError = directory + ": " + std::strerror(errno);
    return -1;
  }
  struct stat status {};
  if (fstat(directoryFd, &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != user ||
      (status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    lockError = directory + ": not a directory of this user's that only they can write";
    close(directoryFd);
    return -1;
  }
  const int fd = openat(directoryFd, kLockName, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  const int openError = errno;
  close(directoryFd);
  if (fd < 0) {
    lockError = *path + ": " + std::strerror(openError);
    return -1;
  }
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != user) {
    lockError = *path + ": not a file of this user's";
    close(fd);
    return -1;
  }
  return fd;
}

enum class LockResult { Taken, HeldByOther, Unavailable };

// flock is released by the system when the process ends, however it ends, so a
// crashed copy never blocks the next start.
LockResult TakeInstanceLock() {
  std::string path;
  const int fd = OpenLockFile(&path);
  if (fd < 0) {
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

// What a file that is not a regular one is, for the reason on stderr.
const char* NameFileType(mode_t mode) {
  if (S_ISFIFO(mode)) {
    return "a FIFO";
  }
  if (S_ISDIR(mode)) {
    return "a directory";
  }
  if (S_ISCHR(mode) || S_ISBLK(mode)) {
    return "a device";
  }
  if (S_ISSOCK(mode)) {
    return "a socket";
  }
  return "something else";
}

// Opens ./Log.txt for appending, emptied first when `empty`, or answers nullptr
// with *reason set. A regular file only, opened without following a symbolic link
// (one planted there would have the game empty or extend the file it points at)
// and without blocking (opening a FIFO for writing waits for a reader, for ever
// when none comes); what was opened is checked, so nothing can be swapped in.
FILE* OpenLogFile(bool empty, std::string* reason) {
  const int flags =
      O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (empty ? O_TRUNC : 0);
  const int fd = open(kLogPath, flags, 0666);
  if (fd < 0) {
    const int error = errno;
    *reason = std::strerror(error);
    struct stat status {};
    if (error == ELOOP) {
      *reason += " (a symbolic link is not followed)";
    } else if (lstat(kLogPath, &status) == 0 && !S_ISREG(status.st_mode)) {
      // ENXIO for a FIFO nobody reads, EISDIR for a directory: name what is there.
      *reason = *reason + " (it is " + NameFileType(status.st_mode) + ")";
    }
    return nullptr;
  }
  struct stat status {};
  if (fstat(fd, &status) != 0) {
    *reason = std::strerror(errno);
    close(fd);
    return nullptr;
  }
  if (!S_ISREG(status.st_mode)) {
    *reason = std::string("it is ") + NameFileType(status.st_mode) + ", not a regular file";
    close(fd);
    return nullptr;
  }
  // O_NONBLOCK means nothing to a regular file: writes to it still complete.
  FILE* file = fdopen(fd, "a");
  if (file == nullptr) {
    *reason = std::strerror(errno);
    close(fd);
  }
  return file;
}

// Without a log the game still runs; the reason goes to stderr, once per start.
void OpenLog(bool empty) {
  std::string reason;
  logFile = OpenLogFile(empty, &reason);
  if (logFile == nullptr) {
    std::fprintf(stderr, "Kobel: cannot write %s: %s; going on without a log\n", kLogPath,
                 reason.c_str());
  }
}

void CloseLog() {
  if (logFile != nullptr) {
    std::fclose(logFile);
    logFile = nullptr;
  }
}

// Ends a start that failed after the lock and the log: the next start begins anew.
void AbandonStart() {
  SDL_Quit();
  CloseLog();
  ReleaseInstanceLock();
}

// SDL's off-screen and dummy drivers show nothing. SDL falls back to the off-screen
// one when it finds no display (a console, ssh): the game would then play unseen
// until killed, holding the lock against the next start on a real display. They
// serve only whoever asks for them by name, as the tests do.
bool IsHeadlessDriver(const char* driver) {
  return driver != nullptr &&
         (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}

// True when SDL_VIDEODRIVER (one name, or names separated by commas) names the driver.
bool IsDriverAskedFor(const char* driver) {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (asked == nullptr) {
    return false;
  }
  const std::string names = asked;
  const std::size_t length = std::strlen(driver);
  for (std::size_t start = 0; start <= names.size();) {
    std::size_t end = names.find(',', start);
    if (end == std::string::npos) {
      end = names.size();
    }
    if (end - start == length && SDL_strncasecmp(names.c_str() + start, driver, length) == 0) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

// The display variables that are set, as "DISPLAY=:0 and WAYLAND_DISPLAY=...";
// empty when neither is. For the reason only: a console with KMS/DRM is a display
// without either.
std::string NameDisplayVariables() {
  constexpr std::size_t kShownLength = 100;  // the reason stays one short line
  std::string named;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') {
      named += (named.empty() ? "" : " and ") + std::string(name) + "=" +
               std::string(value).substr(0, kShownLength);
    }
  }
  return named;
}

constexpr const char* kNoDisplayVariables = "neither DISPLAY nor WAYLAND_DISPLAY is set";

// One line in the log and on stderr; the start then fails.
void ReportNoDisplay(const std::string& reason) {
  WriteLog("no display: %s", reason.c_str());
  std::fprintf(stderr, "no display: %s\n", reason.c_str());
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

int64_t ReadSystemNanoseconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return int64_t{now.tv_sec} * kNanosecondsPerSecond + now.tv_nsec;
}

int64_t ReadSourceNanoseconds() {
  return sourceHeld ? sourceHeldNs : ReadSystemNanoseconds(CLOCK_MONOTONIC) + sourceShiftNs;
}

void StartClock() {
  clockOriginNs = ReadSourceNanoseconds();
  clockStarted = true;
}

// Each run draws other numbers. The seed cannot come from the game's clock, which
// restarts at kClockStartMs every run: it mixes the wall clock's and the
// monotonic clock's nanoseconds, the process id and the system's entropy source.
void SeedGenerator() {
  const auto low = [](int64_t value) { return static_cast<uint32_t>(value); };
  const auto high = [](int64_t value) { return static_cast<uint32_t>(value >> 32); };
  const int64_t wall = ReadSystemNanoseconds(CLOCK_REALTIME);
  const int64_t monotonic = ReadSystemNanoseconds(CLOCK_MONOTONIC);
  std::vector<uint32_t> words = {low(wall), high(wall), low(monotonic), high(monotonic),
                                 static_cast<uint32_t>(getpid())};
  try {
    std::random_device device;
    for (int word = 0; word < kEntropyWords; ++word) {
      words.push_back(device());
    }
  } catch (const std::exception& error) {
    WriteLog("InitializeLibrary: no entropy source (%s); seeding from the clocks alone",
             error.what());
  }
  std::seed_seq seed(words.begin(), words.end());
  generator.seed(seed);
}

}  // namespace

int64_t ReadMonotonicMilliseconds() { return ReadSourceNanoseconds() / kNanosecondsPerMillisecond; }

int64_t ReadMonotonicSourceForTesting() { return ReadMonotonicMilliseconds(); }

void ShiftMonotonicSourceForTesting(int64_t ms) {
  (sourceHeld ? sourceHeldNs : sourceShiftNs) += ms * kNanosecondsPerMillisecond;
}

void HoldMonotonicSourceForTesting(bool hold) {
  if (hold && !sourceHeld) {
    sourceHeldNs = ReadSourceNanoseconds();
  } else if (!hold && sourceHeld) {
    sourceShiftNs = sourceHeldNs - ReadSystemNanoseconds(CLOCK_MONOTONIC);
  }
  sourceHeld = hold;
}

void ResetMonotonicSourceForTesting() {
  sourceShiftNs = 0;
  sourceHeld = false;
  sourceHeldNs = 0;
}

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
    OpenLog(false);
    WriteLog("InitializeLibrary: another copy of Kobel is already running");
    CloseLog();
    std::fprintf(stderr, "Kobel: another copy is already running\n");
    return -1;
  }
  // Emptied, then appended to: a second copy refused meanwhile adds its line at the
  // end, and the lines this copy writes later go after it instead of over it.
  OpenLog(true);
  if (lock == LockResult::Unavailable) {
    WriteLog("InitializeLibrary: no single-instance lock (%s); going on without it",
             lockError.c_str());
  }
  SDL_LogSetOutputFunction(LogFromSdl, nullptr);
  closed = false;

  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    WriteLog("InitializeLibrary: SDL_Init failed: %s", SDL_GetError());
    AbandonStart();
    return -1;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    const std::string variables = NameDisplayVariables();
    ReportNoDisplay(std::string("SDL's video does not start: ") + SDL_GetError() + " (" +
                    (variables.empty() ? kNoDisplayVariables : variables) + ")");
    AbandonStart();
    return -1;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  WriteLog("InitializeLibrary: SDL %d.%d.%d, video driver %s", SDL_MAJOR_VERSION, SDL_MINOR_VERSION,
           SDL_PATCHLEVEL, driver != nullptr ? driver : "(none)");
  if (IsHeadlessDriver(driver) && !IsDriverAskedFor(driver)) {
    const std::string variables = NameDisplayVariables();
    ReportNoDisplay((variables.empty() ? std::string(kNoDisplayVariables) + " and SDL found none"
                                       : "SDL cannot open " + variables) +
                    "; it fell back to its " + driver +
                    " driver, which shows nothing (SDL_VIDEODRIVER=" + driver + " asks for it)");
    AbandonStart();
    return -1;
  }
  if (!StartVideo(windowed)) {
    WriteLog("InitializeLibrary: no window, giving up");
    StopVideo();
    AbandonStart();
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
  SeedGenerator();
  StartClock();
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
  if (!clockStarted) {
    StartClock();
  }
  const int64_t elapsedMs = (ReadSourceNanoseconds() - clockOriginNs) / kNanosecondsPerMillisecond;
  // Keeps the low 32 bits: the clock wraps.
  return static_cast<int32_t>(static_cast<uint32_t>(elapsedMs + kClockStartMs));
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
