// Test-only views into input.cpp: the key table and the set of open pads.
#pragma once

// The PC set-1 code (E0-prefixed keys 128 plus their code) that the SDL scan code
// reads as; 0 for a key the game cannot see or a value outside SDL's range.
int TranslateScanCodeForTesting(int sdlScancode);

// How many game controllers and joysticks input.cpp holds open.
int CountOpenPadsForTesting();
