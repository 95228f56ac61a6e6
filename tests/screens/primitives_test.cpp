// The 2D primitives, sheet and font text, the message queue and caption, and the order and
// facing of particles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "fixture.h"
#include "objects/particles.h"
#include "render/frame.h"
#include "render/model_render.h"
#include "resources/device_slots.h"
#include "shell/messages.h"
#include "state/camera.h"

using namespace screens_test;

namespace {

constexpr uint32_t BLACK = 0xff000000u;

class Primitives : public PictureTest {};

TEST_F(Primitives, RectanglesPicturesAndLinesCoverTheirPixels) {
  begin(BLACK);
  fill_rect(10, 20, 30, 40, 255, 0, 0, 255);
  GfxTexture green = solid_texture(0, 255, 0);
  textures[41] = green;
  draw_picture(100, 100, 150, 120, 128, 41);
  draw_line(200, 300, 260, 300, argb(255, 0, 0, 255));
  struct Case {
    int x, y;
    Rgb want;
  };
  const Case cases[] = {
      {10, 20, {255, 0, 0}},   {29, 39, {255, 0, 0}},  {30, 30, {0, 0, 0}},  {20, 40, {0, 0, 0}},
      {9, 30, {0, 0, 0}},      {100, 100, {0, 128, 0}}, {149, 119, {0, 128, 0}},
      {150, 110, {0, 0, 0}},   {230, 300, {0, 0, 255}}, {230, 301, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    expect_rgb(at(c.x, c.y), c.want.r, c.want.g, c.want.b);
  }
  textures[41] = 0;
  gfx_release_texture(green);
}

// Where each form of sheet text puts its glyphs, read back from the coded sheet.
TEST_F(Primitives, SheetTextPlacesGlyphsByteByByte) {
  use_sheet(true);
  struct Case {
    const char* what;
    int form;  // 0 left, 1 right, 2 centred
    const char* text;
    float x, right, w;
    int first_x, last_end;  // first pixel of the first glyph, one past the last glyph
  };
  const Case cases[] = {
      {"centred ten of 20 between 0 and 640", 2, "ABCDEFGHIJ", 0, 640, 20, 220, 420},
      {"right-aligned three of 14 ending at 635", 1, "XYZ", 635, 0, 14, 593, 635},
      {"left from 40, a line feed is a glyph", 0, "A\nB", 40, 0, 16, 40, 88},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    begin(BLACK);
    if (c.form == 0) draw_text(c.text, GLYPH_SHEET, c.x, 100, c.w, 20, WHITE);
    if (c.form == 1) draw_text_right(c.text, GLYPH_SHEET, c.x, 100, c.w, 20, WHITE);
    if (c.form == 2) draw_text_centered(c.text, GLYPH_SHEET, c.x, c.right, 100, c.w, 20, WHITE);
    int n = static_cast<int>(strlen(c.text));
    EXPECT_EQ(glyph_at(c.first_x - 1, 110), -1);
    EXPECT_NE(glyph_at(c.first_x, 110), -1);
    EXPECT_NE(glyph_at(c.last_end - 1, 110), -1);
    EXPECT_EQ(glyph_at(c.last_end, 110), -1);
    for (int i = 0; i < n; ++i)
      EXPECT_EQ(glyph_at(c.first_x + static_cast<int>(c.w * i + c.w / 2), 110),
                static_cast<unsigned char>(c.text[i]))
          << "glyph " << i;
  }
}

TEST_F(Primitives, GlyphCodesAboveTheLettersReachTheirCells) {
  use_sheet(true);
  begin(BLACK);
  const int codes[] = {0xB0, 0xBB, 0xC4, 0xD2, 0x21};
  for (int i = 0; i < 5; ++i) {
    set_texture_slot(GLYPH_SHEET);
    draw_glyph(codes[i], 40.0f * i, 0, 32, 32, WHITE);
  }
  for (int i = 0; i < 5; ++i) EXPECT_EQ(glyph_at(40 * i + 16, 16), codes[i]);
}

// Consecutive glyphs of one texture reach the device as one draw, so a screen full of text is a
// handful of draws, and it looks the same as glyphs drawn one by one.
TEST_F(Primitives, AScreenOfTextIsAHandfulOfDraws) {
  use_sheet(true);
  char line[41];
  for (int i = 0; i < 40; ++i) line[i] = static_cast<char>('!' + i);
  line[40] = 0;
  begin(BLACK);
  int before = gfx_draw_calls();
  for (int row = 0; row < 30; ++row) draw_text(line, GLYPH_SHEET, 0, 16.0f * row, 16, 16, WHITE);
  int draws = gfx_draw_calls() - before;
  EXPECT_LE(draws, 4) << "1200 glyphs";
  std::vector<uint8_t> batched(picture(), picture() + PICTURE_WIDTH * PICTURE_HEIGHT * 3);
  // The same glyphs one draw each: a line between them ends every batch.
  begin(BLACK);
  for (int row = 0; row < 30; ++row)
    for (int i = 0; i < 40; ++i) {
      char one[2] = {line[i], 0};
      draw_text(one, GLYPH_SHEET, 16.0f * i, 16.0f * row, 16, 16, WHITE);
      draw_line(700, 0, 701, 0, WHITE);
    }
  EXPECT_EQ(memcmp(batched.data(), picture(), batched.size()), 0);
}

// A message fades in over 32 frames, holds, and fades out from 96.
TEST_F(Primitives, MessagesAreDrawnWithTheirAgeAlpha) {
  clear_messages();
  show_message(100, 200, 20, 20, "OK", 255, 255, 0);
  struct Case {
    int age, alpha;
  };
  const Case cases[] = {{1, 8}, {31, 248}, {32, 255}, {95, 255}, {96, 255}, {126, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    screen_messages[0].age = static_cast<int16_t>(c.age);
    begin(BLACK);
    draw_messages();
    expect_rgb(at(110, 210), c.alpha, c.alpha, 0);
    expect_rgb(at(130, 210), c.alpha, c.alpha, 0);
  }
  screen_messages[0].age = -1;
  begin(BLACK);
  draw_messages();
  expect_rgb(at(110, 210), 0, 0, 0);
}

// The bounding box of the pixels brighter than `above` in a region.
struct Box {
  int x0, y0, x1, y1;
};
Box bright_box(const uint8_t* rgb, int above, int left, int top, int right, int bottom) {
  Box b = {right, bottom, left - 1, top - 1};
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (rgb[(y * PICTURE_WIDTH + x) * 3] > above) {
        if (x < b.x0) b.x0 = x;
        if (y < b.y0) b.y0 = y;
        if (x > b.x1) b.x1 = x;
        if (y > b.y1) b.y1 = y;
      }
  return b;
}

class Font : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    ASSERT_TRUE(font_made) << FONT_FACE_PATH;
  }
};

// Code page 932 texts of the briefing and the captions.
const char* const SAKUSEN = "\x8d\xec\x90\xed";  // two kanji
const char* const BLACK_SQUARE = "\x81\xa1";     // a filled full-width square

TEST_F(Font, WidthsAreHalfAndFullCellsAndLinesBreakOnlyAtLineFeeds) {
  struct Case {
    const char* what;
    const char* text;
    int width;
  };
  const Case cases[] = {
      {"ascii", "abcd", 36},
      {"kanji", SAKUSEN, 36},
      {"half-width katakana", "\xb1\xb2", 18},
      {"widest line", "ab\r\n\x8d\xec\x90\xed\x8d\xec\nx", 54},
      {"lone lead byte at the end", "a\x82", 27},
      {"lead byte before a byte that cannot follow", "\x82\x0a""a", 18},
      {"unassigned pair", "\x85\x40", 18},
      {"byte that is no character", "\xa0\xfd", 36},
  };
  for (const Case& c : cases) EXPECT_EQ(font_text_width(0, c.text), c.width) << c.what;
}

TEST_F(Font, JapaneseTextIsDrawnInItsCellsAndBreaksLines) {
  begin(BLACK);
  std::string text = std::string(SAKUSEN) + "\n" + BLACK_SQUARE;
  draw_font_text(text.c_str(), 230, 180, WHITE, 0);
  const uint8_t* rgb = picture();
  Box first = bright_box(rgb, 100, 200, 150, 400, 240);
  EXPECT_GE(first.x0, 230);
  EXPECT_LE(first.x1, 230 + 36);
  EXPECT_GE(first.y0, 180);
  EXPECT_LE(first.y1, 180 + 36);
  // The square of the second line fills most of its cell, one line down.
  Box square = bright_box(rgb, 200, 200, 198, 400, 240);
  EXPECT_GE(square.x1 - square.x0, 10);
  EXPECT_GE(square.y0, 198);
  EXPECT_LE(square.y1, 216);
  // Both kanji have ink, and different ink.
  int ink[2] = {0, 0};
  int differ = 0;
  for (int y = 180; y < 198; ++y)
    for (int x = 0; x < 18; ++x) {
      int a = rgb[(y * PICTURE_WIDTH + 230 + x) * 3], b = rgb[(y * PICTURE_WIDTH + 248 + x) * 3];
      ink[0] += a > 100;
      ink[1] += b > 100;
      differ += (a > 100) != (b > 100);
    }
  EXPECT_GT(ink[0], 20);
  EXPECT_GT(ink[1], 20);
  EXPECT_GT(differ, 10);
}

// A text made ready at load time is drawn later with the glyph texture it already has; a text
// never seen before needs a new one.
TEST_F(Font, PreparedTextNeedsNoNewTextureWhenDrawn) {
  const char* prepared = "\x8b\xb3\x89\xc8\x8f\x91";  // kanji not drawn before
  const char* unseen = "\x8c\x8e\x89\xce\x90\x85";
  begin(BLACK);
  prepare_font_text(prepared, 0);
  draw_font_text("a", 0, 0, WHITE, 0);
  GfxTexture before = gfx_current_texture();
  draw_font_text(prepared, 100, 100, WHITE, 0);
  EXPECT_EQ(gfx_current_texture(), before);
  EXPECT_GT(bright_box(picture(), 100, 90, 90, 200, 130).x1, 100);
  draw_font_text(unseen, 100, 200, WHITE, 0);
  EXPECT_NE(gfx_current_texture(), before);
  EXPECT_GT(bright_box(picture(), 100, 90, 190, 200, 230).x1, 100);
}

TEST_F(Font, BrokenBytesShowTheReplacementMark) {
  begin(BLACK);
  draw_font_text("\x85\x40", 100, 100, WHITE, 0);
  draw_font_text("\xfd", 200, 100, WHITE, 0);
  const uint8_t* rgb = picture();
  Box a = bright_box(rgb, 100, 90, 90, 140, 130);
  Box b = bright_box(rgb, 100, 190, 90, 240, 130);
  EXPECT_LE(a.x0, a.x1);
  EXPECT_EQ(a.x1 - a.x0, b.x1 - b.x0);
  EXPECT_EQ(a.y1 - a.y0, b.y1 - b.y0);
}

// Any bytes at all: drawn without a fault, and nothing outside the text's rectangle.
TEST_F(Font, ArbitraryBytesStayInsideTheirRectangle) {
  uint32_t seed = 12345;
  char text[400];
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < 399; ++i) {
      seed = seed * 1103515245u + 12345u;
      text[i] = static_cast<char>(1 + (seed >> 16) % 255);
    }
    text[399] = 0;
    begin(BLACK);
    draw_font_text_centered(text, 200, 400, 300, WHITE, 0);
    const uint8_t* rgb = picture();
    Box b = bright_box(rgb, 0, 0, 0, 640, 480);
    if (b.x0 > b.x1) continue;  // nothing drawn this round
    EXPECT_GE(b.x0, 200);
    EXPECT_LT(b.x1, 400);
    EXPECT_GE(b.y0, 300);
  }
}

