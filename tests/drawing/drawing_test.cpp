// The window, its activity, and every draw into the back buffer checked pixel by
// pixel: clears, opaque, transparent and mirrored images, clipping at each edge,
// rectangles, colours, handles, draw targets and presentation.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/internal.h"
#include "platform/sdl/video_testing.h"
#include "tests/drawing/bmp_fixture.h"
#include "tests/drawing/library_fixture.h"
#include "tests/support/script_thread.h"

namespace {

// Buffers here are flat arrays read row by row, so pixel (x, y) sits at index y * kWidth + x. With
// the width of 640 that the window test expects, pixel (10, 20) is index 20 * 640 + 10 = 12810.
constexpr int kWidth = kBackBufferWidth;
constexpr int kHeight = kBackBufferHeight;
// Colours are 0xRRGGBB with the top byte zero. Pixels read back from the renderer have that byte
// masked off before they are compared with these values.
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kBackground = 0x404040;  // not black, so skipped pixels show
constexpr uint32_t kRed = 0xE01010;
constexpr uint32_t kGreen = 0x10D020;
constexpr uint32_t kBlue = 0x2030F0;
constexpr uint32_t kWhite = 0xFFFFFF;

// Reports the first pixel that differs and how many do.
void ExpectSameBuffer(const std::vector<uint32_t>& actual, const std::vector<uint32_t>& expected,
                      const std::string& label) {
  // A failed ASSERT returns from this helper only, not from the calling test. It is needed here
  // because the loop indexes both buffers by the length of the first.
  ASSERT_EQ(actual.size(), expected.size());
  int differing = 0;
  std::size_t first = 0;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] != expected[i]) {
      // The post-increment is zero only at the first difference, so later ones raise the count but
      // leave the reported position alone.
      if (differing++ == 0) {
        first = i;
      }
    }
  }
  // The index is turned back into a position: 12810 % 640 = 10 and 12810 / 640 = 20 give (10, 20).
  // With no difference, first stays 0, but the message is built only on failure. std::hex stays on
  // for both colours.
  EXPECT_EQ(differing, 0) << label << ": first at (" << first % kWidth << ", " << first / kWidth
                          << ") is " << std::hex << actual[first] << ", expected "
                          << expected[first];
}

std::vector<uint32_t> FilledBuffer(uint32_t color) {
  return std::vector<uint32_t>(static_cast<std::size_t>(kWidth) * kHeight, color);
}

// What a draw must produce, computed the slow way: for every target pixel, which
// picture pixel (if any) lands there.
void ModelDraw(std::vector<uint32_t>& buffer, const bmp::Picture& picture, int x, int y,
               bool mirrored, bool transparent) {
  for (int py = 0; py < kHeight; ++py) {
    for (int px = 0; px < kWidth; ++px) {
      // Widened before the subtraction, because the clipping cases pass coordinates at the ends of
      // int: 639 - INT_MIN does not fit an int, but it does fit 64 bits.
      const int64_t sx = int64_t{px} - x;
      const int64_t sy = int64_t{py} - y;
      if (sx < 0 || sy < 0 || sx >= picture.width || sy >= picture.height) {
        continue;
      }
      // Mirroring changes which column is read, not where the picture lands. For a picture 3 wide
      // at x = 10, target column 10 has sx = 0 and takes column 3 - 1 - 0 = 2, and target column
      // 12 takes column 0.
      const int column = static_cast<int>(mirrored ? picture.width - 1 - sx : sx);
      const uint32_t color = picture.At(column, static_cast<int>(sy));
      // A skipped black pixel leaves what the buffer held before, so the caller must fill the
      // expected buffer with the same background as the real one.
      if (!transparent || color != kBlack) {
        buffer[static_cast<std::size_t>(py) * kWidth + px] = color;
      }
    }
  }
}

void ModelRectangle(std::vector<uint32_t>& buffer, int x1, int y1, int x2, int y2, uint32_t color,
                    bool filled) {
  for (int py = 0; py < kHeight; ++py) {
    for (int px = 0; px < kWidth; ++px) {
      // The box is half-open: x1 and y1 are inside, x2 and y2 are not. When x2 <= x1 or y2 <= y1
      // no pixel can pass this test, so empty and reversed boxes paint nothing.
      if (px < x1 || px >= x2 || py < y1 || py >= y2) {
        continue;
      }
      // The last column inside is x2 - 1, so a box from 10 to 14 has its sides on 10 and 13. A
      // side that lies off the screen matches no visible pixel: with x1 = -5 the outline stays
      // open on the left instead of gaining a line at column 0.
      const bool edge =
          px == x1 || int64_t{px} == int64_t{x2} - 1 || py == y1 || int64_t{py} == int64_t{y2} - 1;
      if (filled || edge) {
        buffer[static_cast<std::size_t>(py) * kWidth + px] = color;
      }
    }
  }
}

// This goes through DrawRectangle, so it waits like any other draw when the window is inactive.
// Call it before queueing a focus loss, or it will be the call that blocks.
void FillBackground() {
  DrawRectangle(0, 0, kWidth, kHeight, static_cast<ColorValue>(kBackground), 1);
}

// Only queues the event; the window's state changes when something later takes it off the queue.
// SDL_PushEvent copies the event and may be called from any thread, which the tests that wake a
// waiting call from another thread rely on. It answers 1 when the event was queued, and 0 when a
// filter dropped it.
void PushWindowEvent(SDL_WindowEventID kind, Uint32 windowId) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = windowId;
  event.window.event = static_cast<Uint8>(kind);
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// Window events count only when they carry this ID. Read it again after each restart of the
// library, and on the main thread before handing it to a helper thread.
Uint32 OurWindowId() { return SDL_GetWindowID(GetWindowForTesting()); }

// A small picture with no symmetry, with black pixels inside and on its edges:
//   R G K
//   B K W
const bmp::Picture kSmall{3, 2, {kRed, kGreen, kBlack, kBlue, kBlack, kWhite}};

