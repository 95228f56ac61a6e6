// Weapons lying in the world (or falling to the ground) with the rounds they hold. They fall
// until they land, and a ready character whose weapon slot in hand is empty picks up one it
// stands on.
#pragma once
#include <cstdint>

struct WeaponItem {
  float x, y, z;
  float heading;            // for drawing
  float vel_x, vel_y, vel_z;
  int8_t weapon;            // weapon table row; 0 = free slot
  uint8_t magazine;         // rounds in the weapon
  uint8_t reserve;          // spare rounds
  uint8_t falling;          // 1 while it falls, 0 once it has landed
};

constexpr int MAX_WEAPON_ITEMS = 200;
extern WeaponItem weapon_items[MAX_WEAPON_ITEMS];

// Takes the first free record and returns its index, or -1 when all are in use or `weapon` is
// not a row of the weapon table (nothing is stored then). The item moves with `speed` along
// `move_yaw` and `vel_y` upward.
int spawn_weapon_item(float x, float y, float z, float heading, int weapon, int magazine,
                      int reserve, float move_yaw, float speed, float vel_y);
// One frame of every item: falling, landing, pick-up.
void update_weapon_items();
// Frees every item (mission load).
void clear_weapon_items();
