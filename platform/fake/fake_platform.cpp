// The recording fake: implements platform.h by recording each call and answering
// from the test's script. Images get handles from 0 and sounds from 100, so a sound
// passed where an image belongs shows up as an unknown handle.
#include "platform/fake/fake_platform.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>

namespace fake {
namespace {

// Sound handles run from here and image handles from 0, so the two ranges stay apart only while
// fewer than 100 images are loaded.
constexpr SoundHandle kFirstSound = 100;

// All that one test changes, held in a single value so that Reset can replace the whole of it by
// assignment; a field added here is cleared with the rest.
struct State {
  Script script;
  std::vector<Call> calls;
  bool closed = false;
  uint32_t now = 0;  // unsigned, so that advancing past the top wraps cleanly
  int keyReads = 0;
  int anyInputChecks = 0;
  int images = 0;
  int sounds = 0;
  // A set, so a sound looped twice is held once and one StopSoundHandle ends it.
  std::set<SoundHandle> looping;
  std::mt19937 generator;  // for draws past the end of a script that may run out
};

State& state() {
  static State s;
  return s;
}

// Kept outside State, because Reset overwrites State and the handler has to outlast it.
std::function<void(const std::string&)>& faultHandler() {
  static std::function<void(const std::string&)> handler;
  return handler;
}

// An installed handler may return, so the caller still has to give a usable value afterwards;
// without a handler this never returns.
void Fault(const std::string& reason) {
  if (faultHandler()) {
    faultHandler()(reason);
    return;
  }
  std::fprintf(stderr, "fake platform: %s\n", reason.c_str());
  std::abort();
}

// The call is appended before closeAfter is asked, so the script can count it among Calls(). A
// close takes hold inside the very call that caused it, and closeAfter is not asked again until a
// Reset reopens the window.
void Record(std::string name, std::vector<long long> args, std::string text = {},
            std::string format = {}) {
  State& s = state();
  s.calls.push_back(Call{std::move(name), std::move(args), std::move(text), std::move(format)});
  if (!s.closed && s.script.closeAfter && s.script.closeAfter(s.calls.back())) {
    s.closed = true;
  }
}

bool IsMissing(const char* path) {
  const auto& missing = state().script.missingFiles;
  return std::find(missing.begin(), missing.end(), path) != missing.end();
}

// Handles are given out without gaps and never taken back, so comparing with the count is enough.
bool IsImage(ImageHandle image) { return image >= 0 && image < state().images; }

bool IsSound(SoundHandle sound) {
  return sound >= kFirstSound && sound < kFirstSound + state().sounds;
}

}  // namespace

// The separator doubles as a marker: it is still '(' when neither an argument nor a text was
// written, and the bracket is then added at the end, giving "ClearDrawTarget()". An empty text is
// left out altogether.
std::string Call::ToString() const {
  std::string out = name;
  char separator = '(';
  for (long long arg : args) {
    out += separator;
    out += std::to_string(arg);
    separator = ',';
  }
  if (!text.empty()) {
    out += separator;
    out += text;
    separator = ',';
  }
  if (separator == '(') {
    out += '(';
  }
  out += ')';
  return out;
}

void SetFaultHandler(std::function<void(const std::string& reason)> handler) {
  faultHandler() = std::move(handler);
}

// The handle counts start over too, so images and sounds have to be loaded again after a Reset.
// The script is copied: draws use up the copy's random numbers, not the caller's.
void Reset(const Script& script) {
  state() = State{};
  state().script = script;
  state().now = static_cast<uint32_t>(script.clockStart);
  state().generator.seed(script.randomSeed);
}

Script& CurrentScript() { return state().script; }

const std::vector<Call>& Calls() { return state().calls; }

void ClearCalls() { state().calls.clear(); }

std::vector<std::string> CallStrings(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const Call& call : state().calls) {
    if (names.empty() || std::find(names.begin(), names.end(), call.name) != names.end()) {
      out.push_back(call.ToString());
    }
  }
  return out;
}