using DrawTest = LibraryTest;

// Runs its tests with the window full screen, whereas DrawTest expects a window without the
// full-screen flag.
class FullScreenTest : public LibraryTest {
 protected:
  FullScreenTest() : LibraryTest(false) {}
};

// Right after InitializeLibrary, before the back buffer is selected.
class ScreenDrawingTest : public LibraryTest {
 protected:
  // The second argument leaves the draw target unselected, so the test can compare drawing before
  // and after its own SelectDrawTarget call.
  ScreenDrawingTest() : LibraryTest(true, false) {}
};

// ---- The window ----

TEST_F(DrawTest, WindowIs640By480AndCaptionedKobel) {
  SDL_Window* window = GetWindowForTesting();
  ASSERT_NE(window, nullptr);
  // Looking the window up by its own ID shows that SDL still knows it, not just that the pointer
  // is set.
  EXPECT_EQ(SDL_GetWindowFromID(SDL_GetWindowID(window)), window);
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  EXPECT_STREQ(SDL_GetWindowTitle(window), "Kobel");
  // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so this one mask rules
  // out both kinds of full screen.
  EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
  EXPECT_NE(ReadLog().find("StartVideo: renderer "), std::string::npos) << ReadLog();
}

TEST_F(FullScreenTest, TakesTheDesktopAndScalesThePictureToFit) {
  SDL_Window* window = GetWindowForTesting();
  ASSERT_NE(window, nullptr);
  // Compared with the whole value instead of with zero: the desktop flag shares a bit with plain
  // full screen, so a mode-changing full screen would also give a non-zero result.
  EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP,
            static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
  int width = 0, height = 0;
  // The logical size is what makes SDL scale a 640 by 480 picture to whatever size the desktop
  // has.
  SDL_RenderGetLogicalSize(GetRendererForTesting(), &width, &height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  EXPECT_EQ(PresentBackBuffer(), 0);
}

// ---- Activity ----

TEST_F(DrawTest, WindowActivityFollowsFocusAndMinimising) {
  struct Case {
    const char* name;
    std::vector<SDL_WindowEventID> events;
    bool active;
  };
  // Losing focus and being minimised are tracked apart: a focus gain does not undo minimising, so
  // "minimised, focused" stays inactive. Restoring or maximising undoes both, even when the focus
  // was lost first and no focus event follows.
  const Case cases[] = {
      {"nothing yet", {}, true},
      {"focus lost", {SDL_WINDOWEVENT_FOCUS_LOST}, false},
      {"focus back", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, true},
      {"minimised", {SDL_WINDOWEVENT_MINIMIZED}, false},
      {"minimised, focused", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_GAINED}, false},
      {"restored", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, true},
      {"restored without a focus event",
       {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
       true},
      {"maximised from minimised", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MAXIMIZED}, true},
  };
  for (const Case& c : cases) {
    // Starts each case from a fresh window.
    ShutDownLibrary();
    ASSERT_EQ(InitializeLibrary(), 0);
    for (const SDL_WindowEventID kind : c.events) {
      SDL_Event event{};
      event.type = SDL_WINDOWEVENT;
      event.window.windowID = OurWindowId();
      event.window.event = static_cast<Uint8>(kind);
      // Handed over directly instead of through SDL's queue, so events from a real display cannot
      // slip in between the steps of a case.
      HandleVideoEvent(event);
    }
    EXPECT_EQ(IsWindowActive(), c.active) << c.name;
    EXPECT_FALSE(IsWindowCloseRequested()) << c.name;
  }
}

TEST_F(DrawTest, EventsOfAnotherWindowChangeNothing) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  // One more than our ID is enough to make it another window's event. The same event is then sent
  // again as a close, so neither activity nor the close request may react to it.
  event.window.windowID = OurWindowId() + 1;
  event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  HandleVideoEvent(event);
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  HandleVideoEvent(event);
  EXPECT_TRUE(IsWindowActive());
  EXPECT_FALSE(IsWindowCloseRequested());
}

TEST_F(DrawTest, PumpPassesFocusLostAndGained) {
  EXPECT_TRUE(IsWindowActive());
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, OurWindowId());
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, OurWindowId());
  // Both events are handled in one pump, and what counts is the state after the last of them. The
  // focus loss in the middle must not make the pump stop and wait.
  EXPECT_TRUE(PumpEvents());
  EXPECT_TRUE(IsWindowActive());
  EXPECT_EQ(ProcessMessage(), 0);
}

TEST_F(DrawTest, CloseWhileInactiveEndsTheWait) {
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, OurWindowId());
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE, OurWindowId());
  // The close is already queued behind the focus loss, so no second thread is needed to end the
  // wait. From then on PumpEvents answers false and ProcessMessage answers -1.
  EXPECT_FALSE(PumpEvents());
  EXPECT_TRUE(IsWindowCloseRequested());
  EXPECT_EQ(ProcessMessage(), -1);
  EXPECT_EQ(PresentBackBuffer(), 0);  // returns at once once closed
}

TEST_F(DrawTest, ANewStartForgetsTheClose) {
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE, OurWindowId());
  EXPECT_FALSE(PumpEvents());
  // A close lasts as long as the library runs, so only a restart can bring the window back to
  // active and open.
  ShutDownLibrary();
  ASSERT_EQ(InitializeLibrary(), 0);
  EXPECT_FALSE(IsWindowCloseRequested());
  EXPECT_TRUE(IsWindowActive());
  EXPECT_TRUE(PumpEvents());
}

