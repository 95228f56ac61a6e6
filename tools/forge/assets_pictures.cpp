// Pictures that are not skins: weapon and prop pictures on their models' layouts, the bullet,
// the particle pictures with alpha, the scope mask, the title logo and the five skies.
#include <algorithm>
#include <cmath>
#include <string>

#include "asset_paint.h"
#include "asset_parts.h"
#include "asset_text.h"

namespace {

// ---- weapons ----

enum Furniture { FURN_POLYMER, FURN_WOOD, FURN_METAL };

struct WeaponLook {
  const char* path;
  Col body, furniture, mag;
  Furniture kind;
  uint32_t seed;
};

// clang-format off
const WeaponLook WEAPON_LOOKS[] = {
    // path                              body                furniture           magazine            furniture kind  seed
    {"data/model/weapon/psg1.bmp",    rgb(38, 40, 42),    rgb(30, 31, 33),    rgb(40, 40, 42),    FURN_POLYMER,   1},
    {"data/model/weapon/mp5.bmp",     rgb(44, 45, 48),    rgb(32, 32, 34),    rgb(36, 36, 38),    FURN_POLYMER,   2},
    {"data/model/weapon/glock18.bmp", rgb(46, 46, 48),    rgb(34, 34, 36),    rgb(30, 30, 32),    FURN_POLYMER,   3},
    {"data/model/weapon/m92f.bmp",    rgb(36, 36, 40),    rgb(28, 28, 30),    rgb(40, 40, 44),    FURN_POLYMER,   4},
    {"data/model/weapon/grenade.bmp", rgb(176, 180, 186), rgb(40, 38, 36),    rgb(140, 144, 150), FURN_METAL,     5},
    {"data/model/weapon/ak47.bmp",    rgb(52, 50, 48),    rgb(140, 72, 34),   rgb(60, 46, 36),    FURN_WOOD,      6},
    {"data/model/weapon/mp5sd.bmp",   rgb(58, 60, 62),    rgb(34, 34, 36),    rgb(40, 40, 42),    FURN_POLYMER,   7},
    {"data/model/weapon/p90.bmp",     rgb(64, 66, 70),    rgb(44, 46, 48),    rgb(52, 52, 56),    FURN_POLYMER,   8},
    {"data/model/weapon/m249.bmp",    rgb(40, 40, 40),    rgb(76, 80, 54),    rgb(80, 84, 58),    FURN_POLYMER,   9},
    {"data/model/weapon/m4.bmp",      rgb(150, 128, 92),  rgb(40, 40, 40),    rgb(140, 118, 84),  FURN_POLYMER,   10},
    {"data/model/weapon/ump.bmp",     rgb(70, 66, 62),    rgb(110, 50, 36),   rgb(100, 54, 40),   FURN_WOOD,      11},
    {"data/model/weapon/mac10.bmp",   rgb(50, 50, 52),    rgb(30, 30, 32),    rgb(44, 44, 46),    FURN_POLYMER,   12},
    {"data/model/weapon/case.bmp",    rgb(36, 36, 38),    rgb(78, 84, 60),    rgb(34, 34, 36),    FURN_POLYMER,   13},
    {"data/model/weapon/cg.bmp",      rgb(40, 42, 40),    rgb(70, 90, 56),    rgb(40, 42, 40),    FURN_POLYMER,   14},
    {"data/model/weapon/glock17.bmp", rgb(42, 42, 44),    rgb(160, 140, 100), rgb(36, 36, 38),    FURN_POLYMER,   15},
    {"data/model/weapon/de.bmp",      rgb(190, 192, 196), rgb(30, 30, 32),    rgb(170, 172, 176), FURN_METAL,     16},
    {"data/model/weapon/aug.bmp",     rgb(150, 156, 150), rgb(120, 126, 120), rgb(90, 94, 90),    FURN_POLYMER,   17},
    {"data/model/weapon/m1.bmp",      rgb(34, 34, 36),    rgb(130, 80, 40),   rgb(34, 34, 36),    FURN_WOOD,      18},
    {"data/model/weapon/famas.bmp",   rgb(40, 46, 42),    rgb(48, 56, 50),    rgb(60, 60, 56),    FURN_POLYMER,   19},
    {"data/model/weapon/mk23.bmp",    rgb(180, 182, 186), rgb(30, 30, 32),    rgb(30, 30, 32),    FURN_POLYMER,   20},
};
// clang-format on

void paint_metal(Image& img, PxRect r, Col c, uint32_t seed) {
  fill(img, r, c);
  grain(img, r, seed, 2.0f, 0.12f);
  // Long streaks of wear along the gun.
  for (int y = r.y0; y < r.y1; ++y) {
    float n = value_noise(0.5f, y * 0.7f, seed + 9) * 0.12f;
    fill(img, {r.x0, y, r.x1, y + 1}, {1, 1, 1}, n);
  }
}

Image paint_weapon(const WeaponLook& w) {
  Image img = make_image(WEAPON_TEX, WEAPON_TEX, 0.2f, 0.2f, 0.2f);
  paint_metal(img, WPN_BODY, w.body, w.seed);
  // Panel lines, an ejection port and pins on the receiver.
  line(img, 0.0f, 20.0f, 64.0f, 20.0f, 1.0f, scale(w.body, 0.5f));
  line(img, 0.0f, 44.0f, 64.0f, 44.0f, 1.0f, scale(w.body, 0.5f));
  fill(img, {20, 24, 44, 36}, scale(w.body, 0.45f));
  bevel(img, {20, 24, 44, 36}, 0.1f, 0.3f);
  for (int x : {8, 54}) disc(img, float(x), 52.0f, 2.0f, scale(w.body, 1.5f));
  bevel(img, inset(WPN_BODY, 0), 0.15f, 0.3f, 2);

  if (w.kind == FURN_WOOD) {
    fill(img, WPN_FURNITURE, w.furniture);
    for (int y = WPN_FURNITURE.y0; y < WPN_FURNITURE.y1; ++y)
      for (int x = WPN_FURNITURE.x0; x < WPN_FURNITURE.x1; ++x) {
        float ring = std::sin(x * 0.25f + fractal_noise(x / 16.0f, y / 4.0f, w.seed, 3) * 9.0f);
        blend(img, x, y, scale(w.furniture, 0.6f), 0.25f + 0.2f * ring);
      }
  } else {
    paint_metal(img, WPN_FURNITURE, w.furniture, w.seed + 1);
    grain(img, WPN_FURNITURE, w.seed + 2, 1.0f, 0.2f);  // stipple
    for (int y = 8; y < 60; y += 6) line(img, 70.0f, float(y), 122.0f, float(y), 1.0f, scale(w.furniture, 0.7f));
  }
  bevel(img, WPN_FURNITURE, 0.1f, 0.25f, 2);

  paint_metal(img, WPN_BARREL, rgb(34, 35, 37), w.seed + 3);
  fill(img, {0, 78, 64, 82}, {1, 1, 1}, 0.12f);  // highlight along the barrel
  paint_metal(img, WPN_MAG, w.mag, w.seed + 4);
  for (int x = 70; x < 126; x += 8) fill(img, {x, 68, x + 2, 92}, scale(w.mag, 0.6f));
  paint_metal(img, WPN_OPTIC, rgb(26, 27, 29), w.seed + 5);
  fill(img, {0, 108, 64, 112}, rgb(60, 62, 66));
  // Lens: deep blue with a bright glint.
  for (int y = WPN_GLASS.y0; y < WPN_GLASS.y1; ++y)
    for (int x = WPN_GLASS.x0; x < WPN_GLASS.x1; ++x) {
      float t = float(y - WPN_GLASS.y0) / 32.0f;
      blend(img, x, y, mix(rgb(90, 150, 200), rgb(10, 20, 60), t), 1.0f);
    }
  disc(img, 74.0f, 104.0f, 3.0f, {1, 1, 1}, 0.8f);
  fill(img, WPN_MARK, rgb(30, 30, 32));
  for (int x = 96; x < 128; x += 4) fill(img, {x, 96, x + 2, 128}, rgb(60, 60, 64));  // rail slots
  return img;
}

Image paint_bullet() {
  Image img = make_image(32, 32, 0.8f, 0.62f, 0.25f);
  grain(img, whole(img), 90, 2.0f, 0.2f);
  fill(img, {0, 0, 32, 8}, rgb(255, 230, 160), 0.6f);  // a bright tracer tint toward the tip
  return img;
}

// ---- props ----

Image paint_can() {
  Image img = make_image(128, 128, 0.75f, 0.1f, 0.1f);
  PxRect side{0, 0, 128, 96};
  grain(img, side, 100, 4.0f, 0.06f);
  for (int x = 0; x < 128; ++x) {  // a white wave round the can
    float y = 48.0f + 10.0f * std::sin(x * 6.2831853f / 64.0f);
    line(img, float(x), y, float(x + 1), y, 6.0f, rgb(245, 245, 245));
  }
  for (int i = 0; i < 2; ++i) {  // the name, as bold bars
    int x0 = 12 + i * 64;
    for (int k = 0; k < 5; ++k) fill(img, {x0 + k * 8, 18, x0 + k * 8 + 5, 32}, rgb(250, 240, 220));
  }
  fill(img, {0, 0, 128, 5}, rgb(200, 200, 205));
  fill(img, {0, 91, 128, 96}, rgb(200, 200, 205));
  fill(img, {0, 96, 128, 128}, rgb(196, 198, 204));
  ring(img, 16.0f, 112.0f, 13.0f, 2.0f, rgb(150, 152, 158));
  fill(img, {12, 104, 22, 110}, rgb(120, 122, 128));  // ring pull
  return img;
}

// The computer picture: case, screen, front panel and keyboard; `screen` tells which screen.
enum Screen { SCREEN_OFF, SCREEN_DESKTOP, SCREEN_TERMINAL };
Image paint_pc(Col plastic, Screen screen) {
  Image img = make_image(128, 128, plastic.r, plastic.g, plastic.b);
  grain(img, {0, 0, 64, 64}, 110, 3.0f, 0.06f);
  for (int y = 40; y < 60; y += 4) fill(img, {8, y, 56, y + 2}, scale(plastic, 0.7f));  // vents
  // Screen in its bezel.
  PxRect glass{70, 6, 122, 52};
  fill(img, {64, 0, 128, 64}, scale(plastic, 0.9f));
  if (screen == SCREEN_OFF) {
    fill(img, glass, rgb(22, 28, 30));
    line(img, 76.0f, 10.0f, 90.0f, 24.0f, 4.0f, {1, 1, 1}, 0.15f);
  } else if (screen == SCREEN_DESKTOP) {
    fill(img, glass, rgb(30, 90, 170));
    fill(img, {74, 12, 104, 34}, rgb(220, 220, 225));
    fill(img, {74, 12, 104, 16}, rgb(20, 40, 140));
    fill(img, {90, 26, 118, 46}, rgb(235, 235, 210));
    fill(img, {90, 26, 118, 30}, rgb(140, 20, 20));
    fill(img, {70, 48, 122, 52}, rgb(190, 190, 190));
  } else {
    fill(img, glass, rgb(6, 16, 8));
    for (int y = 10; y < 50; y += 5) {
      int len = 10 + int(value_noise(float(y), 3.0f, 111) * 38.0f);
      fill(img, {74, y, 74 + len, y + 2}, rgb(60, 230, 90));
    }
  }
  bevel(img, glass, 0.0f, 0.5f, 2);
  disc(img, 118.0f, 58.0f, 2.0f, screen == SCREEN_OFF ? rgb(60, 70, 60) : rgb(60, 255, 80));
  // Front panel: two drive bays, a power button.
  PxRect front{0, 64, 64, 128};
  fill(img, front, scale(plastic, 0.95f));
  for (int i = 0; i < 2; ++i) {
    PxRect bay{8, 70 + i * 12, 56, 79 + i * 12};
    fill(img, bay, scale(plastic, 0.8f));
    bevel(img, bay, 0.3f, 0.3f);
    fill(img, {40, 74 + i * 12, 50, 76 + i * 12}, rgb(40, 40, 40));
  }
  disc(img, 32.0f, 108.0f, 4.0f, scale(plastic, 0.7f));
  disc(img, 44.0f, 108.0f, 1.5f, rgb(60, 255, 80));
  // Keyboard.
  fill(img, {64, 64, 128, 128}, scale(plastic, 0.85f));
  for (int row = 0; row < 5; ++row)
    for (int k = 0; k < 7; ++k) {
      PxRect key{67 + k * 9, 68 + row * 11, 74 + k * 9, 77 + row * 11};
      fill(img, key, scale(plastic, 1.05f));
      bevel(img, key, 0.25f, 0.35f);
    }
  return img;
}

Image paint_chair() {
  Image img = make_image(128, 128, 0.16f, 0.2f, 0.34f);
  grain(img, {0, 0, 128, 64}, 120, 1.5f, 0.25f);
  stripes(img, {0, 0, 128, 64}, 3, true, 0.1f);
  outline(img, {2, 2, 126, 62}, rgb(20, 24, 40), 2);
  fill(img, {0, 64, 64, 128}, rgb(170, 172, 178));
  for (int y = 64; y < 128; ++y) fill(img, {0, y, 64, y + 1}, {1, 1, 1}, 0.3f * std::sin(y * 0.2f) + 0.1f);
  fill(img, {64, 64, 128, 128}, rgb(24, 24, 26));
  grain(img, {64, 64, 128, 128}, 121, 2.0f, 0.2f);
  return img;
}

Image paint_cardboard() {
  Image img = make_image(128, 128, 0.66f, 0.5f, 0.32f);
  PxRect side{0, 0, 128, 96};
  grain(img, side, 130, 6.0f, 0.1f);
  stripes(img, side, 3, true, 0.06f);  // corrugation
  outline(img, side, rgb(120, 88, 54), 2);
  // "This side up" arrows and a printed label.
  for (int x : {30, 48}) {
    line(img, float(x), 70.0f, float(x), 40.0f, 4.0f, rgb(40, 30, 24));
    line(img, float(x), 36.0f, x - 7.0f, 46.0f, 4.0f, rgb(40, 30, 24));
    line(img, float(x), 36.0f, x + 7.0f, 46.0f, 4.0f, rgb(40, 30, 24));
  }
  fill(img, {70, 20, 116, 50}, rgb(236, 232, 220));
  for (int y = 25; y < 48; y += 6) fill(img, {74, y, 112 - (y % 12), y + 2}, rgb(40, 40, 40));
  fill(img, {0, 96, 128, 128}, rgb(190, 160, 100));  // tape
  grain(img, {0, 96, 128, 128}, 131, 3.0f, 0.05f);
  return img;
}

Image paint_cone() {
  Image img = make_image(128, 128, 1.0f, 0.42f, 0.05f);
  grain(img, whole(img), 140, 5.0f, 0.08f);
  fill(img, {0, 24, 128, 38}, rgb(240, 240, 240));
  fill(img, {0, 54, 128, 66}, rgb(240, 240, 240));
  fill(img, {32, 96, 128, 128}, rgb(30, 30, 30));
  return img;
}

// ---- particles and screens ----

// A white puff: soft round alpha broken up by noise; the game tints and fades it.
Image paint_smoke() {
  Image img = make_image(64, 64, 1, 1, 1, 0);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float dx = (x + 0.5f - 32) / 32, dy = (y + 0.5f - 32) / 32;
      float r = std::sqrt(dx * dx + dy * dy);
      float n = fractal_noise(x / 9.0f, y / 9.0f, 150, 4);
      float a = std::fmax(0.0f, 1.0f - r) * (0.4f + 0.9f * n);
      float* p = pixel(img, x, y);
      p[0] = p[1] = p[2] = 0.78f + 0.22f * n;
      p[3] = std::fmin(a * 1.3f, 1.0f);
      if (x == 0 || y == 0 || x == 63 || y == 63) p[3] = 0;
    }
  return img;
}

