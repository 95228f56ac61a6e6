/*
 * Draws the 2D screens outside the mission: opening, mission select, briefing and result. Each one
 * paints back to front, from background through text to fades, and ends with the messages and the
 * brightness layer on top. They read counters and selections kept elsewhere, such as frame_count,
 * opening_frame, list_top and selected_mission, and animate from these alone, without state of
 * their own.
 */
#include "render/screens.h"

#include <cstdint>

#include "flow/briefing.h"
#include "flow/game_states.h"
#include "flow/missions.h"
#include "flow/objectives.h"
#include "platform/input.h"
#include "render/effects_render.h"
#include "render/screen_layout.h"
#include "shell/keys.h"
#include "shell/settings.h"

namespace {

constexpr int TITLE_PICTURE = 31;
constexpr int VK_LBUTTON = 0x01;
constexpr uint32_t SHADOW = 0x82000000u;          // (130, 0, 0, 0)
constexpr uint32_t FADED_BUTTON = 0x5affffffu;    // (90, 255, 255, 255)
constexpr uint32_t LIT_BUTTON = 0xff64ffffu;      // (255, 100, 255, 255)
constexpr uint32_t ROW_COLOUR = 0xff8c8cffu;      // (255, 140, 140, 255)
constexpr uint32_t ROW_UNDER_POINTER = 0xffff8c8cu;  // (255, 255, 140, 140)

void fill_screen(int r, int g, int b, int a) { fill_rect(0, 0, 640, 480, r, g, b, a); }

// The title picture, faint, under a dark panel: the ground of the briefing and result screens.
void draw_faint_title() {
  draw_picture(0, 0, 640, 480, 100, TITLE_PICTURE);
  fill_rect(SCREEN_PANEL_LEFT, SCREEN_PANEL_TOP, SCREEN_PANEL_RIGHT, SCREEN_PANEL_BOTTOM, 0, 0, 0, 180);
}

// The word at the top of a screen flickers with a 25-frame period.
int flicker_alpha() { return 255 - 8 * (frame_count % 25); }

// --- the mission select ---------------------------------------------------------------------

bool pressed_on(int zone) { return (key_state[VK_LBUTTON] & 0x80) && selected_mission == zone; }

void draw_list_rows(int n) {
  // Stops at the last visible row or at the end of the list, whichever comes first. The row at k =
  // 2 stands at y 230.
  for (int k = 0; k < LIST_ROWS && list_top + k < n; ++k) {
    int row = list_top + k;
    const char* text = mission_list_name(addon_mode, row);
    float y = static_cast<float>(LIST_ROW_TOP + LIST_ROW_STEP * k);
    draw_text(text, GLYPH_SHEET, LIST_TEXT_X + LIST_SHADOW_DX, y + 1, LIST_CELL_W, LIST_CELL_H, SHADOW);
    draw_text(text, GLYPH_SHEET, LIST_TEXT_X, y, LIST_CELL_W, LIST_CELL_H,
              row == selected_mission ? ROW_UNDER_POINTER : ROW_COLOUR);
  }
}

// A button with a shadow that a press sinks its text onto; a button that cannot be used is faded.
void draw_button(const char* text, float x, float y, float w, float h, int zone, bool active) {
  if (!active) {
    // Placed where the text of an unpressed button stands, so a button does not shift when it
    // becomes usable; only the shadow is missing.
    draw_text(text, GLYPH_SHEET, x - 2, y - 2, w, h, FADED_BUTTON);
    return;
  }
  // Unpressed text floats 2 pixels up and left of its shadow; at 0 it covers the shadow exactly. A
  // press counts only while the pointer is on this button's zone.
  float d = pressed_on(zone) ? 0.0f : 2.0f;
  draw_text(text, GLYPH_SHEET, x, y, w, h, SHADOW);
  draw_text(text, GLYPH_SHEET, x - d, y - d, w, h, selected_mission == zone ? LIT_BUTTON : WHITE);
}

void draw_scroll_bar() {
  fill_rect(LIST_SCROLL_BAR_LEFT, 140, 640, 440, 160, 160, 160, 80);
  // Without a positive length there is no thumb, and the trough stays empty.
  if (thumb_length <= 0) return;
  int r = 200, g = 200, b = 40;
  if (thumb_drag == 1) r = 200, g = 60, b = 40;
  else if (thumb_drag == 2) r = 80, g = 200, b = 160;
  // The offset counts from the top of the trough at 140. Offset 60 and length 90 give a thumb from
  // 200 to 290, with a brighter core inset by 3 pixels.
  float top = static_cast<float>(140 + thumb_offset);
  float length = static_cast<float>(thumb_length);
  fill_rect(620, top, 640, top + length, r, g, b, 160);
  fill_rect(623, top + 3, 637, top + length - 3, r, g, b, 200);
}

void draw_pointer() {
  int px = 0, py = 0;
  // The pointer is a pair of lines across the whole picture, crossing at the cursor, each inside a
  // faint band three pixels wide.
  input_get_cursor(&px, &py);
  float x = static_cast<float>(px), y = static_cast<float>(py);
  draw_line(0, y, 640, y, argb(200, 255, 0, 0));
  draw_line(x, 0, x, 480, argb(200, 255, 0, 0));
  fill_rect(x - 1, 0, x + 2, 480, 255, 0, 0, 60);
  fill_rect(0, y - 1, 640, y + 2, 255, 0, 0, 60);
}

}  // namespace

void draw_brightness_layer() { fill_screen(255, 255, 255, brightness_alpha(config.brightness)); }

