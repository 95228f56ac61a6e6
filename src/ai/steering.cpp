#include "ai/steering.h"

#include <cmath>

#include "ai/ai_pass.h"
#include "shell/random.h"
#include "world/collision.h"
#include "world/vector_math.h"

bool one_in(int n) { return game_rand() % n == 0; }

bool even_draw() { return game_rand() % 2 == 0; }

void release(Human& h, uint16_t bits, int n) {
  if (one_in(n)) h.control &= static_cast<uint16_t>(~bits);
}

void press_sometimes(Human& h, uint16_t bits, int n) {
  if (one_in(n)) h.control |= bits;
}

namespace {

// The chance, 1 in n, that a key held in a mode is let go this frame: the patrol and the search
// let go slowly and smoothly, the fight jitters, most of all at range.
struct KeyReleases {
  int fire, forward, backward, strafe_left, strafe_right, look_up, look_down, turn_left, turn_right;
};
// fire, forward, backward, strafe left, strafe right, look up, look down, turn left, turn right
constexpr KeyReleases KEY_RELEASES[4] = {
    {5, 12, 12, 12, 12, 15, 15, 18, 18},  // AI_PATROL
    {5, 10, 10, 10, 10, 14, 14, 20, 20},  // AI_SEARCH
    {7, 6, 6, 7, 7, 5, 5, 6, 6},          // AI_ENGAGE_NEAR
    {5, 4, 4, 5, 5, 3, 3, 4, 4},          // AI_ENGAGE_FAR
};

}  // namespace

void release_keys(Human& h, uint8_t mode) {
  const KeyReleases& r = KEY_RELEASES[mode <= AI_ENGAGE_FAR ? mode : AI_PATROL];
  release(h, CTRL_FIRE, r.fire);
  release(h, CTRL_FORWARD, r.forward);
  release(h, CTRL_BACKWARD, r.backward);
  release(h, CTRL_STRAFE_LEFT, r.strafe_left);
  release(h, CTRL_STRAFE_RIGHT, r.strafe_right);
  release(h, CTRL_LOOK_UP, r.look_up);
  release(h, CTRL_LOOK_DOWN, r.look_down);
  release(h, CTRL_TURN_LEFT, r.turn_left);
  release(h, CTRL_TURN_RIGHT, r.turn_right);
}

float bearing_error(const Human& h, float px, float pz) {
  float a = safe_atan2(h.x - px, h.z - pz) - (h.yaw + PI_F);
  wrap_angle(&a);
  return a;
}

float heading_error(const Human& h, float heading) {
  float a = heading - h.yaw;
  wrap_angle(&a);
  return a;
}

float elevation_error(const Human& h, float px, float py, float pz, float height) {
  float d = horizontal_distance(h, px, pz);
  float e = safe_atan2(d, h.y + height - py) - (h.tilt + h.pitch + PI_F / 2);
  wrap_angle(&e);
  return e;
}

void turn_toward(Human& h, float error) {
  if (error < 0) h.control |= CTRL_TURN_LEFT;
  if (error > 0) h.control |= CTRL_TURN_RIGHT;
}

void look_toward(Human& h, float error) {
  if (error > 0) h.control |= CTRL_LOOK_UP;
  if (error < 0) h.control |= CTRL_LOOK_DOWN;
}

void hold_pitch(Human& h, float low, float high) {
  if (h.pitch < low) h.control |= CTRL_LOOK_UP;
  if (h.pitch > high) h.control |= CTRL_LOOK_DOWN;
}

float horizontal_distance(const Human& h, float px, float pz) {
  float dx = h.x - px, dz = h.z - pz;
  return std::sqrt(dx * dx + dz * dz);
}

float distance_3d(const Human& a, float px, float py, float pz) {
  float dx = a.x - px, dy = a.y - py, dz = a.z - pz;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool eyes_blocked(const Human& a, const Human& b) {
  Vec3 from{a.x, a.y + 1.9f, a.z};
  Vec3 to{b.x, b.y + 1.9f, b.z};
  return segment_blocked(&from, &to) != 0;
}

const MapPoint* current_point(const Human& h) { return loaded_point(h.route_point); }

int leader_of(const MapPoint& p) {
  const MapPoint* placed = loaded_point(p.param2);
  // Only a placement point holds a character index in its tag; any other point's tag is a label.
  if (!placed || (placed->kind != POINT_HUMAN && placed->kind != POINT_HUMAN_ONE_WEAPON)) return -1;
  if (placed->tag < 0 || placed->tag >= MAX_HUMANS) return -1;
  return placed->tag;
}

void go_on(int i, const MapPoint& p) {
  humans[i].route_point = p.param2;
  ai_states[i].wait = 0;
}

int weapon_in_other_slot(const Human& h) { return h.weapon[(h.slot & 1) ^ 1]; }

bool other_slot_has_ammo(const Human& h) {
  int o = (h.slot & 1) ^ 1;
  return h.magazine[o] + h.reserve[o] > 0;
}
