// What video.cpp shows beyond platform.h: the back buffer for text.cpp to draw
// into, and read-only views of the window, renderer and back buffer for the
// layer's own tests.
#pragma once

#include <cstdint>

struct SDL_Renderer;
struct SDL_Window;

// The back buffer: kBackBufferWidth * kBackBufferHeight pixels of XRGB8888 (the top
// byte always 0, exactly the values MakeColor gives), rows top down, no padding.
inline constexpr int kBackBufferWidth = 640;
inline constexpr int kBackBufferHeight = 480;

// ---- For text.cpp --------------------------------------------------------------

// The draw target's pixels, or nullptr while the video is not running.
uint32_t* GetDrawTargetPixels();

// Until SelectDrawTarget(BackBufferTarget) every draw goes to the visible screen:
// each draw operation ends by calling this, which presents the back buffer then
// and does nothing afterwards.
void PresentIfDrawingToScreen();

// ---- For the layer's tests -----------------------------------------------------

const uint32_t* GetBackBufferPixelsForTesting();  // nullptr while not running
SDL_Window* GetWindowForTesting();                // nullptr while not running
SDL_Renderer* GetRendererForTesting();            // nullptr while not running
// How many frames have been presented since the window opened.
int GetPresentCountForTesting();