// Presenting waits while the window is inactive, until an event from elsewhere
// (here another thread) makes it active again.
TEST_F(DrawTest, PresentWaitsWhileInactive) {
  struct Case {
    const char* name;
    SDL_WindowEventID away;
    SDL_WindowEventID back;
  };
  const Case cases[] = {
      {"focus", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
      {"minimise", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
  };
  constexpr auto kAway = std::chrono::milliseconds(300);
  for (const Case& c : cases) {
    ASSERT_TRUE(PumpEvents());  // a real display's own events first
    // Nothing pumps between this push and PresentBackBuffer, so the present itself has to notice
    // that the window has gone inactive.
    PushWindowEvent(c.away, OurWindowId());
    const int presentsBefore = GetPresentCountForTesting();
    const Uint32 windowId = OurWindowId();
    // The thread borrows locals by reference and must be joined before they go out of scope. Use
    // only EXPECT until the join: an ASSERT that returned early would destroy a running
    // std::thread, which ends the whole program.
    std::thread returner([&] {
      std::this_thread::sleep_for(kAway);
      PushWindowEvent(c.back, windowId);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(PresentBackBuffer(), 0);
    const auto waited = std::chrono::steady_clock::now() - start;
    returner.join();
    // The clock starts after the thread does, so the measured wait can fall slightly short of 300
    // ms. The 50 ms of slack puts the bound at 250 ms, still far longer than a present that does
    // not wait.
    EXPECT_GE(waited, kAway - std::chrono::milliseconds(50)) << c.name;
    EXPECT_TRUE(IsWindowActive()) << c.name;
    // The delayed frame is shown once when the wait ends, neither dropped nor presented again for
    // each turn of the wait.
    EXPECT_EQ(GetPresentCountForTesting(), presentsBefore + 1) << c.name;
  }
}

// Each draw, as the game makes it, and what it returns with the picture loaded.
struct DrawCase {
  const char* name;
  // The image is passed in at call time, not stored in the table, because the waiting test
  // restarts the library and loads the picture anew for each case. Draws that need no image ignore
  // it.
  std::function<int(ImageHandle)> draw;
};

// Both waiting tests run through this table, so a new kind of draw added here is checked in both.
// Each entry has to change at least one pixel of the grey background, since that is how the first
// test tells that it drew.
const DrawCase kDrawCases[] = {
    {"ClearDrawTarget", [](ImageHandle) { return ClearDrawTarget(); }},
    {"DrawImage", [](ImageHandle image) { return DrawImage(10, 10, image, 0); }},
    {"DrawImageMirrored", [](ImageHandle image) { return DrawImageMirrored(10, 10, image, 1); }},
    {"DrawRectangle",
     [](ImageHandle) { return DrawRectangle(10, 10, 60, 40, MakeColor(255, 0, 0), 1); }},
    {"DrawFormattedText",
     [](ImageHandle) {
       return DrawFormattedText(10, 10, MakeColor(255, 255, 255), "Kobel %d", 7);
     }},
};

// Every draw waits as ProcessMessage does once a focus loss is in SDL's queue, even
// though nothing has pumped it yet, until a focus gain or a close arrives from
// elsewhere (here another thread); then it draws.
TEST_F(DrawTest, DrawsWaitWhileInactive) {
  constexpr auto kAway = std::chrono::milliseconds(150);
  for (const DrawCase& c : kDrawCases) {
    for (const bool closing : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (closing ? ", ended by a close" : ", ended by focus"));
      ShutDownLibrary();  // a fresh window each time: a close is for good
      ASSERT_EQ(InitializeLibrary(), 0);
      // A restart also drops the selected draw target and the loaded images, so both are set up
      // again before the window goes inactive.
      ASSERT_EQ(SelectDrawTarget(BackBufferTarget), 0);
      const ImageHandle image = LoadPicture("small.bmp", kSmall);
      ASSERT_GE(image, 0);
      FillBackground();
      // Empties the queue so that the focus loss pushed next is the last word on the window's
      // state. A focus gain from a real display arriving later would end the wait early.
      ASSERT_TRUE(PumpEvents());
      PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, OurWindowId());

      const Uint32 windowId = OurWindowId();
      // Both flags are shared between the two threads and so are atomic. The result is touched by
      // the main thread alone and can be a plain int. They are declared before the script, which
      // refers to them.
      std::atomic<bool> returned{false};
      std::atomic<bool> waitedForTheScript{false};
      int result = 0;
      {
        ScriptThread script([&] {
          std::this_thread::sleep_for(kAway);
          // Sampled before the waking event is pushed. Afterwards the draw may return at any
          // moment, and a late look could not tell a draw that waited from one that did not.
          waitedForTheScript = !returned;
          PushWindowEvent(closing ? SDL_WINDOWEVENT_CLOSE : SDL_WINDOWEVENT_FOCUS_GAINED, windowId);
        });
        result = c.draw(image);
        returned = true;
      }
      EXPECT_TRUE(waitedForTheScript) << "returned before the window was active or closed";
      // Distinguishes what ended the wait: a focus gain leaves the window open and active, a close
      // leaves it closed and still inactive.
      EXPECT_EQ(IsWindowClosed(), closing);
      EXPECT_EQ(IsWindowActive(), !closing);
      if (result == 0) {  // the text draw answers -1 on a machine without the font
        // Any changed pixel will do here, as the exact output of each draw is checked in its own
        // test. This holds for the runs ended by a close as well: the draw still reaches the back
        // buffer.
        EXPECT_NE(BackBuffer(), FilledBuffer(kBackground)) << "drawn after the wait";
      }
    }
  }
}

// While active, a draw neither waits nor pumps: the events stay queued for the
// next ProcessMessage or input read. Focus lost and regained before the draw, both
// still queued, leave it active: it handles them and draws at once.
TEST_F(DrawTest, DrawsGoOnAtOnceWhileActive) {
  const ImageHandle image = LoadPicture("small.bmp", kSmall);
  ASSERT_GE(image, 0);
  for (const DrawCase& c : kDrawCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(PumpEvents());
    ScriptThread guard([] {});  // closes the window should a draw wait for 10 s
    // The key press serves as a marker: a draw that pumped would take it off SDL's queue, and
    // SDL_HasEvent looks only at that queue.
    PushKey(SDL_SCANCODE_A, true);
    c.draw(image);
    EXPECT_TRUE(SDL_HasEvent(SDL_KEYDOWN)) << "the draw pumped the queue";
    // Takes the key press away again, so the second half starts with nothing queued but its own
    // two window events.
    ASSERT_TRUE(PumpEvents());

    // The queued focus loss is what makes the draw look at the queue. Having handled both events
    // it finds the window active, so it must neither wait nor leave window events behind.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, OurWindowId());
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, OurWindowId());
    c.draw(image);
    // A draw that got stuck would have been released by the guard closing the window, so a closed
    // window here means that it waited.
    EXPECT_FALSE(IsWindowClosed()) << "the draw waited";
    EXPECT_TRUE(IsWindowActive());
    EXPECT_FALSE(SDL_HasEvent(SDL_WINDOWEVENT)) << "the window events were handled";
  }
}

// ---- Draw targets and presenting ----

TEST_F(DrawTest, OnlyTheBackBufferIsADrawTarget) {
  // Each refusal is a plain -1, the ends of int included, and a run of refused calls does not stop
  // the real target from being selected afterwards.
  for (const int target : {0, -1, 1, -3, 2, INT_MIN, INT_MAX}) {
    EXPECT_EQ(SelectDrawTarget(target), -1) << target;
  }
  EXPECT_EQ(SelectDrawTarget(BackBufferTarget), 0);
}

TEST_F(ScreenDrawingTest, EachDrawIsShownUntilTheBackBufferIsSelected) {
  const ImageHandle image = LoadPicture("screen.bmp", kSmall);
  ASSERT_GE(image, 0);

  // Makes four draws, which the count + 4 below relies on; change both together.
  const auto drawEverything = [&] {
    ClearDrawTarget();
    DrawRectangle(5, 5, 50, 50, MakeColor(255, 0, 0), 1);
    DrawImage(1, 2, image, 1);
    DrawImageMirrored(3, 4, image, 0);
  };
  // Counts are compared as differences, because the fixture or an earlier step may already have
  // presented something.
  int count = GetPresentCountForTesting();
  drawEverything();
  EXPECT_EQ(GetPresentCountForTesting(), count + 4) << "one present per draw";
  count = GetPresentCountForTesting();
  EXPECT_EQ(DrawImage(0, 0, -1, 0), -1);
  EXPECT_EQ(GetPresentCountForTesting(), count) << "a draw of nothing shows nothing";

  // The same four draws are repeated with only the target changed, so the selection alone accounts
  // for the presents that no longer happen.
  ASSERT_EQ(SelectDrawTarget(BackBufferTarget), 0);
  count = GetPresentCountForTesting();
  drawEverything();
  EXPECT_EQ(GetPresentCountForTesting(), count) << "the back buffer waits for PresentBackBuffer";
  EXPECT_EQ(PresentBackBuffer(), 0);
  EXPECT_EQ(GetPresentCountForTesting(), count + 1);
}

// What reaches the window is the back buffer, pixel for pixel.
TEST_F(DrawTest, PresentShowsTheBackBuffer) {
  // Eight bands of 80 columns fill the width of 640. Red rises while green falls, for example 224,
  // 45, 7 in band 7, so swapped channels or shifted columns show up as differences.
  for (int band = 0; band < 8; ++band) {
    DrawRectangle(band * 80, 0, band * 80 + 80, kHeight,
                  MakeColor(band * 32, 255 - band * 30, band), 1);
  }
  // The single-pixel lines on the first row and the last column show whether the picture is
  // flipped or off by one at its edges.
  DrawRectangle(0, 0, kWidth, 1, MakeColor(1, 2, 3), 1);
  DrawRectangle(kWidth - 1, 0, kWidth, kHeight, MakeColor(250, 251, 252), 1);
  ASSERT_EQ(PresentBackBuffer(), 0);
  std::vector<uint32_t> shown(static_cast<std::size_t>(kWidth) * kHeight);
  // The last argument is the length of a row in bytes: four for each XRGB8888 pixel.
  ASSERT_EQ(SDL_RenderReadPixels(GetRendererForTesting(), nullptr, SDL_PIXELFORMAT_XRGB8888,
                                 shown.data(), kWidth * 4),
            0)
      << SDL_GetError();
  // The top byte of XRGB8888 carries no colour and may hold anything, so it is cleared before the
  // comparison.
  for (uint32_t& pixel : shown) {
    pixel &= 0x00FFFFFF;
  }
  ExpectSameBuffer(shown, BackBuffer(), "shown");

  // A lost device takes the texture along; the next frame still shows.
  SDL_Event reset{};
  reset.type = SDL_RENDER_DEVICE_RESET;
  ASSERT_EQ(SDL_PushEvent(&reset), 1);
  // Makes the second frame differ from the first, so that showing the old frame again would fail.
  DrawRectangle(100, 100, 200, 200, MakeColor(9, 8, 7), 1);
  ASSERT_EQ(PresentBackBuffer(), 0);
  ASSERT_EQ(SDL_RenderReadPixels(GetRendererForTesting(), nullptr, SDL_PIXELFORMAT_XRGB8888,
                                 shown.data(), kWidth * 4),
            0);
  for (uint32_t& pixel : shown) {
    pixel &= 0x00FFFFFF;
  }
  ExpectSameBuffer(shown, BackBuffer(), "shown after a device reset");
}

// The renderer's output, as the window shows it.
std::vector<uint32_t> ReadShownPixels() {
  std::vector<uint32_t> shown(static_cast<std::size_t>(kWidth) * kHeight);
  // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and cannot be used in a
  // function that returns one. On failure the caller gets whatever the vector holds, with the
  // failure already recorded.
  EXPECT_EQ(SDL_RenderReadPixels(GetRendererForTesting(), nullptr, SDL_PIXELFORMAT_XRGB8888,
                                 shown.data(), kWidth * 4),
            0)
      << SDL_GetError();
  for (uint32_t& pixel : shown) {
    pixel &= 0x00FFFFFF;
  }
  return shown;
}

// Paints the window's picture over behind the layer's back, as another window
// covering it would leave it.
void CoverTheWindow() {
  SDL_Renderer* renderer = GetRendererForTesting();
  // This purple differs from every colour the bands use, as their green is 200 and this one's is
  // 0. Any cover left in place is therefore caught.
  SDL_SetRenderDrawColor(renderer, 200, 0, 200, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer);
  // The draw colour is state kept in the renderer. Without putting it back, the next clear by the
  // layer would come out purple.
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);  // the layer's clear colour
}