// A star of flame: bright core, orange spikes.
Image paint_flash() {
  Image img = make_image(64, 64, 1, 0.8f, 0.3f, 0);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float dx = (x + 0.5f - 32) / 32, dy = (y + 0.5f - 32) / 32;
      float r = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx);
      float spikes = 0.55f + 0.45f * std::pow(std::fabs(std::cos(a * 3.0f)), 6.0f);
      float v = std::fmax(0.0f, 1.0f - r / spikes);
      float* p = pixel(img, x, y);
      p[0] = 1.0f;
      p[1] = 0.55f + 0.45f * v;
      p[2] = 0.15f + 0.8f * v * v;
      p[3] = std::fmin(1.0f, v * 1.6f);
    }
  return img;
}

Image paint_blood() {
  Image img = make_image(64, 64, 0.45f, 0.0f, 0.0f, 0);
  Rng rng{160};
  auto drop = [&](float cx, float cy, float rad) {
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
        float n = fractal_noise(x / 6.0f, y / 6.0f, 161, 3);
        float a = std::clamp((rad * (0.75f + 0.5f * n) - d) * 0.6f, 0.0f, 1.0f);
        float* p = pixel(img, x, y);
        p[3] = std::fmax(p[3], a * 0.95f);
      }
  };
  drop(32, 32, 15);
  for (int i = 0; i < 9; ++i) {
    float ang = rng_range(rng, 0, 6.2831853f), dist = rng_range(rng, 17, 27);
    drop(32 + std::cos(ang) * dist, 32 + std::sin(ang) * dist, rng_range(rng, 1.5f, 4.0f));
  }
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float* p = pixel(img, x, y);
      float n = fractal_noise(x / 8.0f, y / 8.0f, 162, 3);
      p[0] = 0.35f + 0.25f * n;
      if (x == 0 || y == 0 || x == 63 || y == 63) p[3] = 0;
    }
  return img;
}

