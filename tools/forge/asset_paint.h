// Painting on forge pictures: filled and outlined rectangles, discs, lines, noise and camouflage.
// Everything blends with coverage, so edges are smooth, and is clipped to the picture.
#pragma once
#include <cstdint>

#include "asset_layout.h"
#include "asset_write.h"

struct Col {
  float r, g, b;
};
constexpr Col rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }
Col mix(Col a, Col b, float t);
Col scale(Col c, float s);

// Blends colour c over the pixel with opacity `a`; alpha_too also blends the pixel's alpha
// toward 1.
void blend(Image& img, int x, int y, Col c, float a, bool alpha_too = false);
void fill(Image& img, PxRect r, Col c, float a = 1.0f);
void outline(Image& img, PxRect r, Col c, int width = 1, float a = 1.0f);
// Light upper-left edge and dark lower-right edge, as of a raised panel.
void bevel(Image& img, PxRect r, float light, float dark, int width = 1);
void disc(Image& img, float cx, float cy, float radius, Col c, float a = 1.0f);
void ring(Image& img, float cx, float cy, float radius, float width, Col c, float a = 1.0f);
void line(Image& img, float x0, float y0, float x1, float y1, float width, Col c, float a = 1.0f);
// Multiplies the pixels of r by 1 +- strength of fractal noise (grain, dirt, fabric).
void grain(Image& img, PxRect r, uint32_t seed, float cell, float strength);
// Two-colour blotches of c over r where the noise rises above `threshold`.
void blotches(Image& img, PxRect r, uint32_t seed, float cell, float threshold, Col c);
// Fine horizontal or vertical stripes (weave, ribs).
void stripes(Image& img, PxRect r, int period, bool vertical, float strength);
PxRect inset(PxRect r, int by);
PxRect whole(const Image& img);