int CountCalls(const std::string& name) {
  return static_cast<int>(std::count_if(state().calls.begin(), state().calls.end(),
                                        [&](const Call& call) { return call.name == name; }));
}

bool IsClosed() { return state().closed; }

int32_t Now() { return static_cast<int32_t>(state().now); }

}  // namespace fake

using fake::Record;
using fake::state;

int ChangeWindowMode(int windowed) {
  Record("ChangeWindowMode", {windowed});
  return 0;
}

int InitializeLibrary(void) {
  Record("InitializeLibrary", {});
  return state().script.initializeResult;
}

// Looping sounds end, but handles already given out still pass as known.
int ShutDownLibrary(void) {
  Record("ShutDownLibrary", {});
  state().looping.clear();
  return 0;
}

// The closed flag is read after recording, so a closeAfter that fires on this call makes this same
// call return -1.
int ProcessMessage(void) {
  Record("ProcessMessage", {});
  return state().closed ? -1 : 0;
}

int SelectDrawTarget(int target) {
  Record("SelectDrawTarget", {target});
  return target == BackBufferTarget ? 0 : -1;
}

int ClearDrawTarget(void) {
  Record("ClearDrawTarget", {});
  return 0;
}

// The clock moves before the call is recorded, so closeAfter sees a time that includes this
// frame's work.
int PresentBackBuffer(void) {
  state().now += static_cast<uint32_t>(state().script.workPerPresent);
  Record("PresentBackBuffer", {});
  return 0;
}

// A failed load uses up no handle: three loads with the second missing give 0, -1, 1.
ImageHandle LoadImageFile(const char* path, int mode) {
  Record("LoadImageFile", {mode}, path);
  if (fake::IsMissing(path)) {
    return -1;
  }
  return state().images++;
}

// Recorded before the handle is checked, so a draw with a bad handle still shows up in the calls.
int DrawImage(int x, int y, ImageHandle image, int transparent) {
  Record("DrawImage", {x, y, image, transparent});
  return fake::IsImage(image) ? 0 : -1;
}

int DrawImageMirrored(int x, int y, ImageHandle image, int transparent) {
  Record("DrawImageMirrored", {x, y, image, transparent});
  return fake::IsImage(image) ? 0 : -1;
}

int DrawRectangle(int x1, int y1, int x2, int y2, ColorValue color, int filled) {
  Record("DrawRectangle", {x1, y1, x2, y2, color, filled});
  return 0;
}

int DrawFormattedText(int x, int y, ColorValue color, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  Record("DrawFormattedText", {x, y, color}, text, format);
  return 0;
}

// Packs the clamped parts as red, green, blue from the high byte down: (255, 255, 255) gives
// 16777215, and (300, -5, 16) becomes (255, 0, 16), which is 16711696.
ColorValue MakeColor(int r, int g, int b) {
  Record("MakeColor", {r, g, b});
  auto clamp = [](int v) { return std::clamp(v, 0, 255); };
  return (clamp(r) << 16) | (clamp(g) << 8) | clamp(b);
}

SoundHandle LoadSoundFile(const char* path, int bufferCount, int unused) {
  Record("LoadSoundFile", {bufferCount, unused}, path);
  if (fake::IsMissing(path)) {
    return -1;
  }
  return fake::kFirstSound + state().sounds++;
}

int PlaySoundHandle(SoundHandle sound, int type, int fromStart) {
  Record("PlaySoundHandle", {sound, type, fromStart});
  if (!fake::IsSound(sound)) {
    return -1;
  }
  // Other play types leave the set alone, so playing a looping sound once in the background does
  // not end its loop. PlayAndWait takes no clock time.
  if (type == PlayLooping) {
    state().looping.insert(sound);
  }
  return 0;
}

