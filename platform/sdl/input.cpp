// Keyboard, game pads and mouse buttons: SDL's events turned into the PC set-1 key
// state the game reads, latched so that no press shorter than a frame is lost and
// no release is read late, and hot-plugged pads read through SDL's game-controller
// and joystick interfaces.
#include <SDL.h>

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/input_testing.h"
#include "platform/sdl/internal.h"

namespace {

struct ScanCodePair {
  SDL_Scancode physical;
  uint8_t code;
};

// Every physical key (SDL scan codes follow the key's place on the board, whatever
// the layout) and the PC set-1 code it reads as; an E0-prefixed key is 128 plus
// its code. Keys missing here read as nothing.
constexpr ScanCodePair kScanCodePairs[] = {
    // Main block, row by row.
    {SDL_SCANCODE_ESCAPE, 1},
    {SDL_SCANCODE_1, 2},
    {SDL_SCANCODE_2, 3},
    {SDL_SCANCODE_3, 4},
    {SDL_SCANCODE_4, 5},
    {SDL_SCANCODE_5, 6},
    {SDL_SCANCODE_6, 7},
    {SDL_SCANCODE_7, 8},
    {SDL_SCANCODE_8, 9},
    {SDL_SCANCODE_9, 10},
    {SDL_SCANCODE_0, 11},
    {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13},
    {SDL_SCANCODE_BACKSPACE, 14},
    {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_Q, 16},
    {SDL_SCANCODE_W, 17},
    {SDL_SCANCODE_E, 18},
    {SDL_SCANCODE_R, 19},
    {SDL_SCANCODE_T, 20},
    {SDL_SCANCODE_Y, 21},
    {SDL_SCANCODE_U, 22},
    {SDL_SCANCODE_I, 23},
    {SDL_SCANCODE_O, 24},
    {SDL_SCANCODE_P, 25},
    {SDL_SCANCODE_LEFTBRACKET, 26},
    {SDL_SCANCODE_RIGHTBRACKET, 27},
    {SDL_SCANCODE_RETURN, 28},
    {SDL_SCANCODE_LCTRL, 29},
    {SDL_SCANCODE_A, 30},
    {SDL_SCANCODE_S, 31},
    {SDL_SCANCODE_D, 32},
    {SDL_SCANCODE_F, 33},
    {SDL_SCANCODE_G, 34},
    {SDL_SCANCODE_H, 35},
    {SDL_SCANCODE_J, 36},
    {SDL_SCANCODE_K, 37},
    {SDL_SCANCODE_L, 38},
    {SDL_SCANCODE_SEMICOLON, 39},
    {SDL_SCANCODE_APOSTROPHE, 40},
    // Also Hankaku/Zenkaku on a Japanese board, which a PC reports as this key.
    {SDL_SCANCODE_GRAVE, 41},
    {SDL_SCANCODE_LSHIFT, 42},
    {SDL_SCANCODE_BACKSLASH, 43},
    // The ISO key left of Return: the same place and code as backslash.
    {SDL_SCANCODE_NONUSHASH, 43},
    {SDL_SCANCODE_Z, 44},
    {SDL_SCANCODE_X, 45},
    {SDL_SCANCODE_C, 46},
    {SDL_SCANCODE_V, 47},
    {SDL_SCANCODE_B, 48},
    {SDL_SCANCODE_N, 49},
    {SDL_SCANCODE_M, 50},
    {SDL_SCANCODE_COMMA, 51},
    {SDL_SCANCODE_PERIOD, 52},
    {SDL_SCANCODE_SLASH, 53},
    {SDL_SCANCODE_RSHIFT, 54},
    {SDL_SCANCODE_LALT, 56},
    {SDL_SCANCODE_SPACE, 57},
    {SDL_SCANCODE_CAPSLOCK, 58},
    {SDL_SCANCODE_NONUSBACKSLASH, 86},  // the ISO key between left Shift and Z
    {SDL_SCANCODE_RCTRL, 157},
    {SDL_SCANCODE_RALT, 184},
    {SDL_SCANCODE_LGUI, 219},
    {SDL_SCANCODE_RGUI, 220},
    {SDL_SCANCODE_APPLICATION, 221},  // the Menu key

    // Function keys.
    {SDL_SCANCODE_F1, 59},
    {SDL_SCANCODE_F2, 60},
    {SDL_SCANCODE_F3, 61},
    {SDL_SCANCODE_F4, 62},
    {SDL_SCANCODE_F5, 63},
    {SDL_SCANCODE_F6, 64},
    {SDL_SCANCODE_F7, 65},
    {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67},
    {SDL_SCANCODE_F10, 68},
    {SDL_SCANCODE_F11, 87},
    {SDL_SCANCODE_F12, 88},
    {SDL_SCANCODE_F13, 100},
    {SDL_SCANCODE_F14, 101},
    {SDL_SCANCODE_F15, 102},
    {SDL_SCANCODE_F16, 103},
    {SDL_SCANCODE_F17, 104},
    {SDL_SCANCODE_F18, 105},
    {SDL_SCANCODE_F19, 106},
    {SDL_SCANCODE_F20, 107},
    {SDL_SCANCODE_F21, 108},
    {SDL_SCANCODE_F22, 109},
    {SDL_SCANCODE_F23, 110},
    {SDL_SCANCODE_F24, 118},

    // The block above the arrows, and the arrows.
    {SDL_SCANCODE_PRINTSCREEN, 183},
    {SDL_SCANCODE_SYSREQ, 84},  // Alt with Print Screen
    {SDL_SCANCODE_SCROLLLOCK, 70},
    {SDL_SCANCODE_PAUSE, 197},
    {SDL_SCANCODE_INSERT, 210},
    {SDL_SCANCODE_HOME, 199},
    {SDL_SCANCODE_PAGEUP, 201},
    {SDL_SCANCODE_DELETE, 211},
    {SDL_SCANCODE_END, 207},
    {SDL_SCANCODE_PAGEDOWN, 209},
    {SDL_SCANCODE_UP, ScanUp},
    {SDL_SCANCODE_LEFT, ScanLeft},
    {SDL_SCANCODE_RIGHT, ScanRight},
    {SDL_SCANCODE_DOWN, ScanDown},

    // Keypad.
    {SDL_SCANCODE_NUMLOCKCLEAR, 69},
    {SDL_SCANCODE_KP_DIVIDE, 181},
    {SDL_SCANCODE_KP_MULTIPLY, 55},
    {SDL_SCANCODE_KP_MINUS, 74},
    {SDL_SCANCODE_KP_PLUS, 78},
    {SDL_SCANCODE_KP_ENTER, 156},
    {SDL_SCANCODE_KP_7, 71},
    {SDL_SCANCODE_KP_8, 72},
    {SDL_SCANCODE_KP_9, 73},
    {SDL_SCANCODE_KP_4, 75},
    {SDL_SCANCODE_KP_5, 76},
    {SDL_SCANCODE_KP_6, 77},
    {SDL_SCANCODE_KP_1, 79},
    {SDL_SCANCODE_KP_2, 80},
    {SDL_SCANCODE_KP_3, 81},
    {SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_KP_PERIOD, 83},
    {SDL_SCANCODE_KP_EQUALS, 141},
    {SDL_SCANCODE_KP_COMMA, 126},  // the Brazilian keypad's extra key

    // Japanese, Brazilian and Korean keys.
    {SDL_SCANCODE_INTERNATIONAL1, 115},       // Ro (backslash), Brazilian slash
    {SDL_SCANCODE_INTERNATIONAL2, ScanKana},  // Katakana/Hiragana
    {SDL_SCANCODE_INTERNATIONAL3, 125},       // Yen
    {SDL_SCANCODE_INTERNATIONAL4, 121},       // Henkan
    {SDL_SCANCODE_INTERNATIONAL5, 123},       // Muhenkan
    {SDL_SCANCODE_INTERNATIONAL6, 179},       // the PC-98 keypad comma
    {SDL_SCANCODE_LANG5, ScanKanji},          // Zenkaku/Hankaku where SDL tells it apart
    // Hangul and Hanja send set-1 F2 and F1, release codes with no press, which a
    // PC reads as 0x72 and 0x71.
    {SDL_SCANCODE_LANG1, 114},
    {SDL_SCANCODE_LANG2, 113},

    // Media and browser keys (their E0-prefixed codes).
    {SDL_SCANCODE_AUDIOPREV, 144},
    {SDL_SCANCODE_AUDIONEXT, 153},
    {SDL_SCANCODE_MUTE, 160},
    {SDL_SCANCODE_AUDIOMUTE, 160},  // the same key, as some systems name it
    {SDL_SCANCODE_CALCULATOR, 161},
    {SDL_SCANCODE_AUDIOPLAY, 162},
    {SDL_SCANCODE_AUDIOSTOP, 164},
    {SDL_SCANCODE_VOLUMEDOWN, 174},
    {SDL_SCANCODE_VOLUMEUP, 176},
    {SDL_SCANCODE_AC_HOME, 178},
    {SDL_SCANCODE_POWER, 222},
    {SDL_SCANCODE_SLEEP, 223},
    {SDL_SCANCODE_AC_SEARCH, 229},
    {SDL_SCANCODE_AC_BOOKMARKS, 230},
    {SDL_SCANCODE_AC_REFRESH, 231},
    {SDL_SCANCODE_AC_STOP, 232},
    {SDL_SCANCODE_STOP, 232},  // the same key, as some systems name it
    {SDL_SCANCODE_AC_FORWARD, 233},
    {SDL_SCANCODE_AC_BACK, 234},
    {SDL_SCANCODE_COMPUTER, 235},
    {SDL_SCANCODE_MAIL, 236},
    {SDL_SCANCODE_MEDIASELECT, 237},
};

// The lookup the events use, indexed by SDL scan code; 0 = no key.
constexpr std::array<uint8_t, SDL_NUM_SCANCODES> kScanCodeTable = [] {
  std::array<uint8_t, SDL_NUM_SCANCODES> table{};
  for (const ScanCodePair& pair : kScanCodePairs) {
    table[pair.physical] = pair.code;
  }
  return table;
}();

// A stick or trigger counts as input this far from where it rests (of 32767).
constexpr int kPadDeadZone = 8000;

// SDL numbers mouse buttons in one byte.
constexpr int kMouseButtonCount = 256;

// A tap (a press released again before any read saw it) is remembered until the
// next read of either kind takes it, and for at most this long after its release:
// three frames of 16 ms, so the next frame's read still sees a tap shorter than a
// frame when that frame runs late, while an input released before a long wait, a
// sound played to its end or the previous scene never reads as held.
constexpr int64_t kTapMemoryMs = 50;

// An input's latch: pressed since the last read of either kind (ReadKeyboardState
// or CheckAnyInput), and when it was last released. Invariant: every input that
// stops being held is released here at that moment, however it stops.
struct TapLatch {
  bool pressed = false;
  int64_t releasedAtMs = 0;