// A spent brass case seen from the side.
Image paint_cartridge() {
  Image img = make_image(32, 32, 0.85f, 0.65f, 0.25f, 0);
  for (int y = 11; y < 21; ++y)
    for (int x = 6; x < 26; ++x) {
      float* p = pixel(img, x, y);
      float shade = 0.75f + 0.35f * std::sin((y - 11) * 0.35f);
      p[0] = 0.85f * shade;
      p[1] = 0.65f * shade;
      p[2] = 0.25f * shade;
      p[3] = 1.0f;
    }
  fill(img, {6, 10, 9, 22}, rgb(150, 110, 40));  // rim
  for (int y = 10; y < 22; ++y) pixel(img, 6, y)[3] = 1.0f, pixel(img, 7, y)[3] = 1.0f, pixel(img, 8, y)[3] = 1.0f;
  return img;
}

// The scope: black outside a round view, with a fine reticle. The picture is drawn over the
// whole 640 x 480 screen, so the circle is drawn as an ellipse that the stretch makes round.
Image paint_scope() {
  const int n = 512;
  Image img = make_image(n, n, 0, 0, 0, 1);
  const float radius_px = 228.0f;  // on screen
  const float rx = radius_px / 640.0f * n, ry = radius_px / 480.0f * n;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float dx = (x + 0.5f - n / 2) / rx, dy = (y + 0.5f - n / 2) / ry;
      float r = std::sqrt(dx * dx + dy * dy);
      float* p = pixel(img, x, y);
      // Clear inside; a soft dark rim just inside the edge.
      p[3] = std::clamp((r - 0.9f) * 10.0f, 0.0f, 1.0f);
    }
  auto reticle = [&](float x0, float y0, float x1, float y1, float w) {
    // Screen pixels to texture pixels.
    const float sx = n / 640.0f, sy = n / 480.0f;
    for (int y = int((std::fmin(y0, y1) - w) * sy) - 1; y <= int((std::fmax(y0, y1) + w) * sy) + 1; ++y)
      for (int x = int((std::fmin(x0, x1) - w) * sx) - 1; x <= int((std::fmax(x0, x1) + w) * sx) + 1; ++x) {
        if (x < 0 || y < 0 || x >= n || y >= n) continue;
        float px = (x + 0.5f) / sx, py = (y + 0.5f) / sy;
        float cx = std::clamp(px, std::fmin(x0, x1), std::fmax(x0, x1));
        float cy = std::clamp(py, std::fmin(y0, y1), std::fmax(y0, y1));
        float d = std::hypot(px - cx, py - cy) - w * 0.5f;
        float a = std::clamp(0.5f - d, 0.0f, 1.0f);
        float* p = pixel(img, x, y);
        p[3] = std::fmax(p[3], a);
      }
  };
  reticle(320 - 230, 240, 320 - 6, 240, 1.0f);
  reticle(320 + 6, 240, 320 + 230, 240, 1.0f);
  reticle(320, 240 - 230, 320, 240 - 6, 1.0f);
  reticle(320, 240 + 6, 320, 240 + 230, 1.0f);
  reticle(320 - 230, 240, 320 - 120, 240, 4.0f);  // heavy posts toward the edge
  reticle(320 + 120, 240, 320 + 230, 240, 4.0f);
  reticle(320, 240 + 120, 320, 240 + 230, 4.0f);
  for (int i = 1; i <= 4; ++i) {  // range marks
    reticle(320 - 24.0f * i, 236, 320 - 24.0f * i, 244, 1.0f);
    reticle(320 + 24.0f * i, 236, 320 + 24.0f * i, 244, 1.0f);
    reticle(316, 240 + 24.0f * i, 324, 240 + 24.0f * i, 1.0f);
  }
  return img;
}

