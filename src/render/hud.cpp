/*
 * Draws the mission's 2D layer in a fixed back-to-front order: tint and scope picture, blacked-out
 * walls, panels or frame, notices, crosshair, weapon models, caption, wound flash, fades, messages
 * and brightness. draw_hud sets that order and picks the parts by hud_mode, first_person, zoomed
 * and the player's state; a later call covers an earlier one, so moving a call changes what hides
 * what. The player's Human record is read throughout, and only the wound flash writes to it.
 */
#include "render/hud.h"

#include <cmath>
#include <cstdio>

#include "characters/human.h"
#include "characters/player_control.h"
#include "characters/tables.h"
#include "flow/game_states.h"
#include "flow/missions.h"
#include "flow/objectives.h"
#include "platform/gfx.h"
#include "render/effects_render.h"
#include "render/frame.h"
#include "render/model_render.h"
#include "shell/pacing.h"
#include "shell/settings.h"
#include "state/camera.h"
#include "world/collision.h"

namespace {

constexpr int SCOPE_PICTURE = 10;
constexpr uint32_t PANEL_COLOUR = 0x96ffffffu;  // (150, 255, 255, 255)
constexpr float PANEL_GLYPH = 32.0f;
// Just beyond the scene's near plane of 0.1, so a probe lands in a wall about when the near plane
// starts to cut it open.
constexpr float PROBE_REACH = 0.12f;
constexpr float PROBE_TURN = 0.43633223f;  // 25 degrees
// Both factors are single-precision constants whose products are truncated unrounded (wider than
// a float), so 50 hit points give red 254 and 17 frames per second give 49 percent.
constexpr double HEALTH_STEP = static_cast<double>(5.0999999f);
constexpr double SPEED_PERCENT = static_cast<double>(2.9411764f);
constexpr float DEGREE = 0.017453289f;

// The frame pieces of the panels: position, then glyph codes (0 ends a row).
struct PanelRow {
  float x, y;
  // Room for nine codes and the ending 0; the codes a row leaves out are zero-filled.
  uint8_t glyphs[10];
};
const PanelRow HUD_PANEL_ROWS[] = {
    // x, y: glyphs
    {15, 375, {0xB3, 0xB4, 0xB4, 0xB4, 0xB4, 0xB4, 0xB4, 0xB5}},
    {15, 407, {0xC3, 0xC4, 0xC4, 0xC4, 0xC4, 0xC4, 0xC4, 0xC5}},
    {15, 425, {0xB3, 0xB4, 0xB4, 0xB6, 0xB7, 0xB7, 0xB7, 0xB8, 0xB9}},
    {15, 457, {0xC3, 0xC4, 0xC4, 0xC6, 0xC7, 0xC7, 0xC7, 0xC8, 0xC9}},
    {385, 382, {0xB0, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB2}},
    {385, 414, {0xC0, 0xC1, 0xC1, 0xC1, 0xC1, 0xC1, 0xC1, 0xC2}},
    {385, 446, {0xD0, 0xD1, 0xD1, 0xD1, 0xD1, 0xD1, 0xD1, 0xD2}},
};

// The wall probes around the camera and the side of the picture each one blacks out.
struct WallProbe {
  float pitch_turn, yaw_turn;
  float left, top, right, bottom;
};
const WallProbe WALL_PROBES[] = {
    // pitch, yaw: rectangle
    {PROBE_TURN, 0, 0, 0, 640, 250},
    {-PROBE_TURN, 0, 0, 230, 640, 480},
    {0, -PROBE_TURN, 0, 0, 335, 480},
    {0, PROBE_TURN, 305, 0, 640, 480},
};

struct Line {
  float x1, y1, x2, y2;
};
// The cross of a scope-1 sight, drawn black while zoomed.
const Line SCOPE_CROSS[] = {
    {316, 240, 270, 240}, {320, 236, 320, 190}, {324, 240, 370, 240}, {320, 244, 320, 290}};
// The four red strokes of crosshair style 0.
const Line CROSS_STROKES[] = {
    {317, 240, 306, 240}, {320, 237, 320, 226}, {323, 240, 334, 240}, {320, 243, 320, 254}};

void fill_screen(int r, int g, int b, int a) { fill_rect(0, 0, 640, 480, r, g, b, a); }

// Geometry nearer than the near plane is not drawn, so a camera against a wall would see through
// it. Four points around the view direction are tested, and each one inside a block blacks out its
// side of the picture. The rectangles overlap at the centre, so two opposite hits cover
// everything: 0 to 250 and 230 to 480 in height.
void black_out_walls() {
  for (const WallProbe& w : WALL_PROBES) {
    float pitch = camera_pitch + w.pitch_turn;
    float yaw = camera_yaw + w.yaw_turn;
    float x = camera_x + PROBE_REACH * sinf(yaw) * cosf(pitch);
    float y = camera_y + PROBE_REACH * sinf(pitch);
    float z = camera_z + PROBE_REACH * cosf(yaw) * cosf(pitch);
    if (point_in_blocks(x, y, z)) fill_rect(w.left, w.top, w.right, w.bottom, 0, 0, 0, 255);
  }
}

void draw_panel_rows() {
  set_texture_slot(GLYPH_SHEET);
  for (const PanelRow& row : HUD_PANEL_ROWS)
    for (int i = 0; i < 10 && row.glyphs[i]; ++i)
      draw_glyph(row.glyphs[i], row.x + PANEL_GLYPH * i, row.y, PANEL_GLYPH, PANEL_GLYPH,
                 PANEL_COLOUR);
}

void draw_panels(const Human& p, int w) {
  draw_panel_rows();
  // Any slot value other than 1 counts as slot 0, which keeps the index inside the two carried
  // weapons.
  int s = p.slot == 1 ? 1 : 0;
  char ammo[32];
  // The two high bytes are glyph codes of the sheet. A hex escape runs on through following hex
  // digits, and here the percent sign ends it.
  snprintf(ammo, sizeof ammo, "\xBB%d \xBA%d", p.magazine[s], p.reserve[s]);
  draw_text(ammo, GLYPH_SHEET, 23, 385, 24, 24, WHITE);
  uint32_t c = health_colour(255, p.hit_points);
  draw_text("STATE", GLYPH_SHEET, 23, 435, 18, 24, c);
  draw_text_centered(health_word(p.hit_points), GLYPH_SHEET, 120, 270, 435, 18, 24, c);
  draw_text(weapon_name(w), GLYPH_SHEET, 394, 386, 16, 20, WHITE);
}

void draw_frame_mode(const Human& p, int w) {
  uint32_t c = health_colour(160, p.hit_points);
  draw_line(0, 0, 639, 0, c);
  draw_line(0, 479, 639, 479, c);
  draw_line(0, 0, 0, 479, c);
  draw_line(639, 0, 639, 479, c);
  fill_rect(8, 448, 228, 474, 10, 10, 10, 60);
  draw_text(weapon_name(w), GLYPH_SHEET, 10, 450, 18, 22, WHITE);
}

void draw_notice(const Human& p) {
  const char* word = p.state == STATE_RELOADING ? "RELOADING"
                     : p.state == STATE_SWITCHING ? "CHANGING"
                                                  : nullptr;
  if (!word) return;
  // The shadow is centred over 646 pixels instead of 640, which moves it 3 pixels right, and it is
  // drawn 3 pixels lower. It comes first so the white word lies on top.
  draw_text_centered(word, GLYPH_SHEET, 0, 646, 303, 32, 32, argb(120, 0, 0, 0));
  draw_text_centered(word, GLYPH_SHEET, 0, 640, 300, 32, 32, WHITE);
}

void draw_speed_warning() {
  // The warning shows below 30 frames per second. The percentage reaches 100 near 34 frames, so 29
  // frames read 85.
  if (frames_last_second >= 30) return;
  char text[48];
  snprintf(text, sizeof text, "PROCESSING SPEED %d%%",
           static_cast<int>(frames_last_second * SPEED_PERCENT));
  draw_text_right(text, GLYPH_SHEET, 635, 5, 14, 18, argb(200, 255, 0, 255));
}

void draw_scope_cross() {
  for (const Line& l : SCOPE_CROSS) draw_line(l.x1, l.y1, l.x2, l.y2, argb(255, 0, 0, 0));
  // Faint bands three pixels thick soften the one-pixel lines of the cross.
  fill_rect(270, 239, 370, 242, 0, 0, 0, 60);
  fill_rect(319, 190, 322, 290, 0, 0, 0, 60);
}

// The crosshairs are laid out about the picture's centre (320, 240); dx, dy move them.
void draw_marks_crosshair(int s, float dx, float dy) {
  set_texture_slot(GLYPH_SHEET);
  uint32_t mark = argb(80, 255, 255, 255);
  // The spread moves only the two side glyphs: at 10 they start at 295 and 314 instead of 305 and
  // 304. The red strokes keep their distance from the centre.
  draw_glyph(0xBD, static_cast<float>(305 - s) + dx, 225 + dy, 32, 32, mark);
  draw_glyph(0xBE, static_cast<float>(304 + s) + dx, 225 + dy, 32, 32, mark);
  for (const Line& l : CROSS_STROKES)
    draw_line(l.x1 + dx, l.y1 + dy, l.x2 + dx, l.y2 + dy, argb(255, 255, 0, 0));
}

void draw_bracket_crosshair(int s, float dx, float dy) {
  draw_line(316 + dx, 244 + dy, 325 + dx, 244 + dy, argb(255, 255, 0, 0));
  draw_line(320 + dx, 240 + dy, 320 + dx, 244 + dy, argb(140, 255, 0, 0));
  // The side brackets fade as they move apart and are left out once the alpha would fall below 1.
  // A spread of 10 puts them at x 306 and 334 with alpha 185; 36 still draws with alpha 3, and 37
  // draws none.
  if (7 * s < 255) {
    int k = s / 2;
    uint32_t c = argb((255 - 7 * s) & 255, 255, 0, 0);
    float l = static_cast<float>(316 - s) + dx, r = static_cast<float>(324 + s) + dx;
    float top = static_cast<float>(236 - k) + dy, bottom = static_cast<float>(244 + k) + dy;
    draw_line(l, top, l, bottom, c);
    draw_line(r, top, r, bottom, c);
  }
  draw_line(335 + dx, 255 + dy, 340 + dx, 260 + dy, argb(180, 255, 0, 0));
  draw_line(305 + dx, 255 + dy, 300 + dx, 260 + dy, argb(180, 255, 0, 0));
}

void draw_crosshair(const Human& p, int w) {
  if (first_person != 1) return;
  const WeaponSpec& spec = weapon_spec(w);
  // A scope-2 weapon has no crosshair even when not zoomed, while a scope-1 weapon uses the
  // ordinary one until it is zoomed.
  if (spec.scope == 2) return;
  if (spec.scope == 1 && zoomed) {
    draw_scope_cross();
    return;
  }
  if (spec.magazine_size <= 0) return;  // no firearm in hand
  // Spread counts from the weapon's own minimum, so a steady weapon at its minimum gives 0.
  // Movement 4 and spread 6 with a minimum of 5 give 5.
  int s = p.move_spread + p.spread - spec.spread_min;
  draw_crosshair_style(config.crosshair, s, 320, 240);
}

void draw_wound_flash(Human& p) {
  if (p.hit_from == HIT_FROM_NONE || p.hit_points <= 0) return;
  fill_screen(255, 0, 0, 200);
  // Clearing the direction is what limits the flash to one drawn frame. A player without hit
  // points returns above and keeps the value.
  p.hit_from = HIT_FROM_NONE;
}

void draw_fades() {
  // The black cover thins as mission_fade rises: 55 gives alpha 200, and 255 draws nothing.
  if (mission_fade < 255) fill_screen(0, 0, 0, 255 - mission_fade);
  if (mission_result == RESULT_SUCCESS || mission_result == RESULT_FAILURE)
    fill_screen(0, 0, 0, mission_fade & 255);
}

void draw_weapon_model(int weapon, float x, float y, float yaw, float scale_factor) {
  const WeaponSpec& s = weapon_spec(weapon);
  // The position is in view space, because draw_weapon_icons puts the eye at the origin looking
  // along z; the model stands 2.5 in front of it.
  draw_model(x, y, 2.5f, 0.0f, yaw, 0.0f, s.model_scale * scale_factor, s.texture, s.model);
}

}  // namespace

