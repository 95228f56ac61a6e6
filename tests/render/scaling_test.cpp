// The picture drawn larger than 640 x 480 and shown in windows larger than it: each filter puts
// the picture's pixels where they belong, and a picture drawn at twice the size keeps every 2D
// shape on the same 640 x 480 pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/font.h"
#include "platform/gfx.h"
#include "support/gl_device.h"

namespace {

using gl_device::GlTest;

struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
};

Picture read_drawn() {
  Picture p;
  gfx_picture_size(&p.w, &p.h);
  p.rgb.resize(static_cast<size_t>(p.w) * p.h * 3);
  EXPECT_TRUE(gfx_read_picture(p.rgb.data(), p.rgb.size()));
  return p;
}

Picture read_shown(int dw, int dh) {
  Picture p;
  p.w = dw;
  p.h = dh;
  p.rgb.resize(static_cast<size_t>(dw) * dh * 3);
  EXPECT_TRUE(gfx_read_shown_picture(dw, dh, p.rgb.data(), p.rgb.size()));
  return p;
}

void quad(float x0, float y0, float x1, float y1, uint32_t argb) {
  const ScreenVertex v[4] = {{x0, y0, 0, 1, argb, 0, 0}, {x1, y0, 0, 1, argb, 1, 0},
                             {x1, y1, 0, 1, argb, 1, 1}, {x0, y1, 0, 1, argb, 0, 1}};
  gfx_draw_user(FVF_SCREEN, GFX_TRIANGLE_FAN, 2, v);
}

// Starts a frame on a picture drawn with `filter` at `render_scale`, 2D only.
void begin(GfxScaleFilter filter, int render_scale) {
  gfx_set_scaling(filter, render_scale);
  gfx_begin_frame();
  gfx_clear(true, 0xff000000u, true, 1.0f);
  gfx_set_fog_enabled(false);
  gfx_set_texture(0);
}

// A picture in which every pixel differs from its neighbours: one-pixel columns, then one-pixel
// rows over them at half strength.
void draw_pattern() {
  for (int x = 0; x < PICTURE_WIDTH; ++x)
    quad(x, 0, x + 1, PICTURE_HEIGHT,
         0xff000000u | (x * 37 & 255) << 16 | (x * 11 & 255) << 8 | (x * 5 & 255));
  for (int y = 0; y < PICTURE_HEIGHT; ++y)
    quad(0, y, PICTURE_WIDTH, y + 1, 0x80000000u | (y * 53 & 255) << 8 | (y * 29 & 255));
}

class Scaling : public GlTest {
 protected:
  void TearDown() override {
    gfx_set_scaling(GFX_FILTER_LINEAR, 1);
    gfx_begin_frame();  // back to the 640 x 480 picture for whatever runs next
  }
};