TEST_F(Font, CentredTextAndClippingAtThePictureEdge) {
  begin(BLACK);
  draw_font_text_centered(BLACK_SQUARE, 0, 640, 100, WHITE, 0);
  draw_font_text(BLACK_SQUARE, 630, 300, WHITE, 0);  // cut at x 640, drawn up to there
  const uint8_t* rgb = picture();
  Box c = bright_box(rgb, 200, 0, 90, 640, 130);
  EXPECT_NEAR((c.x0 + c.x1) / 2.0, 320.0, 1.5);
  Box e = bright_box(rgb, 200, 600, 290, 640, 330);
  EXPECT_EQ(e.x1, 639);
}

// The caption: a shadow one pixel right and down, then the text, both dimmer in the first and
// last frames.
TEST_F(Font, CaptionAlphasAndShadow) {
  strcpy(message_lines[3], BLACK_SQUARE);
  caption_line = 3;
  struct Case {
    int timer, text_alpha, shadow_alpha;
  };
  const Case cases[] = {{0, 130, 100}, {3, 130, 100}, {4, 255, 200}, {162, 255, 200},
                        {163, 130, 100}};
  const int grey = 128;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timer);
    caption_timer = c.timer;
    begin(0xff808080u);
    draw_caption();
    const uint8_t* rgb = picture();
    Box inside = bright_box(rgb, grey + 5, 0, 330, 640, 380);
    ASSERT_LT(inside.x0, inside.x1);
    EXPECT_NEAR((inside.x0 + inside.x1) / 2.0, 320.0, 1.5);
    float ta = c.text_alpha / 255.0f, sa = c.shadow_alpha / 255.0f;
    int centre = rgb[(((inside.y0 + inside.y1) / 2) * PICTURE_WIDTH + (inside.x0 + inside.x1) / 2) * 3];
    EXPECT_NEAR(centre, 255 * ta + grey * (1 - sa) * (1 - ta), 3);
    // Below the square only the shadow reaches (its edge softened a little by the face's outline).
    int shadow = rgb[((inside.y1 + 1) * PICTURE_WIDTH + (inside.x0 + inside.x1) / 2) * 3];
    EXPECT_NEAR(shadow, grey * (1 - sa), 5);
  }
  caption_line = -1;
  begin(0xff808080u);
  draw_caption();
  EXPECT_EQ(at(320, 350).r, grey);
}

