/*
 * Turns a character without hit points into a falling body and then a still one. The death check
 * sets STATE_DYING and drops the weapons; from the next frame on, the fall tilts the body about
 * its feet and probes the blocks to choose between sliding, rebounding and resting. The tilt speed
 * grows with state_timer, which update_humans raises after each update.
 */
#include "characters/death.h"

#include <cmath>

#include "characters/human.h"
#include "characters/tables.h"
#include "objects/particles.h"
#include "objects/weapon_items.h"
#include "shell/random.h"
#include "world/collision.h"
#include "world/vector_math.h"

namespace {

constexpr float HALF_PI = 1.570796f;
constexpr float TILT_LIMIT = 2.356194f;  // 135 degrees
constexpr float FIRST_TILT = 0.01745329f;
constexpr float REBOUND = 0.1570796f;     // springs back 9 degrees
constexpr float FALL_ACCEL = 0.013089966f;  // 0.75 degree per frame, per frame
constexpr float HEAD_SWING = 0.10471974f;
constexpr float BODY_FALL_LIMIT = -0.4f;
constexpr float FEET_SLIDE = 0.18f;
constexpr float FEET_SLIDE_OFF_WALL = 0.2f;

float signed_by(float v, float sign) { return sign > 0 ? v : -v; }

// Random values are drawn for an empty slot too, so the number of draws does not depend on what
// was carried.
void drop_weapons(Human& h) {
  for (int s = 0; s < 2; s++) {
    float heading = random_angle();
    float move_yaw = random_angle();
    float speed = 0.03f + (game_rand() % 10) * 0.01f;
    float vel_y = (game_rand() % 20) * 0.01f;
    if (h.weapon[s] != 0)
      spawn_weapon_item(h.x, h.y + 1.6f, h.z, heading, h.weapon[s], h.magazine[s], h.reserve[s],
                        move_yaw, speed, vel_y);
    h.weapon[s] = 0;
  }
}

// During the fall move_spread is the rebound flag, so the first frame clears what was left from
// life. That frame tilts 1 degree; the next reads state_timer 2 and adds 2 x 0.75 = 1.5, then 3
// adds 2.25.
void change_tilt(Human& h) {
  if (h.tilt == 0) {
    float d = h.hit_from * DEGREE_F - h.yaw;
    wrap_angle(&d);
    // Shot from in front: fall backward.
    h.tilt += std::fabs(d) < HALF_PI ? FIRST_TILT : -FIRST_TILT;
    h.move_spread = 0;
    h.vel_y *= 0.5f;
  } else if (h.move_spread) {
    h.move_spread = 0;
    // The fall resumes next frame at 11 x 0.75 = 8.25 degrees, as update_humans adds one first.
    h.state_timer = 10;
    h.tilt += h.tilt > 0 ? -REBOUND : REBOUND;
  } else {
    h.tilt += signed_by(h.state_timer * FALL_ACCEL, h.tilt);
  }
}

void swing_head(Human& h) {
  h.pitch += h.pitch > 0 ? HEAD_SWING : -HEAD_SWING;
  if (h.pitch < -HALF_PI) h.pitch = -HALF_PI;
  if (h.pitch > HALF_PI) h.pitch = HALF_PI;
}

bool body_gravity(Human& h) {
  if (point_in_blocks(h.x, h.y - 0.05f, h.z)) {
    h.vel_y = 0;
    return true;
  }
  h.vel_y -= 0.01f;
  if (h.vel_y < BODY_FALL_LIMIT) h.vel_y = BODY_FALL_LIMIT;
  h.y += h.vel_y;
  return false;
}

void slide_feet(Human& h, float p) {
  h.x += p * std::sin(h.yaw);
  h.z += p * std::cos(h.yaw);
}

// Tests the head and the middle of the body against the blocks; returns true at rest.
bool probe_body(Human& h, bool grounded) {
  // A positive tilt puts the head behind the feet, 2 units along the body, with the middle at 1
  // unit. On a floor level with the feet both points are under it from about 89 degrees, and the
  // body rests.
  float a = std::fabs(h.tilt);
  float lift = a * 0.000029088815f + 0.05f;
  float st = std::sin(h.tilt), ct = std::cos(h.tilt), sy = std::sin(h.yaw), cy = std::cos(h.yaw);
  bool head = point_in_blocks(h.x - 2 * sy * st, h.y + 2 * ct - lift, h.z - 2 * cy * st);
  bool middle = point_in_blocks(h.x - sy * st, h.y + ct - lift, h.z - cy * st);
  if (head) {
    if (middle) return true;
    if (point_in_blocks(h.x, h.y + 0.1f, h.z)) return false;
    // Only the head is blocked and the body is not yet flat: the feet slide away from the obstacle
    // to make room.
    if (a <= HALF_PI) {
      slide_feet(h, h.tilt > 0 ? FEET_SLIDE : -FEET_SLIDE);
      return false;
    }
    if (grounded) return true;
    h.move_spread = 1;  // rebound next frame
    return false;
  }
  // Past 90 degrees the head is lower than the feet, so the feet slide toward it, over the edge.
  if (grounded && h.move_spread == 0 && a > HALF_PI)
    slide_feet(h, h.tilt > 0 ? -FEET_SLIDE_OFF_WALL : FEET_SLIDE_OFF_WALL);
  return false;
}

void machine_smoke(const Human& h) {
  for (int k = 0; k < 3; k++) {
    float x = h.x + (game_rand() % 11 - 5) * 0.01f;
    float z = h.z + (game_rand() % 11 - 5) * 0.01f;
    float angle = random_angle();
    float size = 2.0f + (game_rand() % 21 - 10) * 0.1f;
    float vx = (game_rand() % 11 - 5) * 0.01f;
    float vy = 0.01f + (game_rand() % 5 - 2) * 0.01f;
    float vz = (game_rand() % 11 - 5) * 0.01f;
    spawn_particle(x, h.y + 0.2f, z, angle, size, 0, 80, vx, vy, vz, 0, 0, 0.01f, 0, -1, 80,
                   TEX_SMOKE);
  }
}

void come_to_rest(Human& h) {
  h.pitch = h.pitch > 0 ? HALF_PI : -HALF_PI;
  h.state = STATE_DEAD;
  h.state_timer = 0;
  if (human_type(h.type).kind == KIND_MACHINE) machine_smoke(h);
}

}  // namespace

void check_death(int i) {
  Human& h = humans[i];
  if (h.hit_points >= 1) return;
  h.state = STATE_DYING;
  h.state_timer = 0;
  drop_weapons(h);
}

void update_dying(int i) {
  Human& h = humans[i];
  h.body_yaw = h.yaw;
  change_tilt(h);
  swing_head(h);
  bool grounded = body_gravity(h);
  bool at_rest = probe_body(h, grounded);
  float a = std::fabs(h.tilt);
  if (a > TILT_LIMIT) {
    h.tilt = signed_by(TILT_LIMIT, h.tilt);
    // Cancels the increment that update_humans makes afterwards, so the tilt speed stops growing
    // at the limit.
    h.state_timer--;
  }
  // With no block below to stop it, a body past 90 degrees is laid to rest under height -10.
  if (at_rest || (h.y < -10.0f && a > HALF_PI)) come_to_rest(h);
}