// An uncovered window shows the last presented frame again, not the next frame half
// drawn in the back buffer, and no frame is counted as presented.
TEST_F(DrawTest, UncoveredWindowShowsTheLastPresentedFrameAgain) {
  for (int band = 0; band < 8; ++band) {
    DrawRectangle(band * 80, 0, band * 80 + 80, kHeight, MakeColor(band * 32, 200, 255 - band), 1);
  }
  ASSERT_EQ(PresentBackBuffer(), 0);
  // A copy, taken before the next frame begins: the back buffer itself is about to change, and the
  // test must later tell the two frames apart.
  const std::vector<uint32_t> presented = BackBuffer();
  DrawRectangle(100, 100, 300, 200, MakeColor(9, 8, 7), 1);  // the next frame, begun
  const std::vector<uint32_t> halfDrawn = BackBuffer();
  const int presents = GetPresentCountForTesting();
  const int reshows = GetReshowCountForTesting();

  CoverTheWindow();
  PushWindowEvent(SDL_WINDOWEVENT_EXPOSED, OurWindowId());
  ASSERT_TRUE(PumpEvents());
  ExpectSameBuffer(ReadShownPixels(), presented, "shown once uncovered");
  ExpectSameBuffer(BackBuffer(), halfDrawn, "the back buffer");
  // Showing a frame again has its own counter, so it must not raise the number of presents.
  EXPECT_EQ(GetPresentCountForTesting(), presents);
  EXPECT_EQ(GetReshowCountForTesting(), reshows + 1);

  // In a wait, as the game's still pictures have it.
  CoverTheWindow();
  const Uint32 windowId = OurWindowId();
  {
    // The script runs while WaitMilliseconds holds the main thread, so the uncovering has to be
    // handled inside the wait. No PumpEvents call follows that could make up for it.
    ScriptThread script([windowId] { PushWindowEvent(SDL_WINDOWEVENT_EXPOSED, windowId); });
    EXPECT_EQ(WaitMilliseconds(200), 0);
  }
  ExpectSameBuffer(ReadShownPixels(), presented, "shown once uncovered in a wait");
  EXPECT_EQ(GetPresentCountForTesting(), presents);

  // A lost device took the frame with its texture: black until the next present.
  SDL_Event reset{};
  reset.type = SDL_RENDER_DEVICE_RESET;
  ASSERT_EQ(SDL_PushEvent(&reset), 1);
  ASSERT_TRUE(PumpEvents());
  CoverTheWindow();
  PushWindowEvent(SDL_WINDOWEVENT_EXPOSED, OurWindowId());
  ASSERT_TRUE(PumpEvents());
  // Neither frame may appear here: the presented one was lost with the texture, and the half-drawn
  // one has not been presented yet.
  ExpectSameBuffer(ReadShownPixels(), FilledBuffer(kBlack), "shown once uncovered after a reset");
  // The reset leaves the back buffer itself alone, so this present shows the picture begun before
  // the reset, and later uncoverings repeat that one.
  ASSERT_EQ(PresentBackBuffer(), 0);
  CoverTheWindow();
  PushWindowEvent(SDL_WINDOWEVENT_EXPOSED, OurWindowId());
  ASSERT_TRUE(PumpEvents());
  ExpectSameBuffer(ReadShownPixels(), halfDrawn, "the frame presented after the reset");
}

