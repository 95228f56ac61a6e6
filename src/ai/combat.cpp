#include "ai/combat.h"

#include <cmath>

#include "ai/ai_pass.h"
#include "ai/perception.h"
#include "ai/routes.h"
#include "ai/steering.h"
#include "characters/human.h"
#include "characters/tables.h"
#include "shell/random.h"
#include "world/collision.h"
#include "world/vector_math.h"

namespace {

constexpr uint16_t MOVE_BITS = CTRL_FORWARD | CTRL_BACKWARD | CTRL_STRAFE_LEFT | CTRL_STRAFE_RIGHT;

void clear_bits(Human& h, uint16_t bits) { h.control &= static_cast<uint16_t>(~bits); }

// Chances of the emptied-magazine check in the three random variants: check 1 in `check`; with
// rounds in reserve, switch rather than reload 1 in `prefer_switch`.
struct UpkeepRule {
  int check;
  int prefer_switch;
  bool keeps_case;  // the carried case is never dropped
};
// check, prefer_switch, keeps_case
constexpr UpkeepRule UPKEEP_RULES[4] = {
    {1, 1, true},    // patrol (handled apart: no draws)
    {10, 5, true},   // search
    {8, 4, false},   // engage near
    {8, 5, false},   // engage far
};

// The jittery combat footwork: the mode's key releases (steering.cpp), then the chances of
// pressing a step.
struct Footwork {
  uint8_t mode;
  int step_forward, step_backward, step_left, step_right;
};
// mode of the releases; steps: fwd back left right
constexpr Footwork NEAR_FOOTWORK = {AI_ENGAGE_NEAR, 80, 90, 70, 70};
constexpr Footwork FAR_FOOTWORK = {AI_ENGAGE_FAR, 120, 150, 130, 130};

// Trigger tolerance in degrees by the weapon's scope, and the skill step in degrees.
struct Tolerance {
  float plain, scope_zoom, sniper, per_skill_step;
};
// no scope, scope 1, scope 2, degrees per skill tolerance step
constexpr Tolerance NEAR_TOLERANCE = {8.0f, 6.0f, 4.0f, 0.5f};
constexpr Tolerance FAR_TOLERANCE = {4.0f, 3.0f, 2.0f, 0.2f};

bool on_rush_point(const Human& h) {
  const MapPoint* p = current_point(h);
  return p && p->param1 == ROUTE_RUSH;
}

bool target_valid(int i) {
  int t = ai_states[i].target;
  return t >= 0 && t < MAX_HUMANS;
}

void release_footwork(Human& h, const Footwork& f) {
  release_keys(h, f.mode);
  press_sometimes(h, CTRL_FORWARD, f.step_forward);
  press_sometimes(h, CTRL_BACKWARD, f.step_backward);
  press_sometimes(h, CTRL_STRAFE_LEFT, f.step_left);
  press_sometimes(h, CTRL_STRAFE_RIGHT, f.step_right);
}

void maybe_ledge_test(Human& h) {
  if (one_in(3) || (h.control & MOVE_BITS)) ledge_test(h);
}

// Turns and looks toward the aim point, each correction skipped 1 in `skip`. Returns the errors.
void aim_at(Human& h, const Vec3& a_pt, int skip, float* bearing, float* elevation) {
  float a = bearing_error(h, a_pt.x, a_pt.z);
  if (!one_in(skip)) turn_toward(h, a);
  float e = elevation_error(h, a_pt.x, a_pt.y, a_pt.z, 0.0f);
  if (!one_in(skip)) look_toward(h, e);
  *bearing = a;
  *elevation = e;
}

float tolerance_of(const Human& h, const Tolerance& t, int skill_steps) {
  int scope = weapon_spec(weapon_in_hand(h)).scope;
  float deg = scope == 2 ? t.sniper : scope == 1 ? t.scope_zoom : t.plain;
  return (deg + skill_steps * t.per_skill_step) * DEGREE_F;
}

void pull_trigger(Human& h, float a, float e, float tolerance, int fire_chance) {
  if (std::fabs(a) + std::fabs(e) < tolerance && one_in(fire_chance)) h.control |= CTRL_FIRE;
}

void switch_off_case_bomb(Human& h, int chance) {
  if (weapon_in_hand(h) == WEAPON_CASE_BOMB && one_in(chance) && other_slot_has_ammo(h))
    h.control |= CTRL_SWITCH_WEAPON;
}

// Empty hands: back away from an armed enemy looking up at it; against another unarmed one there
// is nothing to fight, so search instead.
void unarmed_rules(int i, const Human& t) {
  Human& h = humans[i];
  if (weapon_in_hand(h) != WEAPON_NONE || human_type(h.type).kind == KIND_BITER) return;
  if (weapon_in_hand(t) == WEAPON_NONE) {
    ai_states[i].mode = AI_SEARCH;
    h.control |= CTRL_LOOK_DOWN;
    clear_bits(h, CTRL_LOOK_UP);
  } else {
    clear_bits(h, CTRL_LOOK_DOWN | CTRL_FORWARD);
    h.control |= CTRL_LOOK_UP;
  }
  press_sometimes(h, CTRL_BACKWARD, 80);
}

void lose_target_checks(int i, const Human& t, int sight_chance, int give_up_chance) {
  AiState& s = ai_states[i];
  if (t.state == STATE_DEAD || t.state == STATE_FREE) s.mode = AI_SEARCH;
  if (one_in(sight_chance) && eyes_blocked(humans[i], t)) s.mode = AI_SEARCH;
  if (one_in(give_up_chance)) s.mode = AI_SEARCH;
}

// A fork reached while rushing is decided at once, twice over if it leads to a fork.
void rush_fork(Human& h) {
  for (int k = 0; k < 2; k++) {
    const MapPoint* p = current_point(h);
    if (!p || p->kind != POINT_ROUTE_FORK) return;
    h.route_point = even_draw() ? p->param1 : p->param2;
  }
}

// Keeps to a rush route while fighting: steps toward the point whatever way the body faces.
// Returns false when the fight is broken off for the route.
bool keep_to_rush_route(int i, float d, float a) {
  Human& h = humans[i];
  AiState& s = ai_states[i];
  const MapPoint& p = *current_point(h);
  if (horizontal_distance(h, p.x, p.z) <= 0.5f) {
    go_on(i, p);
    rush_fork(h);
  } else {
    float r = bearing_error(h, p.x, p.z);
    float size = std::fabs(r);
    if (size <= 5 * PI_F / 16) h.control |= CTRL_FORWARD;
    if (size >= 11 * PI_F / 16) h.control |= CTRL_BACKWARD;
    if (r >= -13 * PI_F / 16 && r <= -3 * PI_F / 16) h.control |= CTRL_STRAFE_LEFT;
    if (r >= 3 * PI_F / 16 && r <= 13 * PI_F / 16) h.control |= CTRL_STRAFE_RIGHT;
  }
  if (one_in(8)) jump_test(i, 8 * h.vel_x, 8 * h.vel_z);
  if (one_in(300)) s.mode = AI_SEARCH;
  if (d > 35 || std::fabs(a) > 65 * DEGREE_F) {
    s.mode = AI_PATROL;
    s.return_frames = 0;
    return false;
  }
  return true;
}

}  // namespace