// ---- skies ----

struct SkyLook {
  Col zenith, horizon;  // the horizon meets the mission's fog colour
  float clouds;         // cloud cover 0 .. 1
  Col cloud;
  int stars;
  bool moon;
};

// Skies 1 .. 5, by sky number; each horizon is the fog colour the game uses with it, so distant
// walls fade into the sky.
const SkyLook SKIES[5] = {
    // zenith              horizon (fog)      clouds  cloud colour        stars moon
    {rgb(40, 80, 130),   rgb(60, 90, 80),   0.55f, rgb(200, 206, 200),  0,   false},  // overcast day
    {rgb(6, 6, 14),      rgb(25, 25, 30),   0.25f, rgb(50, 50, 60),     520, true},   // night
    {rgb(2, 6, 18),      rgb(10, 20, 30),   0.15f, rgb(30, 40, 60),     800, false},  // deep night
    {rgb(24, 4, 6),      rgb(30, 10, 10),   0.6f,  rgb(90, 24, 18),     80,  false},  // burning
    {rgb(50, 60, 110),   rgb(90, 55, 40),   0.4f,  rgb(230, 140, 90),   0,   false},  // sunset
};

// Noise that joins up across the seam where u wraps round the dome.
float wrapped_noise(float u, float v, float period, uint32_t seed) {
  float a = fractal_noise(u * period, v, seed, 5), b = fractal_noise((u - 1.0f) * period, v, seed, 5);
  return a * (1.0f - u) + b * u;
}

