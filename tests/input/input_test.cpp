// Keyboard, pad and mouse input of the SDL layer, headless: the scan-code table,
// held keys and their latches (shared by both readers, forgotten soon after the
// release), CheckAnyInput's order, hot-plugged virtual pads and WaitForAnyInput.
// Input arrives as events pushed into SDL's queue.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/input_testing.h"
#include "platform/sdl/internal.h"
#include "platform/sdl/library_testing.h"
#include "tests/support/script_thread.h"
#include "tests/support/sdl_events.h"

namespace {

using std::chrono::milliseconds;

using KeyState = std::array<uint8_t, KeyStateSize>;

KeyState ReadKeys() {
  KeyState keys;
  keys.fill(0xAA);  // every byte must be written
  EXPECT_EQ(ReadKeyboardState(keys.data()), 0);
  return keys;
}

// The codes that read as held; a byte other than 0 or 1 shows as its negative.
std::vector<int> HeldCodes(const KeyState& keys) {
  std::vector<int> held;
  for (int code = 0; code < KeyStateSize; ++code) {
    if (keys[code] == 1) {
      held.push_back(code);
    } else if (keys[code] != 0) {
      held.push_back(-code);
    }
  }
  return held;
}

// Reads CheckAnyInput until a latched press has been taken; true once it reports
// nothing.
bool DrainAnyInput() {
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (CheckAnyInput(AllInputKinds) == 0) {
      return true;
    }
  }
  return false;
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(InitializeLibrary(), 0); }
  void TearDown() override { ShutDownLibrary(); }
};

// ---- The scan-code table -------------------------------------------------------

struct ScanCodeCase {
  SDL_Scancode physical;
  int code;
};

constexpr ScanCodeCase kScanCodeCases[] = {
    // What the game reads.
    {SDL_SCANCODE_UP, ScanUp},
    {SDL_SCANCODE_DOWN, ScanDown},
    {SDL_SCANCODE_LEFT, ScanLeft},
    {SDL_SCANCODE_RIGHT, ScanRight},
    {SDL_SCANCODE_UP, 200},
    {SDL_SCANCODE_DOWN, 208},
    {SDL_SCANCODE_LEFT, 203},
    {SDL_SCANCODE_RIGHT, 205},
    {SDL_SCANCODE_ESCAPE, 1},
    {SDL_SCANCODE_CAPSLOCK, 58},
    // Japanese keys.
    {SDL_SCANCODE_INTERNATIONAL2, 112},  // Katakana/Hiragana: Kana
    {SDL_SCANCODE_LANG5, 148},           // Zenkaku/Hankaku: Kanji
    {SDL_SCANCODE_GRAVE, 41},            // Hankaku/Zenkaku as X11 reports it
    {SDL_SCANCODE_INTERNATIONAL4, 121},  // Henkan
    {SDL_SCANCODE_INTERNATIONAL5, 123},  // Muhenkan
    {SDL_SCANCODE_INTERNATIONAL3, 125},  // Yen
    {SDL_SCANCODE_INTERNATIONAL1, 115},  // Ro
    {SDL_SCANCODE_LANG1, 114},
    {SDL_SCANCODE_LANG2, 113},
    // Letters, row by row.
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
    {SDL_SCANCODE_A, 30},
    {SDL_SCANCODE_S, 31},
    {SDL_SCANCODE_D, 32},
    {SDL_SCANCODE_F, 33},
    {SDL_SCANCODE_G, 34},
    {SDL_SCANCODE_H, 35},
    {SDL_SCANCODE_J, 36},
    {SDL_SCANCODE_K, 37},
    {SDL_SCANCODE_L, 38},
    {SDL_SCANCODE_Z, 44},
    {SDL_SCANCODE_X, 45},
    {SDL_SCANCODE_C, 46},
    {SDL_SCANCODE_V, 47},
    {SDL_SCANCODE_B, 48},
    {SDL_SCANCODE_N, 49},
    {SDL_SCANCODE_M, 50},
    // Digits and punctuation.
    {SDL_SCANCODE_1, 2},
    {SDL_SCANCODE_2, 3},
    {SDL_SCANCODE_5, 6},
    {SDL_SCANCODE_9, 10},
    {SDL_SCANCODE_0, 11},
    {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13},
    {SDL_SCANCODE_BACKSPACE, 14},
    {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_LEFTBRACKET, 26},
    {SDL_SCANCODE_RIGHTBRACKET, 27},
    {SDL_SCANCODE_RETURN, 28},
    {SDL_SCANCODE_SEMICOLON, 39},
    {SDL_SCANCODE_APOSTROPHE, 40},
    {SDL_SCANCODE_BACKSLASH, 43},
    {SDL_SCANCODE_COMMA, 51},
    {SDL_SCANCODE_PERIOD, 52},
    {SDL_SCANCODE_SLASH, 53},
    {SDL_SCANCODE_SPACE, 57},
    {SDL_SCANCODE_NONUSBACKSLASH, 86},
    // Modifiers; the right-hand ones are extended.
    {SDL_SCANCODE_LCTRL, 29},
    {SDL_SCANCODE_LSHIFT, 42},
    {SDL_SCANCODE_RSHIFT, 54},
    {SDL_SCANCODE_LALT, 56},
    {SDL_SCANCODE_RCTRL, 157},
    {SDL_SCANCODE_RALT, 184},
    {SDL_SCANCODE_LGUI, 219},
    {SDL_SCANCODE_RGUI, 220},
    {SDL_SCANCODE_APPLICATION, 221},
    // Function keys.
    {SDL_SCANCODE_F1, 59},
    {SDL_SCANCODE_F2, 60},
    {SDL_SCANCODE_F9, 67},
    {SDL_SCANCODE_F10, 68},
    {SDL_SCANCODE_F11, 87},
    {SDL_SCANCODE_F12, 88},
    {SDL_SCANCODE_F13, 100},
    {SDL_SCANCODE_F14, 101},
    {SDL_SCANCODE_F15, 102},
    // Extended keys of the middle block.
    {SDL_SCANCODE_INSERT, 210},
    {SDL_SCANCODE_DELETE, 211},
    {SDL_SCANCODE_HOME, 199},
    {SDL_SCANCODE_END, 207},
    {SDL_SCANCODE_PAGEUP, 201},
    {SDL_SCANCODE_PAGEDOWN, 209},
    {SDL_SCANCODE_PRINTSCREEN, 183},
    {SDL_SCANCODE_PAUSE, 197},
    {SDL_SCANCODE_SCROLLLOCK, 70},
    // Keypad.
    {SDL_SCANCODE_NUMLOCKCLEAR, 69},
    {SDL_SCANCODE_KP_DIVIDE, 181},
    {SDL_SCANCODE_KP_MULTIPLY, 55},
    {SDL_SCANCODE_KP_MINUS, 74},
    {SDL_SCANCODE_KP_PLUS, 78},
    {SDL_SCANCODE_KP_ENTER, 156},
    {SDL_SCANCODE_KP_PERIOD, 83},
    {SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_KP_1, 79},
    {SDL_SCANCODE_KP_2, 80},
    {SDL_SCANCODE_KP_3, 81},
    {SDL_SCANCODE_KP_4, 75},
    {SDL_SCANCODE_KP_5, 76},
    {SDL_SCANCODE_KP_6, 77},
    {SDL_SCANCODE_KP_7, 71},
    {SDL_SCANCODE_KP_8, 72},
    {SDL_SCANCODE_KP_9, 73},
    // Keys the game cannot see.
    {SDL_SCANCODE_UNKNOWN, 0},
    {SDL_SCANCODE_MODE, 0},
    {SDL_SCANCODE_KP_HEXADECIMAL, 0},
};

