// The platform seam: every operation the game may call on the window, drawing,
// sound, input, clock and chance, as plain C-style functions. The SDL layer
// (platform/sdl) and the recording fake (platform/fake) both implement exactly this.
//
// Common rules:
// - Nothing throws across this interface. Failures return -1 and the SDL layer
//   writes the reason to ./Log.txt; the game itself never writes there.
// - Handles are plain ints; -1 means "none". Every drawing and sound operation
//   given -1 or a handle it does not know does nothing and returns -1.
// - "Waits while inactive": while the window has lost input focus (or is
//   minimised) the operation blocks, handling window events without spinning,
//   until focus returns or the window is closed; once closed it no longer waits
//   and does its work as usual (a draw into the back buffer nobody sees is
//   harmless). Sound goes on playing.
#pragma once

#include <cstdint>

typedef int32_t ImageHandle;  // from LoadImageFile; -1 none
typedef int32_t SoundHandle;  // from LoadSoundFile; -1 none
typedef int32_t ColorValue;   // from MakeColor; the game never looks inside

// SelectDrawTarget: the off-screen back buffer.
enum { BackBufferTarget = -2 };

// PlaySoundHandle play types.
enum { PlayAndWait = 0, PlayInBackground = 1, PlayLooping = 3 };

// CheckAnyInput kinds, or-ed together.
enum { KeyInputKind = 1, PadInputKind = 2, MouseInputKind = 4, AllInputKinds = 7 };

// Key-state buffer size and the scan codes the game reads (PC set 1; an
// E0-prefixed key is 128 plus its code).
enum {
  KeyStateSize = 256,
  ScanEscape = 1,
  ScanCapsLock = 58,
  ScanKana = 112,
  ScanKanji = 148,
  ScanUp = 200,
  ScanLeft = 203,
  ScanRight = 205,
  ScanDown = 208,
};

// ---- Window and lifetime -------------------------------------------------------

// Before InitializeLibrary: 1 opens a 640x480 window, 0 (the default) takes the
// desktop full screen with the 640x480 picture scaled to fit, aspect kept. Returns 0.
int ChangeWindowMode(int windowed);

// Opens the window (640x480 client area, centred, caption "Kobel"), starts drawing,
// input, sound and the random generator (seeded afresh each run from the system's
// nanosecond clocks and entropy source, not from the millisecond clock), starts the
// millisecond clock at 1 and recreates ./Log.txt (a regular file only, never
// through a symbolic link, never waiting on a FIFO; without a log the game still
// runs). Until SelectDrawTarget(BackBufferTarget), every draw goes to the visible
// screen. Returns 0 when ready; -1 when there is no display (SDL's video does not
// start, or it could only fall back to its off-screen or dummy driver, which SDL
// takes only when SDL_VIDEODRIVER names it; a line "no display: ..." goes to stderr
// and the log) or another copy of the program is already running (per-user
// lock, released by the system when a process ends, so a crashed copy never blocks
// the next start; a lock file or directory another user could hold is not trusted,
// and the game then starts without the lock).
int InitializeLibrary(void);

// Stops all sound, releases every image and sound handle, closes the window and
// ends SDL. Returns 0. Harmless when the library is not running.
int ShutDownLibrary(void);

// Handles pending window events. Returns 0, or -1 from the moment the window has
// been closed and on every later call. Waits while inactive. Here and in every
// other wait, a window uncovered shows the last presented frame again.
int ProcessMessage(void);

// ---- Drawing -------------------------------------------------------------------
// Draws go into a 640x480 32-bit back buffer and are clipped to it. Exactly black
// (0, 0, 0) is the transparent colour.

// BackBufferTarget selects the back buffer for every later draw; returns 0, or -1
// for any other target.
int SelectDrawTarget(int target);

// Fills the whole draw target with black. Waits while inactive. Returns 0.
int ClearDrawTarget(void);

// Shows the back buffer in the window, waiting for the vertical blank. Waits while
// inactive. Returns 0.
int PresentBackBuffer(void);

// Reads a BMP (1, 4, 8, 16, 24 or 32 bits, either row order, uncompressed, run-length
// coded or with colour masks) from a regular file and converts it once to the back
// buffer's format. A picture is at most 2048 pixels a side and 2048 x 1024 pixels in
// all, its file at most 8 MiB + 4 KiB. mode 0 is the only mode. Returns a new handle,
// or -1 (the reason in the log) for a file that is missing, not a regular file,
// unreadable, truncated, corrupt or of absurd size.
ImageHandle LoadImageFile(const char* path, int mode);

// Draws the image with its top-left corner at (x, y). transparent 1 skips black
// pixels, 0 copies every pixel. Waits while inactive. Returns 0, or -1 for an
// unknown handle.
int DrawImage(int x, int y, ImageHandle image, int transparent);

// As DrawImage (waiting while inactive too), mirrored left to right within the
// same rectangle.
int DrawImageMirrored(int x, int y, ImageHandle image, int transparent);