// Stepping off an edge is avoided: a missing floor just beside the feet reverses that step.
static void ledge_check(Human& h, float heading, uint16_t toward, uint16_t away) {
  if (point_in_blocks(h.x + 0.2f * std::sin(heading), h.y - 0.2f, h.z + 0.2f * std::cos(heading)))
    return;
  clear_bits(h, toward);
  h.control |= away;
}

void ledge_test(Human& h) {
  if (even_draw()) {
    ledge_check(h, h.yaw, CTRL_FORWARD, CTRL_BACKWARD);
    ledge_check(h, h.yaw + PI_F, CTRL_BACKWARD, CTRL_FORWARD);
  } else {
    ledge_check(h, h.yaw - PI_F / 2, CTRL_STRAFE_LEFT, CTRL_STRAFE_RIGHT);
    ledge_check(h, h.yaw + PI_F / 2, CTRL_STRAFE_RIGHT, CTRL_STRAFE_LEFT);
  }
}

void weapon_upkeep(int i, UpkeepVariant variant) {
  Human& h = humans[i];
  int s = h.slot & 1;
  if (h.magazine[s] != 0) return;
  const UpkeepRule& rule = UPKEEP_RULES[variant];
  bool is_case = h.weapon[s] == WEAPON_CASE;
  if (variant == UPKEEP_PATROL) {
    if (h.reserve[s] != 0)
      h.control |= CTRL_RELOAD;
    else if (!is_case)
      h.control |= CTRL_DROP_WEAPON;
    return;
  }
  if (!one_in(rule.check)) return;
  if (h.reserve[s] == 0 || one_in(rule.prefer_switch)) {
    if (other_slot_has_ammo(h))
      h.control |= CTRL_SWITCH_WEAPON;
    else if (h.reserve[s] == 0 && !(rule.keeps_case && is_case))
      h.control |= CTRL_DROP_WEAPON;
  } else {
    h.control |= CTRL_RELOAD;
  }
}

