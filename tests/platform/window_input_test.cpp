// The window and input layer on SDL's offscreen driver, fed with synthetic events.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "platform/gfx.h"
#include "platform/input.h"
#include "platform/window.h"

namespace {

class WindowInput : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window_create(false)) << SDL_GetError();
    drain();
  }
  void TearDown() override { window_destroy(); }
  static void drain() {
    while (window_poll_event() != WINDOW_NO_EVENT) {
    }
  }
  static void push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&e);
  }
  static void push_key(SDL_EventType type, SDL_Scancode sc) {
    SDL_Event e = {};
    e.type = type;
    e.key.windowID = SDL_GetWindowID((SDL_Window*)window_handle());
    e.key.keysym.scancode = sc;
    push(e);
  }
  static void push_motion(int x, int y, int dx, int dy) {
    SDL_Event e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x, e.motion.y = y, e.motion.xrel = dx, e.motion.yrel = dy;
    push(e);
  }
};

TEST_F(WindowInput, ClientAreaIs640By480) {
  int w = 0, h = 0;
  window_client_size(&w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_EQ(SDL_GetWindowFlags((SDL_Window*)window_handle()) & SDL_WINDOW_RESIZABLE, 0u);
  EXPECT_STREQ(SDL_GetWindowTitle((SDL_Window*)window_handle()), "Veltrane");
}

// Whether handling every waiting event saw the window destroyed.
bool destroyed_by(SDL_Event e) {
  SDL_PushEvent(&e);
  bool destroyed = false;
  for (WindowEvent got; (got = window_poll_event()) != WINDOW_NO_EVENT;)
    destroyed = destroyed || got == WINDOW_DESTROYED;
  return destroyed;
}

TEST_F(WindowInput, QuitAndCloseEndTheLoop) {
  SDL_Event quit = {};
  quit.type = SDL_QUIT;
  EXPECT_TRUE(destroyed_by(quit));
  SDL_Event close = {};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = SDL_GetWindowID((SDL_Window*)window_handle());
  EXPECT_TRUE(destroyed_by(close));
  SDL_Event other = {};
  other.type = SDL_KEYUP;
  other.key.keysym.scancode = SDL_SCANCODE_A;
  EXPECT_FALSE(destroyed_by(other));
}

// A tap that goes down and up between two snapshots is seen in the next snapshot only.
TEST_F(WindowInput, TapsBetweenSnapshotsAreNotLost) {
  const struct {
    SDL_Scancode scancode;
    int vk;
    int either_side;
  } cases[] = {
      {SDL_SCANCODE_W, 'W', 0},          {SDL_SCANCODE_1, '1', 0},
      {SDL_SCANCODE_0, '0', 0},          {SDL_SCANCODE_RETURN, 13, 0},
      {SDL_SCANCODE_KP_4, 100, 0},       {SDL_SCANCODE_KP_0, 96, 0},
      {SDL_SCANCODE_F12, 123, 0},        {SDL_SCANCODE_ESCAPE, 27, 0},
      {SDL_SCANCODE_HOME, 36, 0},        {SDL_SCANCODE_COMMA, 188, 0},
      {SDL_SCANCODE_SLASH, 191, 0},      {SDL_SCANCODE_NONUSBACKSLASH, 226, 0},
      {SDL_SCANCODE_KP_PERIOD, 110, 0},  {SDL_SCANCODE_LSHIFT, 160, 16},
      {SDL_SCANCODE_RCTRL, 163, 17},
  };
  uint8_t keys[256];
  for (const auto& c : cases) {
    push_key(SDL_KEYDOWN, c.scancode);
    push_key(SDL_KEYUP, c.scancode);
    drain();
    input_read_keys(keys);
    EXPECT_EQ(keys[c.vk], 0x80) << c.vk;
    if (c.either_side) {
      EXPECT_EQ(keys[c.either_side], 0x80) << c.vk;
    }
    EXPECT_EQ(keys[0], 0) << "code 0 must never be down";
    input_read_keys(keys);
    EXPECT_EQ(keys[c.vk], 0) << c.vk;
  }
  SDL_Event click = {};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_RIGHT;
  push(click);
  drain();
  input_read_keys(keys);
  EXPECT_EQ(keys[2], 0x80);
  EXPECT_EQ(keys[1], 0);
}

TEST_F(WindowInput, PointerFollowsTheMouse) {
  int x, y;
  input_show_cursor(true);
  push_motion(100, 50, 0, 0);
  drain();
  input_get_cursor(&x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
  // With the cursor hidden and the game recentring it, the pointer moves by the motion, from
  // wherever the game put it, and stays on the picture.
  input_show_cursor(false);
  input_set_cursor(320, 240);
  push_motion(0, 0, 15, -7);
  drain();
  input_get_cursor(&x, &y);
  EXPECT_EQ(x, 335);
  EXPECT_EQ(y, 233);
  push_motion(0, 0, -5000, 5000);
  drain();
  input_get_cursor(&x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 479);
  // Once the game stops recentring (a menu), the pointer is where the mouse is again.
  uint8_t keys[256];
  for (int frame = 0; frame < 3; ++frame) input_read_keys(keys);
  push_motion(200, 100, 1, 1);
  drain();
  input_get_cursor(&x, &y);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 100);
  input_show_cursor(true);
}

}  // namespace

