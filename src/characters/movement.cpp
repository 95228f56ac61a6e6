/*
 * Carries one alive character through a frame of motion. move_human saves the old position, turns
 * the control bits into angles and horizontal speed, and applies that speed; block probes, gravity
 * and a final distance check then correct the result or put the old position back. The steps share
 * the Human record, and speed is halved once applied, so later steps see half of what was moved.
 * jump_cooldown links slope slides to jumping and stepping up.
 */
#include "characters/movement.h"

#include <cmath>
#include <initializer_list>

#include "characters/player_control.h"
#include "characters/weapons.h"
#include "shell/random.h"
#include "state/noise.h"
#include "world/collision.h"
#include "world/vector_math.h"

int jump_cooldown[MAX_HUMANS];
int extra_probes = 0;

namespace {

constexpr float TURN_STEP = 0.0139626f;  // 0.8 degree
// A held key adds 0.8 degree to a rate that keeps 80 percent per frame, so turning runs 0.8, 1.44,
// 1.95 degrees and levels off at 4.
constexpr float RATE_DECAY = 0.8f;
constexpr float PITCH_LIMIT = 1.2217302f;
constexpr float DEG45 = 0.785398f;
constexpr float DEG90 = 1.570796f;
constexpr float HORIZONTAL_DAMPING = 0.5f;
constexpr float PERSONAL_RADIUS = 0.5f;
constexpr float PUSH_STRENGTH = 0.45f;
constexpr float GRAVITY = 0.0066f;
constexpr float FALL_LIMIT = -0.7f;
constexpr float JUMP_SPEED = 0.22f;
constexpr float HARD_LANDING = -0.38f;
constexpr float LANDING_DAMAGE = 375.0f;
constexpr float STEEP_SLOPE = 0.872664f;  // 50 degrees
constexpr float STEP_HEIGHT = 0.04f;
constexpr int SLIDE_COOLDOWN = 8;
constexpr float OUT_OF_WORLD = -10.0f;

constexpr uint16_t MOVE_BITS =
    CTRL_FORWARD | CTRL_BACKWARD | CTRL_STRAFE_LEFT | CTRL_STRAFE_RIGHT | CTRL_WALK;

// One line of the movement table: the first line whose bits are all held applies.
struct MoveRule {
  uint16_t bits;
  int8_t move_kind;
  int8_t anim_step;     // added to anim_step
  int8_t move_spread;
  float noise;          // 0: silent
  float impulse;        // along dir(yaw + turn); negative pushes backward
  float turn;           // heading of the push relative to yaw
  float body_turn;      // where the body eases to, relative to yaw
};

// bits, move_kind, anim_step, move_spread, noise radius, impulse, impulse heading, body heading
const MoveRule move_rules[] = {
    {CTRL_WALK, 2, 1, 4, 0.0f, 0.035f, 0, 0},
    {CTRL_FORWARD | CTRL_STRAFE_LEFT, 1, 4, 8, 4.0f, 0.06f, -DEG45, -DEG45},
    {CTRL_FORWARD | CTRL_STRAFE_RIGHT, 1, 4, 8, 4.0f, 0.06f, DEG45, DEG45},
    {CTRL_FORWARD, 1, 4, 8, 4.0f, 0.07f, 0, 0},
    {CTRL_BACKWARD | CTRL_STRAFE_LEFT, 1, -2, 6, 3.0f, -0.038f, DEG45, DEG45},
    {CTRL_BACKWARD | CTRL_STRAFE_RIGHT, 1, -2, 6, 3.0f, -0.038f, -DEG45, -DEG45},
    {CTRL_BACKWARD, 1, -2, 6, 3.0f, -0.038f, 0, 0},
    {CTRL_STRAFE_LEFT, 1, 3, 7, 3.5f, 0.05f, -DEG90, -DEG90},
    {CTRL_STRAFE_RIGHT, 1, 3, 7, 3.5f, 0.05f, DEG90, DEG90},
};

float ease(float from, float to) { return 0.85f * from + 0.15f * to; }

float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Slope angle of a face from its normal, as the arc cosine of its upward part; kept in double so
// the comparison with the steepness limit sees it unrounded.
double slope_of(int face) {
  return std::acos(static_cast<double>(clampf(face_normal[face].y, -1.0f, 1.0f)));
}

int key_rate(uint16_t control, uint16_t minus, uint16_t plus) {
  bool m = control & minus, p = control & plus;
  return m == p ? 0 : (p ? 1 : -1);
}

// Probes 0.05 below the feet. For the player all four points of one ring, the small or the wider,
// must be solid; for anyone else one of two points is enough.
bool on_ground(const Human& h, bool is_player) {
  float y = h.y - 0.05f;
  if (!is_player)
    return point_in_blocks(h.x, y, h.z) ||
           point_in_blocks(h.x - 0.03f * std::sin(h.yaw), y, h.z - 0.03f * std::cos(h.yaw));
  for (float r : {0.015f, 0.05f}) {
    bool all = true;
    for (float a : {h.yaw, h.yaw + PI_F, h.yaw + DEG90, h.yaw - DEG90})
      all = all && point_in_blocks(h.x + r * std::sin(a), y, h.z + r * std::cos(a));
    if (all) return true;
  }
  return false;
}

// Corrects h.x, h.y and h.z in place, so each probe builds on the result of the one before. With k
// from 0 to 6, i * 7 + k is unique per character and probe.
int slide(int i, int k, float tx, float ty, float tz, float ox, float oy, float oz, int rule) {
  Human& h = humans[i];
  return slide_against_blocks(tx, ty, tz, &h.x, &h.y, &h.z, ox, oy, oz, i * 7 + k, rule);
}

// Climbs a small ledge in front of the feet, a little every frame, unless the top is too steep.
void step_up(int i, float dx, float dz) {
  Human& h = humans[i];
  // A ledge is solid at foot height 0.2 ahead but free 0.32 higher; a taller wall is not climbed.
  int a = point_in_blocks(h.x + 0.2f * dx, h.y, h.z + 0.2f * dz);
  int b = point_in_blocks(h.x + 0.2f * dx, h.y + 0.32f, h.z + 0.2f * dz);
  if (a != 1 || b != 0) return;
  if (std::fabs(h.vel_x) < 0.02f && std::fabs(h.vel_z) < 0.02f) return;
  if (jump_cooldown[i] > 0) return;
  Vec3 from{h.x, h.y, h.z}, to{h.x, h.y - 0.12f, h.z};
  int f = trace_nearest_face(&from, &to, nullptr);
  if (f != -1 && slope_of(f) >= STEEP_SLOPE) return;
  h.y += STEP_HEIGHT;
  h.vel_y *= 0.2f;
}

void slide_off_slope(int i) {
  Human& h = humans[i];
  Vec3 from{h.x, h.y + 0.25f, h.z}, to{h.x, h.y - 0.1f, h.z};
  int f = trace_nearest_face(&from, &to, nullptr);
  if (f < 0) return;
  double s = slope_of(f);
  if (s < STEEP_SLOPE) return;
  h.vel_x = 0.12f * face_normal[f].x;
  h.vel_z = 0.12f * face_normal[f].z;
  h.vel_y = -0.05f * std::sin(static_cast<float>(s));
  // Looks three frames of motion ahead: the downward part is dropped first, then the sideways part
  // if the way is still blocked. The cooldown starts either way.
  if (point_in_blocks(h.x + 3 * h.vel_x, h.y + 3 * h.vel_y, h.z + 3 * h.vel_z)) {
    h.vel_y = 0;
    if (point_in_blocks(h.x + 3 * h.vel_x, h.y, h.z + 3 * h.vel_z)) h.vel_x = h.vel_z = 0;
  }
  jump_cooldown[i] = SLIDE_COOLDOWN;
}

void land(int i) {
  Human& h = humans[i];
  if (h.vel_y < HARD_LANDING) {
    // Landing at -0.5 costs (0.5 - 0.38) * 375 = 45 points plus 0 to 4; the fall limit of -0.7
    // caps the loss at 124.
    float loss = (-h.vel_y + HARD_LANDING) * LANDING_DAMAGE + game_rand() % 5;
    h.hit_points = static_cast<int16_t>(static_cast<int>(h.hit_points - loss));
  }
  h.vel_y = 0;
  if ((h.control & CTRL_JUMP) && jump_cooldown[i] <= 0) h.vel_y = JUMP_SPEED;
  // A character standing still tests the slope about one frame in four. Coming after the jump, a
  // steep face overwrites the jump speed.
  if ((game_rand() & 3) == 0 || (h.control & MOVE_BITS) || jump_cooldown[i] > 0)
    slide_off_slope(i);
}

}  // namespace

