// The opening, mission select, briefing and result screens, read back from the picture, and a
// screenshot of each kept in the build tree.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "characters/bullets.h"
#include "fixture.h"
#include "flow/briefing.h"
#include "flow/game_states.h"
#include "flow/missions.h"
#include "flow/objectives.h"
#include "platform/input.h"
#include "render/screens.h"
#include "shell/keys.h"
#include "shell/messages.h"
#include "shell/settings.h"

using namespace screens_test;

namespace {

constexpr uint32_t WHITE_PICTURE = 0xffffffffu;
constexpr uint32_t BLACK = 0xff000000u;
constexpr int VK_LBUTTON = 0x01;

class Screens : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    config.brightness = 0;
    clear_messages();
    input_use_script(true);
    input_script_pointer(5, 475);  // the pointer's lines out of the way
    key_state[VK_LBUTTON] = 0;
    addon_mode = 0;
    addon_count = 0;
    list_top = 0;
    selected_mission = SELECT_NOTHING;
    thumb_length = -1;
    thumb_drag = 0;
    menu_fade = 256;
    frame_count = 0;
    briefing_two_images = 0;
    briefing_text[0] = 0;
    mission_result = RESULT_RUNNING;
  }
  void TearDown() override {
    key_state[VK_LBUTTON] = 0;
    input_use_script(false);
    addon_count = 0;
    addon_mode = 0;
  }
};

// Every screen, credits and messages included, reaches the device in a handful of draws.
TEST_F(Screens, EachScreenIsAHandfulOfDraws) {
  struct Case {
    const char* what;
    void (*screen)();
    int most;
  };
  const Case cases[] = {
      {"opening", draw_opening_screen, 4},
      {"mission select", draw_mission_select_screen, 9},
      {"briefing", draw_briefing_screen, 8},
      {"result", draw_result_screen, 5},
  };
  for (int i = 0; i < 5; ++i) show_message(20, 40 + 30 * i, 18, 24, "SOME CREDITS HERE", 255, 255, 255);
  for (ScreenMessage& m : screen_messages) m.age = 50;
  strcpy(briefing_text, "\x8d\xec\x90\xed\n\x8d\xec\x90\xed");
  thumb_length = 50;
  for (const Case& c : cases) {
    begin(BLACK);
    int before = gfx_draw_calls();
    c.screen();
    int draws = gfx_draw_calls() - before;
    EXPECT_LE(draws, c.most) << c.what;
  }
}

