/*
 * Turns the session and the window's state into a flat list of controls, finds the control under a
 * point, and paints the window from that same list. build_controls fills the list, control_at
 * searches it, and draw_setup draws the background, the page's extras, each control through a
 * table indexed by its kind, and last the prompts and notes. A control is known by its index in
 * the list: focus, pressed and capture in SetupUi are such indexes, so the order in which controls
 * are added matters as much as their places. The session is only read here. load_preview_pictures
 * has to run once the device exists, before the preview can show pictures instead of plain
 * colours.
 */
#include "pages.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/font.h"
#include "render/effects_render.h"
#include "render/hud.h"
#include "render/screens.h"
#include "resources/device_slots.h"

namespace {

// The game's colours: the list panel, its blue rows and the light red of the row under the
// pointer, the white buttons with their shadow and cyan under the pointer, the briefing's yellow
// and orange, the scroll bar's track and thumb.
const uint32_t LIST_BLUE = argb(255, 140, 140, 255);
const uint32_t HOVER_RED = argb(255, 255, 140, 140);
const uint32_t SHADOW = argb(130, 0, 0, 0);
const uint32_t BUTTON_HOVER = argb(255, 100, 255, 255);
// White at a low alpha, so whatever lies behind dims it; used for buttons at their end, the word
// OFF and the line of accepted values.
const uint32_t FADED = argb(90, 255, 255, 255);
const uint32_t TITLE_YELLOW = argb(255, 240, 220, 20);
const uint32_t HEADING_ORANGE = argb(255, 255, 100, 20);
const uint32_t SHARED_AMBER = argb(255, 255, 210, 60);  // a key two actions share
const uint32_t WAITING = argb(255, 255, 255, 120);
const uint32_t NOTE_TEXT = argb(255, 220, 220, 220);
const uint32_t PROBLEM_TEXT = argb(255, 255, 130, 110);
const uint32_t FOCUS_CYAN = argb(255, 100, 255, 255);

// Channels kept apart because fill_rect takes red, green, blue and alpha as separate numbers,
// while text and lines take one packed argb value.
struct Rgb {
  int r, g, b;
};
const Rgb THUMB_IDLE = {200, 200, 40}, THUMB_DRAGGED = {200, 60, 40}, THUMB_HOVER = {80, 200, 160};

constexpr int TITLE_PICTURE = 31;
constexpr int SKY_SLOT = 0, WALL_SLOT = 1, GROUND_SLOT = 2;  // block slots, free outside missions

// Where things are.
constexpr int PANEL_L = 20, PANEL_T = 88, PANEL_R = 620, PANEL_B = 418;
constexpr int ROW_W = 12, ROW_H = 16;         // glyphs of the rows
constexpr int BUTTON_W = 16, BUTTON_H = 22;   // glyphs of the tabs and buttons
// Eighteen bindings of 18 pixels from 94 end at 94 + 18 * 18 = 418, exactly PANEL_B; one more row
// would leave the panel unless the step shrinks.
constexpr int BINDING_TOP = 94, BINDING_STEP = 18;
// Ten rows of 24 pixels from 94 end at 334, just above the scroll buttons at 336; a change to
// OPTION_ROWS_SHOWN has to keep that room.
constexpr int OPTION_TOP = 94, OPTION_STEP = 24;
constexpr int PREVIEW_L = 360, PREVIEW_T = 100, PREVIEW_R = 600, PREVIEW_B = 280;
constexpr int NOTE_Y = 424;
constexpr int FOOTER_Y = 448;
constexpr int FOOT_CHARS = 64;  // characters of the font that fit across the panel

// In SetupPage's order, since build_controls uses the same number as index here and as the tab's
// page.
const char* const PAGE_NAMES[PAGE_COUNT] = {"CONTROLS", "GAME", "OPTIONS"};

// The bindings as players look for them: moving, looking, then the weapon.
struct BindingRow {
  const char* field;
  const char* label;
};
// The order is also the order of the controls in the list and of the names in the shared-key
// lines. Each field goes to config_setting by name, so it must match a name known there.
const BindingRow BINDINGS[] = {
    {"key_forward", "FORWARD"},         {"key_backward", "BACK"},
    {"key_strafe_left", "STRAFE LEFT"}, {"key_strafe_right", "STRAFE RIGHT"},
    {"key_walk", "WALK"},               {"key_jump", "JUMP"},
    {"key_look_up", "LOOK UP"},         {"key_look_down", "LOOK DOWN"},
    {"key_turn_left", "TURN LEFT"},     {"key_turn_right", "TURN RIGHT"},
    {"key_fire", "FIRE"},               {"key_zoom", "ZOOM"},
    {"key_reload", "RELOAD"},           {"key_fire_mode", "FIRE MODE"},
    {"key_switch_weapon", "SWITCH WEAPON"}, {"key_weapon_slot0", "WEAPON SLOT 1"},
    {"key_weapon_slot1", "WEAPON SLOT 2"},  {"key_drop", "DROP WEAPON"},
};

// The game page's controls: kind, field, label, top.
struct GameRow {
  ControlKind kind;
  const char* field;
  const char* label;
  int top;
};
// A slider's top is that of its track; draw_slider puts the label 22 pixels higher, so BRIGHTNESS
// at 122 has its text at 100, still inside the panel.
const GameRow GAME_ROWS[] = {
    {CONTROL_SLIDER, "brightness", "BRIGHTNESS", 122},
    {CONTROL_SWITCH, "fullscreen", "FULL SCREEN", 160},
    {CONTROL_SWITCH, "sound_on", "SOUND", 186},
    {CONTROL_SWITCH, "blood_effects", "BLOOD", 212},
    {CONTROL_SWITCH, "frame_skip", "FRAME SKIP", 238},
    {CONTROL_CHOICE, "crosshair", "CROSSHAIR", 278},
};

// --- building the list -------------------------------------------------------------------------

Control& add(ControlList& out, ControlKind kind, int left, int top, int right, int bottom,
             const char* label) {
  // When the list is full the caller gets this scratch record, cleared each time, so it can still
  // set action, setting or page without a check; the control is simply not in the list.
  static Control overflow;
  if (out.count >= MAX_CONTROLS) return overflow = {};
  Control& c = out.items[out.count++];
  // The list is reused from frame to frame, so a slot still holds an earlier control; without this
  // a faded flag or a setting would carry over to whatever lands here next.
  c = {};
  c.kind = kind;
  c.left = left, c.top = top, c.right = right, c.bottom = bottom;
  c.label = label;
  return c;
}

// The clickable width follows from the label: "SAVE" is 4 * 16 = 64 pixels wide. A longer label
// therefore needs a look at the button to its right.
void add_button(ControlList& out, int x, int y, const char* label, SetupAction action) {
  int w = (int)std::strlen(label) * BUTTON_W;
  add(out, CONTROL_BUTTON, x, y, x + w, y + BUTTON_H, label).action = action;
}

void add_setting(ControlList& out, ControlKind kind, int left, int top, int right, int bottom,
                 const char* label, Setting at) {
  add(out, kind, left, top, right, bottom, label).setting = at;
}

void build_controls_page(ControlList& out) {
  for (int i = 0; i < (int)(sizeof BINDINGS / sizeof BINDINGS[0]); ++i) {
    int top = BINDING_TOP + BINDING_STEP * i;
    // Rows touch without a gap, and as control_at leaves out the bottom edge, a height on the
    // border belongs to the lower row alone.
    add_setting(out, CONTROL_BINDING, 28, top, 322, top + BINDING_STEP, BINDINGS[i].label,
                config_setting(BINDINGS[i].field));
  }
  // The top of 122 leaves room for the label and number, which draw_slider puts 22 pixels above
  // the track.
  add_setting(out, CONTROL_SLIDER, 346, 122, 606, 138, "MOUSE SENSITIVITY",
              config_setting("mouse_sensitivity"));
  add_setting(out, CONTROL_SWITCH, 338, 156, 606, 176, "INVERT MOUSE",
              config_setting("invert_mouse_y"));
}

void build_game_page(ControlList& out) {
  for (const GameRow& r : GAME_ROWS) {
    // A slider's track and a choice's arrows take the clicks; a switch takes them on its row.
    int left = r.kind == CONTROL_SLIDER ? 36 : (r.kind == CONTROL_CHOICE ? 168 : 28);
    add_setting(out, r.kind, left, r.top, 316, r.top + (r.kind == CONTROL_SLIDER ? 16 : 20),
                r.label, config_setting(r.field));
  }
}

// The options page's rows: a heading wherever the heading changes, then the option.
struct PageRow {
  const char* heading;  // a heading row, or nullptr for option `option`
  // Index into the option table, -1 in a heading row; test heading before using it.
  int option;
};

// Flattens the option table into display rows and returns how many there are. Only neighbours are
// compared, so options under one heading must stand together in the table: headings A, A, B give
// A, 0, 1, B, 2, five rows, while A, B, A would show A twice.
int page_rows(const SetupSession& s, PageRow* rows, int most) {
  int n = 0;
  const char* last = nullptr;
  for (int i = 0; i < s.table->count && n < most; ++i) {
    const OptionSpec& row = s.table->rows[i];
    if (!last || std::strcmp(last, row.heading) != 0) rows[n++] = {row.heading, -1};
    last = row.heading;
    // Tested again because one option can add two rows, and the heading may have taken the last
    // free one.
    if (n < most) rows[n++] = {nullptr, i};
  }
  return n;
}

ControlKind option_control(OptionType type) {
  switch (type) {
    case OPTION_SWITCH: return CONTROL_SWITCH;
    case OPTION_INTEGER:
    case OPTION_DECIMAL: return CONTROL_SLIDER;
    case OPTION_KEY: return CONTROL_BINDING;
    case OPTION_WORD:
    case OPTION_INTEGER_OR_WORD: return CONTROL_CHOICE;
  }
  // Reached only by a value outside the enum; a heading takes no clicks, so such a row would be
  // inert.
  return CONTROL_HEADING;
}

void build_options_page(const SetupSession& s, const SetupUi& ui, ControlList& out) {
  static PageRow rows[MAX_CONTROLS];
  // The same limit as in option_page_rows, so that the scroll position is measured against the
  // same number of rows. An offset past the end only makes the loop below add fewer rows.
  int n = page_rows(s, rows, MAX_CONTROLS - 16);
  for (int k = 0; k < OPTION_ROWS_SHOWN && ui.scroll + k < n; ++k) {
    const PageRow& r = rows[ui.scroll + k];
    int top = OPTION_TOP + OPTION_STEP * k;
    if (r.heading) {
      add(out, CONTROL_HEADING, 28, top, 606, top + OPTION_STEP, r.heading);
      continue;
    }
    const OptionSpec& row = s.table->rows[r.option];
    ControlKind kind = option_control(row.type);
    Setting at = {SETTING_OPTION, r.option};
    // A slider's track stops at 540 to leave room for its number, which ends at 606, and starts at
    // 330 to leave room for the name. A choice also leaves its name outside the control; switches
    // and bindings take clicks on the whole row.
    if (kind == CONTROL_SLIDER) add_setting(out, kind, 330, top + 4, 540, top + 20, row.name, at);
    else if (kind == CONTROL_CHOICE) add_setting(out, kind, 330, top, 606, top + 22, row.name, at);
    else add_setting(out, kind, 28, top, 606, top + 22, row.name, at);
  }
  if (n <= OPTION_ROWS_SHOWN) return;
  // Both are always there, faded at their end, so the controls keep their places in the list.
  add_button(out, 34, 336, "<  UP  >", ACTION_SCROLL_UP);
  out.items[out.count - 1].faded = ui.scroll == 0;
  add_button(out, 200, 336, "< DOWN >", ACTION_SCROLL_DOWN);
  // With 25 rows the last full view starts at 15: 15 + 10 >= 25 fades the button, while at 14 it
  // still works.
  out.items[out.count - 1].faded = ui.scroll + OPTION_ROWS_SHOWN >= n;
}

// These two are the whole list while the question is open, so the tabs and settings behind it
// cannot be clicked.
void build_dialog(ControlList& out) {
  add_button(out, 120, 290, "SAVE AT 47 BYTES", ACTION_SAVE_RESIZED);
  add_button(out, 456, 290, "BACK", ACTION_BACK);
}

// --- drawing -----------------------------------------------------------------------------------

struct Look {
  // References, so a Look must not outlive the draw call it is made for.
  const SetupSession& s;
  const SetupUi& ui;
  int hot;      // the control under the pointer
  int index;    // the control being drawn
};

// No hover colour while the button that ended a wait is still down, since letting it go will not
// count as a click.
bool is_hot(const Look& k) { return k.hot == k.index && !k.ui.swallow; }
// Stays true when the pointer leaves the control with the button held, which is why draw_button
// also asks is_hot.
bool is_pressed(const Look& k) { return k.ui.pressed == k.index; }

void shadowed_text(const char* text, int x, int y, int w, int h, uint32_t colour) {
  draw_text(text, GLYPH_SHEET, (float)x + 1, (float)y + 1, (float)w, (float)h, SHADOW);
  draw_text(text, GLYPH_SHEET, (float)x, (float)y, (float)w, (float)h, colour);
}

void outline(int left, int top, int right, int bottom, uint32_t colour) {
  float l = (float)left, t = (float)top, r = (float)right, b = (float)bottom;
  draw_line(l, t, r, t, colour);
  draw_line(r, t, r, b, colour);
  draw_line(r, b, l, b, colour);
  draw_line(l, b, l, t, colour);
}

void font_line(const std::string& text, int x, int y, uint32_t colour) {
  draw_font_text(text.c_str(), (float)x, (float)y, colour, 0);
}

// A long text (a message about a line of veltrane.ini) broken at spaces into lines of at most
// `chars` characters, of which the first `most` are drawn, 20 pixels apart.
void font_lines(const std::string& text, int x, int y, int chars, int most, uint32_t colour) {
  // The search for a space starts at from + chars, one past the line, so a word that fills the
  // line exactly is not pushed down. With chars = 5, "alpha beta gamma" gives "alpha", "beta",
  // "gamma".
  size_t from = 0;
  for (int line = 0; line < most && from < text.size(); ++line) {
    size_t end = text.size();
    if (end - from > (size_t)chars) {
      end = text.rfind(' ', from + chars);
      // No space within this line, or only one from an earlier line: cut inside the word, so that
      // every round moves forward.
      if (end == std::string::npos || end <= from) end = from + chars;
    }
    font_line(text.substr(from, end - from), x, y + 20 * line, colour);
    // Drops the one space the line was broken at; after a cut inside a word there is none to drop.
    from = end < text.size() && text[end] == ' ' ? end + 1 : end;
  }
}

// A button as the mission select draws its own: white on a shadow, cyan under the pointer,
// sinking onto the shadow while pressed.
void draw_button(const Look& k, const Control& c) {
  if (c.faded) {
    draw_text(c.label, GLYPH_SHEET, (float)c.left, (float)c.top, BUTTON_W, BUTTON_H, FADED);
    return;
  }
  bool down = is_pressed(k) && is_hot(k);
  // Up, the text stands 2 pixels left of and above its shadow; down, d is 0 and it covers the
  // shadow. Dragging the pointer off raises it again.
  int d = down ? 0 : 2;
  draw_text(c.label, GLYPH_SHEET, (float)c.left + 2, (float)c.top + 2, BUTTON_W, BUTTON_H, SHADOW);
  draw_text(c.label, GLYPH_SHEET, (float)(c.left + 2 - d), (float)(c.top + 2 - d), BUTTON_W,
            BUTTON_H, is_hot(k) ? BUTTON_HOVER : WHITE);
}

void draw_tab(const Look& k, const Control& c) {
  bool shown = k.ui.page == c.page;
  uint32_t colour = shown ? WHITE : (is_hot(k) ? HOVER_RED : LIST_BLUE);
  shadowed_text(c.label, c.left, c.top, BUTTON_W, BUTTON_H, colour);
  // The bar under the shown tab runs from 80 to 83, between the tab's bottom at 78 and the panel's
  // top at 88.
  if (shown) fill_rect((float)c.left, (float)c.bottom + 2, (float)c.right, (float)c.bottom + 5, 200, 200, 40, 220);
}

// A label in the rows' blue, light red under the pointer.
void draw_label(const Look& k, const Control& c, int x, int y) {
  shadowed_text(c.label, x, y, ROW_W, ROW_H, is_hot(k) ? HOVER_RED : LIST_BLUE);
}

// Tells the two kinds of binding apart, as Setting.index counts in a different table for each
// file.
bool is_config_binding(const Control& c) { return c.setting.file == SETTING_CONFIG; }

void draw_binding(const Look& k, const Control& c) {
  draw_label(k, c, c.left + 6, c.top + 1);
  int x = is_config_binding(c) ? 200 : 330;
  if (k.ui.capture == k.index) {
    // Blinks on the frame counter: shown for frames 0 to 14, hidden for 15 to 29, and so on. The
    // key still bound is not drawn meanwhile.
    if ((k.ui.frame / 15) % 2 == 0) shadowed_text("PRESS A KEY", x, c.top + 1, ROW_W, ROW_H, WAITING);
    return;
  }
  std::string key = setting_text(k.s, c.setting);
  // The file is tested first because key_shared is given an index among the config settings; an
  // option's row number would point at some other setting.
  bool shared = is_config_binding(c) && key_shared(k.s, c.setting.index);
  shadowed_text(key.c_str(), x, c.top + 1, ROW_W, ROW_H, shared ? SHARED_AMBER : WHITE);
}

Rgb thumb_colour(const Look& k) {
  // Dragging wins over hovering, so the thumb keeps its colour when the pointer slips off the
  // track.
  if (is_pressed(k)) return THUMB_DRAGGED;
  return is_hot(k) ? THUMB_HOVER : THUMB_IDLE;
}

// The track is the control; its label and number stand above it (a page of its own) or to its
// left and right (a row of the options page).
void draw_slider(const Look& k, const Control& c) {
  bool row = c.setting.file == SETTING_OPTION;
  int label_x = row ? 34 : c.left - 2, label_y = row ? c.top - 1 : c.top - 22;
  draw_label(k, c, label_x, label_y);
  std::string number = setting_text(k.s, c.setting);
  draw_text_right(number.c_str(), GLYPH_SHEET, row ? 606.0f : (float)c.right, (float)label_y,
                  ROW_W, ROW_H, WHITE);
  fill_rect((float)c.left, (float)c.top + 5, (float)c.right, (float)c.bottom - 5, 160, 160, 160, 80);
  double low = setting_low(k.s, c.setting), high = setting_high(k.s, c.setting);
  // A range with no width would divide by zero; its thumb stays at the left end.
  double share = high > low ? (setting_number(k.s, c.setting) - low) / (high - low) : 0;
  // The thumb is 8 pixels wide and x is its left edge, so it travels the track's width less 8. On
  // an options row, 330 to 540, the travel is 202 and a value halfway along puts x at 431.
  float x = (float)(c.left + share * (c.right - c.left - 8));
  Rgb t = thumb_colour(k);
  fill_rect(x, (float)c.top, x + 8, (float)c.bottom, t.r, t.g, t.b, 200);
}

void draw_switch(const Look& k, const Control& c) {
  draw_label(k, c, c.left + 6, c.top + 2);
  bool on = setting_on(k.s, c.setting);
  // Only the 50 pixels at the right end show the state, though the whole row takes the click.
  float l = (float)c.right - 50, t = (float)c.top + 1, r = (float)c.right, b = (float)c.bottom - 1;
  Rgb box = is_hot(k) ? THUMB_HOVER : THUMB_IDLE;
  if (on) fill_rect(l, t, r, b, box.r, box.g, box.b, 200);
  else outline((int)l, (int)t, (int)r, (int)b, argb(200, box.r, box.g, box.b));
  draw_text_centered(on ? "ON" : "OFF", GLYPH_SHEET, l, r, t + 1, ROW_W, ROW_H,
                     on ? argb(255, 20, 20, 0) : FADED);
}

// The arrows and the value are the control; the label stands at the left of the page.
void draw_choice(const Look& k, const Control& c) {
  // The label lies outside the control's rectangle, so it turns red only while the pointer is over
  // the arrows or the value.
  draw_label(k, c, 34, c.top + 2);
  int left = c.left;
  uint32_t arrows = is_hot(k) ? BUTTON_HOVER : WHITE;
  shadowed_text("<", left, c.top + 2, ROW_W, ROW_H, arrows);
  shadowed_text(">", c.right - ROW_W, c.top + 2, ROW_W, ROW_H, arrows);
  std::string value = choice_label(k.s, c.setting, choice_place(k.s, c.setting));
  draw_text_centered(value.c_str(), GLYPH_SHEET, (float)left, (float)c.right, (float)c.top + 2,
                     ROW_W, ROW_H, WHITE);
}

void draw_heading(const Look&, const Control& c) {
  char upper[64];
  // Works on a copy since the label belongs to the option table; a heading longer than 63
  // characters is cut.
  std::snprintf(upper, sizeof upper, "%s", c.label);
  // The cast matters: toupper is undefined for negative values, which a plain char above 127 can
  // be.
  for (char* p = upper; *p; ++p) *p = (char)std::toupper((unsigned char)*p);
  shadowed_text(upper, c.left + 6, c.top + 4, 14, 18, HEADING_ORANGE);
}

// By kind, in ControlKind's order.
void (*const DRAW_CONTROL[])(const Look&, const Control&) = {
    draw_tab, draw_button, draw_binding, draw_slider, draw_switch, draw_choice, draw_heading,
};

// Painted first, as everything else in the window is laid over it.
void draw_background() {
  draw_picture(0, 0, 640, 480, 100, TITLE_PICTURE);
  fill_rect(10, 10, 630, 470, 0, 0, 0, 180);
  draw_text_centered("VELTRANE SETUP", GLYPH_SHEET, 0, 640, 16, 24, 28, TITLE_YELLOW);
  fill_rect(PANEL_L, PANEL_T, PANEL_R, PANEL_B, 5, 10, 0, 160);
  fill_rect(PANEL_L, PANEL_B + 2, PANEL_R, NOTE_Y + 20, 0, 0, 0, 120);  // under the note line
}

// The crosshair over a sample of the game's own walls and sky, under the brightness layer, as
// the game would show them.
void draw_preview(const SetupSession& s) {
  struct Part {
    int slot, top, bottom, tiles;
    Rgb fallback;  // when the game's picture is missing
  };
  // The crosshair, in the middle, falls on the grey ground, where its red shows best.
  const Part parts[] = {{SKY_SLOT, PREVIEW_T, PREVIEW_T + 40, 1, {60, 90, 130}},
                        {WALL_SLOT, PREVIEW_T + 40, PREVIEW_T + 70, 8, {140, 70, 50}},
                        {GROUND_SLOT, PREVIEW_T + 70, PREVIEW_B, 3, {110, 110, 110}}};
  for (const Part& p : parts) {
    // Each strip is 240 pixels wide and repeats its picture `tiles` times: 30 pixels a piece for
    // the wall's 8, 80 for the ground's 3.
    float w = (float)(PREVIEW_R - PREVIEW_L) / p.tiles;
    for (int i = 0; i < p.tiles; ++i) {
      float l = PREVIEW_L + w * i;
      if (texture_loaded(p.slot)) draw_picture(l, (float)p.top, l + w, (float)p.bottom, 255, p.slot);
      else fill_rect(l, (float)p.top, l + w, (float)p.bottom, p.fallback.r, p.fallback.g, p.fallback.b, 255);
    }
  }
  // The centre is (480, 190), inside the ground strip, which starts at 170; moving the strips or
  // the preview's edges can put it over another.
  draw_crosshair_style(s.config.crosshair, 0, (PREVIEW_L + PREVIEW_R) / 2.0f,
                       (PREVIEW_T + PREVIEW_B) / 2.0f);
  // Drawn after the crosshair, so the white layer brightens the crosshair along with the scene.
  fill_rect(PREVIEW_L, PREVIEW_T, PREVIEW_R, PREVIEW_B, 255, 255, 255,
            brightness_alpha(s.config.brightness));
  outline(PREVIEW_L - 1, PREVIEW_T - 1, PREVIEW_R, PREVIEW_B, argb(150, 255, 255, 255));
  font_line("PREVIEW", PREVIEW_L, PREVIEW_B + 6, NOTE_TEXT);
}

// The keys two or more actions share, one line each: "RBUTTON: ZOOM, JUMP".
void draw_shared_keys(const SetupSession& s, int y) {
  const int n = (int)(sizeof BINDINGS / sizeof BINDINGS[0]);
  int lines = 0;
  for (int i = 0; i < n && lines < 6; ++i) {
    Setting a = config_setting(BINDINGS[i].field);
    if (!key_shared(s, a.index)) continue;
    // A key is listed at the first row that has it, and later rows with the same key text are
    // passed over. If WALK and RELOAD share a key, WALK's row prints both names and RELOAD's
    // prints nothing.
    bool first = true;
    for (int j = 0; j < i; ++j)
      first = first && setting_text(s, config_setting(BINDINGS[j].field)) != setting_text(s, a);
    if (!first) continue;
    std::string line = setting_text(s, a) + ":";
    for (int j = i; j < n; ++j)
      if (setting_text(s, config_setting(BINDINGS[j].field)) == setting_text(s, a))
        line += std::string(j == i ? " " : ", ") + BINDINGS[j].label;
    if (lines == 0) font_line("Keys bound twice:", 344, y, SHARED_AMBER);
    font_line(line, 344, y + 22 * ++lines, SHARED_AMBER);
  }
}

void draw_capture_prompt(const SetupUi& ui, const ControlList& list) {
  // capture is -1 when nothing waits; the upper bound keeps an index that does not fit this list
  // from reading past its controls.
  if (ui.capture < 0 || ui.capture >= list.count) return;
  const Control& c = list.items[ui.capture];
  // On the options page the rows fill the panel's width, so the prompt goes to the foot; on the
  // controls page it takes the right column.
  if (ui.page == PAGE_OPTIONS) {
    font_line(std::string("Press a key or mouse button for ") + c.label + ".", 34, 364, WAITING);
    font_line("Escape keeps the one it has; Delete or NO KEY leaves none.", 34, 386, NOTE_TEXT);
    return;
  }
  font_line("Press a key or mouse button", 344, 196, WAITING);
  font_line(std::string("for ") + c.label + ".", 344, 218, WAITING);
  font_line("Escape keeps the one it has;", 344, 246, NOTE_TEXT);
  font_line("Delete or NO KEY leaves none.", 344, 268, NOTE_TEXT);
}

const OptionSpec* option_of(const SetupSession& s, const Control& c) {
  // The kind has to be checked before the setting: tabs, buttons and headings keep a cleared
  // setting that names nothing and must not be read as an option.
  bool option = c.kind != CONTROL_TAB && c.kind != CONTROL_BUTTON && c.kind != CONTROL_HEADING &&
                c.setting.file == SETTING_OPTION;
  return option ? &s.table->rows[c.setting.index] : nullptr;
}

// The options page's foot: the help of the option under the pointer or with the focus, and the
// first line of veltrane.ini the game does not take.
// The option whose row holds height y (its name as well as its control), or -1.
int option_row_at(const SetupSession& s, const ControlList& list, int y) {
  // Only the height counts, so pointing at a name works even where the control starts at 330. The
  // 4 pixels either way stretch a slider's 16 pixel track to its full 24 pixel row; where two
  // widened rows overlap, the upper one wins.
  for (int i = 0; i < list.count; ++i)
    if (option_of(s, list.items[i]) && y >= list.items[i].top - 4 && y < list.items[i].bottom + 4)
      return i;
  return -1;
}

void draw_options_foot(const SetupSession& s, const SetupUi& ui, const ControlList& list,
                       int pointer_y) {
  if (s.table->count == 0) font_line("There are no options yet.", 34, 110, NOTE_TEXT);
  int hot = option_row_at(s, list, pointer_y);
  // The pointer goes before the focus. The focus may be -1 or rest on a tab or button; then no
  // option is found and the problem text can take the foot.
  int shown = hot >= 0 ? hot : ui.focus;
  const OptionSpec* row = shown >= 0 && shown < list.count ? option_of(s, list.items[shown]) : nullptr;
  // The capture prompt uses the same heights, 364 and 386, so the help gives way while a binding
  // waits.
  if (row && ui.capture < 0) {
    char accepted[256];
    describe_option_values(*row, accepted, sizeof accepted);
    font_lines(row->help, 34, 364, FOOT_CHARS, 1, NOTE_TEXT);
    font_lines(std::string("Takes ") + accepted + "; default " + row->fallback + ".", 34, 386,
               FOOT_CHARS, 1, FADED);
  }
  if (!s.problems.empty() && !row && ui.capture < 0) {
    font_line(s.options_name + ": " + std::to_string(s.problems.size()) +
                  " line(s) the game does not take; Save keeps them.", 34, 362, PROBLEM_TEXT);
    // Only the first problem is spelled out, on at most two lines; the count above it tells how
    // many there are.
    font_lines(s.problems[0], 34, 380, FOOT_CHARS, 2, PROBLEM_TEXT);
  }
}

// Draws just the box and its text; the two buttons at height 290 are in the control list and are
// painted over it by draw_setup's loop.
void draw_dialog(const SetupSession& s) {
  fill_rect(80, 150, 560, 330, 0, 0, 0, 230);
  outline(80, 150, 560, 330, argb(200, 200, 200, 40));
  char line[160];
  std::snprintf(line, sizeof line, "%s has %ld bytes, not %d.", s.config_name.c_str(),
                s.config_size, CONFIG_FILE_SIZE);
  font_line(line, 100, 170, WHITE);
  font_line("Saving writes it at 47 bytes: the settings as shown,", 100, 200, NOTE_TEXT);
  font_line(s.config_size < CONFIG_FILE_SIZE ? "the bytes it lacked as 0."
                                             : "the bytes past the 47th left out.",
            100, 222, NOTE_TEXT);
  font_line("Back returns to the settings without saving.", 100, 252, NOTE_TEXT);
}

}  // namespace