// The log says what draws the frames: on the headless driver, SDL's software
// renderer, whose vsync SDL only imitates with a timer.
TEST_F(DrawTest, LogSaysWhatTheRendererReallyIs) {
  const std::string log = ReadLog();
  // The search text ends in a newline, so the log line must stop after the vsync part and carry
  // nothing more.
  EXPECT_NE(
      log.find("StartVideo: renderer software, a software rasteriser, vsync imitated by SDL\n"),
      std::string::npos)
      << log;
}

// Works on strings alone, so it needs no fixture and no running library.
TEST(RendererTest, SoftwareRasterisersAreToldFromDevices) {
  struct Case {
    const char* glRenderer;
    bool software;
  };
  // The hard cases are the near misses: one graphics card names LLVM too, because its driver
  // compiles with it, so that word alone does not mean software. An empty name counts as a device.
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},  // Mesa's swrast
      {"GDI Generic", true},
      {"Apple Software Renderer", true},
      {"D3D12 (Microsoft Basic Render Driver)", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
      {"virgl (Mesa Intel(R) UHD Graphics 620)", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSoftwareRasteriserForTesting(c.glRenderer), c.software) << c.glRenderer;
  }
}

// ---- Clearing and colours ----

TEST_F(DrawTest, ClearFillsEverythingBlack) {
  // Without the grey first, a clear that did nothing could pass on a buffer that was black
  // already.
  FillBackground();
  EXPECT_EQ(ClearDrawTarget(), 0);
  ExpectSameBuffer(BackBuffer(), FilledBuffer(kBlack), "cleared");
}