TEST(ScanCodeTable, PhysicalKeysReadAsTheirPcCodes) {
  for (const ScanCodeCase& c : kScanCodeCases) {
    EXPECT_EQ(TranslateScanCodeForTesting(c.physical), c.code)
        << SDL_GetScancodeName(c.physical) << " (SDL " << static_cast<int>(c.physical) << ")";
  }
}

TEST(ScanCodeTable, ValuesOutsideSdlsRangeReadAsNothing) {
  for (const int outside : {-1, -1000, static_cast<int>(SDL_NUM_SCANCODES), 100000}) {
    EXPECT_EQ(TranslateScanCodeForTesting(outside), 0) << outside;
  }
}

TEST(ScanCodeTable, EveryCodeFitsTheBufferAndBelongsToOneKey) {
  // Pairs of SDL names for one physical key, which may share a code.
  const std::set<std::pair<int, int>> kSameKey = {
      {SDL_SCANCODE_BACKSLASH, SDL_SCANCODE_NONUSHASH},
      {SDL_SCANCODE_MUTE, SDL_SCANCODE_AUDIOMUTE},
      {SDL_SCANCODE_STOP, SDL_SCANCODE_AC_STOP},
  };
  std::map<int, int> keyOfCode;
  int mapped = 0;
  for (int physical = 0; physical < SDL_NUM_SCANCODES; ++physical) {
    const int code = TranslateScanCodeForTesting(physical);
    ASSERT_GE(code, 0) << physical;
    ASSERT_LT(code, KeyStateSize) << physical;
    if (code == 0) {
      continue;
    }
    ++mapped;
    const auto [it, fresh] = keyOfCode.emplace(code, physical);
    if (!fresh) {
      EXPECT_TRUE(kSameKey.count({it->second, physical}) == 1)
          << "code " << code << " read by both " << SDL_GetScancodeName(SDL_Scancode(it->second))
          << " and " << SDL_GetScancodeName(SDL_Scancode(physical));
    }
  }
  // A full PC keyboard (104 keys and the Japanese ones) at the least.
  EXPECT_GE(mapped, 110);
}

// ---- Held keys and the latch ---------------------------------------------------

TEST_F(InputTest, KeyReadsHeldUntilReleased) {
  EXPECT_EQ(HeldCodes(ReadKeys()), std::vector<int>{});
  PushKey(SDL_SCANCODE_UP, true);
  PushKey(SDL_SCANCODE_LEFT, true);
  EXPECT_EQ(HeldCodes(ReadKeys()), (std::vector<int>{ScanUp, ScanLeft}));
  EXPECT_EQ(HeldCodes(ReadKeys()), (std::vector<int>{ScanUp, ScanLeft}));
  PushKey(SDL_SCANCODE_UP, false);
  EXPECT_EQ(HeldCodes(ReadKeys()), std::vector<int>{ScanLeft});
  PushKey(SDL_SCANCODE_LEFT, false);
  EXPECT_EQ(HeldCodes(ReadKeys()), std::vector<int>{});
}

