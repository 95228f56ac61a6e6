// The heads-up display, read back from the picture.
#include <gtest/gtest.h>

#include <cstring>

#include "characters/human.h"
#include "characters/player_control.h"
#include "characters/tables.h"
#include "fixture.h"
#include "mission_view.h"
#include "flow/game_states.h"
#include "flow/missions.h"
#include "flow/objectives.h"
#include "render/hud.h"
#include "shell/messages.h"
#include "shell/pacing.h"
#include "shell/settings.h"
#include "state/camera.h"
#include "world/block_map.h"

using namespace screens_test;

namespace {

constexpr uint32_t BLACK = 0xff000000u;
constexpr int RIFLE = 1;         // no scope, spread_min 12, 25 rounds
constexpr int SNIPER = 2;        // sniper scope
constexpr int ZOOM_SIGHT = 20;   // sight with zoom, spread_min 3
// This has to equal `weapon_spec(RIFLE).spread_min`. `SetUp` writes it into the player's spread,
// so the crosshair starts with zero spread over the minimum, which the pixels read in
// `DisplayModes` assume.
constexpr int RIFLE_SPREAD_MIN = 12;

// Each test starts from `quiet_mission_view`, armed with a 30 + 90 round rifle and seen from
// behind, so no crosshair shows until a test sets `first_person`. The game state is global, so a
// test changes it directly, calls `draw` and reads pixels back with `at` or `glyph_at`.
class Hud : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    Human& p = quiet_mission_view();
    p.weapon[0] = RIFLE;
    p.magazine[0] = 30;
    p.reserve[0] = 90;
    p.spread = RIFLE_SPREAD_MIN;
    first_person = 0;
    config.crosshair = 0;
  }
  // Removes the player and any wall a test has built, since these globals outlive the fixture. The
  // display mode, fade and camera are not restored here; the next `SetUp` sets them again.
  void TearDown() override {
    reset_humans();
    player = -1;
    block_count = 0;
  }
  // Starts a fresh picture each time, so nothing from an earlier row of a case table can be left
  // under the pixels read. A white background is passed where a test measures how far a layer
  // darkens the picture.
  static void draw(uint32_t background = BLACK) {
    begin(background);
    draw_hud();
  }
};

// The rows sit on both sides of each change of word (80/79, 40/39, 1/0) and of the colour ramp's
// middle at 50. Above 50 red grows by 5.1 a point lost: 79 gives 21 x 5.1 = 107.1, cut to 0x6b.
// Below 50 green shrinks the same way: 37 x 5.1 = 188.7, cut to 0xbc. Values beyond 0 and 100 are
// held at the ends.
TEST(HealthDisplay, ColourAndWordByHitPoints) {
  struct Case {
    int hp;
    const char* word;
    uint32_t colour;
  };
  const Case cases[] = {
      {150, "FINE", 0xff00ff00u},   {100, "FINE", 0xff00ff00u},   {99, "FINE", 0xff05ff00u},
      {80, "FINE", 0xff65ff00u},    {79, "CAUTION", 0xff6bff00u}, {50, "CAUTION", 0xfffeff00u},
      {49, "CAUTION", 0xfffff900u}, {40, "CAUTION", 0xffffcb00u}, {39, "DANGER", 0xffffc600u},
      {37, "DANGER", 0xffffbc00u},  {1, "DANGER", 0xffff0500u},   {0, "DEAD", 0xffff0000u},
      {-20, "DEAD", 0xffff0000u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hp);
    EXPECT_STREQ(health_word(c.hp), c.word);
    EXPECT_EQ(health_colour(255, c.hp), c.colour);
  }
  EXPECT_EQ(health_colour(160, 100) >> 24, 160u);
}

