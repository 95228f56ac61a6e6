#include "platform/dialog.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/error_window.h"
#include "platform/sdl_window.h"
#include "platform/text.h"

static bool stderr_only = false;

void dialog_use_stderr_only(bool on) { stderr_only = on; }

bool sdl_driver_is_headless(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// Whether a box could be seen by anyone: a desktop is there and SDL is not drawing offscreen.
static bool display_available() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return !sdl_driver_is_headless(SDL_GetCurrentVideoDriver());
  if (sdl_driver_is_headless(SDL_GetHint(SDL_HINT_VIDEODRIVER))) return false;
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

void platform_error_box(const char* caption_cp932, const char* text_cp932) {
  char caption[512], text[1024];
  cp932_to_utf8(caption_cp932 ? caption_cp932 : "", caption, sizeof caption);
  cp932_to_utf8(text_cp932 ? text_cp932 : "", text, sizeof text);
  platform_error_box_utf8(caption, text);
}

void platform_error_box_utf8(const char* caption, const char* text) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
  std::fflush(stderr);
  if (stderr_only || !display_available()) return;
  // No owner window and one OK button. SDL's box needs a dialog helper or the X core fonts, which
  // many desktops lack; then the game draws its own. Should that fail too, standard error is the
  // only report.
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr) == 0) return;
  error_box_show(caption, text);
}