namespace {

int pointer_after_motion_to(int wx, int wy, int* py) {
  SDL_Event e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = wx, e.motion.y = wy;
  SDL_PushEvent(&e);
  while (window_poll_event() != WINDOW_NO_EVENT) {
  }
  int x;
  input_get_cursor(&x, py);
  return x;
}

// What the system says after the window's size changed, handled as the game's loop handles it.
void tell_window_resized() {
  SDL_Event resized = {};
  resized.type = SDL_WINDOWEVENT;
  resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  resized.window.windowID = SDL_GetWindowID((SDL_Window*)window_handle());
  SDL_PushEvent(&resized);
  while (window_poll_event() != WINDOW_NO_EVENT) {
  }
}

// Full screen fills the desktop, and the picture is scaled up to it.
TEST(FullScreenWindow, FillsTheDesktop) {
  ASSERT_TRUE(window_create(true)) << SDL_GetError();
  EXPECT_NE(SDL_GetWindowFlags((SDL_Window*)window_handle()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
  int w = 0, h = 0, y = 0;
  window_client_size(&w, &h);
  SDL_DisplayMode desktop;
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
  EXPECT_EQ(w, desktop.w);
  EXPECT_EQ(h, desktop.h);
  input_show_cursor(true);
  EXPECT_EQ(pointer_after_motion_to(w / 2, h / 2, &y), 320);
  EXPECT_EQ(y, 240);
  window_destroy();
}

// A window of another shape shows the picture between bars; the pointer maps back onto it.
// A windowed window that something else resized gets its size back.
TEST(FullScreenWindow, PointerMapsThroughTheLetterbox) {
  ASSERT_TRUE(window_create(false)) << SDL_GetError();
  // The shape of a wide full screen, with bars of 80 left and right. (The window would put its
  // size back on the size event, so that event is dropped.)
  SDL_SetWindowSize((SDL_Window*)window_handle(), 800, 480);
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_WINDOWEVENT);
  int w = 0, h = 0;
  window_client_size(&w, &h);
  ASSERT_EQ(w, 800);
  input_show_cursor(true);
  const struct {
    int wx, wy, px, py;
  } cases[] = {
      {400, 240, 320, 240}, {80, 0, 0, 0}, {719, 479, 639, 479},
      {10, 10, 0, 10},  // on a bar: the nearest picture edge
      {790, 300, 639, 300},
  };
  for (const auto& c : cases) {
    int y = 0;
    EXPECT_EQ(pointer_after_motion_to(c.wx, c.wy, &y), c.px) << c.wx << "," << c.wy;
    EXPECT_EQ(y, c.py) << c.wx << "," << c.wy;
  }
  tell_window_resized();
  window_client_size(&w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  window_destroy();
}

// A window a whole multiple of 640 x 480, put back to that size when something resizes it; the
// pointer maps through the place the filter shows the picture in. The offscreen driver's desktop
// is 1024 x 768: auto is 1 there, and a window on no screen takes the multiple asked.
TEST(ScaledWindow, SizeAndPointerFollowTheScaleAndFilter) {
  struct Case {
    int scale;
    GfxScaleFilter filter;
    int render_scale;
    int w, h;
    int wx, wy, px, py;
  };
  const Case cases[] = {
      {WINDOW_SCALE_AUTO, GFX_FILTER_LINEAR, 1, 640, 480, 639, 0, 639, 0},
      {2, GFX_FILTER_LINEAR, 1, 1280, 960, 641, 479, 320, 239},
      {3, GFX_FILTER_INTEGER, 1, 1920, 1440, 962, 722, 320, 240},
      {3, GFX_FILTER_INTEGER, 2, 1920, 1440, 320 + 1, 240 + 3, 0, 1},  // 1 x of 1280 x 960
      {3, GFX_FILTER_NEAREST, GFX_RENDER_NATIVE, 1920, 1440, 1919, 1439, 639, 479},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    gfx_set_scaling(c.filter, c.render_scale);
    ASSERT_TRUE(window_create(false, c.scale)) << SDL_GetError();
    int w = 0, h = 0;
    window_client_size(&w, &h);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    EXPECT_EQ(window_scale_in_use() * 640, c.w);
    input_show_cursor(true);
    int y = 0;
    EXPECT_EQ(pointer_after_motion_to(c.wx, c.wy, &y), c.px);
    EXPECT_EQ(y, c.py);
    SDL_SetWindowSize((SDL_Window*)window_handle(), 700, 500);
    tell_window_resized();
    window_client_size(&w, &h);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    window_destroy();
  }
  gfx_set_scaling(GFX_FILTER_LINEAR, 1);
}

}  // namespace
