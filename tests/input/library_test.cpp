// The SDL layer's lifetime, headless: start and end again and again, no start
// without a display, Log.txt (a regular file only, never through a planted link),
// the close, the one running copy (across real processes) and where its lock lives,
// the clock (on a machine up for weeks too) and the random numbers.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/internal.h"
#include "platform/sdl/library_testing.h"
#include "tests/support/script_thread.h"
#include "tests/support/sdl_events.h"

extern char** environ;

namespace {

constexpr const char* kLogPath = "Log.txt";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ReadLog() { return ReadFile(kLogPath); }

bool LogHas(const std::string& log, const std::string& text) {
  return log.find(text) != std::string::npos;
}

// True when a whole line of the log begins with `start` and contains `text`.
bool LogHasLine(const std::string& log, const std::string& start, const std::string& text) {
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(start, 0) == 0 && line.find(text) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// Every test leaves the library stopped and its clock on the system's own source,
// whatever it asserted.
class LibraryTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ShutDownLibrary();
    ResetMonotonicSourceForTesting();
  }
};

// ---- Start and end -------------------------------------------------------------

TEST_F(LibraryTest, StartsAndStopsAgainAndAgainInOneProcess) {
  EXPECT_EQ(ShutDownLibrary(), 0) << "harmless while not running";
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(InitializeLibrary(), 0);
    EXPECT_TRUE(IsLibraryRunning());
    EXPECT_EQ(ProcessMessage(), 0);
    EXPECT_EQ(InitializeLibrary(), -1) << "already running";
    EXPECT_TRUE(IsLibraryRunning()) << "a refused second start leaves the first running";
    EXPECT_EQ(ProcessMessage(), 0);
    EXPECT_EQ(ShutDownLibrary(), 0);
    EXPECT_FALSE(IsLibraryRunning());
    EXPECT_EQ(ShutDownLibrary(), 0);
  }
}

TEST_F(LibraryTest, LogIsRecreatedAtEachStartWithProgressLines) {
  ASSERT_EQ(InitializeLibrary(), 0);
  ShutDownLibrary();
  std::string log = ReadLog();
  EXPECT_TRUE(LogHas(log, "InitializeLibrary: SDL ")) << log;
  EXPECT_TRUE(LogHas(log, "InitializeLibrary: ready\n")) << log;
  EXPECT_TRUE(LogHas(log, "ShutDownLibrary: done\n")) << log;
  EXPECT_LT(log.find("InitializeLibrary: ready"), log.find("ShutDownLibrary: done"));

  std::ofstream(kLogPath, std::ios::app) << "left over from the last run\n";
  ASSERT_EQ(InitializeLibrary(), 0);
  log = ReadLog();
  EXPECT_FALSE(LogHas(log, "left over")) << log;
  EXPECT_TRUE(LogHas(log, "InitializeLibrary: ready\n")) << "written as it happens: " << log;
  EXPECT_FALSE(LogHas(log, "ShutDownLibrary")) << log;
}

TEST_F(LibraryTest, UnknownVideoDriverFailsTheStart) {
  const char* previous = std::getenv("SDL_VIDEODRIVER");
  const std::string restore = previous != nullptr ? previous : "";
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  EXPECT_EQ(InitializeLibrary(), -1);
  EXPECT_FALSE(IsLibraryRunning());
  if (previous != nullptr) {
    setenv("SDL_VIDEODRIVER", restore.c_str(), 1);
  } else {
    unsetenv("SDL_VIDEODRIVER");
  }
  EXPECT_FALSE(ReadLog().empty()) << "the reason is logged";
  // The failed start let go of everything: the next one succeeds.
  ASSERT_EQ(InitializeLibrary(), 0);
  EXPECT_EQ(ProcessMessage(), 0);
}

// ---- The close -----------------------------------------------------------------

TEST_F(LibraryTest, ProcessMessageReportsTheCloseFromThenOn) {
  struct CloseCase {
    const char* what;
    bool windowEvent;
  };
  for (const CloseCase& c : {CloseCase{"quit", false}, CloseCase{"window closed", true}}) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(InitializeLibrary(), 0);
    EXPECT_EQ(ProcessMessage(), 0);
    EXPECT_EQ(ProcessMessage(), 0);
    EXPECT_FALSE(IsWindowClosed());
    SDL_Event event{};
    if (c.windowEvent) {
      const Uint32 window = GameWindowId();
      ASSERT_NE(window, 0u) << "no window to close";
      event.type = SDL_WINDOWEVENT;
      event.window.event = SDL_WINDOWEVENT_CLOSE;
      event.window.windowID = window;
    } else {
      event.type = SDL_QUIT;
    }
    PushEvent(event);
    EXPECT_EQ(ProcessMessage(), -1);
    EXPECT_TRUE(IsWindowClosed());
    for (int later = 0; later < 3; ++later) {
      EXPECT_EQ(ProcessMessage(), -1) << "later call " << later;
    }
    ShutDownLibrary();
    // The next start begins open again.
    ASSERT_EQ(InitializeLibrary(), 0);
    EXPECT_EQ(ProcessMessage(), 0);
    ShutDownLibrary();
  }
}