void look_and_turn(Human& h, bool is_player) {
  int look = key_rate(h.control, CTRL_LOOK_DOWN, CTRL_LOOK_UP);
  int turn = key_rate(h.control, CTRL_TURN_LEFT, CTRL_TURN_RIGHT);
  h.pitch_rate = look == 0 ? 0 : h.pitch_rate + look * TURN_STEP;
  h.yaw_rate = turn == 0 ? 0 : h.yaw_rate + turn * TURN_STEP;
  h.yaw += h.yaw_rate;
  h.pitch += h.pitch_rate;
  h.yaw_rate *= RATE_DECAY;
  h.pitch_rate *= RATE_DECAY;
  if (is_player) {
    // The mouse bypasses the rates, so it leaves no after-turn. mouse_dx is positive to the left
    // while yaw grows to the right, hence the minus.
    h.yaw -= mouse_dx * mouse_factor * DEGREE_F;
    h.pitch += mouse_dy * mouse_factor * DEGREE_F;
  }
  h.pitch = clampf(h.pitch, -PITCH_LIMIT, PITCH_LIMIT);
}

// The first matching line wins, so walking overrides every direction key and a diagonal is found
// before its single keys. Backward with strafe left pushes -0.038 along yaw + 45 degrees, which is
// toward yaw - 135, back and left.
void apply_movement_controls(Human& h) {
  for (const MoveRule& r : move_rules) {
    if ((h.control & r.bits) != r.bits) continue;
    h.move_kind = r.move_kind;
    h.anim_step = static_cast<int8_t>(h.anim_step + r.anim_step);
    h.move_spread = r.move_spread;
    if (r.noise > 0) emit_noise(h.x, h.y, h.z, r.noise, h.team + 1);
    float a = h.yaw + r.turn;
    h.vel_x += r.impulse * std::sin(a);
    h.vel_z += r.impulse * std::cos(a);
    h.body_yaw = ease(h.body_yaw, h.yaw + r.body_turn);
    return;
  }
  h.move_kind = 0;
  h.move_spread = 0;
  h.body_yaw = ease(h.body_yaw, h.yaw);
}

