// The small things of the 3D scene (bullets in flight, weapons lying about, grenades, props,
// decals, particles) and the 2D primitives every screen and the heads-up display is built from.
// 2D coordinates are pixels of the 640 x 480 picture; colours are ARGB.
#pragma once
#include <cstdint>

#include "objects/particles.h"

constexpr int GLYPH_SHEET = 30;  // texture slot of the 16 x 16 glyph sheet

inline uint32_t argb(int a, int r, int g, int b) {
  return (static_cast<uint32_t>(a & 255) << 24) | (static_cast<uint32_t>(r & 255) << 16) |
         (static_cast<uint32_t>(g & 255) << 8) | static_cast<uint32_t>(b & 255);
}
constexpr uint32_t WHITE = 0xffffffffu;

// --- 3D -------------------------------------------------------------------------------------

void draw_bullets();
void draw_weapon_items();
void draw_grenades();
void draw_articles();
void draw_decals();
void draw_particles();

// Particle indices, farthest from the camera first, ended by -1; rebuilt by sort_particles.
// Particles behind the camera plane are left out.
extern int particle_order[MAX_PARTICLES];
void sort_particles();

// --- 2D -------------------------------------------------------------------------------------

// Untextured rectangle in colour (a, r, g, b).
void fill_rect(float left, float top, float right, float bottom, int r, int g, int b, int a);
// The whole texture of a slot over a rectangle, tinted white with `alpha`.
void draw_picture(float left, float top, float right, float bottom, int alpha, int texture_slot);
// Untextured one-pixel line.
void draw_line(float x1, float y1, float x2, float y2, uint32_t colour);
// Glyph `c` (a byte: cell c % 16, c / 16) of the texture set now, over (x, y)-(x + w, y + h).
void draw_glyph(int c, float x, float y, float w, float h, uint32_t colour);
// Sheet text, byte by byte (a line feed is a glyph like any other). _right ends the text at x,
// _centered centres it between left and right.
void draw_text(const char* text, int texture_slot, float x, float y, float w, float h,
               uint32_t colour);
void draw_text_right(const char* text, int texture_slot, float x, float y, float w, float h,
                     uint32_t colour);
void draw_text_centered(const char* text, int texture_slot, float left, float right, float y,
                        float w, float h, uint32_t colour);
// Text of font slot `font` (code page 932), breaking lines only at line feeds: from (left, top)
// left aligned, or centred between left and right.
void draw_font_text(const char* text, float left, float top, uint32_t colour, int font);
void draw_font_text_centered(const char* text, float left, float right, float top,
                             uint32_t colour, int font);

// The message queue and the timed caption, with their fading.
void draw_messages();
void draw_caption();