// ---- The clock and the waits ---------------------------------------------------

int32_t MillisecondsSince(int32_t start) {
  // Two's-complement difference: right across the clock's wrap.
  return static_cast<int32_t>(static_cast<uint32_t>(GetClockMilliseconds()) -
                              static_cast<uint32_t>(start));
}

TEST_F(LibraryTest, ClockAdvancesAcrossAWait) {
  ASSERT_EQ(InitializeLibrary(), 0);
  for (const int ms : {1, 20, 35}) {
    const int32_t start = GetClockMilliseconds();
    EXPECT_EQ(WaitMilliseconds(ms), 0);
    EXPECT_GE(MillisecondsSince(start), ms);
  }
  const int32_t start = GetClockMilliseconds();
  Sleep(20);
  EXPECT_GE(MillisecondsSince(start), 20);
}

constexpr int64_t kTwoTo31 = int64_t{1} << 31;
constexpr int64_t kTwoTo32 = int64_t{1} << 32;
constexpr int64_t kMillisecondsPerDay = int64_t{24} * 3600 * 1000;

// Holds the system's monotonic clock, as the layer sees it, at ms since boot.
void HoldSystemClockAt(int64_t ms) {
  ResetMonotonicSourceForTesting();
  HoldMonotonicSourceForTesting(true);
  ShiftMonotonicSourceForTesting(ms - ReadMonotonicSourceForTesting());
}

// The game paces its first frame against a last reading of 0: on a machine up for
// 24.9 days or more a clock read from boot would be negative there and the frame
// would sleep for weeks.
TEST_F(LibraryTest, ClockReadsOneAtTheStartHoweverLongTheMachineHasBeenUp) {
  const int64_t kUptimes[] = {
      5,
      kTwoTo31 - 1,
      kTwoTo31 + 5,  // 24.9 days: negative in 32 bits
      3 * kTwoTo31,
      kTwoTo32 - 1,
      kTwoTo32,
      400 * kMillisecondsPerDay,
  };
  for (const int64_t uptime : kUptimes) {
    SCOPED_TRACE("up for " + std::to_string(uptime) + " ms");
    HoldSystemClockAt(uptime);
    ASSERT_EQ(InitializeLibrary(), 0);
    EXPECT_EQ(GetClockMilliseconds(), 1);
    ShiftMonotonicSourceForTesting(15);
    EXPECT_EQ(GetClockMilliseconds(), 16);

    // Running at the system's pace from there.
    HoldMonotonicSourceForTesting(false);
    EXPECT_EQ(WaitMilliseconds(20), 0);
    const int32_t later = GetClockMilliseconds();
    EXPECT_GE(later, 36);
    EXPECT_LT(later, 36 + 10000) << "small and positive";
    ShutDownLibrary();
  }
}

TEST_F(LibraryTest, ClockWrapsAfterAbout25DaysWithDifferencesStillRight) {
  HoldSystemClockAt(3 * kTwoTo31);
  ASSERT_EQ(InitializeLibrary(), 0);
  struct Step {
    int64_t advance;
    int32_t reads;
  };
  const Step steps[] = {
      {kTwoTo31 - 2, INT32_MAX},  // 24.8 days of running
      {1, INT32_MIN},
      {kTwoTo31 - 1, -1},
      {1, 0},
      {1, 1},
      {10, 11},
  };
  int32_t previous = GetClockMilliseconds();
  ASSERT_EQ(previous, 1);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.reads);
    ShiftMonotonicSourceForTesting(step.advance);
    const int32_t now = GetClockMilliseconds();
    EXPECT_EQ(now, step.reads);
    EXPECT_EQ(static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(previous)),
              static_cast<int32_t>(step.advance));
    previous = now;
  }
}

