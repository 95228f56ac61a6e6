/*
 * Owns the table of characters, in which `state` alone tells whether a record is free. Spawning
 * fills the first free record from its type's defaults, and the frame update sends each used
 * record to the fall or to the alive steps.
 */
#include "characters/human.h"

#include "characters/death.h"
#include "characters/movement.h"
#include "characters/tables.h"
#include "characters/weapons.h"

Human humans[MAX_HUMANS];
int player = -1;

namespace {

// -1 asks for the type's default; anything outside the weapon table is empty hands.
int8_t resolve_weapon(int8_t requested, int16_t type_default) {
  int w = requested == -1 ? type_default : requested;
  return static_cast<int8_t>(valid_weapon(w) ? w : WEAPON_NONE);
}

int first_free_human() {
  for (int i = 0; i < MAX_HUMANS; i++)
    if (humans[i].state == STATE_FREE) return i;
  return -1;
}

}  // namespace

int spawn_human(float x, float y, float z, float yaw, int8_t type, int8_t team, int8_t weapon0,
                int8_t weapon1, int16_t route_point) {
  int i = first_free_human();
  if (i < 0) return 0;
  if (!valid_human_type(type)) type = 0;
  const HumanType& t = human_type(type);
  Human& h = humans[i];
  h.x = x;
  h.y = y;
  h.z = z;
  h.yaw = yaw;
  h.body_yaw = yaw;
  h.tilt = 0;
  h.pitch = -0.5235987f;  // the aim starts lowered
  h.vel_y = h.vel_x = h.vel_z = 0;
  h.yaw_rate = h.pitch_rate = 0;
  h.anim_frame = h.anim_step = h.move_kind = 0;
  h.state = STATE_READY;
  h.state_timer = 0;
  h.type = type;
  h.team = team;
  h.hit_points = t.hit_points;
  h.skill = static_cast<int8_t>(t.skill);
  // Slot 1 is in hand at first, so weapon1 is the starting weapon.
  h.slot = 1;
  h.fire_delay = h.spread = h.move_spread = 0;
  h.weapon[0] = resolve_weapon(weapon0, t.weapon0);
  h.weapon[1] = resolve_weapon(weapon1, t.weapon1);
  for (int s = 0; s < 2; s++) {
    int size = weapon_spec(h.weapon[s]).magazine_size;
    // A magazine size of 30 gives 30 rounds loaded and 60 in reserve; the reserve fits its byte up
    // to a size of 127.
    h.magazine[s] = static_cast<uint8_t>(size);
    h.reserve[s] = static_cast<uint8_t>(2 * size);
  }
  h.control = 0;
  h.route_point = route_point;
  h.hit_from = HIT_FROM_NONE;
  return i;
}

void reset_humans() {
  for (Human& h : humans) h.state = STATE_FREE;
}

namespace {

// Death is checked last, so a character out of hit points still moves and handles its weapon this
// frame, and the drop takes the ammunition left after that.
void update_alive(int i) {
  move_human(i);
  handle_weapon(i);
  check_death(i);
}

}  // namespace

void update_humans() {
  for (int i = 0; i < MAX_HUMANS; i++) {
    Human& h = humans[i];
    if (h.state == STATE_FREE) continue;
    h.kick *= 0.5f;
    if (h.state == STATE_DYING)
      update_dying(i);
    else if (is_alive(h))
      update_alive(i);
    // Counts after the update: a timer zeroed above reads 1 next frame.
    h.state_timer++;
  }
}
