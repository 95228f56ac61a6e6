// The error box the game draws itself, for desktops where SDL's own box cannot come up (an X
// server without the core fonts it draws with, a Wayland desktop without a dialog helper). It is
// a plain window of its own: the text in the game's Japanese-capable face, wrapped to lines no
// wider than ERROR_BOX_TEXT_WIDTH, and one OK button centred below it. It needs no OpenGL, so it
// also reports a graphics device that would not start. Texts are UTF-8.
#pragma once
#include <cstdint>
#include <vector>

constexpr int ERROR_BOX_TEXT_PIXELS = 16;   // the face's size
constexpr int ERROR_BOX_TEXT_WIDTH = 480;   // the widest line
constexpr int ERROR_BOX_MARGIN = 16;        // round the text, and between the text and the button
constexpr int ERROR_BOX_MIN_WIDTH = 240;    // so that a short text still leaves room for the title
constexpr int ERROR_BOX_MAX_LINES = 24;     // lines past these are left out
constexpr int ERROR_BOX_BUTTON_W = 88;
constexpr int ERROR_BOX_BUTTON_H = 28;

// The box's picture, as its window shows it: pixels are 0xAARRGGBB, row after row.
struct ErrorBoxPicture {
  int width = 0, height = 0;
  int lines = 0;  // text lines drawn
  int button_x = 0, button_y = 0;  // the OK button's top left corner
  std::vector<uint32_t> pixels;
};

// Lays out and draws the box for `text`. False when no face could be opened.
bool error_box_draw(const char* text, ErrorBoxPicture* picture);

// Shows the box in a window titled `caption` and waits until the person dismisses it: the OK
// button, Enter, Space, Escape or the window's close button. While it is up the mouse is let go
// (a mission holds it) and events for the game window are dropped, as every error ends the game;
// a request to quit ends the box and is handed on to the game. False when no window could be shown: then nobody saw the text.
bool error_box_show(const char* caption, const char* text);
