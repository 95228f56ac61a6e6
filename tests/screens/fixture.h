// Pixel tests of the 2D drawing, the heads-up display and the screens: a real OpenGL device on
// SDL's offscreen driver, and glyph sheets made here so that what a pixel shows can be read back.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/gfx.h"
#include "render/effects_render.h"
#include "resources/device_slots.h"

namespace screens_test {

// A texture of one colour.
inline GfxTexture solid_texture(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  std::vector<uint8_t> px(8 * 8 * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = b;
    px[i + 1] = g;
    px[i + 2] = r;
    px[i + 3] = a;
  }
  const uint8_t* level = px.data();
  return gfx_create_texture(8, 8, 1, &level);
}

// A 16 x 16 glyph sheet of 32-texel cells. Coded: cell c shows red (c % 16) x 17 and blue
// (c / 16) x 17 with full green, so the glyph drawn at a pixel can be read back; otherwise every
// cell is opaque white and a glyph shows its colour alone.
inline GfxTexture glyph_sheet(bool coded) {
  const int size = 16 * 32;
  std::vector<uint8_t> px(size * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int c = (y / 32) * 16 + x / 32;
      uint8_t* p = &px[(y * size + x) * 4];
      p[0] = coded ? static_cast<uint8_t>((c / 16) * 17) : 255;
      p[1] = 255;
      p[2] = coded ? static_cast<uint8_t>((c % 16) * 17) : 255;
      p[3] = 255;
    }
  const uint8_t* level = px.data();
  return gfx_create_texture(size, size, 1, &level);
}

// A cube of half side `half` (model units) whose faces show from both sides, as model slot `slot`.
inline void put_cube_model(int slot, float half) {
  release_model(slot);
  Model& m = models[slot];
  m.vertex_count = 8;
  m.vertices = new ModelVertex[8];
  for (int k = 0; k < 8; ++k)
    m.vertices[k] = {k & 1 ? half : -half, k & 2 ? half : -half, k & 4 ? half : -half, 0.5f, 0.5f};
  const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  m.triangle_count = 24;
  m.indices = new uint16_t[72];
  int n = 0;
  for (const auto& f : faces) {
    const int tris[4][3] = {{f[0], f[1], f[2]}, {f[0], f[2], f[3]}, {f[2], f[1], f[0]}, {f[3], f[2], f[0]}};
    for (const auto& t : tris)
      for (int v : t) m.indices[n++] = static_cast<uint16_t>(v);
  }
  m.subset_count = 1;
  m.subset_first = {0};
  m.subset_count_of = {72};
  m.vertex_buffer = gfx_create_buffer(m.vertices, 8 * static_cast<int>(sizeof(ModelVertex)), FVF_MODEL);
  m.index_buffer = gfx_create_buffer(m.indices, 72 * 2);
  model_subsets[slot] = 1;
}

struct Rgb {
  int r, g, b;
};

class PictureTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    gfx_use_null_backend(false);
    opened = gfx_open();
    if (!opened) return;
    white_sheet = glyph_sheet(false);
    coded_sheet = glyph_sheet(true);
    font_made = create_font(0, 18);
  }
  static void TearDownTestSuite() {
    release_font(0);
    for (GfxTexture& t : textures) t = 0;
    gfx_close();
  }
  void SetUp() override {
    ASSERT_TRUE(opened) << "no OpenGL 3.3 context on this machine";
    use_sheet(false);
  }

  static void use_sheet(bool coded) { textures[GLYPH_SHEET] = coded ? coded_sheet : white_sheet; }

  // A new picture of one colour, ready for 2D drawing.
  static void begin(uint32_t background) {
    gfx_begin_frame();
    gfx_clear(true, background, true, 1.0f);
    gfx_set_fog_enabled(false);
    gfx_set_texture(0);
  }

  static const uint8_t* picture() {
    static uint8_t rgb[PICTURE_WIDTH * PICTURE_HEIGHT * 3];
    EXPECT_TRUE(gfx_read_picture(rgb, sizeof rgb));
    return rgb;
  }
  static Rgb at(int x, int y) {
    const uint8_t* p = picture() + (y * PICTURE_WIDTH + x) * 3;
    return {p[0], p[1], p[2]};
  }
  // The glyph a pixel of the coded sheet shows, drawn with full red and blue and `alpha` over
  // black; -1 when the pixel is black.
  static int glyph_at(int x, int y, int alpha = 255) {
    Rgb c = at(x, y);
    if (c.r + c.g + c.b <= 6) return -1;
    float unit = 17.0f * alpha / 255.0f;
    int lo = static_cast<int>(c.r / unit + 0.5f), hi = static_cast<int>(c.b / unit + 0.5f);
    return hi * 16 + lo;
  }
  static void save(const std::string& name) {
    // Kept in the build tree beside the test program's working folder.
    EXPECT_TRUE(gfx_write_picture_png((name + ".png").c_str()));
  }

  static inline bool opened = false;
  static inline bool font_made = false;
  static inline GfxTexture white_sheet = 0, coded_sheet = 0;
};

inline void expect_rgb(const Rgb& got, int r, int g, int b, int tolerance = 2) {
  EXPECT_NEAR(got.r, r, tolerance);
  EXPECT_NEAR(got.g, g, tolerance);
  EXPECT_NEAR(got.b, b, tolerance);
}

}  // namespace screens_test