TEST_F(InputTest, KeysAreReadByPlaceNotByLayout) {
  // On a French board the key where Q sits on a US one types A.
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.scancode = SDL_SCANCODE_Q;
  event.key.keysym.sym = SDLK_a;
  PushEvent(event);
  EXPECT_EQ(HeldCodes(ReadKeys()), std::vector<int>{16});
}

TEST_F(InputTest, TapBetweenReadsReadsOnceAsHeld) {
  PushKey(SDL_SCANCODE_DOWN, true);
  PushKey(SDL_SCANCODE_DOWN, false);
  EXPECT_EQ(HeldCodes(ReadKeys()), std::vector<int>{ScanDown});
  EXPECT_EQ(HeldCodes(ReadKeys()), std::vector<int>{});

  // Two taps of one key between reads still read once.
  for (int tap = 0; tap < 2; ++tap) {
    PushKey(SDL_SCANCODE_RIGHT, true);
    PushKey(SDL_SCANCODE_RIGHT, false);
  }
  EXPECT_EQ(HeldCodes(ReadKeys()), std::vector<int>{ScanRight});
  EXPECT_EQ(HeldCodes(ReadKeys()), std::vector<int>{});
}

TEST_F(InputTest, KeyRepeatChangesNothing) {
  // A repeat alone presses nothing.
  PushKey(SDL_SCANCODE_SPACE, true, true);
  EXPECT_EQ(HeldCodes(ReadKeys()), std::vector<int>{});
  EXPECT_EQ(CheckAnyInput(AllInputKinds), 0);

  // Repeats while held, then a release: released at the next read.
  PushKey(SDL_SCANCODE_SPACE, true);
  EXPECT_EQ(HeldCodes(ReadKeys()), std::vector<int>{57});
  PushKey(SDL_SCANCODE_SPACE, true, true);
  PushKey(SDL_SCANCODE_SPACE, true, true);
  PushKey(SDL_SCANCODE_SPACE, false);
  EXPECT_EQ(HeldCodes(ReadKeys()), std::vector<int>{});

  // A repeat that arrives late, after the release, does not hold the key again.
  PushKey(SDL_SCANCODE_SPACE, true, true);
  EXPECT_EQ(HeldCodes(ReadKeys()), std::vector<int>{});
}

TEST_F(InputTest, FocusLossLeavesNothingHeld) {
  PushKey(SDL_SCANCODE_LEFT, true);
  PushMouseButton(SDL_BUTTON_LEFT, true);
  EXPECT_EQ(HeldCodes(ReadKeys()), std::vector<int>{ScanLeft});
  EXPECT_EQ(CheckAnyInput(AllInputKinds), ScanLeft);
  // The releases happen in another window and never arrive.
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_EQ(HeldCodes(ReadKeys()), std::vector<int>{});
  EXPECT_EQ(CheckAnyInput(AllInputKinds), 0);

  // A tap just before the focus went still reads once.
  PushKey(SDL_SCANCODE_UP, true);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_EQ(HeldCodes(ReadKeys()), std::vector<int>{ScanUp});
  EXPECT_EQ(HeldCodes(ReadKeys()), std::vector<int>{});
}

// The game's two ways of reading the keys, each as whether it sees Escape.
enum class Reader { Keyboard, AnyInput };

const char* NameOf(Reader reader) {
  return reader == Reader::Keyboard ? "ReadKeyboardState" : "CheckAnyInput";
}

bool SeesEscape(Reader reader) {
  if (reader == Reader::Keyboard) {
    return ReadKeys()[ScanEscape] == 1;
  }
  return CheckAnyInput(AllInputKinds) == ScanEscape;
}

// A tap in the title (read by CheckAnyInput) must not hold a key in the round's
// first ReadKeyboardState, nor a tap in play answer a later CheckAnyInput.
TEST_F(InputTest, ATapIsSeenByTheNextReadOfEitherKindAndByNoLater) {
  for (const Reader first : {Reader::Keyboard, Reader::AnyInput}) {
    for (const Reader second : {Reader::Keyboard, Reader::AnyInput}) {
      SCOPED_TRACE(std::string(NameOf(first)) + " then " + NameOf(second));
      PushKey(SDL_SCANCODE_ESCAPE, true);
      PushKey(SDL_SCANCODE_ESCAPE, false);
      EXPECT_TRUE(SeesEscape(first));
      EXPECT_FALSE(SeesEscape(second));
      EXPECT_FALSE(SeesEscape(first));
    }
  }

  // A tap the keyboard read has taken is not the mouse's to report either.
  PushKey(SDL_SCANCODE_ESCAPE, true);
  PushKey(SDL_SCANCODE_ESCAPE, false);
  PushMouseButton(SDL_BUTTON_RIGHT, true);
  PushMouseButton(SDL_BUTTON_RIGHT, false);
  EXPECT_EQ(HeldCodes(ReadKeys()), std::vector<int>{ScanEscape});
  EXPECT_EQ(CheckAnyInput(AllInputKinds), -1) << "the mouse's tap is still there";
  EXPECT_EQ(CheckAnyInput(AllInputKinds), 0);

  // A check that does not look at the keys leaves their tap to the next read.
  PushKey(SDL_SCANCODE_ESCAPE, true);
  PushKey(SDL_SCANCODE_ESCAPE, false);
  EXPECT_EQ(CheckAnyInput(MouseInputKind | PadInputKind), 0);
  EXPECT_TRUE(SeesEscape(Reader::Keyboard));
  EXPECT_FALSE(SeesEscape(Reader::AnyInput));
}