// Counts headings as well as options, because scroll counts display rows; the last full view
// starts at this number less OPTION_ROWS_SHOWN, or at 0 when all rows fit.
int option_page_rows(const SetupSession& s) {
  static PageRow rows[MAX_CONTROLS];
  return page_rows(s, rows, MAX_CONTROLS - 16);
}

void start_ui(const SetupSession& s, SetupUi& ui) {
  // Puts every field back to its starting value, so no focus, wait or scroll position survives
  // from an earlier use. Only one note fits, and the size of config.dat goes before the lines of
  // veltrane.ini.
  ui = SetupUi();
  char note[256] = "";
  if (s.config_size < 0)
    std::snprintf(note, sizeof note, "No %s yet: the defaults are shown; Save writes it.",
                  s.config_name.c_str());
  else if (s.config_size < CONFIG_FILE_SIZE)
    std::snprintf(note, sizeof note, "%s has %ld bytes: the %ld missing read as 0.",
                  s.config_name.c_str(), s.config_size, CONFIG_FILE_SIZE - s.config_size);
  else if (s.config_size > CONFIG_FILE_SIZE)
    std::snprintf(note, sizeof note, "%s has %ld bytes: the game reads only the first %d.",
                  s.config_name.c_str(), s.config_size, CONFIG_FILE_SIZE);
  else if (!s.problems.empty())
    std::snprintf(note, sizeof note, "%s has lines the game does not take (see OPTIONS).",
                  s.options_name.c_str());
  ui.note = note;
  // A negative size stands for a missing file, which is ordinary on a first start, so that note
  // keeps the plain colour; the other notes get the problem colour.
  ui.note_is_problem = s.config_size >= 0 && note[0];
}

