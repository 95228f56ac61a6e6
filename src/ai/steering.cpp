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