TEST_F(InputTest, EachStartBeginsWithNothingHeld) {
  PushKey(SDL_SCANCODE_A, true);
  PushMouseButton(SDL_BUTTON_LEFT, true);
  EXPECT_EQ(CheckAnyInput(AllInputKinds), 30);
  PushKey(SDL_SCANCODE_B, true);  // pressed, never read
  ShutDownLibrary();
  ASSERT_EQ(InitializeLibrary(), 0);
  EXPECT_EQ(HeldCodes(ReadKeys()), std::vector<int>{});
  EXPECT_EQ(CheckAnyInput(AllInputKinds), 0);
}

TEST(InputWithoutLibrary, ReadsNothingAndDoesNotWait) {
  KeyState keys;
  keys.fill(0xAA);
  EXPECT_EQ(ReadKeyboardState(keys.data()), 0);
  EXPECT_EQ(HeldCodes(keys), std::vector<int>{});
  EXPECT_EQ(CheckAnyInput(AllInputKinds), 0);
  EXPECT_EQ(WaitForAnyInput(), 0);
}

// ---- Game pads -----------------------------------------------------------------

// A pad plugged in through SDL's virtual joysticks, held open by the test so that
// it can move the sticks and press the buttons; unplugged when it goes.
class VirtualPad {
 public:
  VirtualPad(SDL_JoystickType type, int axes, int buttons, int hats) {
    const int index = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
    EXPECT_GE(index, 0) << SDL_GetError();
    joystick_ = SDL_JoystickOpen(index);
    EXPECT_NE(joystick_, nullptr) << SDL_GetError();
    id_ = SDL_JoystickInstanceID(joystick_);
  }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;
  ~VirtualPad() { Unplug(); }

  void SetButton(int button, bool down) {
    EXPECT_EQ(SDL_JoystickSetVirtualButton(joystick_, button, down ? SDL_PRESSED : SDL_RELEASED),
              0);
  }
  void SetAxis(int axis, int value) {
    EXPECT_EQ(SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(value)), 0);
  }
  void SetHat(int hat, Uint8 value) {
    EXPECT_EQ(SDL_JoystickSetVirtualHat(joystick_, hat, value), 0);
  }

  void Unplug() {
    if (joystick_ == nullptr) {
      return;
    }
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
      if (SDL_JoystickGetDeviceInstanceID(index) == id_) {
        SDL_JoystickDetachVirtual(index);
      }
    }
  }

 private:
  SDL_Joystick* joystick_ = nullptr;
  SDL_JoystickID id_ = -1;
};

// SDL's virtual controller: buttons in SDL_GameControllerButton order, axes left
// x and y, right x and y, left and right trigger; its triggers rest at -32768.
constexpr int kControllerAxes = 6;
constexpr int kControllerButtons = 15;
constexpr int kLeftTrigger = 4;
constexpr int kRightTrigger = 5;
constexpr int kTriggerReleased = -32768;

struct PadCase {
  const char* what;
  int button;  // -1: none
  int axis;    // -1: none
  int value;
  int expected;
};

TEST_F(InputTest, ControllerButtonsSticksAndTriggersArePadInput) {
  VirtualPad pad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, kControllerAxes, kControllerButtons, 0);
  EXPECT_EQ(CheckAnyInput(PadInputKind), 0) << "released triggers are no input";
  ASSERT_EQ(CountOpenPadsForTesting(), 1);

  const PadCase cases[] = {
      {"A", SDL_CONTROLLER_BUTTON_A, -1, 0, -1},
      {"Start", SDL_CONTROLLER_BUTTON_START, -1, 0, -1},
      {"d-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP, -1, 0, -1},
      {"left stick right", -1, SDL_CONTROLLER_AXIS_LEFTX, 20000, -1},
      {"left stick up", -1, SDL_CONTROLLER_AXIS_LEFTY, -20000, -1},
      {"left stick within the dead zone", -1, SDL_CONTROLLER_AXIS_LEFTX, 4000, 0},
      {"right stick down", -1, SDL_CONTROLLER_AXIS_RIGHTY, 32767, -1},
      {"left trigger pulled", -1, kLeftTrigger, 32767, -1},
      {"right trigger half pulled", -1, kRightTrigger, 0, -1},
      {"right trigger barely touched", -1, kRightTrigger, kTriggerReleased + 8000, 0},
  };
  for (const PadCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.button >= 0) {
      pad.SetButton(c.button, true);
    } else {
      pad.SetAxis(c.axis, c.value);
    }
    EXPECT_EQ(CheckAnyInput(PadInputKind), c.expected);
    EXPECT_EQ(CheckAnyInput(PadInputKind), c.expected) << "while still held";
    if (c.button >= 0) {
      pad.SetButton(c.button, false);
    } else {
      pad.SetAxis(c.axis, c.axis == kLeftTrigger || c.axis == kRightTrigger ? kTriggerReleased : 0);
    }
    EXPECT_TRUE(DrainAnyInput());
  }
}