// Must be run again after a change of page, dialog, scroll or capture, as indexes from the old
// list may then name other controls. The order is tabs, the page's controls, the footer buttons,
// then NO KEY.
void build_controls(const SetupSession& s, const SetupUi& ui, ControlList& out) {
  out.count = 0;
  if (ui.dialog == DIALOG_WRONG_SIZE) return build_dialog(out);
  for (int p = 0; p < PAGE_COUNT; ++p) {
    int x = 40 + 170 * p;
    add(out, CONTROL_TAB, x, 56, x + (int)std::strlen(PAGE_NAMES[p]) * BUTTON_W, 56 + BUTTON_H,
        PAGE_NAMES[p]).page = p;
  }
  if (ui.page == PAGE_CONTROLS) build_controls_page(out);
  else if (ui.page == PAGE_GAME) build_game_page(out);
  else build_options_page(s, ui, out);
  add_button(out, 30, FOOTER_Y, "DEFAULTS", ACTION_DEFAULTS);
  add_button(out, 410, FOOTER_Y, "SAVE", ACTION_SAVE);
  add_button(out, 506, FOOTER_Y, "CANCEL", ACTION_CANCEL);
  if (ui.capture < 0) return;
  bool options = ui.page == PAGE_OPTIONS;
  // Added last so that its coming and going with a wait does not shift the index of another
  // control, the waiting binding's included.
  add_button(out, options ? 420 : 344, options ? 336 : 300, "NO KEY", ACTION_NO_KEY);
}

