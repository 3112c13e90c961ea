// Read-only views of the window, renderer and back buffer for the layer's own
// tests.
#pragma once

#include <cstdint>

#include "platform/sdl/internal.h"

struct SDL_Renderer;
struct SDL_Window;

const uint32_t* GetBackBufferPixelsForTesting();  // nullptr while not running
SDL_Window* GetWindowForTesting();                // nullptr while not running
SDL_Renderer* GetRendererForTesting();            // nullptr while not running
// How many frames have been presented since the window opened.
int GetPresentCountForTesting();
// How many times the last presented frame has been shown again for an uncovered
// window since the window opened; none of them counts as presented.
int GetReshowCountForTesting();

// Whether the renderer's log line calls a GL driver with this GL_RENDERER string a
// software rasteriser.
bool IsSoftwareRasteriserForTesting(const char* glRenderer);