int StopSoundHandle(SoundHandle sound) {
  Record("StopSoundHandle", {sound});
  if (!fake::IsSound(sound)) {
    return -1;
  }
  state().looping.erase(sound);
  return 0;
}

// Only a looping sound counts as playing: a sound played once ends at once here.
int IsSoundPlaying(SoundHandle sound) {
  Record("IsSoundPlaying", {sound});
  if (!fake::IsSound(sound)) {
    return -1;
  }
  return state().looping.count(sound) != 0 ? 1 : 0;
}

// The buffer is zeroed first, so the script needs to set only the held keys.
int ReadKeyboardState(uint8_t* buffer) {
  std::memset(buffer, 0, KeyStateSize);
  const int n = state().keyReads++;
  if (state().script.keys) {
    state().script.keys(n, buffer);
  }
  Record("ReadKeyboardState", {});
  return 0;
}

// The count n is shared with WaitForAnyInput, whose checks move it on as well. The script is not
// told the kinds.
int CheckAnyInput(int kinds) {
  const int n = state().anyInputChecks++;
  const int value = state().script.anyInput ? state().script.anyInput(n) : 0;
  Record("CheckAnyInput", {kinds});
  return value;
}

// Waits for a release and then a press, as scripted by anyInput, one clock tick
// per check; gives up after a long scripted silence so that a test cannot hang.
int WaitForAnyInput(void) {
  // With anyInput giving 1, 1, 0, 0, 5 from n = 0, the first loop ends on the 0 at n = 2, the
  // second passes the 0 at n = 3 and returns 5, five ticks later. If the window is already closed,
  // no check is made and the result is 0.
  Record("WaitForAnyInput", {});
  constexpr int kGiveUpAfter = 1000000;
  auto check = [] {
    const int n = state().anyInputChecks++;
    state().now += 1;
    return state().script.anyInput ? state().script.anyInput(n) : 0;
  };
  for (int i = 0; i < kGiveUpAfter && !state().closed && check() != 0; ++i) {
  }
  for (int i = 0; i < kGiveUpAfter && !state().closed; ++i) {
    const int value = check();
    if (value != 0) {
      return value;
    }
  }
  return 0;
}

int32_t GetClockMilliseconds(void) {
  Record("GetClockMilliseconds", {});
  return static_cast<int32_t>(state().now);
}

// Recorded first, so a close caused by this wait keeps the clock where it was.
int WaitMilliseconds(int ms) {
  Record("WaitMilliseconds", {ms});
  if (!state().closed && ms > 0) {
    state().now += static_cast<uint32_t>(ms);
  }
  return 0;
}

// Sources are tried in order: the listed numbers, then randomFunction, then the seeded generator
// if allowed, else a fault.
int GetRandomUpTo(int n) {
  Record("GetRandomUpTo", {n});
  const int top = n > 0 ? n : 0;
  auto& numbers = state().script.randomNumbers;
  int value = 0;
  if (!numbers.empty()) {
    value = numbers.front();
    numbers.pop_front();
  } else if (state().script.randomFunction) {
    value = state().script.randomFunction(n);
  } else if (state().script.randomMayRunOut) {
    std::uniform_int_distribution<int> draw(0, top);
    return draw(state().generator);
  } else {
    fake::Fault("GetRandomUpTo(" + std::to_string(n) + "): the script's random numbers ran out");
    return 0;
  }
  // Both ends are allowed: for n = 50 a scripted 50 passes and 51 is a fault, answered with 0 if
  // the handler returns. For n of 0 or less only 0 passes.
  if (value < 0 || value > top) {
    fake::Fault("GetRandomUpTo(" + std::to_string(n) + "): scripted value " +
                std::to_string(value) + " is outside 0 to " + std::to_string(top));
    return 0;
  }
  return value;
}

// Unlike WaitMilliseconds, this moves the clock even after the window has closed.
void Sleep(int ms) {
  Record("Sleep", {ms});
  if (ms > 0) {
    state().now += static_cast<uint32_t>(ms);
  }
}
