// Text in a fixed-pitch Japanese face (IPA Gothic), for the briefing and the mission captions.
// Texts are code page 932 bytes, drawn as they are. A character is rasterised into the font's
// glyph texture the first time a text holding it is drawn (the letters and digits at creation);
// after that, drawing it needs no conversion and no allocation. Sizes and positions are in the
// 640 x 480 picture's units; on a larger picture (the render scale) the characters are rasterised
// at the picture's own pixel size, so they stay sharp.
#pragma once
#include <cstdint>

constexpr int FONT_SLOTS = 1;
constexpr const char* FONT_FACE_PATH = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// Creates font `slot` with a cell `height` pixels tall (a half-width character is height / 2
// wide, a full-width one height). False when the face cannot be opened or the slot is outside
// the table; drawing with it then draws nothing.
bool create_font(int slot, int height);
void release_font(int slot);
bool font_ready(int slot);
int font_height(int slot);

// Draws `text` in colour (ARGB) with its first line's top at `top`. Lines break only at line
// feeds (a carriage return is ignored). centered 0: every line starts at `left`; otherwise each
// line is centred between left and right. Nothing is drawn past the picture's right and bottom
// edges (x 640, y 480) nor, when centred, past `right`. A byte sequence that is not a character
// of the code page shows a replacement mark.
void font_draw_text(int slot, const char* text, float left, float right, float top,
                    uint32_t colour, int centered);
// Makes the glyphs of every character of `text` now, so that drawing it later creates nothing
// (for texts known at load time, such as a mission's message lines).
void font_prepare_text(int slot, const char* text);
// Width in pixels of the widest line of `text`.
int font_text_width(int slot, const char* text);