Image paint_sky(const SkyLook& s, uint32_t seed) {
  // 1024 columns round the dome and 256 rows from the zenith to below the horizon make pixels
  // about as tall as they are wide on the dome.
  const int w = 1024, h = 256;
  Image img = make_image(w, h, 0, 0, 0);
  // v runs from the zenith (0) to the skirt below the horizon (1); the horizon is at 0.85.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
      float t = std::clamp(v / 0.85f, 0.0f, 1.0f);
      Col c = mix(s.zenith, s.horizon, std::pow(t, 1.6f));
      float n = wrapped_noise(u, v * 8.0f, 12.0f, seed);
      float cover = std::clamp((n - (1.0f - s.clouds)) * 3.0f, 0.0f, 1.0f) * (1.0f - t * 0.6f);
      // Every column of the picture meets at the top of the dome: clear sky there, so the
      // clouds do not pinch into a star.
      cover *= std::clamp(v * 5.0f - 0.25f, 0.0f, 1.0f);
      c = mix(c, mix(s.cloud, s.horizon, t * 0.5f), cover);
      float* p = pixel(img, x, y);
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
    }
  Rng rng{seed * 31 + 7};
  // Stars are single pixels (the dome spreads each pixel over most of a degree), kept off the
  // top rows where the picture's columns crowd together.
  for (int i = 0; i < s.stars; ++i) {
    float x = rng_range(rng, 0, w), y = rng_range(rng, h * 0.12f, h * 0.75f);
    float b = rng_range(rng, 0.25f, 0.8f);
    disc(img, x, y, rng_range(rng, 0.3f, 0.55f), {1, 1, 0.95f}, b);
  }
  if (s.moon) {
    disc(img, 760.0f, 70.0f, 10.0f, rgb(240, 236, 210));
    disc(img, 766.0f, 67.0f, 9.0f, s.zenith, 0.8f);
  }
  return img;
}