// The state word sits centred between 120 and 270, in the health colour, over the panel.
TEST_F(Hud, StateWordInTheHealthColour) {
  struct Case {
    int hp;
    int first_x, glyphs;
    Rgb colour;
  };
  // `first_x` is the middle, 195, less half the word's width at 18 pixels a glyph: "DANGER" gives
  // 195 - 108 / 2 = 141, and the four-letter words 195 - 72 / 2 = 159.
  const Case cases[] = {{37, 141, 6, {255, 188, 0}}, {100, 159, 4, {0, 255, 0}},
                        {0, 159, 4, {255, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hp);
    humans[0].hit_points = static_cast<int16_t>(c.hp);
    draw();
    expect_rgb(at(c.first_x, 447), c.colour.r, c.colour.g, c.colour.b, 0);
    expect_rgb(at(c.first_x + 18 * c.glyphs - 1, 447), c.colour.r, c.colour.g, c.colour.b, 0);
    expect_rgb(at(c.first_x - 1, 447), 150, 150, 150);  // the panel behind
    expect_rgb(at(30, 447), c.colour.r, c.colour.g, c.colour.b, 0);  // "STATE"
  }
}

TEST_F(Hud, PanelShowsAmmunitionAndWeaponName) {
  use_sheet(true);
  draw();
  // The literal is split after each hex escape because an escape swallows every hex digit that
  // follows: "\xBB30" would be read as one oversized character.
  const char* ammo = "\xBB" "30 \xBA" "90";
  for (int i = 0; ammo[i]; ++i)
    EXPECT_EQ(glyph_at(23 + 24 * i + 12, 397), static_cast<unsigned char>(ammo[i])) << i;
  const char* name = weapon_name(RIFLE);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(glyph_at(394 + 16 * i + 8, 396), static_cast<unsigned char>(name[i])) << i;
  // Frame pieces of the right panel's top corner and its bottom row.
  EXPECT_EQ(glyph_at(385 + 2, 382 + 2, 150), 0xB0);
  // The middle of the eighth 32-pixel cell in the row. Frame pieces are drawn with alpha 150, so
  // one step of the coded sheet is 17 x 150 / 255 = 10 levels, and `glyph_at` needs that alpha to
  // decode them.
  EXPECT_EQ(glyph_at(385 + 32 * 7 + 16, 446 + 28, 150), 0xD2);
}

// 100 percent at 34 frames per second, truncated; nothing from 30 on.
TEST_F(Hud, ProcessingSpeedFigure) {
  use_sheet(true);
  struct Case {
    int fps;
    const char* text;  // nullptr: not shown
  };
  // 17 is half of 34, yet the expected text is 49%, so a change in how the percentage is
  // calculated or rounded can break this row.
  const Case cases[] = {{17, "PROCESSING SPEED 49%"}, {29, "PROCESSING SPEED 85%"},
                        {0, "PROCESSING SPEED 0%"}, {30, nullptr}, {60, nullptr}};
  hud_mode = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fps);
    frames_last_second = c.fps;
    draw();
    if (!c.text) {
      // Steps of 7 are half a glyph, so no 14-pixel glyph could slip between the samples. The
      // longest text, 20 glyphs, would start at 635 - 280 = 355, inside the range.
      for (int x = 300; x < 640; x += 7) EXPECT_EQ(glyph_at(x, 14), -1);
      continue;
    }
    int n = static_cast<int>(strlen(c.text));
    int start = 635 - 14 * n;
    EXPECT_EQ(glyph_at(start - 1, 14), -1);
    EXPECT_EQ(glyph_at(635, 14), -1);
    for (int i = 0; i < n; ++i) EXPECT_EQ(glyph_at(start + 14 * i + 7, 14, 200), c.text[i]) << i;
    Rgb pixel = at(start + 7, 14);
    EXPECT_EQ(pixel.g, 0);  // drawn in (200, 255, 0, 255)
  }
}