TEST_F(LibraryTest, WaitMillisecondsWaitsAcrossTheWrap) {
  ASSERT_EQ(InitializeLibrary(), 0);
  struct WrapCase {
    const char* what;
    int32_t start;
  };
  const WrapCase cases[] = {
      {"from the largest reading on to negative ones", INT32_MAX - 9},
      {"from -1 on to 0", -10},
  };
  constexpr int kWaitMs = 30;
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.what);
    HoldMonotonicSourceForTesting(true);
    ShiftMonotonicSourceForTesting(static_cast<uint32_t>(c.start) -
                                   static_cast<uint32_t>(GetClockMilliseconds()));
    const int32_t start = GetClockMilliseconds();
    ASSERT_EQ(start, c.start);
    HoldMonotonicSourceForTesting(false);
    {
      ScriptThread guard([] {});  // closes the window should the wait hang for 10 s
      EXPECT_EQ(WaitMilliseconds(kWaitMs), 0);
    }
    ASSERT_FALSE(IsWindowClosed()) << "the wait never ended";
    const int32_t end = GetClockMilliseconds();
    EXPECT_GE(MillisecondsSince(start), kWaitMs);
    EXPECT_LT(MillisecondsSince(start), 10000);
    EXPECT_NE(start < 0, end < 0) << "the reading went across the wrap: " << start << " to " << end;
  }
}

TEST_F(LibraryTest, WaitMillisecondsReturnsEarlyOnceClosed) {
  // A generous bound: the wait asked for is 5 s.
  constexpr int32_t kEarly = 2000;
  ASSERT_EQ(InitializeLibrary(), 0);

  // Closed while the wait is under way.
  std::thread closer([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    PushQuit();
  });
  int32_t start = GetClockMilliseconds();
  EXPECT_EQ(WaitMilliseconds(5000), 0);
  const int32_t waited = MillisecondsSince(start);
  closer.join();
  EXPECT_TRUE(IsWindowClosed());
  EXPECT_LT(waited, kEarly);

  // Closed before: returns without waiting.
  start = GetClockMilliseconds();
  EXPECT_EQ(WaitMilliseconds(5000), 0);
  EXPECT_LT(MillisecondsSince(start), kEarly);
}

TEST_F(LibraryTest, WaitMillisecondsReturnsEarlyWhenTheCloseIsAlreadyQueued) {
  ASSERT_EQ(InitializeLibrary(), 0);
  PushQuit();
  const int32_t start = GetClockMilliseconds();
  EXPECT_EQ(WaitMilliseconds(5000), 0);
  EXPECT_LT(MillisecondsSince(start), 2000);
}

// ---- Chance --------------------------------------------------------------------

TEST_F(LibraryTest, RandomNumbersStayWithinZeroToN) {
  ASSERT_EQ(InitializeLibrary(), 0);
  constexpr int kDraws = 3000;
  for (const int n : {0, 1, 6, 430, 640, 1000}) {
    SCOPED_TRACE(n);
    int lowest = INT_MAX;
    int highest = INT_MIN;
    for (int draw = 0; draw < kDraws; ++draw) {
      const int value = GetRandomUpTo(n);
      lowest = std::min(lowest, value);
      highest = std::max(highest, value);
    }
    EXPECT_GE(lowest, 0);
    EXPECT_LE(highest, n);
    if (n <= 6) {
      // Both ends are reachable (missing one is about (6/7)^3000 unlikely).
      EXPECT_EQ(lowest, 0);
      EXPECT_EQ(highest, n);
    }
  }
  for (const int n : {0, -1, -640, INT_MIN}) {
    EXPECT_EQ(GetRandomUpTo(n), 0) << n;
  }
  EXPECT_LE(GetRandomUpTo(INT_MAX), INT_MAX);
}

TEST_F(LibraryTest, RandomNumbersAreUniform) {
  ASSERT_EQ(InitializeLibrary(), 0);
  constexpr int kN = 5;
  constexpr int kDraws = 60000;
  // Chi-square with 5 degrees of freedom: above 40 happens with p < 2e-7.
  constexpr double kThreshold = 40.0;
  std::vector<int> counts(kN + 1, 0);
  for (int draw = 0; draw < kDraws; ++draw) {
    const int value = GetRandomUpTo(kN);
    ASSERT_GE(value, 0);
    ASSERT_LE(value, kN);
    ++counts[value];
  }
  const double expected = static_cast<double>(kDraws) / (kN + 1);
  double chiSquare = 0;
  for (const int count : counts) {
    chiSquare += (count - expected) * (count - expected) / expected;
  }
  EXPECT_LT(chiSquare, kThreshold) << "counts " << ::testing::PrintToString(counts);
}