// --- particles ------------------------------------------------------------------------------

void place_camera(float yaw, float pitch) {
  camera_x = camera_y = camera_z = 0;
  camera_yaw = yaw;
  camera_pitch = pitch;
  camera_roll = 0;
}

void put_particle(int i, float x, float y, float z, int darkness) {
  Particle& p = particles[i];
  p = Particle{};
  p.x = x;
  p.y = y;
  p.z = z;
  p.size = 1.0f;
  p.alpha = 255;
  p.darkness = static_cast<uint8_t>(darkness);
  p.life = 10;
  p.texture = 12;
}

TEST(ParticleOrder, FarthestFirstTiesInTableOrderNothingBehindTheCamera) {
  clear_particles();
  place_camera(0, 0);
  put_particle(3, 0, 0, 5, 0);
  put_particle(7, 1, 0, 5, 0);     // same depth as 3
  put_particle(9, 0, 0, 9, 0);     // farthest
  put_particle(11, 0, 0, 0, 0);    // on the camera plane: drawn
  put_particle(12, 0, 0, -0.01f, 0);  // just behind: never drawn
  put_particle(15, 0, 3, 2, 0);
  sort_particles();
  const int want[] = {9, 3, 7, 15, 11, -1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(particle_order[i], want[i]) << i;
  // Looking the other way the order turns round, and the one behind comes into view.
  place_camera(3.1415927f, 0);
  sort_particles();
  EXPECT_EQ(particle_order[0], 12);
  EXPECT_EQ(particle_order[1], 11);
  EXPECT_EQ(particle_order[2], -1);
  clear_particles();
}

class ParticlePixels : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    clear_particles();
    clear_decals();
    textures[12] = 0;  // untextured: the squares show their grey
  }
  void TearDown() override {
    clear_particles();
    clear_decals();
  }
  void draw_3d() {
    gfx_set_projection(gfx_perspective_fov_lh(65 * 0.017453289f, 1.3333334f, 0.1f, 80.0f));
    set_view();
    draw_particles();
  }
};

