/*
 * Turns keys and mouse into input for the character numbered by player. Movement and weapon keys
 * become bits of a control word rebuilt from zero each frame, while view keys flip globals that
 * other code reads. The mouse is measured as the cursor's distance from a fixed centre, to which
 * it is returned after each reading.
 */
#include "characters/player_control.h"

#include "characters/human.h"
#include "characters/tables.h"
#include "platform/input.h"
#include "shell/keys.h"
#include "shell/settings.h"

int8_t mouse_dx;
int8_t mouse_dy;
int zoomed;
int first_person = 1;
int hud_mode;
int show_own_body;
float mouse_factor;

namespace {

// Windows virtual-key codes of the fixed keys.
constexpr int VK_RETURN = 0x0D;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_F1 = 0x70;
constexpr int VK_F2 = 0x71;
constexpr int VK_F5 = 0x74;
constexpr int VK_F6 = 0x75;
constexpr int VK_F7 = 0x76;
constexpr int VK_F8 = 0x77;

constexpr int CENTRE_X = 320;
constexpr int CENTRE_Y = 240;
constexpr int MOUSE_LIMIT = 127;

bool held(uint8_t binding) { return key_down(bound_key(binding)); }
bool pressed(uint8_t binding) { return key_pressed(bound_key(binding)); }

// Bindings whose key only has to be down.
struct HeldBinding {
  // A member pointer rather than a key code, so the binding is read from config on each call and a
  // changed setting applies at once.
  uint8_t ConfigData::*key;
  uint16_t bit;
};

const HeldBinding held_bindings[] = {
    {&ConfigData::key_look_up, CTRL_LOOK_UP},         {&ConfigData::key_look_down, CTRL_LOOK_DOWN},
    {&ConfigData::key_turn_left, CTRL_TURN_LEFT},     {&ConfigData::key_turn_right, CTRL_TURN_RIGHT},
    {&ConfigData::key_forward, CTRL_FORWARD},         {&ConfigData::key_backward, CTRL_BACKWARD},
    {&ConfigData::key_strafe_left, CTRL_STRAFE_LEFT}, {&ConfigData::key_strafe_right, CTRL_STRAFE_RIGHT},
    {&ConfigData::key_walk, CTRL_WALK},
};

// Bindings that act once per press.
const HeldBinding pressed_bindings[] = {
    {&ConfigData::key_jump, CTRL_JUMP},
    {&ConfigData::key_reload, CTRL_RELOAD},
    {&ConfigData::key_drop, CTRL_DROP_WEAPON},
    {&ConfigData::key_switch_weapon, CTRL_SWITCH_WEAPON},
    {&ConfigData::key_fire_mode, CTRL_FIRE_MODE},
};

int clamp_mouse(int v) { return v < -MOUSE_LIMIT ? -MOUSE_LIMIT : (v > MOUSE_LIMIT ? MOUSE_LIMIT : v); }

void developer_keys() {
  Human& h = humans[player];
  int s = h.slot & 1;
  // Both keys only have to be down, so this lifts the character 0.4 on every frame; the other
  // combinations act once per press.
  if (key_down(VK_RETURN) && key_down(VK_F5)) {
    h.y += 0.4f;
    h.vel_y = 0;
  }
  // The reserve is 8 bits wide and wraps: 250 plus a magazine of 30 leaves 24.
  if (key_down(VK_F6) && key_pressed(VK_RETURN))
    h.reserve[s] = static_cast<uint8_t>(h.reserve[s] + weapon_spec(h.weapon[s]).magazine_size);
  if (key_down(VK_F7) && key_pressed(VK_LEFT))
    h.weapon[s] = static_cast<int8_t>(h.weapon[s] + 1 >= WEAPON_COUNT ? 0 : h.weapon[s] + 1);
  if (key_down(VK_F7) && key_pressed(VK_RIGHT))
    h.weapon[s] = static_cast<int8_t>(h.weapon[s] - 1 < 0 ? WEAPON_COUNT - 1 : h.weapon[s] - 1);
  // Steps through all records, including free and dead ones. It stands after the lines using h,
  // which still refers to the previous character.
  if (key_down(VK_F8) && key_pressed(VK_LEFT)) player = player + 1 >= MAX_HUMANS ? 0 : player + 1;
  if (key_down(VK_F8) && key_pressed(VK_RIGHT)) player = player - 1 < 0 ? MAX_HUMANS - 1 : player - 1;
}

void read_mouse() {
  // Starting at the centre makes the movement zero if the cursor call leaves the values untouched.
  int cx = CENTRE_X, cy = CENTRE_Y;
  input_get_cursor(&cx, &cy);
  mouse_dx = mouse_delta_x(cx);
  mouse_dy = mouse_delta_y(cy, config.invert_mouse_y != 0);
  input_set_cursor(CENTRE_X, CENTRE_Y);
}

}  // namespace

uint16_t build_player_control(const Human& h) {
  uint16_t c = 0;
  for (const HeldBinding& b : held_bindings)
    if (held(config.*b.key)) c |= b.bit;
  for (const HeldBinding& b : pressed_bindings)
    if (pressed(config.*b.key)) c |= b.bit;
  // A semi-automatic weapon or a biter needs a new press for each attack; with other weapons the
  // bit stays set while the key is down.
  bool one_per_press = weapon_spec(weapon_in_hand(h)).semi_auto == 1 ||
                       human_type(h.type).kind == KIND_BITER;
  if (one_per_press ? pressed(config.key_fire) : held(config.key_fire)) c |= CTRL_FIRE;
  // There are just two slots, so choosing one means switching, and only when the other is in hand.
  if (pressed(config.key_weapon_slot0) && h.slot == 1) c |= CTRL_SWITCH_WEAPON;
  if (pressed(config.key_weapon_slot1) && h.slot == 0) c |= CTRL_SWITCH_WEAPON;
  return c;
}

// A cursor at 330 gives 320 - 330 = -10, a move to the right. Clamping to 127 comes before the
// cast, which would otherwise wrap large movements.
int8_t mouse_delta_x(int cursor_x) { return static_cast<int8_t>(clamp_mouse(CENTRE_X - cursor_x)); }

int8_t mouse_delta_y(int cursor_y, bool invert) {
  return static_cast<int8_t>(clamp_mouse(invert ? cursor_y - CENTRE_Y : CENTRE_Y - cursor_y));
}

void read_player_controls() {
  if (player_in_table()) humans[player].control = build_player_control(humans[player]);
  if (pressed(config.key_zoom)) zoomed = 1 - zoomed;
  if (key_pressed(VK_F1)) first_person = 1 - first_person;
  if (key_pressed(VK_F2)) hud_mode = hud_mode + 1 >= 3 ? 0 : hud_mode + 1;
  if (key_pressed(VK_HOME)) show_own_body = 1 - show_own_body;
}

void read_developer_keys() {
  if (player_in_table()) developer_keys();
}

void read_player_mouse() { read_mouse(); }
