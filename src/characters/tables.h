// The constant weapon and character-type tables, the weapon names and the skin texture paths.
// Rows are looked up by number; numbers come from mission files, so every accessor reads an
// out-of-range number as row 0 (empty hands / the first character type) instead of reading past
// the table.
#pragma once
#include <cstdint>

constexpr int WEAPON_COUNT = 23;
constexpr int HUMAN_TYPE_COUNT = 43;
constexpr int SKIN_COUNT = 30;

// Weapon rows the game logic treats specially.
constexpr int WEAPON_NONE = 0;
constexpr int WEAPON_PISTOL_SEMI = 4;
constexpr int WEAPON_CASE_BOMB = 13;
constexpr int WEAPON_CASE = 15;
constexpr int WEAPON_PISTOL_FULL = 16;
constexpr int WEAPON_SHOTGUN = 19;

// Character kinds (HumanType::kind).
constexpr int KIND_ORDINARY = 0;
constexpr int KIND_MACHINE = 1;
constexpr int KIND_BITER = 2;

// 29 signed 16-bit columns in storage order. Positions are in hundredths of a world unit.
struct WeaponSpec {
  int16_t damage;          // hit points per bullet
  int16_t pierce;          // pass-throughs of a body or wall
  int16_t fire_interval;   // frames between shots
  int16_t bullet_speed;    // steps of 0.25 units per frame
  int16_t magazine_size;   // rounds
  int16_t reload_frames;   // frames
  int16_t recoil;          // added to spread; kick in half-degrees
  int16_t spread_min;      // spread units (0.15 degree)
  int16_t spread_max;
  int16_t hold_offset[3];    // weapon model from the shoulder pivot
  int16_t muzzle_offset[3];  // muzzle from the shoulder pivot: x right, y up, z forward
  int16_t port_offset[3];    // ejection port from the shoulder pivot
  int16_t arms_model;      // 8 two-handed, 9 one-handed, 27 empty hands / case
  int16_t semi_auto;       // 1: one shot per press
  int16_t scope;           // 0 none, 1 sight with zoom, 2 sniper scope, 3 sight without zoom
  int16_t texture;         // texture slot
  int16_t model;           // model slot
  int16_t model_scale;     // percent
  int16_t eject_side;      // cartridge sideways speed, units of 0.012 per frame
  int16_t eject_up;        // cartridge upward speed, units of 0.012 per frame
  int16_t sound;           // sound slot
  int16_t volume;          // percent
  int16_t silenced;        // 1: small flash, short noise
};
static_assert(sizeof(WeaponSpec) == 29 * 2, "WeaponSpec is 29 16-bit columns");

// 7 signed 16-bit columns in storage order.
struct HumanType {
  int16_t texture;     // index into the skin paths
  int16_t body_model;  // model slot of the upper body
  int16_t hit_points;  // at spawn
  int16_t skill;       // behaviour level
  int16_t weapon0;     // default weapon of slot 0
  int16_t weapon1;     // default weapon of slot 1
  int16_t kind;        // KIND_ORDINARY, KIND_MACHINE, KIND_BITER
};
static_assert(sizeof(HumanType) == 7 * 2, "HumanType is 7 16-bit columns");

bool valid_weapon(int w);      // 0 .. 22
bool valid_human_type(int t);  // 0 .. 42

const WeaponSpec& weapon_spec(int w);   // row 0 for a number outside the table
const char* weapon_name(int w);         // "NONE        " for a number outside the table
const HumanType& human_type(int t);     // row 0 for a number outside the table
const char* skin_texture_path(int i);   // path 0 for a number outside the list
