// Test-only control of the monotonic source the layer's clock and its tap memory
// are counted from, so that a test can stand in for a machine that has been up for
// weeks, or hold time still while it checks an age. Not for the game.
#pragma once

#include <cstdint>

// The source's reading in milliseconds: the system's monotonic clock, moved by
// every shift since the last reset, or where it is held.
int64_t ReadMonotonicSourceForTesting();

// Moves the source by ms (either way) from now on, running or held. The move
// outlives ShutDownLibrary and InitializeLibrary.
void ShiftMonotonicSourceForTesting(int64_t ms);

// true holds the source still at its present reading (only shifts move it then);
// false lets it run on at the system's pace from where it stands.
void HoldMonotonicSourceForTesting(bool hold);

// Back to the system's own monotonic clock: no shift, not held.
void ResetMonotonicSourceForTesting();