  void Press() { pressed = true; }
  void Release(int64_t nowMs) { releasedAtMs = nowMs; }

  // Whether a read sees the input: held now, or tapped since the last read and
  // released recently. The read takes the tap, whatever it sees.
  bool Take(bool held, int64_t nowMs) {
    const bool tapped = pressed && nowMs - releasedAtMs <= kTapMemoryMs;
    pressed = false;
    return held || tapped;
  }
};

bool IsIgnoredByAnyInput(int code) {
  // Lock and input-method keys toggle a state; pressing one is not an answer.
  return code == ScanCapsLock || code == ScanKana || code == ScanKanji;
}

struct Pad {
  SDL_JoystickID id = -1;
  SDL_GameController* controller = nullptr;  // null for a raw joystick
  SDL_Joystick* joystick = nullptr;          // the controller's own, or the raw one
  // Raw joysticks only: each axis's value when opened, taken as where it rests
  // (some triggers rest at -32768). Controllers report centred sticks and
  // released triggers as 0.
  std::vector<int> restingAxes;
  // Which axes the last events left out of the dead zone, so that a stick's
  // return to rest is told from its jitter there.
  std::vector<bool> deflectedAxes;
};

bool padsStarted = false;
std::vector<Pad> pads;

// Invariant: keysHeld and mouseButtonsHeld follow the presses and releases (pads
// are read live); one latch per key, one for the mouse and one for the pads,
// shared by both readers, so a tap is seen by the next read of either kind and by
// no later one.
std::array<uint8_t, KeyStateSize> keysHeld{};
std::array<TapLatch, KeyStateSize> keyLatches{};
std::bitset<kMouseButtonCount> mouseButtonsHeld;
TapLatch mouseLatch;
TapLatch padLatch;

void ClearInputState() {
  keysHeld.fill(0);
  keyLatches.fill(TapLatch{});
  mouseButtonsHeld.reset();
  mouseLatch = TapLatch{};
  padLatch = TapLatch{};
}

int TranslateScanCode(int physical) {
  if (physical < 0 || physical >= SDL_NUM_SCANCODES) {
    return 0;
  }
  return kScanCodeTable[physical];
}

Pad* FindPad(SDL_JoystickID id) {
  for (Pad& pad : pads) {
    if (pad.id == id) {
      return &pad;
    }
  }
  return nullptr;
}

// SDL announces a controller both as a joystick and as a controller, and again
// for the devices already present at start: a pad is opened once, by instance id.
void OpenPad(int deviceIndex) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (id < 0 || FindPad(id) != nullptr) {
    return;
  }
  Pad pad;
  pad.id = id;
  if (SDL_IsGameController(deviceIndex)) {
    pad.controller = SDL_GameControllerOpen(deviceIndex);
    if (pad.controller != nullptr) {
      pad.joystick = SDL_GameControllerGetJoystick(pad.controller);
    } else {
      WriteLog("Input: cannot open game controller %d as a controller: %s", deviceIndex,
               SDL_GetError());
    }
  }
  if (pad.controller == nullptr) {
    pad.joystick = SDL_JoystickOpen(deviceIndex);
    if (pad.joystick == nullptr) {
      WriteLog("Input: cannot open joystick %d: %s", deviceIndex, SDL_GetError());
      return;
    }
    const int axisCount = SDL_JoystickNumAxes(pad.joystick);
    for (int axis = 0; axis < axisCount; ++axis) {
      pad.restingAxes.push_back(SDL_JoystickGetAxis(pad.joystick, axis));
    }
  }
  const std::size_t axisCount = pad.controller != nullptr
                                    ? static_cast<std::size_t>(SDL_CONTROLLER_AXIS_MAX)
                                    : pad.restingAxes.size();
  pad.deflectedAxes.assign(axisCount, false);
  const char* name = pad.controller != nullptr ? SDL_GameControllerName(pad.controller)
                                               : SDL_JoystickName(pad.joystick);
  WriteLog("Input: opened %s \"%s\"", pad.controller != nullptr ? "game controller" : "joystick",
           name != nullptr ? name : "");
  pads.push_back(std::move(pad));
}