bool is_black(const uint8_t* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }
bool same(const uint8_t* a, const uint8_t* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

// Integer: every picture pixel is a k x k block, black around. Nearest: every window pixel shows
// the picture pixel under its centre. Linear: the mix of the four under its centre.
TEST_F(Scaling, EachFilterPutsThePicturesPixelsInPlace) {
  struct Case {
    const char* what;
    GfxScaleFilter filter;
    int render_scale, dw, dh;
  };
  const Case cases[] = {
      {"integer, 2 x in a wide window", GFX_FILTER_INTEGER, 1, 1920, 1080},
      {"integer, 3 x filling the window", GFX_FILTER_INTEGER, 1, 1920, 1440},
      {"integer of a 2 x picture, 1 x of it", GFX_FILTER_INTEGER, 2, 1600, 1000},
      {"nearest at 2.25", GFX_FILTER_NEAREST, 1, 1920, 1080},
      {"nearest at 1.5, bars above and below", GFX_FILTER_NEAREST, 1, 960, 800},
      {"linear at 2", GFX_FILTER_LINEAR, 1, 1280, 960},
      {"linear at 2.25", GFX_FILTER_LINEAR, 1, 1920, 1080},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    begin(c.filter, c.render_scale);
    draw_pattern();
    Picture src = read_drawn();
    ASSERT_EQ(src.w, PICTURE_WIDTH * c.render_scale);
    Picture shown = read_shown(c.dw, c.dh);
    GfxRect r = gfx_shown_rect(c.filter, src.w, src.h, c.dw, c.dh);
    int wrong = 0, bars_lit = 0;
    for (int y = 0; y < c.dh; ++y)
      for (int x = 0; x < c.dw; ++x) {
        const uint8_t* got = shown.at(x, y);
        if (x < r.x || y < r.y || x >= r.x + r.w || y >= r.y + r.h) {
          bars_lit += !is_black(got);
          continue;
        }
        // Where the window pixel's centre falls in the picture.
        double sx = (x + 0.5 - r.x) * src.w / r.w, sy = (y + 0.5 - r.y) * src.h / r.h;
        if (c.filter == GFX_FILTER_LINEAR) {
          double fx = sx - 0.5, fy = sy - 0.5;
          int x0 = (int)std::floor(fx), y0 = (int)std::floor(fy);
          double ax = fx - x0, ay = fy - y0;
          auto texel = [&](int tx, int ty, int ch) {
            tx = tx < 0 ? 0 : tx >= src.w ? src.w - 1 : tx;
            ty = ty < 0 ? 0 : ty >= src.h ? src.h - 1 : ty;
            return (double)src.at(tx, ty)[ch];
          };
          for (int ch = 0; ch < 3; ++ch) {
            double want = (1 - ay) * ((1 - ax) * texel(x0, y0, ch) + ax * texel(x0 + 1, y0, ch)) +
                          ay * ((1 - ax) * texel(x0, y0 + 1, ch) + ax * texel(x0 + 1, y0 + 1, ch));
            if (std::abs(got[ch] - want) > 3) {
              ++wrong;
              break;
            }
          }
          continue;
        }
        int px = (int)std::floor(sx), py = (int)std::floor(sy);
        // A centre exactly on a boundary between two picture pixels may take either.
        bool tie_x = sx == std::floor(sx) && px > 0, tie_y = sy == std::floor(sy) && py > 0;
        bool ok = same(got, src.at(px, py)) || (tie_x && same(got, src.at(px - 1, py))) ||
                  (tie_y && same(got, src.at(px, py - 1))) ||
                  (tie_x && tie_y && same(got, src.at(px - 1, py - 1)));
        wrong += !ok;
      }
    EXPECT_EQ(wrong, 0) << "of " << r.w * r.h << " pixels in " << r.x << "," << r.y << " "
                        << r.w << "x" << r.h;
    EXPECT_EQ(bars_lit, 0);
  }
}

// Shapes of the 640 x 480 picture drawn at 2 and 3 times its size cover exactly the blocks of the
// pixels they cover at 640 x 480: rectangles, and one-pixel lines in every direction, which a
// larger picture draws as bands as thick as one 640 x 480 pixel.
TEST_F(Scaling, ShapesCoverTheBlocksOfTheirPixels) {
  auto draw_shapes = [] {
    quad(10, 20, 30, 40, 0xff20c040u);
    quad(100, 50, 101, 51, 0xff4080ffu);  // one pixel
    const uint32_t red = 0xffff0000u;
    const ScreenVertex lines[] = {
        {317, 240, 0, 1, red, 0, 0}, {306, 240, 0, 1, red, 0, 0},  // leftwards
        {323, 240, 0, 1, red, 0, 0}, {334, 240, 0, 1, red, 0, 0},  // rightwards
        {320, 237, 0, 1, red, 0, 0}, {320, 226, 0, 1, red, 0, 0},  // upwards
        {320, 243, 0, 1, red, 0, 0}, {320, 254, 0, 1, red, 0, 0},  // downwards
        {0, 400, 0, 1, red, 0, 0},   {640, 400, 0, 1, red, 0, 0},  // the whole width
        {600, 0, 0, 1, red, 0, 0},   {600, 480, 0, 1, red, 0, 0},  // the whole height
    };
    gfx_draw_user(FVF_SCREEN, GFX_LINE_LIST, 6, lines);
  };
  begin(GFX_FILTER_LINEAR, 1);
  draw_shapes();
  Picture one = read_drawn();
  for (int k : {2, 3}) {
    SCOPED_TRACE(k);
    begin(GFX_FILTER_LINEAR, k);
    draw_shapes();
    Picture big = read_drawn();
    ASSERT_EQ(big.w, PICTURE_WIDTH * k);
    int wrong = 0, lit = 0;
    for (int y = 0; y < big.h; ++y)
      for (int x = 0; x < big.w; ++x) {
        wrong += !same(big.at(x, y), one.at(x / k, y / k));
        lit += !is_black(big.at(x, y));
      }
    EXPECT_EQ(wrong, 0) << "of " << lit << " lit pixels";
  }
}

// FreeType text on a 2 x picture is rasterised at twice the size: the same lines in the same
// places, each glyph in whole pixels, and sharp (more fully covered pixels than a doubled 1 x).
TEST_F(Scaling, FontTextIsMadeAtThePicturesSize) {
  begin(GFX_FILTER_LINEAR, 1);
  ASSERT_TRUE(create_font(0, 18)) << FONT_FACE_PATH;
  const char* text = "Carry the case\nto the bus shelter.";
  font_draw_text(0, text, 100, 640, 200, 0xffffffffu, 0);
  Picture one = read_drawn();
  begin(GFX_FILTER_LINEAR, 2);
  font_draw_text(0, text, 100, 640, 200, 0xffffffffu, 0);
  Picture two = read_drawn();
  ASSERT_EQ(two.w, 1280);
  // Lit rows and columns: the bounding box of the ink, in 640 x 480 pixels.
  auto ink_box = [](const Picture& p, int k, int box[4]) {
    box[0] = box[1] = 1 << 20;
    box[2] = box[3] = -1;
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x)
        if (p.at(x, y)[0] > 96) {
          box[0] = std::min(box[0], x / k), box[1] = std::min(box[1], y / k);
          box[2] = std::max(box[2], x / k), box[3] = std::max(box[3], y / k);
        }
  };
  int a[4], b[4];
  ink_box(one, 1, a);
  ink_box(two, 2, b);
  for (int i = 0; i < 4; ++i) EXPECT_LE(std::abs(a[i] - b[i]), 1) << "side " << i;
  EXPECT_GE(a[0], 100);
  EXPECT_LT(a[3], 200 + 2 * 18);
  auto full = [](const Picture& p) {
    int n = 0;
    for (size_t i = 0; i < p.rgb.size(); i += 3) n += p.rgb[i] >= 250;
    return n;
  };
  EXPECT_GT(full(two), 4 * full(one) * 5 / 4) << "the 2 x text is no sharper than the 1 x doubled";
  release_font(0);
}

}  // namespace