uint32_t health_colour(int alpha, int h) {
  if (h >= 100) return argb(alpha, 0, 255, 0);
  // Red rises while green stays full from 100 down to 50, then green falls while red stays full.
  // 75 gives red 127, and 25 gives green 127.
  if (h >= 50) return argb(alpha, static_cast<int>((100 - h) * HEALTH_STEP), 255, 0);
  if (h >= 1) return argb(alpha, 255, static_cast<int>(h * HEALTH_STEP), 0);
  return argb(alpha, 255, 0, 0);
}

const char* health_word(int h) {
  // These limits are not those of health_colour: 90 hit points read FINE although the colour
  // already has red 50.
  if (h >= 80) return "FINE";
  if (h >= 40) return "CAUTION";
  if (h >= 1) return "DANGER";
  return "DEAD";
}

void draw_crosshair_style(int style, int spread, float cx, float cy) {
  // The crosshair functions lay out around (320, 240), so the wanted centre is passed on as an
  // offset, zero for the game's own crosshair.
  if (style == 0) draw_marks_crosshair(spread, cx - 320, cy - 240);
  else if (style == 1) draw_bracket_crosshair(spread, cx - 320, cy - 240);
}

void draw_weapon_icons() {
  if (!player_in_table()) return;
  const Human& p = humans[player];
  // Only depth is cleared, so the picture stays and the models are not hidden by scene geometry
  // that was nearer.
  gfx_clear(false, 0, true, 1.0f);
  const float eye[3] = {0, 0, 0}, at[3] = {0, 0, 1}, up[3] = {0, 1, 0};
  gfx_set_view(gfx_look_at_lh(eye, at, up));
  gfx_set_projection(gfx_perspective_fov_lh(1.0471976f, 1.3333334f, 0.1f, 10.0f));
  int s = p.slot == 1 ? 1 : 0;
  int other = p.weapon[1 - s];
  if (other != 0) draw_weapon_model(other, 1.5f, -1.3f, 1.570796f, 0.005f);
  // A second depth clear lets the weapon in hand draw over the other one wherever they overlap.
  gfx_clear(false, 0, true, 1.0f);
  int w = p.weapon[s];
  // Two degrees a frame about the vertical axis.
  float turn = 2 * (frame_count % 180) * DEGREE;
  if (w != 0) draw_weapon_model(w, 1.1f, -1.2f, turn, 0.01f);
}

void draw_hud() {
  if (dark_mission) fill_screen(0, 0, 20, 60);
  if (zoomed == 1 && first_person == 1) draw_picture(0, 0, 640, 480, 255, SCOPE_PICTURE);
  if (player_in_table()) {
    Human& p = humans[player];
    int w = weapon_in_hand(p);
    // Done before the panels so that they stay readable over the black. A dead player's camera is
    // not probed.
    if (p.state != STATE_DEAD) black_out_walls();
    if (hud_mode == 0) draw_panels(p, w);
    else if (hud_mode == 1) draw_frame_mode(p, w);
    draw_notice(p);
    draw_speed_warning();
    draw_crosshair(p, w);
    if (hud_mode == 0) draw_weapon_icons();
    draw_caption();
    draw_wound_flash(p);
  } else {
    draw_speed_warning();
    draw_caption();
  }
  draw_fades();
  // Messages follow the fades and so stay visible on a black picture; only the brightness layer
  // covers them.
  draw_messages();
  if (config.brightness != 0) fill_screen(255, 255, 255, brightness_alpha(config.brightness));
}