void engage_near(int i) {
  Human& h = humans[i];
  AiState& s = ai_states[i];
  if (!target_valid(i)) {
    s.mode = AI_SEARCH;
    return;
  }
  const Human& t = humans[s.target];
  const AiSkill& skill = ai_skill_of(i);
  float d = distance_3d(h, t.x, t.y, t.z);
  bool rush = on_rush_point(h);
  if (rush) {
    release(h, CTRL_FIRE, 6);
    h.control &= 0xFF00;
  } else {
    release_footwork(h, NEAR_FOOTWORK);
    if (d < 2.0f) {
      clear_bits(h, CTRL_FORWARD);
      press_sometimes(h, CTRL_BACKWARD, 70);
    }
    maybe_ledge_test(h);
  }
  Vec3 aim_pt = weapon_in_hand(h) == WEAPON_CASE_BOMB
                    ? Vec3{t.x, t.y + (d - 20) * 0.12f, t.z}
                    : Vec3{t.x + 1.5f * t.vel_x, t.y, t.z + 1.5f * t.vel_z};
  float a, e;
  aim_at(h, aim_pt, skill.aim + 1, &a, &e);
  float tolerance = tolerance_of(h, NEAR_TOLERANCE, skill.tolerance);
  if (rush) tolerance *= 1.5f;
  pull_trigger(h, a, e, tolerance, skill.fire);
  weapon_upkeep(i, UPKEEP_ENGAGE_NEAR);
  if (weapon_in_hand(h) == WEAPON_PISTOL_SEMI) h.control |= CTRL_FIRE_MODE;
  switch_off_case_bomb(h, 100);
  unarmed_rules(i, t);
  if (rush) {
    if (!keep_to_rush_route(i, d, a)) return;
  } else if (d > 20) {
    s.mode = AI_ENGAGE_FAR;
  }
  lose_target_checks(i, t, 40, 550);
}

void engage_far(int i) {
  Human& h = humans[i];
  AiState& s = ai_states[i];
  if (on_rush_point(h)) {
    s.mode = AI_ENGAGE_NEAR;
    return;
  }
  if (!target_valid(i)) {
    s.mode = AI_SEARCH;
    return;
  }
  const Human& t = humans[s.target];
  const AiSkill& skill = ai_skill_of(i);
  float d = distance_3d(h, t.x, t.y, t.z);
  release_footwork(h, FAR_FOOTWORK);
  maybe_ledge_test(h);
  float lead = 0.12f * d;
  Vec3 aim_pt = weapon_in_hand(h) == WEAPON_CASE_BOMB
                    ? Vec3{t.x, t.y + (d - 20) * 0.4f, t.z}
                    : Vec3{t.x + lead * t.vel_x, t.y, t.z + lead * t.vel_z};
  float a, e;
  aim_at(h, aim_pt, skill.aim + 2, &a, &e);
  pull_trigger(h, a, e, tolerance_of(h, FAR_TOLERANCE, skill.tolerance), skill.fire + 1);
  weapon_upkeep(i, UPKEEP_ENGAGE_FAR);
  if (weapon_in_hand(h) == WEAPON_PISTOL_FULL) h.control |= CTRL_FIRE_MODE;
  switch_off_case_bomb(h, 66);
  unarmed_rules(i, t);
  look_probe(i, PROBE_ENGAGE_FAR);
  if (d < 20) s.mode = AI_ENGAGE_NEAR;
  if (d > 62) s.mode = AI_SEARCH;
  lose_target_checks(i, t, 30, 450);
}

