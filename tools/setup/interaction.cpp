/*
 * Turns one frame of mouse and keyboard state into changes to the setup session and the page
 * state. setup_frame rebuilds the control list, then either waits for a key to bind, waits for
 * mouse buttons to be let go, or handles the mouse and then the keys. Clicks and Enter both end in
 * work, which passes buttons on to act. The focus, pressed and capture fields are indices into the
 * current list, with -1 for none, so they are checked against its count before use.
 */
#include "interaction.h"

#include <cmath>

#include "platform/input.h"
#include "shell/keys.h"

namespace {

constexpr int VK_LBUTTON = 1, VK_RBUTTON = 2, VK_MBUTTON = 4;
constexpr int VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_ESCAPE = 27, VK_SPACE = 32;
constexpr int VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_DELETE = 46;
constexpr int REPEAT_AFTER = 20, REPEAT_EVERY = 3;  // frames: a held key starts repeating
constexpr int SCROLL_STEP = 5;

bool is_mouse_button(int vk) { return vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON; }

// Pressed this frame, or held long enough to repeat.
bool key_hit(SetupUi& ui, int vk) {
  if (key_pressed(vk)) {
    ui.repeat_vk = vk;
    ui.repeat_frames = 0;
    return true;
  }
  // Just one key repeats at a time, the latest one pressed that was asked about here.
  if (ui.repeat_vk != vk || !key_down(vk)) return false;
  // The first repeat comes on frame 21 after the press, then on 24, 27 and so on. Each call counts
  // as a frame, so ask once per key and frame.
  return ++ui.repeat_frames > REPEAT_AFTER && ui.repeat_frames % REPEAT_EVERY == 0;
}

void say(SetupUi& ui, const std::string& note, bool problem = false) {
  ui.note = note;
  ui.note_is_problem = problem;
}

void save_now(SetupSession& s, SetupUi& ui) {
  std::string error;
  // Only a successful save ends the setup; a failed one leaves it open with the error shown.
  if (save_session(s, &error)) ui.end = SETUP_SAVED;
  else say(ui, "Cannot save: " + error, true);
}

const char* const PAGE_WORDS[PAGE_COUNT] = {"controls", "game settings", "options"};

void act(SetupSession& s, SetupUi& ui, SetupAction action) {
  switch (action) {
    case ACTION_SAVE:
      if (config_size_wrong(s)) {
        ui.dialog = DIALOG_WRONG_SIZE;
        // The focus index belonged to the controls shown before the dialog opened.
        ui.focus = -1;
      } else {
        save_now(s, ui);
      }
      return;
    case ACTION_SAVE_RESIZED:
      ui.dialog = DIALOG_NONE;
      // Goes straight to saving, so the size question is not asked a second time.
      save_now(s, ui);
      return;
    case ACTION_BACK:
      ui.dialog = DIALOG_NONE;
      ui.focus = -1;
      say(ui, "Nothing was saved.");
      return;
    case ACTION_CANCEL:
      ui.end = SETUP_CANCELLED;
      return;
    case ACTION_DEFAULTS:
      if (ui.page == PAGE_CONTROLS) default_controls(s);
      else if (ui.page == PAGE_GAME) default_game(s);
      else default_options(s);
      say(ui, std::string("The ") + PAGE_WORDS[ui.page] + " are back at their defaults; Save keeps them.");
      return;
    case ACTION_SCROLL_UP:
      ui.scroll = ui.scroll > SCROLL_STEP ? ui.scroll - SCROLL_STEP : 0;
      return;
    case ACTION_SCROLL_DOWN: {
      int last = option_page_rows(s) - OPTION_ROWS_SHOWN;
      // Stops at the last full page: with last = 12, scrolling goes 0, 5, 10, 12. When all rows
      // fit, last is zero or negative and the result is 0.
      ui.scroll = ui.scroll + SCROLL_STEP < last ? ui.scroll + SCROLL_STEP : (last > 0 ? last : 0);
      return;
    }
    case ACTION_NO_KEY:
    case ACTION_NONE:
      return;
  }
}

void step_choice(SetupSession& s, const Control& c, int by) {
  int place = choice_place(s, c.setting);
  // A negative place, a value that is none of the choices, moves to the first choice in either
  // direction. Otherwise place + by is passed on without a range check here.
  set_choice_place(s, c.setting, place < 0 ? 0 : place + by);
}

void step_slider(SetupSession& s, const Control& c, int by) {
  double step = setting_step(s, c.setting) * (key_down(VK_SHIFT) ? 10 : 1);
  set_setting_number(s, c.setting, setting_number(s, c.setting) + by * step);
}

// A click on control `i` (or Enter on it); `x` tells which arrow of a choice it hit.
void work(SetupSession& s, SetupUi& ui, const ControlList& list, int i, int x) {
  const Control& c = list.items[i];
  switch (c.kind) {
    case CONTROL_TAB:
      ui.page = c.page;
      ui.scroll = 0;
      return;
    case CONTROL_BUTTON:
      return act(s, ui, c.action);
    case CONTROL_BINDING:
      // From the next frame on, input goes to wait_for_key until capture is -1 again.
      ui.capture = i;
      return;
    case CONTROL_SWITCH:
      set_setting_on(s, c.setting, !setting_on(s, c.setting));
      return;
    case CONTROL_CHOICE:
      // The left half steps back and the right half forward. The keyboard passes x = -1, which
      // counts as forward.
      step_choice(s, c, x >= 0 && x < (c.left + c.right) / 2 ? -1 : 1);
      return;
    case CONTROL_SLIDER:
    // Sliders have already moved while the button was held, so the release adds nothing.
    case CONTROL_HEADING:
      return;
  }
}

void drag_slider(SetupSession& s, const Control& c, int x) {
  // The track starts 4 pixels inside each end. From left 100 to right 208 it is 100 long, so x =
  // 154 gives 0.5; positions beyond the ends are clamped.
  double share = (double)(x - c.left - 4) / (c.right - c.left - 8);
  share = share < 0 ? 0 : (share > 1 ? 1 : share);
  double low = setting_low(s, c.setting), high = setting_high(s, c.setting);
  set_setting_number(s, c.setting, low + share * (high - low));
}

// The first key or button that went down this frame; mouse buttons and the either-side codes
// (SHIFT before LSHIFT) come first, as they are lower.
int key_just_pressed() {
  for (int vk = 1; vk < 256; ++vk)
    if (key_pressed(vk)) return vk;
  return 0;
}

bool on_no_key(const ControlList& list, int x, int y) {
  int at = control_at(list, x, y);
  return at >= 0 && list.items[at].kind == CONTROL_BUTTON && list.items[at].action == ACTION_NO_KEY;
}

void wait_for_key(SetupSession& s, SetupUi& ui, const ControlList& list, int x, int y) {
  int vk = key_just_pressed();
  if (vk == 0 || ui.capture >= list.count) return;
  const Control& c = list.items[ui.capture];
  // Escape is the way out of binding, so it can never be bound itself.
  if (vk == VK_ESCAPE) {
    ui.capture = -1;
    say(ui, std::string(c.label) + " keeps its key.");
    return;
  }
  if (is_mouse_button(vk)) {
    ui.swallow = true;  // its release must not click what lies under the pointer
    ui.pressed = -1;
  }
  // Key 0 means no key. A left click elsewhere than on the no-key button binds the left button.
  if (vk == VK_DELETE || (vk == VK_LBUTTON && on_no_key(list, x, y))) vk = 0;
  if (!set_setting_key(s, c.setting, vk)) {
    const char* name = key_name(vk);
    // Capture stays set after a refusal, so the next key is tried for the same setting.
    say(ui, std::string(name ? name : "That key") + " cannot be bound; press another key.", true);
    return;
  }
  ui.capture = -1;
  say(ui, "");
}

bool any_mouse_button_down() {
  return key_down(VK_LBUTTON) || key_down(VK_RBUTTON) || key_down(VK_MBUTTON);
}

void handle_mouse(SetupSession& s, SetupUi& ui, const ControlList& list, int x, int y) {
  int hot = control_at(list, x, y);
  if (key_pressed(VK_LBUTTON)) {
    ui.pressed = hot;
    if (hot >= 0) ui.focus = hot;
  }
  // The list is rebuilt every frame and may have become shorter since the press.
  if (ui.pressed < 0 || ui.pressed >= list.count) return;
  const Control& c = list.items[ui.pressed];
  if (key_down(VK_LBUTTON)) {
    // Follows the pressed control rather than the hovered one, so a drag continues when the
    // pointer leaves the slider.
    if (c.kind == CONTROL_SLIDER) drag_slider(s, c, x);
    return;
  }
  int released_on = ui.pressed;
  ui.pressed = -1;
  // A click counts only when press and release hit the same control, so sliding off cancels it.
  if (released_on == hot) work(s, ui, list, hot, x);
}

bool focusable(const Control& c) { return c.kind != CONTROL_HEADING; }

void move_focus(SetupUi& ui, const ControlList& list, int by) {
  if (list.count == 0) return;
  int i = ui.focus;
  for (int tries = 0; tries < list.count; ++tries) {
    // Adding the count before the remainder makes stepping back from 0 land on the last control.
    // Without a focus, it starts at the end the direction comes from. The bounded loop ends even
    // if nothing can take the focus.
    i = i < 0 ? (by > 0 ? 0 : list.count - 1) : (i + by + list.count) % list.count;
    if (focusable(list.items[i])) break;
  }
  ui.focus = i;
}

void handle_keys(SetupSession& s, SetupUi& ui, const ControlList& list) {
  if (key_pressed(VK_ESCAPE)) return act(s, ui, ui.dialog != DIALOG_NONE ? ACTION_BACK : ACTION_CANCEL);
  bool shift = key_down(VK_SHIFT);
  if (key_hit(ui, VK_TAB)) move_focus(ui, list, shift ? -1 : 1);
  if (key_hit(ui, VK_DOWN)) move_focus(ui, list, 1);
  if (key_hit(ui, VK_UP)) move_focus(ui, list, -1);
  if (ui.focus < 0 || ui.focus >= list.count) return;
  const Control& c = list.items[ui.focus];
  // Uses key_pressed instead of key_hit, so holding Enter does not flip a switch repeatedly.
  if (key_pressed(VK_RETURN) || key_pressed(VK_SPACE)) return work(s, ui, list, ui.focus, -1);
  int by = key_hit(ui, VK_RIGHT) ? 1 : (key_hit(ui, VK_LEFT) ? -1 : 0);
  if (by == 0) return;
  if (c.kind == CONTROL_SLIDER) step_slider(s, c, by);
  else if (c.kind == CONTROL_CHOICE) step_choice(s, c, by);
  else if (c.kind == CONTROL_SWITCH) set_setting_on(s, c.setting, by > 0);
}

}  // namespace

void setup_frame(SetupSession& s, SetupUi& ui) {
  ++ui.frame;
  static ControlList list;
  build_controls(s, ui, list);
  int x = 0, y = 0;
  input_get_cursor(&x, &y);
  // Comes before everything else so that Tab, Enter or a click can be bound instead of working the
  // page.
  if (ui.capture >= 0) return wait_for_key(s, ui, list, x, y);
  if (ui.swallow) {
    if (any_mouse_button_down()) return;
    ui.swallow = false;
  }
  handle_mouse(s, ui, list, x, y);
  // A click may already have saved or cancelled, and keys must not act after that.
  if (ui.end == SETUP_RUNNING) handle_keys(s, ui, list);
}
