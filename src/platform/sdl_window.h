// Inside the platform layer only: the SDL side of the game window, shared by the window, input and
// graphics code.
#pragma once
#include <SDL.h>

#include "platform/gfx_math.h"

// The game window, or nullptr before it is made.
SDL_Window* sdl_game_window();
// The window code hands every event to input before it decides what the event means.
void input_handle_event(const SDL_Event& event);
// Input hands the pad code every event: pads plugged in or out, presses shorter than a frame.
void gamepad_handle_event(const SDL_Event& event);
// Where the picture lies in the game window: the window's size in window coordinates, its
// drawable's in pixels, and the rectangle of the drawable the picture is shown in (the filter's).
// Without a window, a 640 x 480 one showing the picture whole.
struct PictureInWindow {
  int ww, wh, dw, dh;
  GfxRect shown;
};
PictureInWindow window_picture_placement();
// The same rectangle in window coordinates.
void input_picture_rect(int* x, int* y, int* w, int* h);
// Whether SDL's video driver of that name draws where nobody can see it (offscreen, dummy). SDL
// falls back on such a driver by itself when no desktop answers.
bool sdl_driver_is_headless(const char* driver);
