// The recording fake of the platform layer: the null driver the game's tests link
// instead of SDL. Every operation is recorded with its arguments; keys, any-input,
// the clock, window close and random numbers are scripted by the test.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace fake {

// One recorded call: its name, its integer arguments and, for texts and paths, the
// string argument (a formatted text is recorded after formatting).
struct Call {
  std::string name;
  std::vector<long long> args;
  std::string text;
  // For DrawFormattedText, the format as the caller passed it (not in ToString).
  std::string format;

  // "DrawImage(0,0,1,0)", "LoadImageFile(./img/Kobel.bmp,0)",
  // "DrawFormattedText(20,440,16777215,<text>)"
  std::string ToString() const;
};

struct Script {
  // InitializeLibrary's result.
  int initializeResult = 0;

  // The key state handed out by the n-th ReadKeyboardState (n from 0); default none held.
  std::function<void(int n, uint8_t* keys)> keys;

  // CheckAnyInput's answer on its n-th call (n from 0); default 0, nothing held.
  std::function<int(int n)> anyInput;

  // Asked after every recorded call: true closes the window from then on.
  std::function<bool(const Call& call)> closeAfter;

  // Random numbers handed out in turn. A scripted value outside 0 to n is a fault
  // of the test. So is a script that runs out, unless randomMayRunOut: then the
  // draws go on from a generator seeded with randomSeed, uniform in 0 to n.
  std::deque<int> randomNumbers;
  bool randomMayRunOut = false;
  uint32_t randomSeed = 1;
  // Asked for every draw once randomNumbers have run out, before the seeded
  // generator is; its value for n must lie in 0 to n, as a scripted one must.
  std::function<int(int n)> randomFunction;

  // Paths whose loads fail (-1); every other load gets the next handle, from 0.
  std::vector<std::string> missingFiles;

  // The clock: starts at clockStart, advances by Sleep and WaitMilliseconds and by
  // workPerPresent at every PresentBackBuffer (the cost of a frame's work).
  int32_t clockStart = 0;
  int workPerPresent = 0;
};

// What the fake does with a fault of the test's script (a random value out of
// range, a script that ran out). The default prints the reason and aborts, which
// fails the test that runs; a test binary can install one that reports the fault
// to its framework instead. It survives Reset.
void SetFaultHandler(std::function<void(const std::string& reason)> handler);

// Clears the record, the clock and the window state and installs a new script.
void Reset(const Script& script = Script());

// The script in force, for changes in the middle of a test.
Script& CurrentScript();

const std::vector<Call>& Calls();

// Forgets the calls recorded so far (the script, clock, window and handles stay).
void ClearCalls();

// The recorded calls as strings, optionally only those with the given names.
std::vector<std::string> CallStrings(const std::vector<std::string>& names = {});

// How many calls with this name were recorded.
int CountCalls(const std::string& name);

bool IsClosed();

// The clock's reading now, without recording a call.
int32_t Now();

}  // namespace fake
