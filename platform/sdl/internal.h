// What the SDL layer's own files share behind platform.h: the log, the window's
// lifetime and activity, and the start and end of each subsystem. Nothing here is
// visible to the game.
#pragma once

#include <cstdint>

union SDL_Event;

// ---- library.cpp ---------------------------------------------------------------

// Appends one line to ./Log.txt (printf-style; the newline is added). Does nothing
// when the log is not open.
void WriteLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// True from the moment the window has been closed until the next InitializeLibrary.
bool IsWindowClosed();

// True while the library is between a successful InitializeLibrary and ShutDownLibrary.
bool IsLibraryRunning();

// The monotonic source the clock counts from, in milliseconds, 64 bits: it never
// wraps and does not restart with InitializeLibrary. For the ages of input.
int64_t ReadMonotonicMilliseconds();

// Pumps every pending event through HandleEvent; then, while the window is
// inactive and not closed, blocks in SDL_WaitEventTimeout (handling what arrives)
// until it is active again or closed. Returns false once the window is closed.
bool PumpEvents();

// ---- video.cpp -----------------------------------------------------------------

bool StartVideo(bool windowed);                 // window, renderer, streaming texture, back buffer
void StopVideo();                               // releases every image, the renderer and the window
void HandleVideoEvent(const SDL_Event& event);  // focus, minimise, close
bool IsWindowActive();
bool IsWindowCloseRequested();

// The drawing operations' waiting while inactive, at a draw's cost: while the
// window is active and SDL's queue holds no window event it returns at once, asking
// the display nothing; otherwise it runs PumpEvents, which waits while the window is
// inactive. Once the window is closed it returns at once and the draw goes on into
// the back buffer, which nobody sees any more: harmless.
void WaitWhileInactive();

// The back buffer: kBackBufferWidth * kBackBufferHeight pixels of XRGB8888 (the top
// byte always 0, exactly the values MakeColor gives), rows top down, no padding.
inline constexpr int kBackBufferWidth = 640;
inline constexpr int kBackBufferHeight = 480;

// The draw target's pixels, or nullptr while the video is not running.
uint32_t* GetDrawTargetPixels();

// Until SelectDrawTarget(BackBufferTarget) every draw goes to the visible screen:
// each draw operation ends by calling this, which presents the back buffer then
// and does nothing afterwards.
void PresentIfDrawingToScreen();

// ---- input.cpp -----------------------------------------------------------------

bool StartInput();  // game controllers / joysticks, key tables cleared
void StopInput();
void HandleInputEvent(const SDL_Event& event);  // keys, pads, mouse buttons

// ---- sound.cpp -----------------------------------------------------------------

// Opens the mixer; false (logged) when there is no sound device, after which every
// sound operation answers -1.
bool StartSound();
void StopSound();  // stops everything and frees every sound

// ---- text.cpp ------------------------------------------------------------------

bool StartText();  // finds and opens the default font
void StopText();