// Mode 2 takes away panels, frame, ammunition, name and icons; notices and crosshair stay.
TEST_F(Hud, DisplayModes) {
  first_person = 1;
  humans[0].state = STATE_RELOADING;
  struct Case {
    int mode;
    bool panel, frame;
  };
  const Case cases[] = {{0, true, false}, {1, false, true}, {2, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    hud_mode = c.mode;
    draw();
    // Comparing with the flag tests both directions: the panel must be there in mode 0 and must be
    // gone in the others.
    EXPECT_EQ(at(20, 380).r == 150, c.panel);
    // Frame lines in the health colour with alpha 160 and the weapon name on its dark box.
    EXPECT_EQ(at(0, 240).g == 160 && at(0, 240).r == 0, c.frame);
    EXPECT_EQ(at(12, 460).r == 255, c.frame);
    // "RELOADING", nine 32-pixel glyphs centred at y 300, over its shadow.
    expect_rgb(at(320 - 144 + 2, 310), 255, 255, 255, 0);
    expect_rgb(at(320 + 144 - 1, 310), 255, 255, 255, 0);
    EXPECT_LT(at(320 - 144 - 1, 310).r, 5);
    // Crosshair style 0: red strokes around the centre.
    expect_rgb(at(310, 240), 255, 0, 0, 0);
    expect_rgb(at(320, 250), 255, 0, 0, 0);
  }
  humans[0].state = STATE_SWITCHING;
  hud_mode = 2;
  draw();
  expect_rgb(at(320 - 128 + 2, 310), 255, 255, 255, 0);  // "CHANGING", eight glyphs
  // The white sheet cannot tell letters apart, so the word is recognised by its width: this pixel
  // was covered by the nine glyphs of "RELOADING" and lies outside the eight of "CHANGING".
  EXPECT_LT(at(320 - 144 + 2, 310).r, 5);
}

TEST_F(Hud, CrosshairByScopeStyleAndSpread) {
  hud_mode = 2;
  first_person = 1;
  struct Case {
    const char* what;
    int weapon, zoomed, style, spread_over_min, first_person;
    int x, y;
    Rgb want;
  };
  // In the bracket rows s is `spread_over_min`. With s = 10 the bracket is at 316 - 10 = 306 with
  // alpha 255 - 70 = 185, which over black reads as red 185. With s = 37, 7s is 259, past 255, and
  // nothing may be drawn at 279.
  const Case cases[] = {
      {"style 0 stroke", RIFLE, 0, 0, 0, 1, 310, 240, {255, 0, 0}},
      {"style 0 left mark moves out with the spread", RIFLE, 0, 0, 20, 1, 286, 241, {80, 80, 80}},
      {"style 0 mark not yet there without spread", RIFLE, 0, 0, 0, 1, 286, 241, {0, 0, 0}},
      {"style 1 bar", RIFLE, 0, 1, 0, 1, 320, 244, {255, 0, 0}},
      {"style 1 bracket at 316 - s, alpha 255 - 7s", RIFLE, 0, 1, 10, 1, 306, 240, {185, 0, 0}},
      {"style 1 bracket gone once 7s reaches 255", RIFLE, 0, 1, 37, 1, 279, 240, {0, 0, 0}},
      {"style 1 slanted tick", RIFLE, 0, 1, 0, 1, 337, 257, {180, 0, 0}},
      {"other style: none", RIFLE, 0, 2, 0, 1, 310, 240, {0, 0, 0}},
      {"no crosshair from behind", RIFLE, 0, 0, 0, 0, 310, 240, {0, 0, 0}},
      {"empty hands: none", 0, 0, 0, 0, 1, 310, 240, {0, 0, 0}},
      {"the case: no firearm, none", WEAPON_CASE, 0, 0, 0, 1, 310, 240, {0, 0, 0}},
      {"sniper scope: none", SNIPER, 0, 0, 0, 1, 310, 240, {0, 0, 0}},
      {"zoomed sight: black cross over the scope picture", ZOOM_SIGHT, 1, 0, 0, 1, 300, 240, {0, 0, 0}},
      {"zoomed sight: dim band", ZOOM_SIGHT, 1, 0, 0, 1, 300, 241, {195, 195, 195}},
      {"sight not zoomed: ordinary marks", ZOOM_SIGHT, 0, 0, 0, 1, 310, 240, {255, 0, 0}},
  };
  // A white scope picture makes the cross visible: black at y 240 and 195 at y 241 can only be
  // told apart from an empty picture if the scope picture itself is bright.
  GfxTexture white = solid_texture(255, 255, 255);
  textures[10] = white;  // the scope picture
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Human& p = humans[0];
    p.weapon[0] = static_cast<int8_t>(c.weapon);
    // The minimum differs by weapon, so it is added here and the table gives only the excess. The
    // sum must fit in an `int8_t`; the largest for the rifle is 12 + 37 = 49.
    p.spread = static_cast<int8_t>(weapon_spec(c.weapon).spread_min + c.spread_over_min);
    zoomed = c.zoomed;
    first_person = c.first_person;
    config.crosshair = static_cast<uint8_t>(c.style);
    draw();
    expect_rgb(at(c.x, c.y), c.want.r, c.want.g, c.want.b, 1);
  }
  // The slot is emptied before the texture is released, because `TearDown` leaves `textures` alone
  // and later tests would find a dead handle there.
  textures[10] = 0;
  gfx_release_texture(white);
}