void ClosePad(SDL_JoystickID id) {
  for (auto it = pads.begin(); it != pads.end(); ++it) {
    if (it->id == id) {
      padLatch.Release(ReadMonotonicMilliseconds());  // whatever it held is let go
      if (it->controller != nullptr) {
        SDL_GameControllerClose(it->controller);
      } else {
        SDL_JoystickClose(it->joystick);
      }
      pads.erase(it);
      WriteLog("Input: closed pad %d", static_cast<int>(id));
      return;
    }
  }
}

void CloseAllPads() {
  while (!pads.empty()) {
    ClosePad(pads.back().id);
  }
}

bool IsAxisDeflected(int value, int resting) { return std::abs(value - resting) > kPadDeadZone; }

int RestingValue(const Pad& pad, int axis) {
  return axis >= 0 && axis < static_cast<int>(pad.restingAxes.size()) ? pad.restingAxes[axis] : 0;
}

bool IsPadHeld(const Pad& pad) {
  if (pad.controller != nullptr) {
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
      if (SDL_GameControllerGetButton(pad.controller,
                                      static_cast<SDL_GameControllerButton>(button))) {
        return true;
      }
    }
    for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) {
      if (IsAxisDeflected(
              SDL_GameControllerGetAxis(pad.controller, static_cast<SDL_GameControllerAxis>(axis)),
              0)) {
        return true;
      }
    }
    return false;
  }
  const int buttonCount = SDL_JoystickNumButtons(pad.joystick);
  for (int button = 0; button < buttonCount; ++button) {
    if (SDL_JoystickGetButton(pad.joystick, button)) {
      return true;
    }
  }
  const int hatCount = SDL_JoystickNumHats(pad.joystick);
  for (int hat = 0; hat < hatCount; ++hat) {
    if (SDL_JoystickGetHat(pad.joystick, hat) != SDL_HAT_CENTERED) {
      return true;
    }
  }
  const int axisCount = SDL_JoystickNumAxes(pad.joystick);
  for (int axis = 0; axis < axisCount; ++axis) {
    if (IsAxisDeflected(SDL_JoystickGetAxis(pad.joystick, axis), RestingValue(pad, axis))) {
      return true;
    }
  }
  return false;
}