TEST_F(ParticlePixels, SquaresFaceTheCameraWhereverItLooks) {
  struct Case {
    const char* what;
    float yaw, pitch;
  };
  const Case cases[] = {
      {"ahead", 0, 0}, {"right", 1.5707963f, 0}, {"behind", 3.1415927f, 0}, {"up", 0, 0.6f},
      {"down and left", -0.8f, -0.7f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    place_camera(c.yaw, c.pitch);
    float d = 6.0f;
    put_particle(0, d * sinf(c.yaw) * cosf(c.pitch), d * sinf(c.pitch),
                 d * cosf(c.yaw) * cosf(c.pitch), 55);
    begin(BLACK);
    draw_3d();
    EXPECT_EQ(at(320, 240).r, 200);
    EXPECT_EQ(at(320, 240).g, 200);
    EXPECT_EQ(at(20, 20).r, 0);
  }
}

TEST_F(ParticlePixels, EqualDepthsAreBlendedInTableOrder) {
  place_camera(0, 0);
  struct Case {
    int first_darkness, second_darkness;
  };
  const Case cases[] = {{0, 200}, {200, 0}};
  for (const Case& c : cases) {
    put_particle(4, 0, 0, 5, c.first_darkness);
    put_particle(5, 0, 0, 5, c.second_darkness);
    begin(BLACK);
    draw_3d();
    EXPECT_EQ(at(320, 240).r, 255 - c.second_darkness);
  }
}

TEST_F(ParticlePixels, DecalOnAWallFacingTheCameraIsSeen) {
  place_camera(0, 0);
  Vec3 pos = {0, 0, 5}, normal = {0, 0, -1};
  spawn_decal(pos, nullptr, normal, 0.3f, 1.0f, 0, 180, 0, 14, -1, 0);
  textures[14] = 0;
  begin(BLACK);
  gfx_set_projection(gfx_perspective_fov_lh(65 * 0.017453289f, 1.3333334f, 0.1f, 80.0f));
  set_view();
  draw_decals();
  EXPECT_NEAR(at(320, 240).r, 180, 1);
  EXPECT_EQ(at(20, 20).r, 0);
}

}  // namespace