TEST(ColorTest, MakeColorPacksAndClamps) {
  struct Case {
    int r, g, b;
    ColorValue expected;
  };
  // Each channel is clamped to 0 to 255 by itself before packing: (-1, 256, 128) becomes 0, 255,
  // 128 and gives 0x00FF80. An out-of-range channel must not spill into its neighbour.
  const Case cases[] = {
      {0, 0, 0, 0x000000},
      {255, 255, 255, 0xFFFFFF},
      {1, 2, 3, 0x010203},
      {255, 0, 0, 0xFF0000},
      {0, 255, 0, 0x00FF00},
      {0, 0, 255, 0x0000FF},
      {-1, 256, 128, 0x00FF80},
      {300, -300, 1000, 0xFF00FF},
      {INT_MIN, INT_MAX, 0, 0x00FF00},
      {INT_MAX, INT_MIN, INT_MAX, 0xFF00FF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MakeColor(c.r, c.g, c.b), c.expected) << c.r << "," << c.g << "," << c.b;
    // The top byte stays clear, so no input, however extreme, gives a negative colour.
    EXPECT_GE(MakeColor(c.r, c.g, c.b), 0);
  }
}

// ---- Images ----

TEST_F(DrawTest, OpaqueCopiesBlackAndTransparentSkipsIt) {
  const ImageHandle image = LoadPicture("small.bmp", kSmall);
  ASSERT_GE(image, 0);
  FillBackground();
  EXPECT_EQ(DrawImage(10, 20, image, 0), 0);
  EXPECT_EQ(DrawImage(30, 20, image, 1), 0);
  // Written as [row][column], like the picture. The two tables differ only at the black pixels,
  // where the transparent draw lets the background through.
  const uint32_t opaque[2][3] = {{kRed, kGreen, kBlack}, {kBlue, kBlack, kWhite}};
  const uint32_t transparent[2][3] = {{kRed, kGreen, kBackground}, {kBlue, kBackground, kWhite}};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(Pixel(10 + x, 20 + y), opaque[y][x]) << x << "," << y;
      EXPECT_EQ(Pixel(30 + x, 20 + y), transparent[y][x]) << x << "," << y;
    }
  }
  // Nothing around either copy is touched.
  for (const auto& [x, y] : {std::pair{9, 20}, {13, 20}, {10, 19}, {10, 22}, {33, 21}, {29, 21}}) {
    // The copies cover columns 10 to 12 and 30 to 32 on rows 20 and 21, so these are the nearest
    // pixels outside: 13 is the first column past the left copy, 22 the first row below it.
    EXPECT_EQ(Pixel(x, y), kBackground) << x << "," << y;
  }
}

// Only exact black is transparent: one step from it in any channel is a colour,
// drawn as it is, from every kind of file that can hold it exactly.
TEST_F(DrawTest, NearBlackIsDrawnWhereOnlyExactBlackIsSkipped) {
  constexpr uint32_t kBlue1 = 0x000001;
  constexpr uint32_t kGreen1 = 0x000100;
  constexpr uint32_t kRed1 = 0x010000;
  constexpr uint32_t kGrey1 = 0x010101;
  constexpr uint32_t kCyan1 = 0x000101;
  constexpr uint32_t kYellow1 = 0x010100;
  const bmp::Picture nearBlack{
      4, 2, {kBlue1, kGreen1, kRed1, kBlack, kGrey1, kBlack, kCyan1, kYellow1}};
  const uint32_t plain[2][4] = {{kBlue1, kGreen1, kRed1, kBackground},
                                {kGrey1, kBackground, kCyan1, kYellow1}};
  // The columns of each row are reversed and the rows keep their order, so the black in the last
  // column of row 0 comes first here.
  const uint32_t mirrored[2][4] = {{kBackground, kRed1, kGreen1, kBlue1},
                                   {kYellow1, kCyan1, kBackground, kGrey1}};
  struct LayoutCase {
    const char* name;
    bmp::Layout layout;
  };
  // The picture has seven distinct colours, which fit even the 16 entries of a 4-bit palette.
  // Formats with 5 or 6 bits a channel are left out, because a channel value of 1 does not survive
  // in them.
  const LayoutCase layouts[] = {
      {"24 bits", {}},
      {"32 bits", {.bitsPerPixel = 32}},
      {"32 bits with masks", {.bitsPerPixel = 32, .compression = bmp::kBitfields}},
      {"8-bit palette", {.bitsPerPixel = 8}},
      {"4-bit palette", {.bitsPerPixel = 4}},
  };
  for (const LayoutCase& c : layouts) {
    SCOPED_TRACE(c.name);
    const ImageHandle image = LoadPicture("near_black.bmp", nearBlack, c.layout);
    ASSERT_GE(image, 0);
    // Needed for each layout: pixels left by the previous one would hide a draw that did nothing.
    FillBackground();
    EXPECT_EQ(DrawImage(10, 20, image, 1), 0);
    EXPECT_EQ(DrawImageMirrored(20, 20, image, 1), 0);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(Pixel(10 + x, 20 + y), plain[y][x]) << "at " << x << "," << y;
        EXPECT_EQ(Pixel(20 + x, 20 + y), mirrored[y][x]) << "mirrored, at " << x << "," << y;
      }
    }
    for (const auto& [x, y] : {std::pair{9, 20}, {14, 21}, {19, 20}, {24, 21}, {10, 22}}) {
      EXPECT_EQ(Pixel(x, y), kBackground) << "around, at " << x << "," << y;
    }
  }
}

