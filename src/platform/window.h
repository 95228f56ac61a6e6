// The one game window: title "Veltrane", a client area of exactly 640 x 480 (or a whole multiple
// of it, the window scale) that cannot be resized, or the whole screen when the settings ask for
// it (the picture is then scaled up as gfx_math.h describes). Its events are taken one at a time,
// the way the game's message loop expects.
#pragma once

// The window scale that picks the largest multiple the desktop's usable area holds.
constexpr int WINDOW_SCALE_AUTO = 0;
// Makes the window; `scale` is 1 .. any (more than fits is the largest that fits) or
// WINDOW_SCALE_AUTO.
bool window_create(bool fullscreen, int scale = 1);
// The multiple of 640 x 480 the window was made with.
int window_scale_in_use();
void window_destroy();
bool window_exists();
// Another title for the window than the game's (the setup program shares the window code).
void window_set_title(const char* title);
// An opaque handle for libraries that want "the game window".
void* window_handle();

enum WindowEvent {
  WINDOW_NO_EVENT,     // nothing was waiting
  WINDOW_EVENT,        // one event was taken and handled
  WINDOW_DESTROYED,    // the window was closed or the program was asked to quit
};
// Takes and handles one waiting event, if any.
WindowEvent window_poll_event();

// Whether the window is the one the user is working in (it has input focus). A runner without
// a visible window can declare it always in front.
bool window_in_foreground();
void window_force_foreground(bool on);

// The size of the client area in window coordinates (0 x 0 without a window).
void window_client_size(int* w, int* h);