// ---- title ----

Image paint_title() {
  const int w = 512, h = 128;
  Image img = make_image(w, h, 1, 1, 1, 0);
  // The logo is stretched to 480 x 80 on screen: letters are drawn narrower here, so that they
  // keep their shape there.
  TextMask mask = render_text_mask(TITLE_FONT, "Veltrane", 100, 0.667f, w, h);
  if (mask.w == 0) return img;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float a = mask.at(x, y), outline_a = 0.0f;
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
          if (dx * dx + dy * dy <= 10) outline_a = std::fmax(outline_a, mask.at(x + dx, y + dy));
      float t = float(y) / h;
      Col metal = mix(rgb(250, 250, 255), rgb(120, 130, 150), t);
      if (t > 0.52f) metal = mix(rgb(90, 100, 120), rgb(200, 210, 230), (t - 0.52f) * 2.0f);
      Col c = mix(rgb(10, 10, 14), metal, a);
      float* p = pixel(img, x, y);
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = std::fmax(a, outline_a * 0.9f);
    }
  // A red bar under the name.
  for (int y = 112; y < 118; ++y)
    for (int x = 60; x < 452; ++x) {
      float* p = pixel(img, x, y);
      p[0] = 0.8f;
      p[1] = 0.1f;
      p[2] = 0.1f;
      p[3] = 1.0f;
    }
  return img;
}

}  // namespace