void animate_legs(Human& h) {
  static const int8_t walk_steps[8] = {3, 6, 9, 12, 15, 18, 21, 24};
  if (h.move_kind == 1) {
    if (h.anim_step > 6) {
      h.anim_frame = static_cast<int8_t>(h.anim_frame + 1 == 13 ? 1 : h.anim_frame + 1);
      h.anim_step = 0;
    }
    if (h.anim_step < 0) {
      h.anim_frame = static_cast<int8_t>(h.anim_frame - 1 < 1 ? 12 : h.anim_frame - 1);
      h.anim_step = 6;
    }
  } else if (h.move_kind == 2) {
    // Walking counts in ones and running leaves at most 6 behind, so these exact matches are not
    // jumped over; one cycle lasts 24 frames.
    for (int k = 0; k < 8; k++)
      if (h.anim_step == walk_steps[k]) h.anim_frame = static_cast<int8_t>(13 + k);
    if (h.anim_step == 24) h.anim_step = 0;
  } else {
    h.anim_frame = 0;
  }
}

void move_and_push_apart(int i) {
  Human& h = humans[i];
  h.x += h.vel_x;
  h.z += h.vel_z;
  h.vel_x *= HORIZONTAL_DAMPING;
  h.vel_z *= HORIZONTAL_DAMPING;
  for (int j = 0; j < MAX_HUMANS; j++) {
    Human& o = humans[j];
    if (j == i || !is_alive(o)) continue;
    float dx = h.x - o.x, dz = h.z - o.z;
    float d = std::sqrt(dx * dx + dz * dz);
    if (d >= PERSONAL_RADIUS || std::fabs(h.y - o.y) >= 1.95f || d == 0) continue;
    // At a distance of 0.3 each of the two gets 0.2 * 0.45 = 0.09 of speed, in opposite
    // directions. A distance of 0 was skipped above because it gives no direction to divide out.
    float p = (PERSONAL_RADIUS - d) * PUSH_STRENGTH;
    float nx = dx / d, nz = dz / d;
    h.vel_x += p * nx;
    h.vel_z += p * nz;
    o.vel_x -= p * nx;
    o.vel_z -= p * nz;
  }
}

