/*
 * Paints shapes and noise into a float picture in place, each call working over what earlier calls
 * left. Flat and shaped painting ends in blend, which drops pixels outside the picture and applies
 * the opacity. Discs, rings and lines measure a signed distance from each pixel's centre to the
 * shape and turn it into coverage. Grain and stripes instead multiply the existing colour, writing
 * pixels directly, so their loops must be clipped to the picture first.
 */
#include "asset_paint.h"

#include <algorithm>
#include <cmath>

Col mix(Col a, Col b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Col scale(Col c, float s) { return {c.r * s, c.g * s, c.b * s}; }

// Moves each channel the fraction `a` of the way to c. The shapes below leave alpha_too off, so
// they change colour but not the picture's alpha.
void blend(Image& img, int x, int y, Col c, float a, bool alpha_too) {
  if (x < 0 || y < 0 || x >= img.w || y >= img.h || a <= 0.0f) return;
  if (a > 1.0f) a = 1.0f;
  float* p = pixel(img, x, y);
  p[0] += (c.r - p[0]) * a;
  p[1] += (c.g - p[1]) * a;
  p[2] += (c.b - p[2]) * a;
  if (alpha_too) p[3] += (1.0f - p[3]) * a;
}

// A negative `by` grows the rectangle. Shrinking past the middle crosses the edges, and fill then
// paints nothing.
PxRect inset(PxRect r, int by) { return {r.x0 + by, r.y0 + by, r.x1 - by, r.y1 - by}; }
PxRect whole(const Image& img) { return {0, 0, img.w, img.h}; }

void fill(Image& img, PxRect r, Col c, float a) {
  for (int y = std::max(r.y0, 0); y < std::min(r.y1, img.h); ++y)
    for (int x = std::max(r.x0, 0); x < std::min(r.x1, img.w); ++x) blend(img, x, y, c, a);
}

void outline(Image& img, PxRect r, Col c, int width, float a) {
  fill(img, {r.x0, r.y0, r.x1, r.y0 + width}, c, a);
  fill(img, {r.x0, r.y1 - width, r.x1, r.y1}, c, a);
  // The side strips stop short of the top and bottom ones so that corners are blended once; at a =
  // 0.5 a second pass would raise them to 0.75.
  fill(img, {r.x0, r.y0 + width, r.x0 + width, r.y1 - width}, c, a);
  fill(img, {r.x1 - width, r.y0 + width, r.x1, r.y1 - width}, c, a);
}

void bevel(Image& img, PxRect r, float light, float dark, int width) {
  fill(img, {r.x0, r.y0, r.x1, r.y0 + width}, {1, 1, 1}, light);
  fill(img, {r.x0, r.y0, r.x0 + width, r.y1}, {1, 1, 1}, light);
  // The dark strips come after the light ones and so win where they meet, at the top-right and
  // bottom-left corners.
  fill(img, {r.x0, r.y1 - width, r.x1, r.y1}, {0, 0, 0}, dark);
  fill(img, {r.x1 - width, r.y0, r.x1, r.y1}, {0, 0, 0}, dark);
}

namespace {

// Coverage of a pixel by a shape given as a signed distance (negative inside).
float coverage(float dist) { return std::clamp(0.5f - dist, 0.0f, 1.0f); }

}  // namespace

void disc(Image& img, float cx, float cy, float radius, Col c, float a) {
  // The extra pixel on each side leaves room for the soft edge; blend discards whatever falls off
  // the picture.
  int x0 = int(std::floor(cx - radius - 1)), x1 = int(std::ceil(cx + radius + 1));
  int y0 = int(std::floor(cy - radius - 1)), y1 = int(std::ceil(cy + radius + 1));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - radius;
      blend(img, x, y, c, a * coverage(d));
    }
}

void ring(Image& img, float cx, float cy, float radius, float width, Col c, float a) {
  float outer = radius + width * 0.5f;
  int x0 = int(std::floor(cx - outer - 1)), x1 = int(std::ceil(cx + outer + 1));
  int y0 = int(std::floor(cy - outer - 1)), y1 = int(std::ceil(cy + outer + 1));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      // Distance to the circle line less half the width: radius 10 and width 2 paint from 9 to 11.
      float d = std::fabs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - radius) - width * 0.5f;
      blend(img, x, y, c, a * coverage(d));
    }
}

void line(Image& img, float x0, float y0, float x1, float y1, float width, Col c, float a) {
  float minx = std::min(x0, x1) - width - 1, maxx = std::max(x0, x1) + width + 1;
  float miny = std::min(y0, y1) - width - 1, maxy = std::max(y0, y1) + width + 1;
  float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  for (int y = int(std::floor(miny)); y <= int(std::ceil(maxy)); ++y)
    for (int x = int(std::floor(minx)); x <= int(std::ceil(maxx)); ++x) {
      float px = x + 0.5f - x0, py = y + 0.5f - y0;
      // t is the nearest point along the segment; clamping it rounds the ends. A zero-length line
      // keeps t at 0 and becomes a dot.
      float t = len2 > 0.0f ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
      float d = std::hypot(px - t * dx, py - t * dy) - width * 0.5f;
      blend(img, x, y, c, a * coverage(d));
    }
}

void grain(Image& img, PxRect r, uint32_t seed, float cell, float strength) {
  for (int y = std::max(r.y0, 0); y < std::min(r.y1, img.h); ++y)
    for (int x = std::max(r.x0, 0); x < std::min(r.x1, img.w); ++x) {
      // Noise is sampled at picture coordinates, not relative to r, so adjoining rectangles with
      // the same seed and cell continue one pattern. `cell` must not be 0.
      float n = fractal_noise(x / cell, y / cell, seed, 4) * 2.0f - 1.0f;
      float k = 1.0f + n * strength;
      float* p = pixel(img, x, y);
      for (int i = 0; i < 3; ++i) p[i] = std::clamp(p[i] * k, 0.0f, 1.0f);
    }
}

void blotches(Image& img, PxRect r, uint32_t seed, float cell, float threshold, Col c) {
  for (int y = std::max(r.y0, 0); y < std::min(r.y1, img.h); ++y)
    for (int x = std::max(r.x0, 0); x < std::min(r.x1, img.w); ++x) {
      float n = fractal_noise(x / cell, y / cell, seed, 3);
      // Opacity climbs from 0 at the threshold to full 1/12 above it, giving blotches a narrow
      // soft border.
      blend(img, x, y, c, std::clamp((n - threshold) * 12.0f, 0.0f, 1.0f));
    }
}

void stripes(Image& img, PxRect r, int period, bool vertical, float strength) {
  for (int y = std::max(r.y0, 0); y < std::min(r.y1, img.h); ++y)
    for (int x = std::max(r.x0, 0); x < std::min(r.x1, img.w); ++x) {
      int k = vertical ? x : y;
      // Counted from the picture's edge: period 4 in a rectangle starting at 10 marks 12, 16, 20.
      // `period` must not be 0.
      if ((k % period) != 0) continue;
      float* p = pixel(img, x, y);
      for (int i = 0; i < 3; ++i) p[i] = std::clamp(p[i] * (1.0f - strength), 0.0f, 1.0f);
    }
}