TEST_F(Hud, WoundFlashLastsOneFrameAndNeedsALivingPlayer) {
  hud_mode = 2;
  humans[0].hit_points = 50;
  humans[0].hit_from = 30;
  draw();
  expect_rgb(at(320, 100), 200, 0, 0);
  // `draw_hud` itself uses up the hit: it puts `hit_from` back to `HIT_FROM_NONE`, which is why
  // the second draw is black. With a dead player it neither flashes nor clears the field, so the
  // 30 survives below.
  EXPECT_EQ(humans[0].hit_from, HIT_FROM_NONE);
  draw();
  expect_rgb(at(320, 100), 0, 0, 0);
  humans[0].hit_points = 0;
  humans[0].hit_from = 30;
  draw();
  expect_rgb(at(320, 100), 0, 0, 0);
  EXPECT_EQ(humans[0].hit_from, 30);
}

TEST_F(Hud, FadesDarkLayerAndBrightness) {
  hud_mode = 2;
  struct Case {
    const char* what;
    int fade, result, dark, brightness;
    int grey_r, grey_b;  // over a white picture
  };
  // While the mission runs, the fade value is the brightness left; after it ends, the low 8 bits
  // count as darkness: 300 & 255 = 44, and 255 - 44 = 211. The last row fades to black and still
  // expects 50, which holds only if the brightness layer is drawn after the fade.
  const Case cases[] = {
      {"fade-in at 0: black", 0, RESULT_RUNNING, 0, 0, 0, 0},
      {"fade-in at 128", 128, RESULT_RUNNING, 0, 0, 128, 128},
      {"faded in", 255, RESULT_RUNNING, 0, 0, 255, 255},
      {"fade-out after success, low 8 bits of 300", 300, RESULT_SUCCESS, 0, 0, 211, 211},
      {"fade-out after failure at 255", 255, RESULT_FAILURE, 0, 0, 0, 0},
      {"dark mission: dark blue layer", 255, RESULT_RUNNING, 1, 0, 195, 199},
      {"brightness layer last", 0, RESULT_RUNNING, 0, 10, 50, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mission_fade = c.fade;
    mission_result = c.result;
    dark_mission = c.dark;
    config.brightness = static_cast<uint8_t>(c.brightness);
    draw(0xffffffffu);
    Rgb px = at(320, 240);
    EXPECT_NEAR(px.r, c.grey_r, 2);
    EXPECT_NEAR(px.b, c.grey_b, 2);
  }
}

// A wall 0.1 ahead of a level camera: all four probes are inside it and the picture is black.
TEST_F(Hud, WallProbesBlackOutTheSidesInsideAWall) {
  hud_mode = 2;
  Block& b = blocks[0];
  b = Block{};
  // The block's near face is at z = 1. From camera z 0 the probes end inside it; from z -1 the
  // face is twice as far and they fall short.
  const float xs[4] = {-20, 20, 20, -20}, zs[4] = {1, 1, 20, 20};
  for (int k = 0; k < 4; ++k) {
    b.x[k] = b.x[k + 4] = xs[k];
    b.z[k] = b.z[k + 4] = zs[k];
    b.y[k] = 20;
    b.y[k + 4] = -20;
  }
  block_count = 1;
  // These work from the corners and `block_count`, so they run after both are set. Moving only the
  // camera afterwards needs no rebuild.
  build_face_normals();
  build_face_centers();
  build_face_planes();
  build_zones();
  struct Case {
    const char* what;
    float z;
    Rgb left_top, right_bottom;
  };
  const Case cases[] = {
      {"wall 0.1 ahead", 0, {0, 0, 0}, {0, 0, 0}},
      {"wall far ahead", -1, {255, 255, 255}, {255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    camera_z = c.z;
    draw(0xffffffffu);
    expect_rgb(at(5, 5), c.left_top.r, c.left_top.g, c.left_top.b, 0);
    expect_rgb(at(635, 475), c.right_bottom.r, c.right_bottom.g, c.right_bottom.b, 0);
  }
  // Turned so that only the right-hand probe reaches the wall: the right side goes black.
  camera_z = 0;
  // The right probe now points 40 - 25 = 15 degrees off the wall's normal and keeps about 0.97 of
  // its length in depth; the left one, at 65 degrees, keeps about 0.42 and stays in front of the
  // wall.
  camera_yaw = -0.7f;  // 40 degrees left: only the probe 25 degrees right reaches the wall
  draw(0xffffffffu);
  expect_rgb(at(5, 240), 255, 255, 255, 0);
  expect_rgb(at(635, 240), 0, 0, 0, 0);
  // Only the state changes and the hit points stay at 100. The camera returns to the pose that
  // gave a black picture in the first case.
  humans[0].state = STATE_DEAD;  // a dead player's view is never blacked out
  camera_yaw = 0;
  draw(0xffffffffu);
  expect_rgb(at(5, 5), 255, 255, 255, 0);
}

// The carried weapons turn at the bottom right with their own view and projection: the one in
// hand at (1.1, -1.2, 2.5), the other at (1.5, -1.3, 2.5) drawn first; only in display mode 0.
TEST_F(Hud, WeaponIconsInTheirOwnView) {
  const WeaponSpec& rifle = weapon_spec(RIFLE);
  const WeaponSpec& pistol = weapon_spec(4);
  // The icons need separate model slots, as each gets its own cube and each slot is released once
  // at the end.
  ASSERT_NE(rifle.model, pistol.model);
  put_cube_model(rifle.model, 0.04f);
  put_cube_model(pistol.model, 0.04f);
  GfxTexture red = solid_texture(255, 0, 0), blue = solid_texture(0, 0, 255);
  textures[rifle.texture] = red;
  textures[pistol.texture] = blue;
  humans[0].weapon[1] = 4;
  // Where the two centres fall with a 60-degree view at 2.5 ahead.
  const float t = 2.5f * 0.57735027f;
  // Depth 2.5 times tan 30 gives a half height of 1.443 and a half width of 1.925. The weapon in
  // hand falls at 320 + 182.9 = 502 and 240 + 199.5 = 439, the other at 569, 456. Picture y grows
  // downwards, so the negative heights are added.
  int hand_x = static_cast<int>(320 + 320 * 1.1f / (t * 1.3333334f)), hand_y = static_cast<int>(240 + 240 * 1.2f / t);
  int other_x = static_cast<int>(320 + 320 * 1.5f / (t * 1.3333334f)), other_y = static_cast<int>(240 + 240 * 1.3f / t);
  struct Case {
    int mode, frame;
    bool shown;
  };
  // Frame 45 catches the icons at another point of their turn. The cubes are centred on their
  // origin, so the same centre pixels must still be covered.
  const Case cases[] = {{0, 0, true}, {0, 45, true}, {1, 0, false}, {2, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " frame " << c.frame);
    hud_mode = c.mode;
    frame_count = c.frame;
    draw();
    Rgb hand = at(hand_x, hand_y), other = at(other_x, other_y);
    EXPECT_EQ(hand.r == 255 && hand.b == 0, c.shown);
    EXPECT_EQ(other.b == 255 && other.r == 0, c.shown);
  }
  // Swapping hands swaps the places.
  hud_mode = 0;
  humans[0].slot = 1;
  draw();
  EXPECT_EQ(at(hand_x, hand_y).b, 255);
  EXPECT_EQ(at(other_x, other_y).r, 255);
  release_model(rifle.model);
  release_model(pistol.model);
  textures[rifle.texture] = textures[pistol.texture] = 0;
  gfx_release_texture(red);
  gfx_release_texture(blue);
}

TEST_F(Hud, MessagesAndCaptionOverTheFade) {
  hud_mode = 2;
  mission_fade = 0;
  show_message(100, 100, 20, 20, "AB", 255, 0, 0);
  // Age 50 lies in the stretch where a message has full alpha, so the red must be exact.
  // `mission_fade` 0 blackens the picture, and the message survives only if it is drawn after that
  // layer.
  screen_messages[0].age = 50;
  draw();
  expect_rgb(at(110, 110), 255, 0, 0, 0);
}

}  // namespace
