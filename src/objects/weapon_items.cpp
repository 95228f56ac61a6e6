#include "objects/weapon_items.h"

#include <cmath>
#include <cstring>

#include "characters/human.h"
#include "characters/tables.h"
#include "world/collision.h"

WeaponItem weapon_items[MAX_WEAPON_ITEMS];

constexpr float ITEM_FALL_LIMIT = -0.18f;   // vel_y never drops below this
constexpr float ITEM_GRAVITY = 0.015f;      // per half-step
constexpr float ITEM_DRAG = 0.98f;          // horizontal, per half-step
constexpr float ITEM_REST_DEPTH = 0.08f;    // lands when this far below it is solid
constexpr float PICKUP_REACH = 0.38f;       // horizontal, from the feet
constexpr float PICKUP_BELOW_FEET = -0.1f;  // item height above the feet, exclusive bounds
constexpr float PICKUP_ABOVE_FEET = 2.0f;

int spawn_weapon_item(float x, float y, float z, float heading, int weapon, int magazine,
                      int reserve, float move_yaw, float speed, float vel_y) {
  // Weapon numbers come from map files: only real rows make an item (0 would be a free slot).
  if (weapon == WEAPON_NONE || !valid_weapon(weapon)) return -1;
  for (int i = 0; i < MAX_WEAPON_ITEMS; i++) {
    WeaponItem& w = weapon_items[i];
    if (w.weapon != 0) continue;
    w.x = x;
    w.y = y;
    w.z = z;
    w.heading = heading;
    w.vel_x = speed * std::sin(move_yaw);
    w.vel_z = speed * std::cos(move_yaw);
    w.vel_y = vel_y;
    w.weapon = (int8_t)weapon;
    w.magazine = (uint8_t)magazine;
    w.reserve = (uint8_t)reserve;
    w.falling = 1;
    return i;
  }
  return -1;
}

// Two half-steps per frame so that a fast fall cannot pass through a thin floor. A half-step
// into a wall keeps only its vertical part, so an item thrown against a wall slides down it.
static void fall_item(WeaponItem& w) {
  for (int half = 0; half < 2; half++) {
    w.y += w.vel_y * 0.5f;
    w.x += w.vel_x * 0.5f;
    w.z += w.vel_z * 0.5f;
    if (point_in_blocks(w.x, w.y, w.z) == 1) {
      w.x -= w.vel_x * 0.5f;
      w.z -= w.vel_z * 0.5f;
    }
    if (point_in_blocks(w.x, w.y - ITEM_REST_DEPTH, w.z) == 1) {
      w.falling = 0;
      return;
    }
    w.vel_y -= ITEM_GRAVITY;
    if (w.vel_y < ITEM_FALL_LIMIT) w.vel_y = ITEM_FALL_LIMIT;
    w.vel_x *= ITEM_DRAG;
    w.vel_z *= ITEM_DRAG;
  }
}

// Only a ready character with empty hands in its current slot takes a weapon; the unarmed
// attacker never does.
static bool can_pick_up(const Human& h, const WeaponItem& w) {
  if (h.state != STATE_READY) return false;
  if (h.slot != 0 && h.slot != 1) return false;
  if (h.weapon[h.slot] != 0) return false;
  if (human_type(h.type).kind == KIND_BITER) return false;
  float dx = w.x - h.x, dz = w.z - h.z;
  if (std::sqrt(dx * dx + dz * dz) >= PICKUP_REACH) return false;
  float above = w.y - h.y;
  return above > PICKUP_BELOW_FEET && above < PICKUP_ABOVE_FEET;
}

static void offer_item(WeaponItem& w) {
  for (Human& h : humans) {
    if (!can_pick_up(h, w)) continue;
    h.weapon[h.slot] = w.weapon;
    h.magazine[h.slot] = w.magazine;
    h.reserve[h.slot] = w.reserve;
    h.state = STATE_SWITCHING;  // raises the new weapon
    h.state_timer = 0;
    w.weapon = 0;
    return;
  }
}

void update_weapon_items() {
  for (WeaponItem& w : weapon_items) {
    if (w.weapon == 0) continue;
    if (w.falling == 1) fall_item(w);
    offer_item(w);
  }
}

void clear_weapon_items() { std::memset(weapon_items, 0, sizeof weapon_items); }