TEST_F(InputTest, ControllerTriggerPulledAsItIsPluggedInReadsAsHeld) {
  VirtualPad pad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, kControllerAxes, kControllerButtons, 0);
  pad.SetAxis(kLeftTrigger, 32767);
  SDL_JoystickUpdate();
  SDL_FlushEvent(SDL_JOYAXISMOTION);  // the test's own moves before the layer saw the pad
  CheckAnyInput(PadInputKind);        // opens it; SDL fills in its axes at the next update
  ASSERT_EQ(CountOpenPadsForTesting(), 1);
  // A controller's trigger rests where the controller says, not where it was found.
  EXPECT_EQ(CheckAnyInput(PadInputKind), -1);
  pad.SetAxis(kLeftTrigger, kTriggerReleased);
  EXPECT_TRUE(DrainAnyInput());
  EXPECT_EQ(CheckAnyInput(PadInputKind), 0);
}

TEST_F(InputTest, RawJoystickReadsFromWhereItsAxesRest) {
  VirtualPad pad(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 1);
  // Axis 0 is a trigger resting fully out, before the layer opens the joystick.
  pad.SetAxis(0, -32768);
  SDL_JoystickUpdate();
  // The moves the test made before the layer saw the pad: a real pad is opened by
  // the layer first and sends nothing before.
  SDL_FlushEvent(SDL_JOYAXISMOTION);
  EXPECT_EQ(CheckAnyInput(PadInputKind), 0);
  ASSERT_EQ(CountOpenPadsForTesting(), 1);

  struct RawCase {
    const char* what;
    std::function<void(VirtualPad&)> press;
    std::function<void(VirtualPad&)> release;
    int expected;
  };
  const RawCase cases[] = {
      {"trigger pulled", [](VirtualPad& p) { p.SetAxis(0, 32767); },
       [](VirtualPad& p) { p.SetAxis(0, -32768); }, -1},
      {"trigger within the dead zone", [](VirtualPad& p) { p.SetAxis(0, -32768 + 7000); },
       [](VirtualPad& p) { p.SetAxis(0, -32768); }, 0},
      {"stick up", [](VirtualPad& p) { p.SetAxis(1, -20000); },
       [](VirtualPad& p) { p.SetAxis(1, 0); }, -1},
      {"hat up", [](VirtualPad& p) { p.SetHat(0, SDL_HAT_UP); },
       [](VirtualPad& p) { p.SetHat(0, SDL_HAT_CENTERED); }, -1},
      {"last button", [](VirtualPad& p) { p.SetButton(3, true); },
       [](VirtualPad& p) { p.SetButton(3, false); }, -1},
  };
  for (const RawCase& c : cases) {
    SCOPED_TRACE(c.what);
    c.press(pad);
    EXPECT_EQ(CheckAnyInput(PadInputKind), c.expected);
    EXPECT_EQ(CheckAnyInput(PadInputKind), c.expected) << "while still held";
    c.release(pad);
    EXPECT_TRUE(DrainAnyInput());
  }
}

TEST_F(InputTest, PadTapBetweenChecksIsSeenOnce) {
  VirtualPad controller(SDL_JOYSTICK_TYPE_GAMECONTROLLER, kControllerAxes, kControllerButtons, 0);
  VirtualPad joystick(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 1);
  EXPECT_EQ(CheckAnyInput(PadInputKind), 0);
  ASSERT_EQ(CountOpenPadsForTesting(), 2);

  const std::function<void(bool)> taps[] = {
      [&](bool down) { controller.SetButton(SDL_CONTROLLER_BUTTON_B, down); },
      [&](bool down) { controller.SetAxis(kLeftTrigger, down ? 32767 : kTriggerReleased); },
      [&](bool down) { joystick.SetButton(1, down); },
      [&](bool down) { joystick.SetHat(0, down ? SDL_HAT_LEFT : SDL_HAT_CENTERED); },
      [&](bool down) { joystick.SetAxis(0, down ? 30000 : 0); },
  };
  for (size_t tap = 0; tap < std::size(taps); ++tap) {
    SCOPED_TRACE(tap);
    taps[tap](true);
    SDL_JoystickUpdate();  // the press and the release both come before the check
    taps[tap](false);
    SDL_JoystickUpdate();
    EXPECT_EQ(CheckAnyInput(PadInputKind), -1);
    EXPECT_EQ(CheckAnyInput(PadInputKind), 0);
  }
}

// ---- How long a tap is remembered ---------------------------------------------

