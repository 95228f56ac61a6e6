#include "platform/window.h"

#include <cstdio>

#include "platform/gfx.h"
#include "platform/sdl_window.h"

namespace {

SDL_Window* game_window = nullptr;
bool forced_foreground = false;

constexpr int CLIENT_W = 640;
constexpr int CLIENT_H = 480;
int window_scale = 1;  // the client area is this multiple of 640 x 480

// The OpenGL context the graphics device makes on this window: 3.3 core, double buffered.
void prepare_gl_attributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// The window is not resizable, but without a window manager to honour that (or with one that
// tiles) it can still be made another size: put it back.
void keep_client_size() {
  if (!game_window || (SDL_GetWindowFlags(game_window) & SDL_WINDOW_FULLSCREEN_DESKTOP)) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(game_window, &w, &h);
  if (w != CLIENT_W * window_scale || h != CLIENT_H * window_scale)
    SDL_SetWindowSize(game_window, CLIENT_W * window_scale, CLIENT_H * window_scale);
}

// The largest whole multiple of 640 x 480 the desktop's usable area (without panels and docks)
// holds; 1 at the least, and 1 when the desktop cannot be asked.
int largest_fitting_scale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  int k = gfx_whole_factor(usable.w, usable.h, CLIENT_W, CLIENT_H);
  return k < 1 ? 1 : k;
}

}  // namespace

SDL_Window* sdl_game_window() { return game_window; }

bool window_create(bool fullscreen, int scale) {
  if (game_window) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "veltrane: no window: %s\n", SDL_GetError());
    return false;
  }
  prepare_gl_attributes();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // An offscreen window (the runner's screenshots) is on no desktop: it takes the size asked.
  const char* driver = SDL_GetCurrentVideoDriver();
  bool offscreen = driver && SDL_strcmp(driver, "offscreen") == 0;
  int fits = largest_fitting_scale();
  if (scale == WINDOW_SCALE_AUTO) window_scale = fits;
  else window_scale = scale < 1 ? 1 : !offscreen && scale > fits ? fits : scale;
  if (scale > window_scale && !fullscreen)
    fprintf(stderr, "veltrane: a window %d times 640 x 480 does not fit the desktop; it is %d times\n",
            scale, window_scale);
  // Position (0, 0) and a fixed size, as the game has always opened; the size is the client area.
  game_window = SDL_CreateWindow("Veltrane", 0, 0, CLIENT_W * window_scale,
                                 CLIENT_H * window_scale, flags);
  if (!game_window) {
    // The caller's message says what the player can do; this line says what the system refused.
    fprintf(stderr, "veltrane: no window: %s\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_ShowWindow(game_window);
  SDL_StopTextInput();  // keys are read as keys; no input-method window should come up
  return true;
}

void window_destroy() {
  if (!game_window) return;
  SDL_DestroyWindow(game_window);
  game_window = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool window_exists() { return game_window != nullptr; }

void window_set_title(const char* title) {
  if (game_window) SDL_SetWindowTitle(game_window, title);
}

void* window_handle() { return game_window; }

WindowEvent window_poll_event() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return WINDOW_NO_EVENT;
  SDL_Event event;
  if (!SDL_PollEvent(&event)) return WINDOW_NO_EVENT;
  input_handle_event(event);
  if (event.type == SDL_QUIT) return WINDOW_DESTROYED;
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
    keep_client_size();
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
      game_window && event.window.windowID == SDL_GetWindowID(game_window))
    return WINDOW_DESTROYED;
  return WINDOW_EVENT;
}

bool window_in_foreground() {
  if (forced_foreground) return true;
  return game_window && (SDL_GetWindowFlags(game_window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void window_force_foreground(bool on) { forced_foreground = on; }

void window_client_size(int* w, int* h) {
  *w = *h = 0;
  if (game_window) SDL_GetWindowSize(game_window, w, h);
}

int window_scale_in_use() { return window_scale; }

PictureInWindow window_picture_placement() {
  PictureInWindow p = {CLIENT_W, CLIENT_H, CLIENT_W, CLIENT_H, {0, 0, CLIENT_W, CLIENT_H}};
  if (game_window) {
    SDL_GetWindowSize(game_window, &p.ww, &p.wh);
    SDL_GL_GetDrawableSize(game_window, &p.dw, &p.dh);
    if (p.dw <= 0 || p.dh <= 0) p.dw = p.ww, p.dh = p.wh;
  }
  int pw, ph;
  gfx_placement(p.dw, p.dh, &pw, &ph, &p.shown);
  return p;
}

void input_picture_rect(int* x, int* y, int* w, int* h) {
  PictureInWindow p = window_picture_placement();
  // Drawable pixels to window coordinates (they differ on high-DPI screens).
  *x = p.shown.x * p.ww / p.dw;
  *y = p.shown.y * p.wh / p.dh;
  *w = p.shown.w * p.ww / p.dw;
  *h = p.shown.h * p.wh / p.dh;
}