void draw_opening_screen() {
  fill_rect(0, 0, 640, 40, 0, 0, 0, 255);
  fill_rect(0, 440, 640, 480, 0, 0, 0, 255);
  // The fade-in runs from alpha 255 at frame 0 to 3 at frame 63. The limit of 64 matters, since
  // the formula would give -1 there.
  if (opening_frame < 64) fill_screen(0, 0, 0, 255 - 4 * opening_frame);
  // The fade-out climbs from 0 at frame 372 to 254 at frame 499; from 500 on the picture is held
  // fully black, so alpha does not pass 255.
  if (opening_frame >= 372 && opening_frame < 500) fill_screen(0, 0, 0, 2 * (opening_frame - 372));
  else if (opening_frame >= 500) fill_screen(0, 0, 0, 255);
  draw_messages();
  draw_brightness_layer();
}

void draw_mission_select_screen() {
  int n = mission_list_size(addon_mode);
  // The ground reaches down to 465 only when there are add-on missions, to hold the toggle button
  // drawn below.
  fill_rect(278, 139, 640, addon_count > 0 ? 465 : 441, 5, 10, 0, 160);
  draw_scroll_bar();
  draw_list_rows(n);
  draw_button("<  UP  >", 281, 141, 25, 25, SELECT_UP, list_top != 0);
  // DOWN works only while rows remain below the visible ones. A list no longer than LIST_ROWS
  // makes the limit zero or less, so at the top both buttons are faded.
  draw_button("< DOWN >", 281, 411, 25, 25, SELECT_DOWN, list_top < n - LIST_ROWS);
  if (addon_count > 0) {
    const char* toggle = addon_mode ? "<< STANDARD MISSIONS" : "ADD-ON MISSIONS >>";
    draw_button(toggle, 281, 441, 17, 22, SELECT_TOGGLE, true);
  }
  draw_text("0.97ft", GLYPH_SHEET, 522, 76, 15, 20, SHADOW);
  draw_text("0.97ft", GLYPH_SHEET, 520, 74, 15, 20, WHITE);
  draw_pointer();
  // Drawn after the pointer, so the title picture covers the pointer lines where they cross it.
  draw_picture(20, 20, 500, 100, 255, TITLE_PICTURE);
  // The fade covers the whole menu, pointer included, but the messages drawn next stay visible.
  if (menu_fade < 255) fill_screen(0, 0, 0, 255 - menu_fade);
  draw_messages();
  draw_brightness_layer();
}

void draw_briefing_screen() {
  draw_faint_title();
  // The flicker drops from alpha 255 to 63 over its 25 frames, then jumps back.
  draw_text_centered("BRIEFING", GLYPH_SHEET, 0, 640, 30, 60, 40, argb(flicker_alpha(), 240, 220, 20));
  draw_text_centered(briefing_title(), GLYPH_SHEET, 0, 640, 90, 18, 24, argb(255, 255, 100, 20));
  const char* begin = "LEFT CLICK TO BEGIN";
  draw_text(begin, GLYPH_SHEET, BRIEFING_PROMPT_X, BRIEFING_PROMPT_Y, BRIEFING_PROMPT_W,
            BRIEFING_PROMPT_H, argb(255, 250, 250, 250));
  // The echo grows out of the words and fades over 30 frames.
  int m = frame_count % BRIEFING_ECHO_FRAMES;
  // At m = 0 the echo lies exactly on the words with alpha 180. At m = 29 it starts near (200,
  // 415), is 53 high instead of 24, and has alpha 6, so it has almost vanished before it restarts.
  draw_text(begin, GLYPH_SHEET, BRIEFING_PROMPT_X + BRIEFING_ECHO_DX * m,
            BRIEFING_PROMPT_Y + BRIEFING_ECHO_DY * m, BRIEFING_PROMPT_W + BRIEFING_ECHO_DW * m,
            BRIEFING_PROMPT_H + BRIEFING_ECHO_DH * m, argb(180 - 6 * m, 250, 250, 250));
  draw_font_text(briefing_text, BRIEFING_TEXT_LEFT, BRIEFING_TEXT_TOP, WHITE, 0);
  // Two pictures are stacked with a gap of 20 pixels; a single one of the same size sits between
  // those positions.
  if (briefing_two_images == 1) {
    draw_picture(40, 130, 200, 280, 240, BRIEFING_PICTURE_SLOT);
    draw_picture(40, 300, 200, 450, 240, BRIEFING_SECOND_PICTURE_SLOT);
  } else {
    draw_picture(40, 180, 200, 330, 240, BRIEFING_PICTURE_SLOT);
  }
  draw_messages();
  draw_brightness_layer();
}

void draw_result_screen() {
  draw_faint_title();
  draw_text_centered("RESULT", GLYPH_SHEET, 0, 640, 40, 50, 40, argb(flicker_alpha(), 255, 20, 255));
  draw_text_centered(briefing_title(), GLYPH_SHEET, 0, 640, 100, 18, 24, argb(255, 100, 120, 255));
  // Any other value of mission_result shows no verdict line, while the figures below still appear.
  if (mission_result == RESULT_SUCCESS)
    draw_text_centered("mission successful", GLYPH_SHEET, 0, 640, 150, 25, 30, argb(255, 10, 255, 20));
  else if (mission_result == RESULT_FAILURE)
    draw_text_centered("mission failure", GLYPH_SHEET, 0, 640, 150, 25, 30, argb(255, 255, 0, 0));
  ResultLines lines;
  format_result_lines(current_result_figures(), &lines);
  // These entries refer to text inside lines, so lines has to be filled first and stay alive until
  // the loop has drawn them.
  const char* figures[5] = {lines.time, lines.shots, lines.hits, lines.accuracy, lines.kills};
  for (int i = 0; i < 5; ++i)
    draw_text_centered(figures[i], GLYPH_SHEET, 0, 640, static_cast<float>(210 + 50 * i), 20, 30,
                       WHITE);
  draw_messages();
  draw_brightness_layer();
}