TEST_F(DrawTest, MirroredFlipsWithinTheSameRectangle) {
  const ImageHandle image = LoadPicture("small.bmp", kSmall);
  ASSERT_GE(image, 0);
  FillBackground();
  EXPECT_EQ(DrawImageMirrored(10, 20, image, 0), 0);
  EXPECT_EQ(DrawImageMirrored(30, 20, image, 1), 0);
  // The picture still covers columns 10 to 12 when mirrored; only the order within them is
  // reversed. The checks on columns 9 and 13 below catch a flip about the wrong axis.
  const uint32_t opaque[2][3] = {{kBlack, kGreen, kRed}, {kWhite, kBlack, kBlue}};
  const uint32_t transparent[2][3] = {{kBackground, kGreen, kRed}, {kWhite, kBackground, kBlue}};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(Pixel(10 + x, 20 + y), opaque[y][x]) << x << "," << y;
      EXPECT_EQ(Pixel(30 + x, 20 + y), transparent[y][x]) << x << "," << y;
    }
  }
  EXPECT_EQ(Pixel(9, 20), kBackground);
  EXPECT_EQ(Pixel(13, 20), kBackground);
}

TEST_F(DrawTest, AFullScreenPictureDrawsExactly) {
  const bmp::Picture picture =
      bmp::MakePicture(kWidth, kHeight, {kRed, kBlack, kGreen, 0x0A0B0C, kBlue, kWhite, 0x808080});
  const ImageHandle image = LoadPicture("full.bmp", picture);
  ASSERT_GE(image, 0);
  FillBackground();
  EXPECT_EQ(DrawImage(0, 0, image, 0), 0);
  // The picture is exactly as large as the back buffer and drawn at its origin, so its own pixels
  // are the expected result and no model is needed.
  ExpectSameBuffer(BackBuffer(), picture.pixels, "full screen");
}

// Every kind of draw against the slow model, at every edge, past every edge and at
// coordinates where x + width no longer fits an int.
TEST_F(DrawTest, ImagesAreClippedAtEveryEdge) {
  // Near-black pixels too, which a transparent draw must keep.
  const bmp::Picture sprite =
      bmp::MakePicture(5, 3, {kRed, kBlack, kGreen, kBlue, kWhite, 0x000001, 0x010000});
  // Larger than the screen by 60 columns and 20 rows, so a single draw can be cut off on opposite
  // sides at once.
  const bmp::Picture large =
      bmp::MakePicture(700, 500, {kBlack, kRed, kGreen, kBlue, kWhite, 0x654321});
  const ImageHandle spriteImage = LoadPicture("sprite.bmp", sprite);
  const ImageHandle largeImage = LoadPicture("large.bmp", large);
  ASSERT_GE(spriteImage, 0);
  ASSERT_GE(largeImage, 0);

  struct Case {
    const char* name;
    bool large;
    int x, y;
  };
  // The sprite is 5 by 3. At x = -4 only its last column shows, at column 0, and at x = -5 nothing
  // does. At INT_MAX - 2 adding the width of 5 would overflow, as would the height of 3 at INT_MAX
  // - 1. The large picture at (-699, -499) shows just its last pixel, in the top-left corner.
  const Case cases[] = {
      {"inside", false, 100, 100},
      {"over the left edge", false, -2, 100},
      {"one column in on the left", false, -4, 100},
      {"just outside the left", false, -5, 100},
      {"over the right edge", false, 637, 100},
      {"one column in on the right", false, 639, 100},
      {"just outside the right", false, 640, 100},
      {"over the top", false, 100, -1},
      {"one row in at the top", false, 100, -2},
      {"just outside the top", false, 100, -3},
      {"over the bottom", false, 100, 478},
      {"one row in at the bottom", false, 100, 479},
      {"just outside the bottom", false, 100, 480},
      {"top-left corner", false, -2, -1},
      {"top-right corner", false, 637, -2},
      {"bottom-left corner", false, -3, 478},
      {"bottom-right corner", false, 638, 479},
      {"far left", false, INT_MIN, 100},
      {"far right", false, INT_MAX, 100},
      {"far up", false, 100, INT_MIN},
      {"far down", false, 100, INT_MAX},
      {"far right where x + width overflows", false, INT_MAX - 2, 100},
      {"far down where y + height overflows", false, 100, INT_MAX - 1},
      {"far corners", false, INT_MIN, INT_MAX},
      {"larger than the screen, centred", true, -30, -10},
      {"larger than the screen, at the origin", true, 0, 0},
      {"larger than the screen, flush right and bottom", true, -60, -20},
      {"larger than the screen, one pixel left", true, 639, 479},
      {"larger than the screen, one pixel right", true, -699, -499},
      {"larger than the screen, far left", true, INT_MIN + 1, 0},
  };
  for (const Case& c : cases) {
    const bmp::Picture& picture = c.large ? large : sprite;
    for (const bool mirrored : {false, true}) {
      for (const bool transparent : {false, true}) {
        FillBackground();
        const ImageHandle image = c.large ? largeImage : spriteImage;
        const int result = mirrored ? DrawImageMirrored(c.x, c.y, image, transparent ? 1 : 0)
                                    : DrawImage(c.x, c.y, image, transparent ? 1 : 0);
        // A draw that is clipped away entirely still succeeds; -1 is for handles that name no
        // image.
        EXPECT_EQ(result, 0) << c.name;
        std::vector<uint32_t> expected = FilledBuffer(kBackground);
        ModelDraw(expected, picture, c.x, c.y, mirrored, transparent);
        ExpectSameBuffer(BackBuffer(), expected,
                         std::string(c.name) + (mirrored ? ", mirrored" : "") +
                             (transparent ? ", transparent" : ", opaque"));
      }
    }
  }
}

TEST_F(DrawTest, UnknownHandlesDrawNothing) {
  const ImageHandle image = LoadPicture("small.bmp", kSmall);
  // Must be exactly 0, not merely valid: handles 1 and 2 are used below as unknown ones, which
  // holds only if this is the first and only image.
  ASSERT_EQ(image, 0);
  FillBackground();
  for (const ImageHandle handle : {-1, 1, 2, 1000, INT_MAX, INT_MIN, -2}) {
    EXPECT_EQ(DrawImage(0, 0, handle, 0), -1) << handle;
    EXPECT_EQ(DrawImageMirrored(0, 0, handle, 1), -1) << handle;
  }
  ExpectSameBuffer(BackBuffer(), FilledBuffer(kBackground), "after unknown handles");

  // A new start of the library forgets the old images.
  ShutDownLibrary();
  ASSERT_EQ(InitializeLibrary(), 0);
  ASSERT_EQ(SelectDrawTarget(BackBufferTarget), 0);
  // The old handle is refused although its number is about to be given out again: handles start
  // over at 0 after a restart, as the next load shows. A handle kept across a restart can thus
  // come to name a different image.
  EXPECT_EQ(DrawImage(0, 0, image, 0), -1);
  EXPECT_EQ(LoadPicture("small.bmp", kSmall), 0);
}

