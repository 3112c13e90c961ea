// Loaded into the game by the end-to-end test with LD_PRELOAD: an open of a path
// ending in "wav/Hit.wav" waits until the file named by $KOBEL_E2E_RELEASE exists,
// so the loading screen stays on view while the test looks at it.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static const char kHeldSuffix[] = "wav/Hit.wav";
enum {
  kPollMilliseconds = 5,
  // Long enough for any slow machine, short enough that a test whose release
  // never comes fails on its own checks rather than hanging.
  kMaxHoldMilliseconds = 120000,
};

// When the open is the one to hold: first tells the test by creating
// "$KOBEL_E2E_RELEASE.held", then waits for the release. errno is kept.
static void HoldIfAsked(const char* path) {
  const char* release = getenv("KOBEL_E2E_RELEASE");
  if (path == NULL || release == NULL || release[0] == '\0') {
    return;
  }
  const size_t length = strlen(path);
  const size_t suffixLength = sizeof kHeldSuffix - 1;
  if (length < suffixLength || strcmp(path + length - suffixLength, kHeldSuffix) != 0) {
    return;
  }
  const int savedErrno = errno;
  char held[4096];
  if (snprintf(held, sizeof held, "%s.held", release) < (int)sizeof held) {
    // mknod makes the marker without an open, so it cannot come back here.
    mknod(held, S_IFREG | 0600, 0);
  }
  const struct timespec poll = {0, kPollMilliseconds * 1000000L};
  for (int waited = 0; waited < kMaxHoldMilliseconds && access(release, F_OK) != 0;
       waited += kPollMilliseconds) {
    nanosleep(&poll, NULL);
  }
  errno = savedErrno;
}

static void* FindNext(const char* name) {
  void* next = dlsym(RTLD_NEXT, name);
  if (next == NULL) {
    fprintf(stderr, "hold_open: no %s after the shim\n", name);
    abort();
  }
  return next;
}

// The mode argument is there only when the flags ask to create a file.
static mode_t ReadMode(int flags, va_list arguments) {
  return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? (mode_t)va_arg(arguments, int)
                                                                    : 0;
}

#define DEFINE_OPEN(name)                                     \
  int name(const char* path, int flags, ...) {                \
    static int (*next)(const char*, int, ...);                \
    if (next == NULL) {                                       \
      next = (int (*)(const char*, int, ...))FindNext(#name); \
    }                                                         \
    va_list arguments;                                        \
    va_start(arguments, flags);                               \
    const mode_t mode = ReadMode(flags, arguments);           \
    va_end(arguments);                                        \
    HoldIfAsked(path);                                        \
    return next(path, flags, mode);                           \
  }

#define DEFINE_OPENAT(name)                                        \
  int name(int directory, const char* path, int flags, ...) {      \
    static int (*next)(int, const char*, int, ...);                \
    if (next == NULL) {                                            \
      next = (int (*)(int, const char*, int, ...))FindNext(#name); \
    }                                                              \
    va_list arguments;                                             \
    va_start(arguments, flags);                                    \
    const mode_t mode = ReadMode(flags, arguments);                \
    va_end(arguments);                                             \
    HoldIfAsked(path);                                             \
    return next(directory, path, flags, mode);                     \
  }

#define DEFINE_FOPEN(name)                                           \
  FILE* name(const char* path, const char* mode) {                   \
    static FILE* (*next)(const char*, const char*);                  \
    if (next == NULL) {                                              \
      next = (FILE * (*)(const char*, const char*)) FindNext(#name); \
    }                                                                \
    HoldIfAsked(path);                                               \
    return next(path, mode);                                         \
  }

DEFINE_OPEN(open)
DEFINE_OPEN(open64)
DEFINE_OPENAT(openat)
DEFINE_OPENAT(openat64)
DEFINE_FOPEN(fopen)
DEFINE_FOPEN(fopen64)