// Holds the layer's clock source still, so that the age of a tap is exact; Advance
// moves it on. The source runs again at the end.
class HeldClock {
 public:
  HeldClock() { HoldMonotonicSourceForTesting(true); }
  HeldClock(const HeldClock&) = delete;
  HeldClock& operator=(const HeldClock&) = delete;
  ~HeldClock() { ResetMonotonicSourceForTesting(); }

  void Advance(int64_t ms) { ShiftMonotonicSourceForTesting(ms); }
};

// One input and one way of reading it: how to press or release it, and what the
// read answers while it is seen.
struct LatchedInput {
  const char* what;
  std::function<void(bool)> set;
  std::function<int()> read;
  int seen;
};

// Escape, a mouse button, and a controller's button, stick and a raw joystick's
// hat, each read by the call the game uses for it. The pads are plugged in and
// opened by the layer before the first case.
class LatchedInputTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    controller_ = std::make_unique<VirtualPad>(SDL_JOYSTICK_TYPE_GAMECONTROLLER, kControllerAxes,
                                               kControllerButtons, 0);
    joystick_ = std::make_unique<VirtualPad>(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 1);
    EXPECT_EQ(CheckAnyInput(AllInputKinds), 0);
    ASSERT_EQ(CountOpenPadsForTesting(), 2);
  }
  void TearDown() override {
    controller_.reset();
    joystick_.reset();
    InputTest::TearDown();
  }

  std::vector<LatchedInput> Inputs() {
    const auto readKeys = [] { return ReadKeys()[ScanEscape]; };
    const auto check = [] { return CheckAnyInput(AllInputKinds); };
    VirtualPad& controller = *controller_;
    VirtualPad& joystick = *joystick_;
    // SDL turns a virtual pad's changes into events at its next update.
    return {
        {"Escape, read by ReadKeyboardState", [](bool down) { PushKey(SDL_SCANCODE_ESCAPE, down); },
         readKeys, 1},
        {"Escape, read by CheckAnyInput", [](bool down) { PushKey(SDL_SCANCODE_ESCAPE, down); },
         check, ScanEscape},
        {"a mouse button", [](bool down) { PushMouseButton(SDL_BUTTON_LEFT, down); }, check, -1},
        {"a controller's button",
         [&controller](bool down) {
           controller.SetButton(SDL_CONTROLLER_BUTTON_A, down);
           SDL_JoystickUpdate();
         },
         check, -1},
        {"a controller's stick",
         [&controller](bool down) {
           controller.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, down ? 30000 : 0);
           SDL_JoystickUpdate();
         },
         check, -1},
        {"a joystick's hat",
         [&joystick](bool down) {
           joystick.SetHat(0, down ? SDL_HAT_UP : SDL_HAT_CENTERED);
           SDL_JoystickUpdate();
         },
         check, -1},
    };
  }

  std::unique_ptr<VirtualPad> controller_;
  std::unique_ptr<VirtualPad> joystick_;
};

TEST_F(LatchedInputTest, ATapReleasedLongBeforeTheReadIsNotSeen) {
  // The layer remembers a tap for 50 ms after its release.
  struct AgeCase {
    int64_t ms;
    bool seen;
  };
  constexpr AgeCase kAges[] = {
      {0, true}, {1, true}, {16, true}, {50, true}, {51, false}, {1000, false}, {86'400'000, false},
  };
  HeldClock clock;
  for (const LatchedInput& input : Inputs()) {
    for (const AgeCase& age : kAges) {
      SCOPED_TRACE(std::string(input.what) + ", released " + std::to_string(age.ms) +
                   " ms before the read");
      input.set(true);
      input.set(false);
      EXPECT_EQ(ProcessMessage(), 0);  // the layer takes both events now
      clock.Advance(age.ms);
      EXPECT_EQ(input.read(), age.seen ? input.seen : 0);
      EXPECT_EQ(input.read(), 0) << "and never again";
    }
  }
}

TEST_F(LatchedInputTest, AHeldInputIsSeenByEveryReadHoweverLongAgoItWasPressed) {
  HeldClock clock;
  for (const LatchedInput& input : Inputs()) {
    SCOPED_TRACE(input.what);
    input.set(true);
    EXPECT_EQ(ProcessMessage(), 0);
    for (const int64_t ms : {0, 51, 1000, 86'400'000}) {
      clock.Advance(ms);
      EXPECT_EQ(input.read(), input.seen) << ms << " ms later";
      EXPECT_EQ(input.read(), input.seen) << ms << " ms later, again";
    }
    input.set(false);
    EXPECT_EQ(input.read(), 0) << "released: its press has been read already";
  }
}

TEST_F(LatchedInputTest, AStickTwitchingWithinTheDeadZoneReleasesNothingMore) {
  HeldClock clock;
  struct StickCase {
    const char* what;
    VirtualPad* pad;
    int axis;
  };
  const StickCase cases[] = {
      {"a controller's stick", controller_.get(), SDL_CONTROLLER_AXIS_LEFTY},
      {"a joystick's stick", joystick_.get(), 1},
  };
  for (const StickCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto move = [&c](int value) {
      c.pad->SetAxis(c.axis, value);
      SDL_JoystickUpdate();
      EXPECT_EQ(ProcessMessage(), 0);
    };
    move(-30000);
    move(0);
    clock.Advance(40);
    move(3000);  // a worn stick's twitch at rest, well within the dead zone
    clock.Advance(20);
    EXPECT_EQ(CheckAnyInput(AllInputKinds), 0) << "released 60 ms before";
    move(0);
  }
}

