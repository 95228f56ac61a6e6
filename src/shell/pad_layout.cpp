/*
 * Turns the pad's button options into lists of control and key pairs, one list for missions and
 * one for the menus, and hands them to gamepad_start. Mission keys come mostly from the player's
 * config bindings, so a rebound key carries over to the pad; restart, leave and the menu actions
 * use fixed keys. The pairs go through bind, which drops what cannot be bound.
 */
#include "shell/pad_layout.h"

namespace {

// bind refuses controls from PAD_CONTROL_COUNT up, so "none" needs no special case as long as the
// two numbers agree.
static_assert(PAD_NO_BUTTON == PAD_CONTROL_COUNT, "\"none\" follows the pad's controls");

constexpr uint8_t VK_LBUTTON = 0x01;
constexpr uint8_t VK_ESCAPE = 0x1B;
constexpr uint8_t VK_F12 = 0x7B;

// A pad button option and the config.dat binding whose key it holds down in a mission.
struct BoundAction {
  // Members are named by pointer, so the table is constant while the values are read from
  // whichever records a layout is built from.
  int GameOptions::*button;
  uint8_t ConfigData::*key;
};

const BoundAction mission_actions[] = {
    {&GameOptions::pad_look_up, &ConfigData::key_look_up},
    {&GameOptions::pad_look_down, &ConfigData::key_look_down},
    {&GameOptions::pad_turn_left, &ConfigData::key_turn_left},
    {&GameOptions::pad_turn_right, &ConfigData::key_turn_right},
    {&GameOptions::pad_walk, &ConfigData::key_walk},
    {&GameOptions::pad_jump, &ConfigData::key_jump},
    {&GameOptions::pad_reload, &ConfigData::key_reload},
    {&GameOptions::pad_drop, &ConfigData::key_drop},
    {&GameOptions::pad_zoom, &ConfigData::key_zoom},
    {&GameOptions::pad_fire_mode, &ConfigData::key_fire_mode},
    {&GameOptions::pad_switch_weapon, &ConfigData::key_switch_weapon},
    {&GameOptions::pad_weapon_slot0, &ConfigData::key_weapon_slot0},
    {&GameOptions::pad_weapon_slot1, &ConfigData::key_weapon_slot1},
    {&GameOptions::pad_fire, &ConfigData::key_fire},
};

// A pad button option and the fixed key it holds down.
struct FixedAction {
  int GameOptions::*button;
  uint8_t key;
};

const FixedAction mission_fixed[] = {
    {&GameOptions::pad_restart, VK_F12},
    {&GameOptions::pad_leave, VK_ESCAPE},
};

// Two options lead to Escape here, so either control works. The default "a" is a click here and a
// jump in a mission without conflict, as the layouts are separate.
const FixedAction menu_fixed[] = {
    {&GameOptions::pad_menu_click, VK_LBUTTON},
    {&GameOptions::pad_menu_back, VK_ESCAPE},
    {&GameOptions::pad_leave, VK_ESCAPE},
};

void bind(PadLayout& l, int control, int key) {
  // Control 22 is "none" and key 0 is an unbound action; keys above 255 would be cut by the cast
  // to a byte.
  if (control < 0 || control >= PAD_CONTROL_COUNT || key <= 0 || key > 255) return;
  if (l.binding_count == MAX_PAD_BINDINGS) return;
  l.bindings[l.binding_count++] = {(uint8_t)control, (uint8_t)key};
}

PadLayout mission_layout(const ConfigData& c, const GameOptions& o) {
  PadLayout l = {};
  for (const BoundAction& a : mission_actions) bind(l, o.*a.button, bound_key(c.*a.key));
  for (const FixedAction& a : mission_fixed) bind(l, o.*a.button, a.key);
  // The directions are no pad controls, so their keys bypass bind and an unbound one is not
  // filtered out. The walk key is stored even when pad_walk is "none".
  l.move_keys[PAD_UP] = (uint8_t)bound_key(c.key_forward);
  l.move_keys[PAD_DOWN] = (uint8_t)bound_key(c.key_backward);
  l.move_keys[PAD_LEFT] = (uint8_t)bound_key(c.key_strafe_left);
  l.move_keys[PAD_RIGHT] = (uint8_t)bound_key(c.key_strafe_right);
  l.walk_key = (uint8_t)bound_key(c.key_walk);
  return l;
}

PadLayout menu_layout(const GameOptions& o) {
  PadLayout l = {};
  for (const FixedAction& a : menu_fixed) bind(l, o.*a.button, a.key);
  l.pointing = true;
  return l;
}

}  // namespace

void make_pad_layouts(const ConfigData& c, const GameOptions& o, PadLayout out[PAD_SCREEN_COUNT]) {
  out[PAD_MISSION] = mission_layout(c, o);
  out[PAD_MENUS] = menu_layout(o);
}

PadSettings make_pad_settings(const GameOptions& o) {
  PadSettings s;
  s.swap_sticks = o.pad_swap_sticks != 0;
  // The float divisor matters: in whole numbers 20 / 100 would be 0, while this gives 0.2.
  s.move_dead_zone = o.pad_move_dead_zone / 100.0f;
  s.look_dead_zone = o.pad_look_dead_zone / 100.0f;
  s.walk_below = o.pad_walk_below / 100.0f;
  s.look_speed = (float)o.pad_look_speed;
  s.look_curve = o.pad_look_curve;
  s.pointer_speed = (float)o.pad_pointer_speed;
  return s;
}

// Takes the bindings and options as they stand at the call, so config and game_options must be
// loaded before it.
void start_pads() {
  if (!game_options.pad) return;
  PadLayout layouts[PAD_SCREEN_COUNT];
  make_pad_layouts(config, game_options, layouts);
  gamepad_start(layouts, make_pad_settings(game_options));
}

void stop_pads() { gamepad_stop(); }
