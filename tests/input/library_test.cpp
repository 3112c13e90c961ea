// The SDL layer's lifetime, headless: start and end again and again, Log.txt, the
// close, the one running copy (across real processes), the clock and the random
// numbers.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/internal.h"
#include "tests/support/sdl_events.h"

extern char** environ;

namespace {

constexpr const char* kLogPath = "Log.txt";

std::string ReadLog() {
  std::ifstream in(kLogPath);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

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

// Every test leaves the library stopped, whatever it asserted.
class LibraryTest : public ::testing::Test {
 protected:
  void TearDown() override { ShutDownLibrary(); }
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
  std::vector<std::vector<int>> runs;
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(InitializeLibrary(), 0);
    constexpr int kDraws = 20;
    std::vector<int> draws;
    draws.reserve(kDraws);
    for (int draw = 0; draw < kDraws; ++draw) {
      draws.push_back(GetRandomUpTo(1000));
    }
    runs.push_back(std::move(draws));
    ShutDownLibrary();
    Sleep(5);  // the seed is the millisecond clock
  }
  EXPECT_NE(runs[0], runs[1]);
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

}  // namespace