TEST_F(Screens, OpeningLetterboxAndFades) {
  struct Case {
    int frame, middle;  // grey in the middle of a white picture
  };
  const Case cases[] = {{0, 0},     {32, 128},  {63, 252}, {64, 255}, {371, 255},
                        {372, 255}, {436, 127}, {499, 1},  {500, 0},  {900, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    opening_frame = c.frame;
    begin(WHITE_PICTURE);
    draw_opening_screen();
    EXPECT_NEAR(at(320, 240).r, c.middle, 1);
    EXPECT_NEAR(at(320, 40).r, c.middle, 1);
    EXPECT_EQ(at(320, 39).r, 0);
    EXPECT_EQ(at(320, 0).r, 0);
    EXPECT_EQ(at(320, 440).r, 0);
    EXPECT_EQ(at(320, 479).r, 0);
  }
}

TEST_F(Screens, BrightnessLayerIsDrawnLastOnEveryScreen) {
  void (*const screens[])() = {draw_opening_screen, draw_mission_select_screen,
                               draw_briefing_screen, draw_result_screen};
  opening_frame = 900;  // black from the fade-out
  menu_fade = 0;        // black from the fade-in
  for (auto screen : screens) {
    config.brightness = 51;
    begin(BLACK);
    screen();
    expect_rgb(at(320, 240), 255, 255, 255, 0);
    config.brightness = 0;  // alpha 0 changes nothing
    begin(BLACK);
    screen();
    EXPECT_LT(at(100, 470).r, 255);
  }
}

// Rows of the list: shadow one pixel right and down, the row under the pointer light red.
TEST_F(Screens, MissionSelectRowsAndTheRowUnderThePointer) {
  list_top = 3;
  selected_mission = 5;
  begin(BLACK);
  draw_mission_select_screen();
  for (int k = 0; k < LIST_ROWS; ++k) {
    SCOPED_TRACE(k);
    Rgb want = list_top + k == selected_mission ? Rgb{255, 140, 140} : Rgb{140, 140, 255};
    expect_rgb(at(285, 180 + 30 * k), want.r, want.g, want.b, 0);
  }
  // Row text from the catalogue, read from the coded sheet.
  use_sheet(true);
  list_top = 50;
  selected_mission = SELECT_NOTHING;
  begin(BLACK);
  draw_mission_select_screen();
  for (int k = 0; k < LIST_ROWS; ++k) {
    const char* name = mission_list_name(0, 50 + k);
    for (int i = 0; i < 4; ++i) {
      Rgb px = at(280 + 20 * i + 10, 170 + 30 * k + 12);
      EXPECT_NEAR(px.r, (static_cast<unsigned char>(name[i]) % 16) * 17 * 140 / 255, 2)
          << "row " << k << " glyph " << i;
      EXPECT_NEAR(px.b, (static_cast<unsigned char>(name[i]) / 16) * 17, 2)
          << "row " << k << " glyph " << i;
    }
  }
}

// The up and down buttons: faded when they cannot scroll; lit under the pointer; a press sinks
// the text 2 pixels onto its shadow.
TEST_F(Screens, MissionSelectButtons) {
  struct Case {
    const char* what;
    int top, selected;
    bool pressed;
    int x, y;  // a pixel to look at
    Rgb want;
  };
  const Case cases[] = {
      // Eight glyphs of 25: the text spans 279 .. 478 and its shadow 281 .. 480.
      {"up idle: text from 279", 1, SELECT_NOTHING, false, 280, 150, {255, 255, 255}},
      {"up idle: shadow to the right", 1, SELECT_NOTHING, false, 480, 150, {2, 4, 0}},
      {"up under the pointer", 1, SELECT_UP, false, 280, 150, {100, 255, 255}},
      {"up pressed: text on its shadow", 1, SELECT_UP, true, 480, 150, {100, 255, 255}},
      {"up pressed: gone from 280", 1, SELECT_UP, true, 280, 150, {2, 4, 0}},
      {"pressed elsewhere: up stays up", 1, SELECT_DOWN, true, 280, 150, {255, 255, 255}},
      {"up at the top: faded, no shadow", 0, SELECT_NOTHING, false, 280, 150, {92, 94, 90}},
      {"up at the top: nothing at 480", 0, SELECT_NOTHING, false, 480, 150, {3, 6, 0}},
      {"down idle", 0, SELECT_NOTHING, false, 280, 420, {255, 255, 255}},
      {"down pressed", 0, SELECT_DOWN, true, 480, 420, {100, 255, 255}},
      {"down at the end of the list: faded", 50, SELECT_NOTHING, false, 280, 420, {92, 94, 90}},
      {"down one before the end", 49, SELECT_NOTHING, false, 280, 420, {255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list_top = c.top;
    selected_mission = c.selected;
    key_state[VK_LBUTTON] = c.pressed ? 0x80 : 0;
    begin(BLACK);
    draw_mission_select_screen();
    expect_rgb(at(c.x, c.y), c.want.r, c.want.g, c.want.b, 3);
  }
}

TEST_F(Screens, MissionSelectPanelToggleScrollBarPointerAndFade) {
  // Without add-ons the panel ends at 441 and there is no toggle.
  begin(BLACK);
  draw_mission_select_screen();
  EXPECT_GT(at(400, 440).g, 0);
  EXPECT_EQ(at(400, 445).g, 0);
  addon_count = 2;
  strcpy(addon_names[0], "FIRST");
  strcpy(addon_names[1], "SECOND");
  begin(BLACK);
  draw_mission_select_screen();
  EXPECT_GT(at(400, 464).g, 0);
  expect_rgb(at(285, 452), 255, 255, 255, 0);  // "ADD-ON MISSIONS >>"
  // The add-on list shows its own names; no down button is live with two entries.
  addon_mode = 1;
  use_sheet(true);
  begin(BLACK);
  draw_mission_select_screen();
  EXPECT_NEAR(at(290, 182).r, ('F' % 16) * 17 * 140 / 255, 2);
  EXPECT_NEAR(at(290, 212).r, ('S' % 16) * 17 * 140 / 255, 2);
  use_sheet(false);
  // Scroll thumb in its three colours.
  struct Case {
    int drag;
    Rgb inner;
  };
  const Case cases[] = {{0, {200, 200, 40}}, {1, {200, 60, 40}}, {2, {80, 200, 160}}};
  thumb_length = 100;
  thumb_offset = 50;
  for (const Case& c : cases) {
    thumb_drag = c.drag;
    begin(BLACK);
    draw_mission_select_screen();
    // Inner part over the outer part over the track.
    Rgb px = at(630, 240);
    EXPECT_GT(px.r, c.inner.r * 0.9);
    EXPECT_LT(px.r, c.inner.r + 1);
    EXPECT_EQ(at(630, 189).r, at(630, 400).r);  // above the thumb: track only
  }
  // The pointer: a red line through it both ways.
  input_script_pointer(500, 300);
  begin(BLACK);
  draw_mission_select_screen();
  EXPECT_GT(at(500, 200).r, 200);
  EXPECT_LE(at(500, 200).g, 2);
  EXPECT_EQ(at(503, 200).r, at(510, 200).r);  // the panel alone
  EXPECT_GT(at(100, 300).r, 200);
  // Fading in from black.
  menu_fade = 0;
  begin(WHITE_PICTURE);
  draw_mission_select_screen();
  expect_rgb(at(100, 200), 0, 0, 0, 0);
}

TEST_F(Screens, BriefingPicturesTitleAndFlicker) {
  GfxTexture red = solid_texture(255, 0, 0), blue = solid_texture(0, 0, 255);
  textures[BRIEFING_PICTURE_SLOT] = red;
  textures[BRIEFING_SECOND_PICTURE_SLOT] = blue;
  struct Case {
    int two;
    int x, y;
    bool red, blue;
  };
  const Case cases[] = {
      {0, 40, 180, true, false}, {0, 199, 329, true, false}, {0, 39, 250, false, false},
      {0, 200, 250, false, false}, {0, 120, 179, false, false}, {0, 120, 330, false, false},
      {1, 40, 130, true, false}, {1, 199, 279, true, false}, {1, 120, 290, false, false},
      {1, 40, 300, false, true}, {1, 199, 449, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.two << " " << c.x << "," << c.y);
    briefing_two_images = c.two;
    begin(BLACK);
    draw_briefing_screen();
    Rgb px = at(c.x, c.y);
    EXPECT_EQ(px.r > 200, c.red);
    EXPECT_EQ(px.b > 200, c.blue);
  }
  textures[BRIEFING_PICTURE_SLOT] = textures[BRIEFING_SECOND_PICTURE_SLOT] = 0;
  gfx_release_texture(red);
  gfx_release_texture(blue);
  // "BRIEFING": 8 glyphs of 60 centred, alpha 255 - 8 (frame mod 25), over the dark panel.
  struct Flicker {
    int frame, alpha;
  };
  const Flicker flickers[] = {{0, 255}, {24, 63}, {25, 255}, {30, 215}};
  // Under the words: the faint untextured title (alpha 100 white) and the panel (alpha 180 black).
  const float under = 255 * 100 / 255.0f * (1 - 180 / 255.0f);
  for (const Flicker& f : flickers) {
    SCOPED_TRACE(f.frame);
    frame_count = f.frame;
    begin(BLACK);
    draw_briefing_screen();
    float a = f.alpha / 255.0f;
    EXPECT_NEAR(at(80 + 5, 50).r, 240 * a + under * (1 - a), 2);
    EXPECT_NEAR(at(80 + 5, 50).b, 20 * a + under * (1 - a), 2);
  }
  // The echo of "LEFT CLICK TO BEGIN" grows up and left out of the words and fades, on a
  // 30-frame period: at m = 10 it starts at (232.9, 425) in (120, 250, 250, 250).
  struct Echo {
    int frame;
    float grey;
  };
  const Echo echoes[] = {{10, 250 * 120 / 255.0f + under * (135 / 255.0f)},
                         {40, 250 * 120 / 255.0f + under * (135 / 255.0f)},
                         {29, 250 * 6 / 255.0f + under * (249 / 255.0f)},
                         {30, under}};
  for (const Echo& e : echoes) {
    SCOPED_TRACE(e.frame);
    frame_count = e.frame;
    begin(BLACK);
    draw_briefing_screen();
    EXPECT_NEAR(at(234, 426).r, e.grey, 2);
    expect_rgb(at(252, 440), 250, 250, 250, 1);  // the words themselves, over their echo
  }
}

TEST_F(Screens, BriefingTextInJapanese) {
  ASSERT_TRUE(font_made);
  strcpy(briefing_text, "\x94\x43\x96\xb1\n\x81\xa1");  // two kanji, then a square below
  begin(BLACK);
  draw_briefing_screen();
  const uint8_t* rgb = picture();
  int lit = 0;
  for (int y = 180; y < 216; ++y)
    for (int x = 230; x < 266; ++x) lit += rgb[(y * PICTURE_WIDTH + x) * 3] > 150;
  EXPECT_GT(lit, 100);
  expect_rgb(at(239, 207), 255, 255, 255, 8);  // inside the square
}

TEST_F(Screens, ResultOutcomeAndFigures) {
  selected_mission = 0;
  mission_frames = 30 * 75;
  reset_shot_statistics();
  shots_fired = 40;
  shots_hit = 10;
  kills = 3;
  head_shots = 1;
  struct Case {
    int result;
    bool shown;
    Rgb colour;
    int first_x;
  };
  const Case cases[] = {{RESULT_SUCCESS, true, {10, 255, 20}, 320 - 9 * 25},
                        {RESULT_FAILURE, true, {255, 0, 0}, 320 - 15 * 25 / 2},
                        {RESULT_RUNNING, false, {0, 0, 0}, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    mission_result = c.result;
    begin(BLACK);
    draw_result_screen();
    if (c.shown) expect_rgb(at(c.first_x + 1, 165), c.colour.r, c.colour.g, c.colour.b, 0);
    else EXPECT_LT(at(c.first_x + 1, 165).r, 30);
  }
  // Each figure line centred in white.
  ResultLines lines;
  format_result_lines(current_result_figures(), &lines);
  const char* figures[5] = {lines.time, lines.shots, lines.hits, lines.accuracy, lines.kills};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(figures[i]);
    int n = static_cast<int>(strlen(figures[i]));
    float start = 320 - n * 10.0f;
    expect_rgb(at(static_cast<int>(start) + 1, 225 + 50 * i), 255, 255, 255, 0);
    EXPECT_LT(at(static_cast<int>(start) - 2, 225 + 50 * i).r, 30);
  }
  reset_shot_statistics();
}

}  // namespace