// With filled 1 fills x1 <= x < x2, y1 <= y < y2 with the colour; with filled 0
// draws the one-pixel outline of the same box. Waits while inactive. Returns 0.
int DrawRectangle(int x1, int y1, int x2, int y2, ColorValue color, int filled);

// Formats printf-style into a 1024-byte buffer (longer output is cut to 1023 bytes,
// never inside a two-byte character) and draws the text, given in Shift-JIS, in the
// colour with the top-left corner of its 16-pixel-high box at (x, y), clipped like
// every draw, in the default font (fixed-pitch Japanese gothic, 16 pixels, weight
// 600, not anti-aliased, no edge): 8 pixels a single-byte character, 16 a double-byte
// one. Control characters take no room; a byte that starts no character leaves an
// empty 8-pixel cell. Waits while inactive. Returns 0; -1 when no font is available
// (said once in the log) or when the format fails (nothing is drawn).
int DrawFormattedText(int x, int y, ColorValue color, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// The colour r, g, b (each 0 to 255; other values are clamped) in the back
// buffer's format.
ColorValue MakeColor(int r, int g, int b);

// ---- Sound ---------------------------------------------------------------------

// Decodes the WAV file whole into memory with bufferCount playback buffers (1 to 32;
// the game passes 3), used in turn; the last argument has no effect on such a sound.
// Returns a new handle, or -1 without a sound device or for a file that cannot be
// decoded, with the reason in Log.txt. Accepted: a regular file of at most 64 MB,
// RIFF/WAVE with its fmt chunk before a data chunk that the file holds whole; PCM of
// 8, 16, 24 or 32 bits, float of 32 or 64 bits (plain or WAVE_FORMAT_EXTENSIBLE);
// 1 to 8 channels; 8000 to 192000 Hz; at most 10 minutes long. A partial last frame
// is dropped.
SoundHandle LoadSoundFile(const char* path, int bufferCount, int unused);

// Starts the sound on its next playback buffer. type PlayAndWait plays it once and
// returns when no copy plays any more, handling window events meanwhile and
// returning early once the window is closed; PlayInBackground plays once and returns
// at once; PlayLooping loops until stopped. fromStart 1 restarts a buffer that is
// still playing while the other copies play on; fromStart 0 leaves such a buffer
// playing. Returns 0, or -1 for an unknown handle, an unknown type or without a
// sound device.
int PlaySoundHandle(SoundHandle sound, int type, int fromStart);

// Stops every playing copy of the sound. Returns 0, or -1 for an unknown handle.
int StopSoundHandle(SoundHandle sound);

// 1 while any copy plays, 0 when none does, -1 for an unknown handle or without a
// sound device.
int IsSoundPlaying(SoundHandle sound);

// ---- Input ---------------------------------------------------------------------

// Fills KeyStateSize bytes indexed by scan code: 1 held, 0 not. A key pressed and
// released since the previous read of either kind (this or CheckAnyInput) reads as
// held once, at the next read of either kind, unless it was released more than
// 50 ms before that read; key repeat changes nothing. Waits while inactive.
// Returns 0 (-1 for a null buffer).
int ReadKeyboardState(uint8_t* buffer);

// With kinds AllInputKinds: the lowest held key's scan code (Caps Lock, Kana and
// Kanji ignored), else -1 while any pad input or mouse button is held, else 0. A
// tap counts as held as in ReadKeyboardState: once, at the next read of either kind
// that looks at its kind, and not when released more than 50 ms before it. Waits
// while inactive.
int CheckAnyInput(int kinds);

// Waits until CheckAnyInput(AllInputKinds) reports nothing, then until it reports
// something, checking every millisecond and handling window events. Returns that
// value, or 0 as soon as the window has been closed.
int WaitForAnyInput(void);

// ---- Time and chance -----------------------------------------------------------

// Milliseconds since the last successful InitializeLibrary, which starts the clock at
// 1 (before any start, counted from the first reading), from the system's monotonic
// clock, as a 32-bit signed value. It wraps after about 24.8 days of running;
// differences taken in 32-bit two's complement stay right across the wrap.
int32_t GetClockMilliseconds(void);

// Waits until the clock has advanced ms past the call, sleeping 1 millisecond at a
// time and handling window events before each check. Returns 0, early once the
// window has been closed. Waits while inactive.
int WaitMilliseconds(int ms);

// A uniform integer from 0 to n inclusive, from the one generator of the run.
// n of 0 or less gives 0.
int GetRandomUpTo(int n);

// ---- Operating system ----------------------------------------------------------

// Suspends the program for ms milliseconds (nothing for 0 or less).
void Sleep(int ms);

// ---- Entry point ---------------------------------------------------------------

// Defined by the game. The layer's main() calls it and exits with its result.
int WinMain(void* instance, void* previousInstance, char* commandLine, int showCommand);