TEST_F(LatchedInputTest, AKeyHeldAsTheFocusGoesIsReleasedThen) {
  HeldClock clock;
  PushKey(SDL_SCANCODE_ESCAPE, true);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_EQ(ProcessMessage(), 0);
  clock.Advance(51);
  EXPECT_EQ(HeldCodes(ReadKeys()), std::vector<int>{});
  EXPECT_EQ(CheckAnyInput(AllInputKinds), 0);
}

TEST_F(InputTest, PadsArePluggedAndUnpluggedWhileRunning) {
  EXPECT_EQ(CountOpenPadsForTesting(), 0);
  VirtualPad first(SDL_JOYSTICK_TYPE_GAMECONTROLLER, kControllerAxes, kControllerButtons, 0);
  EXPECT_EQ(CheckAnyInput(PadInputKind), 0);
  EXPECT_EQ(CountOpenPadsForTesting(), 1);
  VirtualPad second(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 1);
  EXPECT_EQ(CheckAnyInput(PadInputKind), 0);
  EXPECT_EQ(CountOpenPadsForTesting(), 2);

  // Unplugged while its button is down: it is no longer read.
  first.SetButton(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_EQ(CheckAnyInput(PadInputKind), -1);
  first.Unplug();
  EXPECT_TRUE(DrainAnyInput());
  EXPECT_EQ(CountOpenPadsForTesting(), 1);

  second.SetButton(0, true);
  EXPECT_EQ(CheckAnyInput(PadInputKind), -1);
  second.SetButton(0, false);
  EXPECT_TRUE(DrainAnyInput());
  second.Unplug();
  EXPECT_EQ(CheckAnyInput(PadInputKind), 0);
  EXPECT_EQ(CountOpenPadsForTesting(), 0);
}

TEST_F(InputTest, ShutDownClosesEveryPad) {
  VirtualPad controller(SDL_JOYSTICK_TYPE_GAMECONTROLLER, kControllerAxes, kControllerButtons, 0);
  VirtualPad joystick(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 1);
  EXPECT_EQ(CheckAnyInput(PadInputKind), 0);
  ASSERT_EQ(CountOpenPadsForTesting(), 2);
  controller.Unplug();
  joystick.Unplug();
  ShutDownLibrary();
  EXPECT_EQ(CountOpenPadsForTesting(), 0);
}

// ---- CheckAnyInput's order -----------------------------------------------------

struct AnyInputCase {
  const char* what;
  std::vector<SDL_Scancode> keys;
  bool mouse;
  bool pad;
  int kinds;
  int expected;
};

TEST_F(InputTest, CheckAnyInputPrefersTheLowestKeyThenPadsAndMouse) {
  VirtualPad pad(SDL_JOYSTICK_TYPE_GAMECONTROLLER, kControllerAxes, kControllerButtons, 0);
  constexpr int kKeysAndMouse = KeyInputKind | MouseInputKind;
  const AnyInputCase cases[] = {
      {"nothing", {}, false, false, AllInputKinds, 0},
      {"a key", {SDL_SCANCODE_A}, false, false, AllInputKinds, 30},
      {"the lowest key wins",
       {SDL_SCANCODE_UP, SDL_SCANCODE_Z, SDL_SCANCODE_RCTRL},
       false,
       false,
       AllInputKinds,
       44},
      {"Escape is the lowest",
       {SDL_SCANCODE_A, SDL_SCANCODE_ESCAPE},
       false,
       false,
       AllInputKinds,
       1},
      {"Caps Lock alone", {SDL_SCANCODE_CAPSLOCK}, false, false, AllInputKinds, 0},
      {"Caps Lock, Kana, Kanji",
       {SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_INTERNATIONAL2, SDL_SCANCODE_LANG5},
       false,
       false,
       AllInputKinds,
       0},
      {"Caps Lock and a mouse button", {SDL_SCANCODE_CAPSLOCK}, true, false, AllInputKinds, -1},
      {"Kanji and the pad", {SDL_SCANCODE_LANG5}, false, true, AllInputKinds, -1},
      {"Caps Lock below a key",
       {SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_F1},
       false,
       false,
       AllInputKinds,
       59},
      {"Kana below the down arrow",
       {SDL_SCANCODE_INTERNATIONAL2, SDL_SCANCODE_DOWN},
       false,
       false,
       AllInputKinds,
       ScanDown},
      {"a mouse button", {}, true, false, AllInputKinds, -1},
      {"the pad", {}, false, true, AllInputKinds, -1},
      {"a key beats mouse and pad", {SDL_SCANCODE_RIGHT}, true, true, AllInputKinds, ScanRight},
      {"keys only: the mouse is not looked at", {}, true, true, KeyInputKind, 0},
      {"keys only: a key", {SDL_SCANCODE_LEFT}, true, true, KeyInputKind, ScanLeft},
      {"mouse only: a key is not looked at", {SDL_SCANCODE_A}, false, true, MouseInputKind, 0},
      {"mouse only: a button", {SDL_SCANCODE_A}, true, false, MouseInputKind, -1},
      {"pads only: keys and mouse are not looked at",
       {SDL_SCANCODE_A},
       true,
       false,
       PadInputKind,
       0},
      {"pads only: the pad", {SDL_SCANCODE_A}, true, true, PadInputKind, -1},
      {"keys and mouse: the pad is not looked at", {}, false, true, kKeysAndMouse, 0},
      {"nothing asked", {SDL_SCANCODE_A}, true, true, 0, 0},
  };
  for (const AnyInputCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (const SDL_Scancode key : c.keys) {
      PushKey(key, true);
    }
    if (c.mouse) {
      PushMouseButton(SDL_BUTTON_MIDDLE, true);
    }
    pad.SetButton(SDL_CONTROLLER_BUTTON_X, c.pad);
    EXPECT_EQ(CheckAnyInput(c.kinds), c.expected);
    EXPECT_EQ(CheckAnyInput(c.kinds), c.expected) << "while still held";
    for (const SDL_Scancode key : c.keys) {
      PushKey(key, false);
    }
    if (c.mouse) {
      PushMouseButton(SDL_BUTTON_MIDDLE, false);
    }
    pad.SetButton(SDL_CONTROLLER_BUTTON_X, false);
    EXPECT_TRUE(DrainAnyInput());
  }
}

// ---- WaitForAnyInput -----------------------------------------------------------

// Until the layer has taken every event of the type from the queue (or, should it
// have stopped taking events, for 10 s).
void WaitUntilTaken(Uint32 type) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (SDL_HasEvent(type) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(milliseconds(1));
  }
}