bool IsAnyPadHeld() {
  for (const Pad& pad : pads) {
    if (IsPadHeld(pad)) {
      return true;
    }
  }
  return false;
}

// A raw joystick's own event; a controller's joystick events are left to the
// controller events, which know where its triggers rest.
Pad* FindRawJoystick(SDL_JoystickID id) {
  Pad* pad = FindPad(id);
  return pad != nullptr && pad->controller == nullptr ? pad : nullptr;
}

Pad* FindController(SDL_JoystickID id) {
  Pad* pad = FindPad(id);
  return pad != nullptr && pad->controller != nullptr ? pad : nullptr;
}

// An axis event: every one out of the dead zone presses; a return into it releases
// when the axis was out, while jitter within it releases nothing.
void MoveAxis(Pad* pad, int axis, bool deflected, int64_t nowMs) {
  if (deflected) {
    padLatch.Press();
  }
  if (pad == nullptr || axis < 0) {
    return;
  }
  if (static_cast<std::size_t>(axis) >= pad->deflectedAxes.size()) {
    pad->deflectedAxes.resize(static_cast<std::size_t>(axis) + 1, false);
  }
  if (!deflected && pad->deflectedAxes[axis]) {
    padLatch.Release(nowMs);
  }
  pad->deflectedAxes[axis] = deflected;
}

