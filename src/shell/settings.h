// The settings file "config.dat": 47 raw bytes, one unsigned byte per field, read once before the
// window exists and never written by the game.
#pragma once
#include <cstdint>

struct ConfigData {
  uint8_t key_look_up;        // key fields hold an index into key_index_table
  uint8_t key_look_down;
  uint8_t key_turn_left;
  uint8_t key_turn_right;
  uint8_t key_forward;
  uint8_t key_backward;
  uint8_t key_strafe_left;
  uint8_t key_strafe_right;
  uint8_t key_walk;
  uint8_t key_jump;
  uint8_t key_reload;
  uint8_t key_drop;
  uint8_t key_zoom;
  uint8_t key_fire_mode;
  uint8_t key_switch_weapon;
  uint8_t key_weapon_slot0;
  uint8_t key_weapon_slot1;
  uint8_t key_fire;
  uint8_t mouse_sensitivity;  // percent
  uint8_t fullscreen;
  uint8_t sound_on;           // replaced at start-up by the sound library's initialisation result
  uint8_t blood_effects;
  uint8_t brightness;         // 0 .. 51: white layer with alpha = low 8 bits of value x 5
  uint8_t invert_mouse_y;
  uint8_t frame_skip;
  uint8_t crosshair;          // 0 and 1 pick a style; anything else draws none
  uint8_t reserved[21];
};
static_assert(sizeof(ConfigData) == 47, "config.dat is 47 bytes");

extern ConfigData config;

constexpr int KEY_INDEX_COUNT = 76;
extern const uint8_t key_index_table[KEY_INDEX_COUNT];

// The virtual-key code a key field binds, or 0 (no key) for an index outside the table.
int bound_key(uint8_t key_index);

// Alpha of the white brightness layer: the low 8 bits of the setting x 5, so 51 gives 255 and a
// value past 51 wraps round (52 gives 4).
uint8_t brightness_alpha(uint8_t brightness);

// The index of the first key_index_table entry holding `vk`, or -1 when the table has none.
int key_index_of(int vk);

// The Windows name of a virtual key without its "VK_" prefix ("W", "LBUTTON", "NUMPAD4",
// "OEM_COMMA", "F12"), or nullptr for a code without a name; and back, ignoring letter case
// (-1 for an unknown name). Code 0 is "NONE".
const char* key_name(int vk);
int key_code_by_name(const char* name);

// The settings a new player starts with: WASD moves, the arrows look and turn, the mouse looks,
// the left button fires and the right one zooms, R reloads, space jumps, shift walks, G drops,
// Q switches, 1 and 2 pick a weapon slot, X changes the fire mode; sensitivity 50, windowed,
// sound and blood on, crosshair style 0. The one place these defaults are written down.
void default_settings(ConfigData& out);

// Reads up to 47 bytes of `path` into `config` with a single read. When the file cannot be
// opened shows "config data open failed" and returns false.
bool read_settings(const char* path);