bool forge_pictures() {
  bool ok = true;
  for (const WeaponLook& w : WEAPON_LOOKS) ok &= write_bmp24(w.path, paint_weapon(w));
  ok &= write_bmp24("data/model/bullet.bmp", paint_bullet());
  ok &= write_bmp24("data/article/can.bmp", paint_can());
  ok &= write_bmp24("data/article/pc.bmp", paint_pc(rgb(206, 200, 180), SCREEN_OFF));
  ok &= write_bmp24("data/article/pc_sw.bmp", paint_pc(rgb(206, 200, 180), SCREEN_DESKTOP));
  ok &= write_bmp24("data/article/pc_d.bmp", paint_pc(rgb(52, 54, 58), SCREEN_TERMINAL));
  ok &= write_bmp24("data/article/isu.bmp", paint_chair());
  ok &= write_bmp24("data/article/dan.bmp", paint_cardboard());
  ok &= write_bmp24("data/article/cone.bmp", paint_cone());
  ok &= write_dds_argb("data/smoke.dds", paint_smoke());
  ok &= write_dds_argb("data/mflash.dds", paint_flash());
  ok &= write_dds_argb("data/blood.dds", paint_blood());
  ok &= write_dds_argb("data/yakkyou.dds", paint_cartridge());
  ok &= write_dds_argb("data/scope.dds", paint_scope());
  ok &= write_dds_argb("data/title.dds", paint_title());
  for (int i = 0; i < 5; ++i)
    ok &= write_bmp24("data/sky/sky" + std::to_string(i + 1) + ".bmp", paint_sky(SKIES[i], 170 + i));
  return ok;
}