// Presses and releases of every pad in the one pad latch.
void HandlePadEvent(const SDL_Event& event, int64_t nowMs) {
  switch (event.type) {
    case SDL_CONTROLLERBUTTONDOWN:
      padLatch.Press();
      break;
    case SDL_CONTROLLERBUTTONUP:
      padLatch.Release(nowMs);
      break;
    case SDL_CONTROLLERAXISMOTION:
      MoveAxis(FindController(event.caxis.which), event.caxis.axis,
               IsAxisDeflected(event.caxis.value, 0), nowMs);
      break;
    case SDL_JOYBUTTONDOWN:
      if (FindRawJoystick(event.jbutton.which) != nullptr) {
        padLatch.Press();
      }
      break;
    case SDL_JOYBUTTONUP:
      if (FindRawJoystick(event.jbutton.which) != nullptr) {
        padLatch.Release(nowMs);
      }
      break;
    case SDL_JOYHATMOTION:
      // SDL reports a hat only when it moves: centred is a release.
      if (FindRawJoystick(event.jhat.which) != nullptr) {
        if (event.jhat.value != SDL_HAT_CENTERED) {
          padLatch.Press();
        } else {
          padLatch.Release(nowMs);
        }
      }
      break;
    case SDL_JOYAXISMOTION: {
      Pad* pad = FindRawJoystick(event.jaxis.which);
      if (pad != nullptr) {
        MoveAxis(pad, event.jaxis.axis,
                 IsAxisDeflected(event.jaxis.value, RestingValue(*pad, event.jaxis.axis)), nowMs);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace

bool StartInput() {
  ClearInputState();
  // Pads are read whatever SDL thinks of the window's focus: the layer itself
  // waits while the window is inactive, and headless or manager-less displays
  // never give the window focus at all.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) {
    WriteLog("StartInput: no game pads: %s", SDL_GetError());
    return false;
  }
  padsStarted = true;
  const int deviceCount = SDL_NumJoysticks();
  for (int index = 0; index < deviceCount; ++index) {
    OpenPad(index);
  }
  WriteLog("StartInput: %d game pad(s)", static_cast<int>(pads.size()));
  return true;
}

void StopInput() {
  CloseAllPads();
  if (padsStarted) {
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    padsStarted = false;
  }
  ClearInputState();
}

void HandleInputEvent(const SDL_Event& event) {
  // An event counts from when the layer takes it from SDL's queue, which every
  // read, present and wait does.
  const int64_t nowMs = ReadMonotonicMilliseconds();
  HandlePadEvent(event, nowMs);
  switch (event.type) {
    case SDL_KEYDOWN: {
      const int code = TranslateScanCode(event.key.keysym.scancode);
      if (code != 0 && event.key.repeat == 0) {
        keysHeld[code] = 1;
        keyLatches[code].Press();
      }
      break;
    }
    case SDL_KEYUP: {
      const int code = TranslateScanCode(event.key.keysym.scancode);
      if (code != 0) {
        keysHeld[code] = 0;
        keyLatches[code].Release(nowMs);
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      mouseButtonsHeld.set(event.button.button);
      mouseLatch.Press();
      break;
    case SDL_MOUSEBUTTONUP:
      mouseButtonsHeld.reset(event.button.button);
      mouseLatch.Release(nowMs);
      break;
    case SDL_WINDOWEVENT:
      // SDL releases the keys it knows to be down when focus goes, but a release
      // that happens elsewhere never reaches us: everything held is released now,
      // so a tap just before still reads once.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        for (int code = 0; code < KeyStateSize; ++code) {
          if (keysHeld[code] != 0) {
            keysHeld[code] = 0;
            keyLatches[code].Release(nowMs);
          }
        }
        if (mouseButtonsHeld.any()) {
          mouseButtonsHeld.reset();
          mouseLatch.Release(nowMs);
        }
      }
      break;
    case SDL_JOYDEVICEADDED:
      OpenPad(event.jdevice.which);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      OpenPad(event.cdevice.which);
      break;
    case SDL_JOYDEVICEREMOVED:
      ClosePad(event.jdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      ClosePad(event.cdevice.which);
      break;
    default:
      break;
  }
}

int ReadKeyboardState(uint8_t* buffer) {
  if (buffer == nullptr) {
    WriteLog("ReadKeyboardState: no buffer");
    return -1;
  }
  if (!IsLibraryRunning()) {
    std::memset(buffer, 0, KeyStateSize);
    return 0;
  }
  PumpEvents();
  const int64_t nowMs = ReadMonotonicMilliseconds();
  for (int code = 0; code < KeyStateSize; ++code) {
    buffer[code] = keyLatches[code].Take(keysHeld[code] != 0, nowMs) ? 1 : 0;
  }
  return 0;
}

int CheckAnyInput(int kinds) {
  if (!IsLibraryRunning()) {
    return 0;
  }
  PumpEvents();
  const int64_t nowMs = ReadMonotonicMilliseconds();
  int lowestKey = 0;
  bool otherHeld = false;
  if ((kinds & KeyInputKind) != 0) {
    // Every key's tap is taken, the ignored ones and those above the lowest too.
    for (int code = 0; code < KeyStateSize; ++code) {
      const bool seen = keyLatches[code].Take(keysHeld[code] != 0, nowMs);
      if (seen && lowestKey == 0 && code != 0 && !IsIgnoredByAnyInput(code)) {
        lowestKey = code;
      }
    }
  }
  if ((kinds & PadInputKind) != 0) {
    const bool padSeen = padLatch.Take(IsAnyPadHeld(), nowMs);
    otherHeld = otherHeld || padSeen;
  }
  if ((kinds & MouseInputKind) != 0) {
    const bool mouseSeen = mouseLatch.Take(mouseButtonsHeld.any(), nowMs);
    otherHeld = otherHeld || mouseSeen;
  }
  if (lowestKey != 0) {
    return lowestKey;
  }
  return otherHeld ? -1 : 0;
}

int WaitForAnyInput(void) {
  if (!IsLibraryRunning()) {
    return 0;
  }
  bool released = false;
  for (;;) {
    const int input = CheckAnyInput(AllInputKinds);
    if (IsWindowClosed()) {
      return 0;
    }
    if (!released) {
      released = input == 0;
    } else if (input != 0) {
      return input;
    }
    Sleep(1);
  }
}

int TranslateScanCodeForTesting(int sdlScancode) { return TranslateScanCode(sdlScancode); }

int CountOpenPadsForTesting() { return static_cast<int>(pads.size()); }