namespace {

// Lead of the attacker's approach, by character type modulo 4: each kind cuts corners differently.
constexpr float ATTACKER_LEAD[4] = {0.13f, 0.1f, 0.17f, 0.05f};

void grab(const Human& h, Human& t) {
  t.vel_x *= 0.1f;
  t.vel_z *= 0.1f;
  t.vel_y *= 0.8f;
  float px = h.x + 0.5f * std::sin(h.yaw) - t.x;
  float pz = h.z + 0.5f * std::cos(h.yaw) - t.z;
  float g = safe_atan2(px, pz);
  float len = std::sqrt(px * px + pz * pz);
  float m = len < 0.042f ? len : 0.042f;
  t.vel_x += m * std::sin(g);
  t.vel_z += m * std::cos(g);
  t.pitch += static_cast<float>(game_rand() % 61 - 30) * 0.1f * DEGREE_F;
  t.yaw += static_cast<float>(game_rand() % 61 - 30) * 0.1f * DEGREE_F;
}

void attack(int i) {
  Human& h = humans[i];
  clear_bits(h, CTRL_TURN_LEFT | CTRL_TURN_RIGHT);
  hold_pitch(h, -14 * DEGREE_F, -10 * DEGREE_F);
  if (!target_valid(i)) return;
  Human& t = humans[ai_states[i].target];
  float hd = horizontal_distance(h, t.x, t.z);
  float lead = (hd * 28.571428f < 180 ? hd * 28.571428f : 180) * ATTACKER_LEAD[(h.type & 0xFF) % 4];
  float a = bearing_error(h, t.x + 2 * lead * t.vel_x, t.z + 2 * lead * t.vel_z);
  if (a < 0 && !one_in(6)) h.control |= CTRL_TURN_LEFT;
  if (a > 0 && !one_in(6)) h.control |= CTRL_TURN_RIGHT;
  if (std::fabs(a) < 25 * DEGREE_F) {
    if (std::fabs(a) >= 15 * DEGREE_F || hd >= 2.4f || h.fire_delay > 19) {
      h.control |= CTRL_WALK;
    } else {
      clear_bits(h, CTRL_WALK);
      h.control |= CTRL_FORWARD;
    }
  }
  float reach_angle = ((0.9f - hd) * 30 + 20) * DEGREE_F;
  if (h.pitch > -20 * DEGREE_F && hd < 0.9f && std::fabs(h.y - t.y) < 1.0f &&
      std::fabs(bearing_error(h, t.x, t.z)) < reach_angle)
    grab(h, t);
  h.fire_delay = static_cast<int8_t>(h.fire_delay - 1);
  if (h.fire_delay < 1) {
    h.control |= CTRL_FIRE;
    h.fire_delay = 50;
  }
}

}  // namespace

void apply_attacker_rules(int i) {
  Human& h = humans[i];
  bool walking_on = h.control & CTRL_FORWARD;
  clear_bits(h, CTRL_BACKWARD | CTRL_STRAFE_LEFT | CTRL_STRAFE_RIGHT | CTRL_FIRE | CTRL_FORWARD |
                    CTRL_LOOK_UP | CTRL_LOOK_DOWN);
  if (walking_on) h.control |= CTRL_WALK;
  uint8_t mode = ai_states[i].mode;
  if (mode == AI_PATROL || mode == AI_SEARCH) {
    hold_pitch(h, -62 * DEGREE_F, -58 * DEGREE_F);
    return;
  }
  attack(i);
}