// Left and top edges belong to the control, right and bottom do not. Headings are passed over, but
// a faded button is still found, so whoever acts on the result has to look at faded.
int control_at(const ControlList& list, int x, int y) {
  for (int i = 0; i < list.count; ++i) {
    const Control& c = list.items[i];
    if (c.kind != CONTROL_HEADING && x >= c.left && x < c.right && y >= c.top && y < c.bottom)
      return i;
  }
  return -1;
}

void draw_setup(const SetupSession& s, const SetupUi& ui, const ControlList& list, int pointer_x,
                int pointer_y) {
  draw_background();
  // Found in the list being drawn, so the hover colour falls on the control that a click at this
  // point would find.
  int hot = control_at(list, pointer_x, pointer_y);
  if (ui.dialog == DIALOG_WRONG_SIZE) draw_dialog(s);
  else if (ui.page == PAGE_GAME) draw_preview(s);
  else if (ui.page == PAGE_CONTROLS && ui.capture < 0) draw_shared_keys(s, 300);
  for (int i = 0; i < list.count; ++i) {
    const Control& c = list.items[i];
    // The kind is used directly as an index, so a new ControlKind needs its drawing function at
    // the same place in DRAW_CONTROL.
    DRAW_CONTROL[c.kind]({s, ui, hot, i}, c);
    // Drawn after the control and a little outside it, so the control's own fill does not cover
    // the frame.
    if (i == ui.focus) outline(c.left - 3, c.top - 2, c.right + 3, c.bottom + 1, FOCUS_CYAN);
  }
  // With the question open, the prompt, the foot and the note are left out; only the box and its
  // buttons stand on the background.
  if (ui.dialog == DIALOG_NONE) {
    draw_capture_prompt(ui, list);
    if (ui.page == PAGE_OPTIONS) draw_options_foot(s, ui, list, pointer_y);
    font_line(ui.note, 28, NOTE_Y, ui.note_is_problem ? PROBLEM_TEXT : NOTE_TEXT);
  }
}

// The paths are relative, so the current folder must already be the game folder; main changes to
// it before it opens the window. draw_preview checks each slot, and one that is not loaded shows
// as a plain colour.
void load_preview_pictures() {
  load_texture("./data/sky/sky1.bmp", SKY_SLOT, 1);
  load_texture("./data/map0/brick.bmp", WALL_SLOT, 1);
  load_texture("./data/map0/concrete.bmp", GROUND_SLOT, 1);
}
