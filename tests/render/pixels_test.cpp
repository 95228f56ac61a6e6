// Pixel tests on the real OpenGL path: what the game's states must look like in the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "characters/human.h"
#include "characters/player_control.h"
#include "characters/tables.h"
#include "flow/game_states.h"
#include "flow/mission_load.h"
#include "render/frame.h"
#include "render/model_render.h"
#include "render/world_render.h"
#include "render_fixture.h"
#include "resources/device_slots.h"
#include "state/camera.h"
#include "world/block_map.h"

using namespace render_test;

namespace {

constexpr float HALF_PI = 1.5707963f;
constexpr float PI = 3.1415927f;

void set_camera(float x, float y, float z, float yaw, float pitch) {
  camera_x = x;
  camera_y = y;
  camera_z = z;
  camera_yaw = yaw;
  camera_pitch = pitch;
  camera_roll = 0;
}

class ScenePixels : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    reset_humans();
    player = -1;
    zoomed = 0;
    first_person = 0;
    game_state = GAME_MISSION_SELECT;  // the world and characters, fog (10, 10, 10) from 5 on
  }
  void TearDown() override { release_block_buffers(); }
};

// A 2 x 2 x 2 box around the origin, seen from 3 units away along each axis: each face shows its
// grey of the fixed light. From inside, every face is wound the other way and culled.
TEST_F(ScenePixels, BoxFacesShowTheirGreyAndInsideFacesAreCulled) {
  load_map({box_block(-10, -10, -10, 10, 10, 10, 0)});
  struct Case {
    const char* face;
    float x, y, z, yaw, pitch;
    int grey;
  };
  const Case cases[] = {
      {"up", 0, 3, 0, 0, -HALF_PI, 233},
      {"down", 0, -3, 0, 0, HALF_PI, 152},
      {"+x", 3, 0, 0, -HALF_PI, 0, 171},
      {"-x", -3, 0, 0, HALF_PI, 0, 214},
      {"+z", 0, 0, 3, PI, 0, 186},
      {"-z", 0, 0, -3, 0, 0, 199},
      {"inside, looking at -z wound the other way", 0, 0, 0, PI, 0, 15},
      {"inside, looking up", 0, 0, 0, 0, HALF_PI, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    set_camera(c.x, c.y, c.z, c.yaw, c.pitch);
    begin_frame_scene();
    draw_scene_3d();
    EXPECT_EQ(grey_at(320, 240), c.grey);
    EXPECT_EQ(grey_at(200, 350), c.grey);
  }
}

TEST_F(ScenePixels, BuffersFollowTheFaceTextures) {
  Block a = box_block(-10, -10, -10, 10, 10, 10, 3);
  Block b = box_block(30, -10, -10, 50, 10, 10, 3);
  b.face_texture[2] = 10;  // never drawn
  b.face_texture[3] = -1;
  load_map({a, b});
  for (int t = 0; t < BLOCK_TEXTURE_COUNT; ++t) {
    EXPECT_EQ(block_face_counts[t], t == 3 ? 10 : 0) << t;
    EXPECT_EQ(block_vertex_buffers[t] != 0, t == 3) << t;
  }
  set_camera(0, 0, -3, 0, 0);
  begin_frame_scene();
  draw_world();
  EXPECT_EQ(gfx_draw_calls(), 1);  // one buffer, one call
  release_block_buffers();
  EXPECT_EQ(block_face_counts[3], 0);
  EXPECT_EQ(block_vertex_buffers[3], 0u);
}

TEST_F(ScenePixels, BlockTextureModulatesTheGrey) {
  write_file(temp_path("half.bmp"), solid_bmp(4, 4, 128, 255, 64));
  load_map({box_block(-10, -10, -10, 10, 10, 10, 0)}, temp_name("half.bmp").c_str());
  ASSERT_TRUE(texture_loaded(0));
  set_camera(0, 0, -3, 0, 0);  // the -z face, grey 199
  begin_frame_scene();
  draw_scene_3d();
  int rgb[3];
  pixel(320, 240, rgb);
  EXPECT_NEAR(rgb[0], 128 * 199 / 255, 1);
  EXPECT_NEAR(rgb[1], 199, 1);
  EXPECT_NEAR(rgb[2], 64 * 199 / 255, 1);
}

// --- states of the device -------------------------------------------------------------------

// The camera at the origin looking along +z, 65 degrees, no fog.
void plain_view(float fov_degrees = 65.0f) {
  gfx_begin_frame();
  gfx_clear(true, 0xff000000u, true, 1.0f);
  gfx_set_fog_enabled(false);
  gfx_set_projection(gfx_perspective_fov_lh(fov_degrees * 0.017453289f, 1.3333334f, 0.1f, 80.0f));
  const float eye[3] = {0, 0, 0}, at[3] = {0, 0, 1}, up[3] = {0, 1, 0};
  gfx_set_view(gfx_look_at_lh(eye, at, up));
  gfx_set_world(gfx_identity());
}

// A square of half-size s at depth z, wound clockwise as the camera sees it.
void draw_square(float x0, float x1, float y0, float y1, float z, uint32_t color) {
  const WorldVertex v[4] = {
      {x0, y1, z, color, 0, 0}, {x1, y1, z, color, 1, 0},
      {x1, y0, z, color, 1, 1}, {x0, y0, z, color, 0, 1}};
  gfx_draw_user(FVF_WORLD, GFX_TRIANGLE_FAN, 2, v);
}

GfxTexture one_texel(uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
  const uint8_t texel[4] = {b, g, r, a};
  const uint8_t* level = texel;
  return gfx_create_texture(1, 1, 1, &level);
}

using DevicePixels = GlTest;

// Texels of alpha 0 and 1 leave nothing behind, not even depth: the red square behind shows.
TEST_F(DevicePixels, AlphaZeroAndOneAreDiscarded) {
  struct Case {
    uint8_t texel_alpha, vertex_alpha;
    bool red_shows;
  };
  const Case cases[] = {
      {0, 255, true}, {1, 255, true}, {2, 255, false}, {255, 255, false},
      {255, 0, true}, {255, 1, true}, {255, 2, false},
      {10, 10, true},    // 10 x 10 / 255 rounds to 0
      {40, 10, false},   // 40 x 10 / 255 is 1.6: kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.texel_alpha) << " x " << int(c.vertex_alpha));
    GfxTexture t = one_texel(255, 255, 255, c.texel_alpha);
    plain_view();
    gfx_set_texture(t);
    draw_square(-1, 1, -1, 1, 2, static_cast<uint32_t>(c.vertex_alpha) << 24 | 0xffffffu);
    gfx_set_texture(0);
    draw_square(-5, 5, -5, 5, 4, 0xffff0000u);  // far, red, drawn second
    int rgb[3] = {};
    pixel(320, 240, rgb);
    EXPECT_EQ(rgb[0] > 200 && rgb[1] < 30, c.red_shows) << rgb[0] << "," << rgb[1];
    gfx_release_texture(t);
  }
}

TEST_F(DevicePixels, FogIsLinearOnViewDepthAndFullAtSeventy) {
  struct Case {
    float depth;
    int r, g, b;
  };
  const Case cases[] = {
      {4.0f, 255, 255, 255},  // before the start
      {5.0f, 255, 255, 255},
      {37.5f, 158, 173, 168},  // halfway: (255 + fog) / 2
      {70.0f, 60, 90, 80},
      {75.0f, 60, 90, 80},  // past the end it stays the fog colour
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    plain_view();
    gfx_set_fog(0xff3c5a50u, 5.0f, 70.0f);
    gfx_set_fog_enabled(true);
    draw_square(-c.depth, c.depth, -c.depth, c.depth, c.depth, 0xffffffffu);
    gfx_set_fog_enabled(false);
    int rgb[3];
    pixel(320, 240, rgb);
    EXPECT_NEAR(rgb[0], c.r, 2);
    EXPECT_NEAR(rgb[1], c.g, 2);
    EXPECT_NEAR(rgb[2], c.b, 2);
  }
}

TEST_F(DevicePixels, FieldOfViewFollowsZoomScopeAndView) {
  int sniper = -1, sight = -1, plain = -1;
  for (int w = 1; w < WEAPON_COUNT; ++w) {
    int scope = weapon_spec(w).scope;
    if (scope == 2 && sniper < 0) sniper = w;
    if (scope == 1 && sight < 0) sight = w;
    if (scope == 0 && plain < 0) plain = w;
  }
  ASSERT_GE(sniper, 0);
  ASSERT_GE(sight, 0);
  reset_humans();
  player = 0;
  humans[0].slot = 1;
  struct Case {
    int weapon, zoom, first;
    float fov;
  };
  const Case cases[] = {
      {sniper, 1, 1, 15}, {sight, 1, 1, 30}, {plain, 1, 1, 65},
      {sniper, 1, 0, 65},  // zoomed in third person keeps the wide view
      {sniper, 0, 1, 65},
  };
  for (const Case& c : cases) {
    humans[0].weapon[1] = static_cast<int8_t>(c.weapon);
    zoomed = c.zoom;
    first_person = c.first;
    EXPECT_EQ(frame_field_of_view(), c.fov) << c.weapon << " " << c.zoom << " " << c.first;
    // A wall edge 1 to the right at depth 10 lands where the field of view puts it.
    plain_view(frame_field_of_view());
    draw_square(1, 50, -50, 50, 10, 0xffffffffu);
    static uint8_t picture[PICTURE_WIDTH * PICTURE_HEIGHT * 3];
    ASSERT_TRUE(gfx_read_picture(picture, sizeof picture));
    int first_lit = -1;
    for (int x = 0; x < PICTURE_WIDTH && first_lit < 0; ++x)
      if (picture[(240 * PICTURE_WIDTH + x) * 3] > 128) first_lit = x;
    double expected = 320 + 320 * 0.1 / (std::tan(c.fov * 0.5 * 0.017453289) * 1.3333334);
    EXPECT_NEAR(first_lit, expected, 1.0) << "fov " << c.fov;
  }
  zoomed = first_person = 0;
  player = -1;
}

// --- models -------------------------------------------------------------------------------------

// A unit cube 0 .. 1 on every axis, faces wound clockwise seen from outside.
// A cube from lo to hi on every axis, faces wound clockwise seen from outside, or from inside
// when `inward` (a sky).
std::string cube_x(float lo = 0, float hi = 1, bool inward = false) {
  std::string s = "xof 0303txt 0032\nMesh cube {\n 8;\n";
  for (int i = 0; i < 8; ++i)
    s += std::to_string(i & 1 ? hi : lo) + ";" + std::to_string((i >> 1) & 1 ? hi : lo) + ";" +
         std::to_string((i >> 2) & 1 ? hi : lo) + (i == 7 ? ";;\n" : ";,\n");
  // Each face: the four corners with one axis fixed, ordered so that (b - a) x (c - a) points out.
  s += " 6;\n";
  const int faces[6][4] = {{2, 3, 1, 0}, {7, 6, 4, 5}, {6, 2, 0, 4},
                           {3, 7, 5, 1}, {6, 7, 3, 2}, {0, 1, 5, 4}};
  for (int f = 0; f < 6; ++f) {
    s += " 4;";
    for (int k = 0; k < 4; ++k)
      s += std::to_string(faces[f][inward ? 3 - k : k]) + (k == 3 ? ";" : ",");
    s += f == 5 ? ";\n" : ",\n";
  }
  return s + "}\n";
}

TEST_F(DevicePixels, ModelLandsWhereItsPoseSays) {
  write_text(temp_path("cube.x"), cube_x());
  load_model(temp_path("cube.x").c_str(), 62);
  ASSERT_TRUE(model_loaded(62));
  ASSERT_EQ(model_subsets[62], 1u);
  struct Probe {
    int x, y;
    bool lit;
  };
  struct Case {
    const char* pose;
    float x, y, z, pitch, yaw, roll, scale;
    Probe probes[3];
  };
  const Case cases[] = {
      {"placed", 0, 0, 5, 0, 0, 0, 1, {{357, 202, true}, {283, 202, false}, {357, 278, false}}},
      {"turned about y", 0, 0, 5, 0, PI, 0, 1, {{283, 202, true}, {357, 202, false}, {357, 278, false}}},
      {"pitched up", 0, 0, 5, HALF_PI, 0, 0, 1, {{357, 278, true}, {357, 202, false}, {283, 278, false}}},
      {"rolled", 0, 0, 5, 0, 0, HALF_PI, 1, {{283, 202, true}, {357, 202, false}, {283, 278, false}}},
      // Pitch before yaw: the cube goes down and stays right.
      {"pitched then turned", 0, 0, 5, HALF_PI, HALF_PI, 0, 1,
       {{357, 278, true}, {357, 202, false}, {283, 278, false}}},
      {"scaled, then moved", -1, -1, 5, 0, 0, 0, 2, {{320, 240, true}, {380, 180, true}, {400, 240, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pose);
    plain_view();
    draw_model(c.x, c.y, c.z, c.pitch, c.yaw, c.roll, c.scale, -1, 62);
    for (const Probe& p : c.probes) EXPECT_EQ(grey_at(p.x, p.y) > 128, p.lit) << p.x << "," << p.y;
  }
  release_model(62);
  plain_view();
  draw_model(0, 0, 5, 0, 0, 0, 1, -1, 62);  // an empty slot draws nothing
  EXPECT_EQ(grey_at(357, 202), 0);
}

TEST_F(DevicePixels, ScreenQuadsCoverTheirPixels) {
  plain_view();
  const uint32_t c = 0xff20c040u;
  const ScreenVertex v[4] = {{10, 20, 0, 1, c, 0, 0}, {30, 20, 0, 1, c, 1, 0},
                             {30, 40, 0, 1, c, 1, 1}, {10, 40, 0, 1, c, 0, 1}};
  gfx_draw_user(FVF_SCREEN, GFX_TRIANGLE_FAN, 2, v);
  int rgb[3] = {};
  struct Case {
    int x, y;
    bool inside;
  };
  const Case cases[] = {{10, 20, true}, {29, 39, true}, {9, 20, false}, {30, 30, false},
                        {20, 19, false}, {20, 40, false}};
  for (const Case& k : cases) {
    pixel(k.x, k.y, rgb);
    EXPECT_EQ(rgb[1] == 0xc0, k.inside) << k.x << "," << k.y;
  }
}

TEST(PictureMapping, LetterboxAndPointer) {
  struct Case {
    int dw, dh;
    GfxRect box;
  };
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {1920, 1080, {240, 0, 1440, 1080}},   // bars left and right
      {1280, 1024, {0, 32, 1280, 960}},     // bars above and below
      {0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    GfxRect r = gfx_letterbox(c.dw, c.dh);
    EXPECT_EQ(r.x, c.box.x);
    EXPECT_EQ(r.y, c.box.y);
    EXPECT_EQ(r.w, c.box.w);
    EXPECT_EQ(r.h, c.box.h);
  }
  struct Pointer {
    int wx, wy, ww, wh, dw, dh;
    GfxRect shown;
    int px, py;
  };
  const GfxRect wide = {240, 0, 1440, 1080};
  const Pointer pointers[] = {
      {320, 240, 640, 480, 640, 480, {0, 0, 640, 480}, 320, 240},
      {960, 540, 1920, 1080, 1920, 1080, wide, 320, 240},
      {240, 0, 1920, 1080, 1920, 1080, wide, 0, 0},
      {100, 500, 1920, 1080, 1920, 1080, wide, 0, 222},         // on the left bar: clamped
      {1919, 1079, 1920, 1080, 1920, 1080, wide, 639, 479},
      {480, 270, 960, 540, 1920, 1080, wide, 320, 240},         // high-DPI: half as many points
      // Integer scaling, 2 x in a 1920 x 1080 drawable: blocks of 2 from (320, 60).
      {320, 60, 1920, 1080, 1920, 1080, {320, 60, 1280, 960}, 0, 0},
      {321, 61, 1920, 1080, 1920, 1080, {320, 60, 1280, 960}, 0, 0},
      {322, 63, 1920, 1080, 1920, 1080, {320, 60, 1280, 960}, 1, 1},
      {1599, 1019, 1920, 1080, 1920, 1080, {320, 60, 1280, 960}, 639, 479},
      {319, 1020, 1920, 1080, 1920, 1080, {320, 60, 1280, 960}, 0, 479},  // on the bars
  };
  for (const Pointer& p : pointers) {
    int px, py;
    gfx_window_to_picture(p.wx, p.wy, p.ww, p.wh, p.dw, p.dh, p.shown, &px, &py);
    EXPECT_EQ(px, p.px) << p.wx << "," << p.wy;
    EXPECT_EQ(py, p.py) << p.wx << "," << p.wy;
  }
}

// The size the picture is drawn at, and where each filter shows it.
TEST(PictureMapping, RenderSizeAndShownRectangle) {
  struct Case {
    const char* what;
    int render_scale;
    GfxScaleFilter filter;
    int dw, dh;
    int pw, ph;
    GfxRect shown;
  };
  const GfxScaleFilter L = GFX_FILTER_LINEAR, N = GFX_FILTER_NEAREST, I = GFX_FILTER_INTEGER;
  const int NATIVE = GFX_RENDER_NATIVE;
  const Case cases[] = {
      {"the game's own picture", 1, L, 640, 480, 640, 480, {0, 0, 640, 480}},
      {"1 x in a 2 x window", 1, L, 1280, 960, 640, 480, {0, 0, 1280, 960}},
      {"nearest keeps the letterbox", 1, N, 1920, 1080, 640, 480, {240, 0, 1440, 1080}},
      {"integer: 2 x and black around", 1, I, 1920, 1080, 640, 480, {320, 60, 1280, 960}},
      {"integer of a 2 x picture: 1 x of it", 2, I, 1920, 1080, 1280, 960, {320, 60, 1280, 960}},
      {"integer of a picture too large: reduced", 4, I, 1920, 1080, 2560, 1920, {240, 0, 1440, 1080}},
      {"render scale 3", 3, L, 640, 480, 1920, 1440, {0, 0, 640, 480}},
      {"native fills the letterbox", NATIVE, L, 1920, 1080, 1440, 1080, {240, 0, 1440, 1080}},
      {"native under integer: the whole multiple", NATIVE, I, 1920, 1080, 1280, 960, {320, 60, 1280, 960}},
      {"native in a 3 x window", NATIVE, N, 1920, 1440, 1920, 1440, {0, 0, 1920, 1440}},
      {"native never below 640 x 480", NATIVE, L, 320, 240, 640, 480, {0, 0, 320, 240}},
      {"integer in a window too small: reduced", NATIVE, I, 320, 240, 640, 480, {0, 0, 320, 240}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int pw = 0, ph = 0;
    gfx_render_size(c.render_scale, c.filter, c.dw, c.dh, &pw, &ph);
    EXPECT_EQ(pw, c.pw);
    EXPECT_EQ(ph, c.ph);
    GfxRect r = gfx_shown_rect(c.filter, pw, ph, c.dw, c.dh);
    EXPECT_EQ(r.x, c.shown.x);
    EXPECT_EQ(r.y, c.shown.y);
    EXPECT_EQ(r.w, c.shown.w);
    EXPECT_EQ(r.h, c.shown.h);
  }
  EXPECT_EQ(gfx_whole_factor(2560, 1600, 640, 480), 3);
  EXPECT_EQ(gfx_whole_factor(1920, 1080, 640, 480), 2);
  EXPECT_EQ(gfx_whole_factor(639, 480, 640, 480), 0);
}

}  // namespace

namespace {

// Fog by state: a face 75 units away is past the fog's end except in the opening, which has none;
// the briefing and result screens draw no 3D at all.
TEST_F(ScenePixels, EachStateDrawsItsOwnThreeDPass) {
  load_map({box_block(-100, -100, 750, 100, 100, 770, 0)});  // the -z face at 75 units
  set_camera(0, 0, 0, 0, 0);
  struct Case {
    int state, sky;
    int r, g, b;
  };
  const Case cases[] = {
      {GAME_OPENING, 1, 199, 199, 199},
      {GAME_MISSION_SELECT, 1, 10, 10, 10},
      {GAME_MISSION, 1, 60, 90, 80},   // the sky's fog colour
      {GAME_MISSION, 5, 90, 55, 40},
      {GAME_MISSION, 0, 15, 15, 15},   // no sky: fog of row 0
      {GAME_MISSION, 9, 90, 55, 40},   // past the table: its last row
      {GAME_BRIEFING, 1, 15, 15, 15},  // the clear colour only
      {GAME_RESULT, 1, 15, 15, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " sky " << c.sky);
    game_state = c.state;
    sky_number = c.sky;
    begin_frame_scene();
    draw_scene_3d();
    int rgb[3];
    pixel(320, 240, rgb);
    EXPECT_NEAR(rgb[0], c.r, 1);
    EXPECT_NEAR(rgb[1], c.g, 1);
    EXPECT_NEAR(rgb[2], c.b, 1);
  }
  sky_number = 0;
}

}  // namespace

namespace {

// Thousands of small screen quads overflow the gathering buffer many times over; a single draw
// larger than it goes straight through. Every quad must still land.
TEST_F(DevicePixels, BatchesOfAnySizeDrawEverything) {
  plain_view();
  gfx_set_texture(0);
  const uint32_t c = 0xff00ff00u;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 64; ++x) {
      float l = x * 10.0f, t = y * 8.0f;
      const ScreenVertex v[4] = {{l, t, 0, 1, c, 0, 0}, {l + 5, t, 0, 1, c, 0, 0},
                                 {l + 5, t + 4, 0, 1, c, 0, 0}, {l, t + 4, 0, 1, c, 0, 0}};
      gfx_draw_user(FVF_SCREEN, GFX_TRIANGLE_FAN, 2, v);
    }
  int rgb[3];
  for (int k = 0; k < 60 * 64; k += 97) {
    pixel((k % 64) * 10 + 2, (k / 64) * 8 + 2, rgb);
    EXPECT_EQ(rgb[1], 255) << "quad " << k;
  }
  pixel(632, 474, rgb);  // the last quad
  EXPECT_EQ(rgb[1], 255);
  pixel(7, 2, rgb);  // between quads
  EXPECT_EQ(rgb[1], 0);

  // One list of 4000 triangles, far past the gathering buffer: the bottom band of the picture.
  static ScreenVertex big[12000];
  const uint32_t red = 0xffff0000u;
  for (int i = 0; i < 4000; ++i) {
    float l = (i % 640) * 1.0f, t = 440.0f + (i / 640) * 5.0f;
    big[3 * i] = {l, t, 0, 1, red, 0, 0};
    big[3 * i + 1] = {l + 1, t, 0, 1, red, 0, 0};
    big[3 * i + 2] = {l, t + 5, 0, 1, red, 0, 0};
  }
  gfx_draw_user(FVF_SCREEN, GFX_TRIANGLE_LIST, 4000, big);
  pixel(0, 441, rgb);
  EXPECT_EQ(rgb[0], 255);
  pixel(3999 % 640, 440 + (3999 / 640) * 5 + 1, rgb);
  EXPECT_EQ(rgb[0], 255);
}

// Without any video system the null backend still opens, hands out handles and takes every call.
TEST(NullBackend, RunsTheFrameWithoutAContext) {
  gfx_close();
  const char* driver = getenv("SDL_VIDEODRIVER");
  std::string saved = driver ? driver : "";
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  gfx_use_null_backend(true);
  ASSERT_TRUE(gfx_open());
  write_file(temp_path("null.bmp"), solid_bmp(4, 4, 9, 9, 9));
  load_texture(temp_path("null.bmp").c_str(), 12, 0);
  EXPECT_TRUE(texture_loaded(12));
  load_map({box_block(-10, -10, -10, 10, 10, 10, 0)});
  EXPECT_NE(block_vertex_buffers[0], 0u);
  game_state = GAME_MISSION;
  render_frame();
  uint8_t rgb[3];
  EXPECT_FALSE(gfx_read_picture(rgb, sizeof rgb));
  release_block_buffers();
  release_texture(12);
  EXPECT_EQ(gfx_live_textures(), 0);
  EXPECT_EQ(gfx_live_buffers(), 0);
  gfx_close();
  gfx_use_null_backend(false);
  if (driver) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_VIDEODRIVER");
}

}  // namespace

namespace {

// The sky is drawn around the camera without fog, and the depth buffer is cleared after it: a
// wall far beyond the sky's faces still shows in front of it.
TEST_F(ScenePixels, SkyIsUnfoggedAndBehindEverything) {
  write_text(temp_path("sky.x"), cube_x(-1, 1, true));  // 20 units away once drawn
  load_model(temp_path("sky.x").c_str(), 26);
  write_file(temp_path("sky.bmp"), solid_bmp(4, 4, 0, 0, 255));
  load_texture(temp_path("sky.bmp").c_str(), 35, 0);
  load_map({box_block(-100, -100, 750, 100, 100, 770, 0)});  // a wall 75 ahead
  game_state = GAME_MISSION;
  sky_number = 1;
  struct Case {
    const char* view;
    float yaw;
    int r, g, b;
  };
  const Case cases[] = {
      {"toward the wall", 0, 60, 90, 80},   // the wall, fogged to the sky's colour
      {"away from it", PI, 0, 0, 255},      // the sky's own colour
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    set_camera(0, 0, 0, c.yaw, 0);
    begin_frame_scene();
    draw_scene_3d();
    int rgb[3];
    pixel(320, 240, rgb);
    EXPECT_NEAR(rgb[0], c.r, 1);
    EXPECT_NEAR(rgb[1], c.g, 1);
    EXPECT_NEAR(rgb[2], c.b, 1);
  }
  sky_number = 0;  // no sky: the clear colour behind the world
  set_camera(0, 0, 0, PI, 0);
  begin_frame_scene();
  draw_scene_3d();
  EXPECT_EQ(grey_at(320, 240), 15);
  release_model(26);
  release_texture(35);
}

}  // namespace