void collide_with_blocks(int i, float ox, float oy, float oz) {
  Human& h = humans[i];
  Vec3 d{h.x - ox, h.y - oy, h.z - oz};
  float dist = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  if (!(dist > 0) && h.vel_y == 0) return;
  vec_normalize(&d);
  if (slide(i, 0, h.x, h.y + 2.0f, h.z, ox, oy, oz, 1) && h.vel_y > 0) h.vel_y = 0;  // head bump
  slide(i, 2, h.x, h.y, h.z, ox, oy, oz, 0);
  slide(i, 3, h.x + 0.28f * d.x, h.y + 1.0f, h.z + 0.28f * d.z, ox, oy, oz, 2);
  // The side probes exchange the components of the direction without a change of sign.
  slide(i, 4, h.x + 0.28f * d.z, h.y + 1.0f, h.z + 0.28f * d.x, ox, oy, oz, 2);
  slide(i, 5, h.x - 0.28f * d.z, h.y + 1.0f, h.z - 0.28f * d.x, ox, oy, oz, 2);
  if (extra_probes) {
    slide(i, 1, h.x, h.y + 0.9f, h.z, ox, oy, oz, 2);
    slide(i, 6, h.x, h.y + 1.3f, h.z, ox, oy, oz, 2);
  }
  if (h.y < OUT_OF_WORLD) h.hit_points = 0;
  step_up(i, d.x, d.z);
  Vec3 chest{h.x, h.y + 1.8f, h.z}, knees{h.x, h.y + 0.2f, h.z};
  // A face between chest and knees means the body straddles a wall. Only x and z go back, so
  // height gained in step_up stays.
  if (segment_blocked(&chest, &knees)) {
    h.x = ox;
    h.z = oz;
  }
  // A head inside a block is tolerated while eleven frames of the current speed would lead out of
  // it, so a character can still walk free.
  if (point_in_blocks(h.x, h.y + 1.94f, h.z) &&
      point_in_blocks(h.x + 11 * h.vel_x, h.y + 1.94f, h.z + 11 * h.vel_z)) {
    h.x = ox;
    h.y = oy;
    h.z = oz;
  }
}

// Three substeps test the ground every 0.23 units at the fastest fall instead of every 0.7. First
// contact ends the frame; otherwise each substep adds gravity and sets the airborne aim error.
void apply_gravity(int i) {
  Human& h = humans[i];
  bool is_player = i == player;
  for (int sub = 0; sub < 3; sub++) {
    h.y += h.vel_y * 0.33f;
    if (on_ground(h, is_player)) {
      land(i);
      return;
    }
    h.vel_y -= GRAVITY;
    if (h.vel_y < FALL_LIMIT) h.vel_y = FALL_LIMIT;
    h.move_spread = 22;
  }
}

void check_movement_sanity(int i, float ox, float oy, float oz) {
  Human& h = humans[i];
  float dx = h.x - ox, dy = h.y - oy, dz = h.z - oz;
  float moved = std::sqrt(dx * dx + dz * dz);
  // Speed was halved after the motion, so doubling it restores the distance asked for. Collision
  // may add up to 0.1 to that before the move is undone.
  float asked = std::sqrt(4 * h.vel_x * h.vel_x + 4 * h.vel_z * h.vel_z);
  if (std::sqrt(dx * dx + dy * dy + dz * dz) > 1.2f || moved - asked > 0.1f) {
    h.x = ox;
    h.y = oy;
    h.z = oz;
    return;
  }
  if (i != player) return;
  Vec3 old_eye{ox, oy + 1.7f, oz}, eye{h.x, h.y + 1.7f, h.z};
  if (segment_blocked(&old_eye, &eye)) {
    h.x = ox;
    h.z = oz;
  }
}

void move_human(int i) {
  Human& h = humans[i];
  float ox = h.x, oy = h.y, oz = h.z;
  h.move_spread = 0;
  look_and_turn(h, i == player);
  apply_movement_controls(h);
  animate_legs(h);
  move_and_push_apart(i);
  bite(i);
  collide_with_blocks(i, ox, oy, oz);
  // Counted down before apply_gravity, so the frame that reaches zero can already jump, while
  // step_up has just seen the old value.
  if (jump_cooldown[i] > 0) jump_cooldown[i]--;
  apply_gravity(i);
  check_movement_sanity(i, ox, oy, oz);
  // Comes last so that it adds to what the controls or the fall set: 8 when running becomes 11, 22
  // in the air becomes 25.
  if (h.hit_points < 40) h.move_spread = static_cast<int8_t>(h.move_spread + 3);
}
