// Input and window events for the SDL layer's headless tests, pushed into SDL's
// queue as a real keyboard, mouse or window manager would send them.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl/video_testing.h"

inline void PushEvent(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

inline void PushKey(SDL_Scancode key, bool down, bool repeat = false) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.scancode = key;
  event.key.keysym.sym = SDL_GetKeyFromScancode(key);
  PushEvent(event);
}

inline void PushMouseButton(Uint8 button, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.button = button;
  event.button.clicks = 1;
  PushEvent(event);
}

// The layer's window, or 0 while it has none.
inline Uint32 GameWindowId() {
  SDL_Window* window = GetWindowForTesting();
  return window != nullptr ? SDL_GetWindowID(window) : 0;
}

inline void PushWindowEvent(SDL_WindowEventID what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  event.window.windowID = GameWindowId();
  PushEvent(event);
}

inline void PushQuit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  PushEvent(event);
}