// Uses no fixture and relies on the library not running. Calls that need an image or load one
// answer -1, while rectangles, clears and presents do nothing and answer 0.
TEST(StoppedLibraryTest, DrawingDoesNothing) {
  EXPECT_EQ(GetBackBufferPixelsForTesting(), nullptr);
  EXPECT_EQ(DrawImage(0, 0, 0, 0), -1);
  EXPECT_EQ(DrawImageMirrored(0, 0, 0, 0), -1);
  EXPECT_EQ(DrawRectangle(0, 0, 10, 10, 0, 1), 0);
  EXPECT_EQ(ClearDrawTarget(), 0);
  EXPECT_EQ(PresentBackBuffer(), 0);
  EXPECT_EQ(LoadImageFile("fixtures/small.bmp", 0), -1);
}

// ---- Rectangles ----

TEST_F(DrawTest, FilledRectangleLeavesTheEndColumnAndRowOutside) {
  FillBackground();
  // Columns 10 to 12 and rows 20 to 21 are filled, six pixels in all. Column 13 and row 22, the
  // end coordinates, stay background.
  EXPECT_EQ(DrawRectangle(10, 20, 13, 22, MakeColor(255, 0, 0), 1), 0);
  for (int y = 20; y < 22; ++y) {
    for (int x = 10; x < 13; ++x) {
      EXPECT_EQ(Pixel(x, y), 0xFF0000u) << x << "," << y;
    }
  }
  for (const auto& [x, y] : {std::pair{13, 20}, {13, 21}, {10, 22}, {12, 22}, {9, 20}, {10, 19}}) {
    EXPECT_EQ(Pixel(x, y), kBackground) << x << "," << y;
  }
}

TEST_F(DrawTest, OutlineIsOnePixelOfTheSameBox) {
  FillBackground();
  EXPECT_EQ(DrawRectangle(10, 20, 14, 24, MakeColor(0, 0, 255), 0), 0);
  const char* expected[] = {
      // x 9 to 14, y 19 to 24
      "......",  //
      ".####.",  //
      ".#..#.",  //
      ".#..#.",  //
      ".####.",  //
      "......",
  };
  // The map starts one pixel outside the box, so its column 0 is x = 9 and its row 0 is y = 19.
  // The surrounding dots check that the outline does not spill over, the inner ones that it is not
  // filled.
  for (int row = 0; row < 6; ++row) {
    for (int column = 0; column < 6; ++column) {
      const uint32_t want = expected[row][column] == '#' ? 0x0000FFu : kBackground;
      EXPECT_EQ(Pixel(9 + column, 19 + row), want) << 9 + column << "," << 19 + row;
    }
  }
}

TEST_F(DrawTest, RectanglesAreClippedAndEmptyBoxesDrawNothing) {
  struct Case {
    const char* name;
    int x1, y1, x2, y2;
  };
  // An end at 640 puts the right side on column 639, the last visible one; at 641 the side falls
  // on column 640 and the outline has no right line. The boxes across all of int have a width that
  // does not fit an int. The reversed one draws nothing, and the full one fills the screen but
  // shows no outline, as its sides lie far outside.
  const Case cases[] = {
      {"inside", 10, 20, 13, 22},
      {"one pixel", 5, 5, 6, 6},
      {"one column", 50, 50, 51, 60},
      {"two columns", 50, 50, 52, 60},
      {"one row", 50, 50, 60, 51},
      {"whole screen", 0, 0, 640, 480},
      {"the play field's band", 0, 430, 639, 480},
      {"over the top-left", -10, -10, 5, 5},
      {"over the bottom-right", 630, 470, 700, 500},
      {"over the left", -5, 100, 50, 200},
      {"over the top", 100, -5, 200, 50},
      {"right side on the last column", 600, 100, 640, 200},
      {"right side just outside", 600, 100, 641, 200},
      {"bottom side just outside", 100, 400, 200, 481},
      {"across the whole row", -100, 200, 1000, 201},
      {"all of int", INT_MIN, INT_MIN, INT_MAX, INT_MAX},
      {"wholly left", -50, 10, 0, 20},
      {"wholly below", 10, 480, 20, 500},
      {"far right", INT_MAX - 1, 0, INT_MAX, 10},
      {"empty width", 10, 10, 10, 20},
      {"empty height", 10, 10, 20, 10},
      {"reversed", 20, 20, 10, 10},
      {"reversed across int", INT_MAX, 0, INT_MIN, 10},
  };
  const ColorValue color = MakeColor(200, 100, 50);
  for (const Case& c : cases) {
    for (const bool filled : {true, false}) {
      FillBackground();
      // Empty, reversed and wholly clipped boxes are not errors: the answer is 0 for each of them,
      // filled or not.
      EXPECT_EQ(DrawRectangle(c.x1, c.y1, c.x2, c.y2, color, filled ? 1 : 0), 0) << c.name;
      std::vector<uint32_t> expected = FilledBuffer(kBackground);
      ModelRectangle(expected, c.x1, c.y1, c.x2, c.y2, static_cast<uint32_t>(color), filled);
      ExpectSameBuffer(BackBuffer(), expected,
                       std::string(c.name) + (filled ? ", filled" : ", outline"));
    }
  }
}

}  // namespace