TEST_F(LibraryTest, EachStartDrawsADifferentSequence) {
  // Every start sees the very same clock: the seed must come from elsewhere than
  // the game's clock (which restarts at each start) or its source. Twenty draws of
  // 0 to 1000 alike by chance: about 1 in 10^60.
  std::vector<std::vector<int>> runs;
  for (int run = 0; run < 3; ++run) {
    HoldSystemClockAt(3 * kTwoTo31);
    ASSERT_EQ(InitializeLibrary(), 0);
    constexpr int kDraws = 20;
    std::vector<int> draws;
    draws.reserve(kDraws);
    for (int draw = 0; draw < kDraws; ++draw) {
      draws.push_back(GetRandomUpTo(1000));
    }
    runs.push_back(std::move(draws));
    ShutDownLibrary();
  }
  EXPECT_NE(runs[0], runs[1]);
  EXPECT_NE(runs[1], runs[2]);
  EXPECT_NE(runs[0], runs[2]);
}

// ---- One running copy, across processes ---------------------------------------

// A copy of this test binary run as a child, in the same working and runtime
// directories, playing one role of LibraryChild.Run below. It reports the result
// of its InitializeLibrary as a line on fd 3; a holding child then keeps the
// library until its stdin closes.
class ChildCopy {
 public:
  explicit ChildCopy(const std::string& role) {
    const char* binary = std::getenv("KOBEL_TEST_BINARY");
    if (binary == nullptr) {
      ADD_FAILURE() << "KOBEL_TEST_BINARY is not set (run the test through ctest)";
      return;
    }
    int control[2];
    int report[2];
    if (pipe2(control, O_CLOEXEC) != 0 || pipe2(report, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "pipe2 failed";
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, control[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, report[1], kReportFd);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
      environment.emplace_back(*variable);
    }
    environment.push_back("KOBEL_CHILD_ROLE=" + role);
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (std::string& variable : environment) {
      envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    std::string filter = "--gtest_filter=LibraryChild.Run";
    std::string path = binary;
    char* argv[] = {path.data(), filter.data(), nullptr};

    const int failed = posix_spawn(&pid_, binary, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(control[0]);
    close(report[1]);
    controlFd_ = control[1];
    reportFd_ = report[0];
    if (failed != 0) {
      ADD_FAILURE() << "cannot start " << binary;
      pid_ = -1;
    }
  }
  ChildCopy(const ChildCopy&) = delete;
  ChildCopy& operator=(const ChildCopy&) = delete;
  ~ChildCopy() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    CloseFd(controlFd_);
    CloseFd(reportFd_);
  }

  // The child's InitializeLibrary result; 1 when it said nothing in time.
  int ReadStartResult() {
    constexpr int kPatienceMs = 30000;  // a sanitized start is slow
    std::string line;
    pollfd wait{reportFd_, POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&wait, 1, kPatienceMs) == 1) {
      char buffer[64];
      const ssize_t got = read(reportFd_, buffer, sizeof buffer);
      if (got <= 0) {
        break;
      }
      line.append(buffer, static_cast<size_t>(got));
    }
    if (line.find('\n') == std::string::npos) {
      ADD_FAILURE() << "the child reported nothing";
      return 1;
    }
    return std::atoi(line.c_str());
  }

  // Lets a holding child shut the library down; its exit status.
  int Finish() {
    CloseFd(controlFd_);
    return Wait();
  }

  void Kill() {
    kill(pid_, SIGKILL);
    Wait();
  }

 private:
  static constexpr int kReportFd = 3;

  static void CloseFd(int& fd) {
    if (fd >= 0) {
      close(fd);
      fd = -1;
    }
  }

  int Wait() {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) {
      return -1;
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  pid_t pid_ = -1;
  int controlFd_ = -1;
  int reportFd_ = -1;
};

// Only ever run as the child above: "hold" keeps the library until stdin closes,
// "try" starts and stops it at once.
TEST(LibraryChild, Run) {
  const char* role = std::getenv("KOBEL_CHILD_ROLE");
  if (role == nullptr) {
    GTEST_SKIP() << "runs only as the child copy of the single-instance tests";
  }
  const int result = InitializeLibrary();
  const std::string line = std::to_string(result) + "\n";
  ASSERT_EQ(write(3, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  if (result == 0 && std::string(role) == "hold") {
    char byte;
    while (read(STDIN_FILENO, &byte, 1) > 0) {
    }
  }
  ShutDownLibrary();
}

TEST_F(LibraryTest, SecondCopyIsRefusedWhileTheFirstRuns) {
  ChildCopy holder("hold");
  ASSERT_EQ(holder.ReadStartResult(), 0);

  EXPECT_EQ(InitializeLibrary(), -1);
  EXPECT_FALSE(IsLibraryRunning());
  std::string log = ReadLog();
  EXPECT_TRUE(LogHas(log, "InitializeLibrary: ready\n"))
      << "the running copy's log is kept: " << log;
  EXPECT_TRUE(LogHas(log, "already running")) << "the refusal is added: " << log;

  EXPECT_EQ(holder.Finish(), 0);
  log = ReadLog();
  EXPECT_TRUE(LogHas(log, "ShutDownLibrary: done\n")) << log;
  EXPECT_TRUE(LogHasLine(log, "InitializeLibrary:", "already running"))
      << "the running copy wrote over the refusal: " << log;

  // Once the first copy has ended, a new start succeeds.
  ASSERT_EQ(InitializeLibrary(), 0);
  EXPECT_EQ(ProcessMessage(), 0);
}

TEST_F(LibraryTest, RunningCopyRefusesAnotherProcess) {
  ASSERT_EQ(InitializeLibrary(), 0);
  {
    ChildCopy second("try");
    EXPECT_EQ(second.ReadStartResult(), -1);
    EXPECT_EQ(second.Finish(), 0);
  }
  EXPECT_TRUE(IsLibraryRunning());
  EXPECT_EQ(ProcessMessage(), 0);
  const std::string log = ReadLog();
  EXPECT_TRUE(LogHas(log, "InitializeLibrary: ready\n")) << "not wiped by the second copy: " << log;
  EXPECT_TRUE(LogHas(log, "already running")) << log;
  ShutDownLibrary();

  ChildCopy later("try");
  EXPECT_EQ(later.ReadStartResult(), 0) << "free again once this copy has stopped";
  EXPECT_EQ(later.Finish(), 0);
}

TEST_F(LibraryTest, CrashedCopyDoesNotBlockTheNextStart) {
  ChildCopy holder("hold");
  ASSERT_EQ(holder.ReadStartResult(), 0);
  EXPECT_EQ(InitializeLibrary(), -1);
  holder.Kill();
  ASSERT_EQ(InitializeLibrary(), 0);
  EXPECT_EQ(ProcessMessage(), 0);
  EXPECT_FALSE(LogHas(ReadLog(), "already running")) << "a fresh log for the new copy";
}

// ---- Log.txt: a regular file, never through a symbolic link -------------------

bool IsSymbolicLink(const char* path) {
  struct stat status {};
  return lstat(path, &status) == 0 && S_ISLNK(status.st_mode);
}

// Someone else's file and a link to it planted at ./Log.txt; both go at the end.
class PlantedLogLink {
 public:
  static constexpr const char* kTarget = "not-the-log.txt";
  static constexpr const char* kContent = "a file the game must leave alone\n";

  PlantedLogLink() {
    std::ofstream(kTarget) << kContent;
    unlink(kLogPath);
    EXPECT_EQ(symlink(kTarget, kLogPath), 0);
  }
  PlantedLogLink(const PlantedLogLink&) = delete;
  PlantedLogLink& operator=(const PlantedLogLink&) = delete;
  ~PlantedLogLink() {
    unlink(kLogPath);
    unlink(kTarget);
  }
};

TEST_F(LibraryTest, LogIsNotWrittenThroughASymbolicLinkAndTheGameStillRuns) {
  PlantedLogLink planted;
  ::testing::internal::CaptureStderr();
  const int started = InitializeLibrary();
  const std::string errors = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(started, 0) << "no log, but a game";
  EXPECT_EQ(ProcessMessage(), 0);
  EXPECT_EQ(ShutDownLibrary(), 0);
  EXPECT_EQ(ReadFile(PlantedLogLink::kTarget), PlantedLogLink::kContent);
  EXPECT_TRUE(IsSymbolicLink(kLogPath));
  EXPECT_TRUE(LogHas(errors, kLogPath)) << "the reason goes to stderr: " << errors;
}

// Something other than a regular file planted at ./Log.txt; removed at the end.
class PlantedLogOfAnotherKind {
 public:
  enum class Kind { FifoWithoutReader, FifoWithReader, Directory };

  explicit PlantedLogOfAnotherKind(Kind kind) {
    unlink(kLogPath);
    if (kind == Kind::Directory) {
      EXPECT_EQ(mkdir(kLogPath, 0755), 0);
      return;
    }
    EXPECT_EQ(mkfifo(kLogPath, 0644), 0);
    if (kind == Kind::FifoWithReader) {
      readerFd_ = open(kLogPath, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      EXPECT_GE(readerFd_, 0);
    }
  }
  PlantedLogOfAnotherKind(const PlantedLogOfAnotherKind&) = delete;
  PlantedLogOfAnotherKind& operator=(const PlantedLogOfAnotherKind&) = delete;
  ~PlantedLogOfAnotherKind() {
    if (readerFd_ >= 0) {
      close(readerFd_);
    }
    std::filesystem::remove(kLogPath);
  }

  // What the test's reader got through the FIFO: nothing, unless the game wrote.
  std::string ReadWhatCameThrough() const {
    std::string got;
    char buffer[256];
    ssize_t count = 0;
    while (readerFd_ >= 0 && (count = read(readerFd_, buffer, sizeof buffer)) > 0) {
      got.append(buffer, static_cast<std::size_t>(count));
    }
    return got;
  }

 private:
  int readerFd_ = -1;
};

// A start that waits to open a FIFO with no reader would wait for ever: after 10 s
// this opens the FIFO for reading, so that the test fails instead of hanging.
class FifoWatchdog {
 public:
  FifoWatchdog()
      : thread_([this] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!finished_.wait_for(lock, std::chrono::seconds(10), [this] { return done_; })) {
            released_ = true;
            const int fd = open(kLogPath, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            finished_.wait(lock, [this] { return done_; });
            if (fd >= 0) {
              close(fd);
            }
          }
        }) {}
  FifoWatchdog(const FifoWatchdog&) = delete;
  FifoWatchdog& operator=(const FifoWatchdog&) = delete;
  ~FifoWatchdog() { Stop(); }

  // True when the watchdog had to open the FIFO.
  bool Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    finished_.notify_all();
    if (thread_.joinable()) {
      thread_.join();
    }
    return released_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable finished_;
  bool done_ = false;
  bool released_ = false;
  std::thread thread_;  // last: starts once the rest is built
};

TEST_F(LibraryTest, LogThatIsNoRegularFileIsLeftAloneAndTheGameStillRuns) {
  using Kind = PlantedLogOfAnotherKind::Kind;
  struct PlantCase {
    const char* what;
    Kind kind;
    const char* reason;  // on stderr
  };
  const PlantCase cases[] = {
      {"a FIFO nobody reads", Kind::FifoWithoutReader, "a FIFO"},
      {"a FIFO with a reader", Kind::FifoWithReader, "a FIFO"},
      {"a directory", Kind::Directory, "a directory"},
  };
  for (const PlantCase& c : cases) {
    SCOPED_TRACE(c.what);
    PlantedLogOfAnotherKind planted(c.kind);
    ::testing::internal::CaptureStderr();
    FifoWatchdog watchdog;
    const int started = InitializeLibrary();
    const bool blocked = watchdog.Stop();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(blocked) << "the start waited to open the FIFO";
    ASSERT_EQ(started, 0) << "no log, but a game";
    EXPECT_EQ(ProcessMessage(), 0);
    EXPECT_EQ(ShutDownLibrary(), 0);
    EXPECT_EQ(planted.ReadWhatCameThrough(), "") << "written into the FIFO";
    EXPECT_TRUE(LogHasLine(errors, std::string("Kobel: cannot write ") + kLogPath, c.reason))
        << "the reason goes to stderr: " << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << "said once: " << errors;
  }
}

TEST_F(LibraryTest, RefusedCopyDoesNotAppendThroughASymbolicLink) {
  constexpr const char* kHoldersLog = "holders-log.txt";
  ChildCopy holder("hold");
  ASSERT_EQ(holder.ReadStartResult(), 0);
  ASSERT_EQ(rename(kLogPath, kHoldersLog), 0);
  {
    PlantedLogLink planted;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(InitializeLibrary(), -1);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadFile(PlantedLogLink::kTarget), PlantedLogLink::kContent);
    EXPECT_TRUE(LogHas(errors, "already running")) << errors;
  }
  EXPECT_EQ(holder.Finish(), 0);
  unlink(kHoldersLog);
}

// ---- Where the lock lives ------------------------------------------------------

// Another user, for files given away with chown (the tests run as root).
constexpr uid_t kOtherUser = 4242;
constexpr const char* kLockFileName = "kobel.lock";

// Sets (or, given null, removes) an environment variable for a test's length.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    const char* previous = std::getenv(name);
    hadValue_ = previous != nullptr;
    previous_ = hadValue_ ? previous : "";
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  ~ScopedEnvironment() {
    if (hadValue_) {
      setenv(name_.c_str(), previous_.c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  std::string previous_;
  bool hadValue_ = false;
};

// True when another open of the file could take its lock: nobody holds it.
bool IsLockFree(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
  close(fd);
  return free;
}

bool Exists(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0;
}

// A lock file created by another user, held by their process or not, is neither
// trusted nor taken, and does not keep the game from starting.
TEST_F(LibraryTest, LockFileOfAnotherUserDoesNotStopTheStart) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "giving a file to another user needs root";
  }
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  ASSERT_NE(runtimeDir, nullptr) << "run the test through ctest";
  const std::string lock = std::string(runtimeDir) + "/" + kLockFileName;
  for (const bool heldByThem : {false, true}) {
    SCOPED_TRACE(heldByThem ? "held by their process" : "not held");
    unlink(lock.c_str());
    const int theirs = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(theirs, 0);
    ASSERT_EQ(fchown(theirs, kOtherUser, kOtherUser), 0);
    if (heldByThem) {
      ASSERT_EQ(flock(theirs, LOCK_EX | LOCK_NB), 0);
    }
    EXPECT_EQ(InitializeLibrary(), 0);
    const std::string log = ReadLog();
    EXPECT_TRUE(LogHasLine(log, "InitializeLibrary: no single-instance lock", "not a file of"))
        << log;
    if (!heldByThem) {
      EXPECT_TRUE(IsLockFree(lock)) << "the game holds no lock on their file";
    }
    ShutDownLibrary();
    close(theirs);
  }
  unlink(lock.c_str());
}

// Without a runtime directory the lock lives in the shared temporary directory,
// in a directory of the user's own; the test points $TMPDIR at a directory of its
// own.
class SharedLockTest : public LibraryTest {
 protected:
  SharedLockTest()
      : temporary_(std::filesystem::current_path() / "tmp"),
        directory_(temporary_ / ("kobel-" + std::to_string(getuid()))),
        noRuntimeDir_("XDG_RUNTIME_DIR", nullptr),
        tmpDir_("TMPDIR", temporary_.c_str()) {}

  void SetUp() override {
    std::filesystem::remove_all(temporary_);
    std::filesystem::create_directory(temporary_);
  }
  void TearDown() override {
    LibraryTest::TearDown();
    std::filesystem::remove_all(temporary_);
  }

  std::string Directory() const { return directory_.string(); }
  std::string LockFile() const { return (directory_ / kLockFileName).string(); }

  std::filesystem::path temporary_;
  std::filesystem::path directory_;
  int heldFd_ = -1;  // a planted lock another user holds, for one case

 private:
  ScopedEnvironment noRuntimeDir_;
  ScopedEnvironment tmpDir_;
};

TEST_F(SharedLockTest, LockIsTakenInADirectoryOnlyTheUserCanWrite) {
  ASSERT_EQ(InitializeLibrary(), 0);
  struct stat status {};
  ASSERT_EQ(lstat(Directory().c_str(), &status), 0);
  EXPECT_TRUE(S_ISDIR(status.st_mode));
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  EXPECT_EQ(status.st_uid, geteuid());
  EXPECT_FALSE(IsLockFree(LockFile())) << "held while the game runs";
  {
    ChildCopy second("try");
    EXPECT_EQ(second.ReadStartResult(), -1) << "a second copy is refused";
    EXPECT_EQ(second.Finish(), 0);
  }
  ShutDownLibrary();
  EXPECT_TRUE(IsLockFree(LockFile()));

  // The directory of an earlier run is used again.
  ASSERT_EQ(InitializeLibrary(), 0);
  EXPECT_FALSE(IsLockFree(LockFile()));
  EXPECT_FALSE(LogHas(ReadLog(), "no single-instance lock")) << ReadLog();
}

TEST_F(SharedLockTest, DirectoryOthersCouldWriteIsNotUsedAndTheGameStillStarts) {
  const bool root = geteuid() == 0;
  const std::filesystem::path elsewhere = temporary_ / "elsewhere";
  struct PlantCase {
    const char* what;
    bool needsRoot;
    std::function<void()> plant;
    std::string untouched;  // must not exist after the start; empty: nothing to check
  };
  const PlantCase cases[] = {
      {"a directory of another user's", true,
       [&] {
         ASSERT_EQ(mkdir(Directory().c_str(), 0700), 0);
         ASSERT_EQ(chown(Directory().c_str(), kOtherUser, kOtherUser), 0);
       },
       LockFile()},
      {"a directory the group can write", false,
       [&] {
         ASSERT_EQ(mkdir(Directory().c_str(), 0700), 0);
         ASSERT_EQ(chmod(Directory().c_str(), 0770), 0);
       },
       LockFile()},
      {"a directory anyone can write", false,
       [&] {
         ASSERT_EQ(mkdir(Directory().c_str(), 0700), 0);
         ASSERT_EQ(chmod(Directory().c_str(), 01777), 0);
       },
       LockFile()},
      {"a symbolic link to a directory", false,
       [&] {
         ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
         ASSERT_EQ(symlink(elsewhere.c_str(), Directory().c_str()), 0);
       },
       (elsewhere / kLockFileName).string()},
      {"a file", false, [&] { std::ofstream(Directory()) << "not a directory\n"; }, ""},
      {"a lock file of another user's, held", true,
       [&] {
         ASSERT_EQ(mkdir(Directory().c_str(), 0700), 0);
         const int theirs = open(LockFile().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
         ASSERT_GE(theirs, 0);
         ASSERT_EQ(fchown(theirs, kOtherUser, kOtherUser), 0);
         ASSERT_EQ(flock(theirs, LOCK_EX | LOCK_NB), 0);
         // Kept open, and so held, until the case's end.
         heldFd_ = theirs;
       },
       ""},
  };
  for (const PlantCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && !root) {
      continue;
    }
    std::filesystem::remove_all(temporary_);
    std::filesystem::create_directory(temporary_);
    c.plant();
    EXPECT_EQ(InitializeLibrary(), 0);
    EXPECT_TRUE(LogHas(ReadLog(), "no single-instance lock")) << ReadLog();
    if (!c.untouched.empty()) {
      EXPECT_FALSE(Exists(c.untouched)) << c.untouched;
    }
    ShutDownLibrary();
    if (heldFd_ >= 0) {
      close(heldFd_);
      heldFd_ = -1;
    }
  }
}

// ---- No start without a display -----------------------------------------------

// SDL falls back to a driver that shows nothing when it finds no display; the game
// would then play unseen until killed, holding the lock. The start fails instead,
// says why in one line on stderr and in the log, and lets go of everything. The
// headless drivers serve whoever names them in SDL_VIDEODRIVER, as these tests do.
TEST_F(LibraryTest, StartWithoutADisplayFailsSaysWhyAndLetsGoOfTheLock) {
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  ASSERT_NE(runtimeDir, nullptr) << "run the test through ctest";
  const std::string lock = std::string(runtimeDir) + "/" + kLockFileName;
  struct DisplayCase {
    const char* what;
    const char* videoDriver;
    const char* display;
    const char* reason;
  };
  const DisplayCase cases[] = {
      {"no display variable, no driver asked for", nullptr, nullptr,
       "neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {"a DISPLAY with no server", nullptr, ":4242", "DISPLAY=:4242"},
      {"X11 asked for, with no display", "x11", nullptr, "SDL's video does not start"},
  };
  for (const DisplayCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string errors;
    int started = 0;
    {
      ScopedEnvironment driver("SDL_VIDEODRIVER", c.videoDriver);
      ScopedEnvironment display("DISPLAY", c.display);
      ScopedEnvironment wayland("WAYLAND_DISPLAY", nullptr);
      ::testing::internal::CaptureStderr();
      started = InitializeLibrary();
      errors = ::testing::internal::GetCapturedStderr();
    }
    if (started == 0) {
      // A machine whose console SDL can draw on (KMS/DRM) has a display after all.
      const std::string log = ReadLog();
      ShutDownLibrary();
      if (c.videoDriver == nullptr && !LogHasLine(log, "InitializeLibrary: SDL ", "offscreen") &&
          !LogHasLine(log, "InitializeLibrary: SDL ", "dummy")) {
        continue;
      }
      ADD_FAILURE() << "started without a display: " << log;
      continue;
    }
    EXPECT_EQ(started, -1);
    EXPECT_FALSE(IsLibraryRunning());
    EXPECT_TRUE(LogHasLine(errors, "no display: ", c.reason)) << "stderr: " << errors;
    EXPECT_TRUE(LogHasLine(ReadLog(), "no display: ", c.reason)) << ReadLog();
    EXPECT_TRUE(IsLockFree(lock)) << "the failed start still holds the lock";
    // Everything was let go: a start on a driver asked for goes ahead.
    ASSERT_EQ(InitializeLibrary(), 0);
    EXPECT_EQ(ProcessMessage(), 0);
    ShutDownLibrary();
  }
}

}  // namespace
