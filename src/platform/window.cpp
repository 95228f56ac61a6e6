#include "platform/window.h"

#include "platform/sdl_window.h"

namespace {

SDL_Window* game_window = nullptr;
bool forced_foreground = false;

constexpr int CLIENT_W = 640;
constexpr int CLIENT_H = 480;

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
  if (w != CLIENT_W || h != CLIENT_H) SDL_SetWindowSize(game_window, CLIENT_W, CLIENT_H);
}

}  // namespace

SDL_Window* sdl_game_window() { return game_window; }

bool window_create(bool fullscreen) {
  if (game_window) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  prepare_gl_attributes();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Position (0, 0) and a fixed size, as the game has always opened; the size is the client area.
  game_window = SDL_CreateWindow("Veltrane", 0, 0, CLIENT_W, CLIENT_H, flags);
  if (!game_window) {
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

void input_picture_rect(int* x, int* y, int* w, int* h) {
  int ww = CLIENT_W, wh = CLIENT_H;
  if (game_window) SDL_GetWindowSize(game_window, &ww, &wh);
  // The largest rectangle of the picture's aspect that fits, centred.
  if (ww * CLIENT_H > wh * CLIENT_W) {
    *h = wh;
    *w = wh * CLIENT_W / CLIENT_H;
  } else {
    *w = ww;
    *h = ww * CLIENT_H / CLIENT_W;
  }
  *x = (ww - *w) / 2;
  *y = (wh - *h) / 2;
}