TEST_F(InputTest, InputWaitsWhileTheWindowIsInactive) {
  ASSERT_NE(GameWindowId(), 0u) << "no window";
  static constexpr int kInactiveMs = 100;
  struct WaitCase {
    const char* what;
    std::function<void()> call;
  };
  const WaitCase cases[] = {
      {"ReadKeyboardState", [] { ReadKeys(); }},
      {"CheckAnyInput", [] { CheckAnyInput(AllInputKinds); }},
      {"WaitForAnyInput", [] { EXPECT_EQ(WaitForAnyInput(), 30); }},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.what);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    const int32_t start = GetClockMilliseconds();
    {
      ScriptThread script([] {
        std::this_thread::sleep_for(milliseconds(kInactiveMs));
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        WaitUntilTaken(SDL_WINDOWEVENT);
        std::this_thread::sleep_for(milliseconds(50));  // the wait has seen nothing held
        PushKey(SDL_SCANCODE_A, true);
      });
      c.call();
    }
    EXPECT_GE(static_cast<int32_t>(static_cast<uint32_t>(GetClockMilliseconds()) -
                                   static_cast<uint32_t>(start)),
              kInactiveMs);
    EXPECT_TRUE(IsWindowActive());
    EXPECT_FALSE(IsWindowClosed());
    PushKey(SDL_SCANCODE_A, false);
    ReadKeys();
    EXPECT_TRUE(DrainAnyInput());
  }
}

TEST_F(InputTest, WaitForAnyInputWaitsForAReleaseThenReturnsTheNextKey) {
  PushKey(SDL_SCANCODE_A, true);
  ASSERT_EQ(CheckAnyInput(AllInputKinds), 30);  // held as the wait begins
  int result = 0;
  {
    ScriptThread script([] {
      std::this_thread::sleep_for(milliseconds(50));
      PushKey(SDL_SCANCODE_A, false);
      WaitUntilTaken(SDL_KEYUP);
      std::this_thread::sleep_for(milliseconds(100));  // the wait has seen nothing held
      PushKey(SDL_SCANCODE_X, true);
    });
    result = WaitForAnyInput();
  }
  EXPECT_EQ(result, 45);
  EXPECT_FALSE(IsWindowClosed());
}

TEST_F(InputTest, WaitForAnyInputReturnsMinusOneForAMouseButton) {
  int result = 0;
  {
    ScriptThread script([] {
      std::this_thread::sleep_for(milliseconds(50));
      PushMouseButton(SDL_BUTTON_LEFT, true);
    });
    result = WaitForAnyInput();
  }
  EXPECT_EQ(result, -1);
}

TEST_F(InputTest, WaitForAnyInputReturnsZeroAtOnceWhenClosedWhileInputIsHeld) {
  PushKey(SDL_SCANCODE_A, true);
  ASSERT_EQ(CheckAnyInput(AllInputKinds), 30);
  PushQuit();
  EXPECT_EQ(WaitForAnyInput(), 0);
  EXPECT_EQ(WaitForAnyInput(), 0) << "and on every later call";
  EXPECT_EQ(ProcessMessage(), -1);
}

TEST_F(InputTest, WaitForAnyInputReturnsZeroWhenClosedWhileWaitingForInput) {
  int result = 1;
  {
    ScriptThread script([] {
      std::this_thread::sleep_for(milliseconds(50));
      PushQuit();
    });
    result = WaitForAnyInput();
  }
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(IsWindowClosed());
}

}  // namespace
