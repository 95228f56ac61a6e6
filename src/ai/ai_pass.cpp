#include "ai/ai_pass.h"

#include <cmath>
#include <initializer_list>

#include "ai/combat.h"
#include "ai/perception.h"
#include "ai/routes.h"
#include "ai/steering.h"
#include "characters/human.h"
#include "characters/tables.h"
#include "shell/random.h"
#include "state/noise.h"
#include "world/vector_math.h"

AiState ai_states[96];
bool ai_drives_player = false;

// aim, fire, vigilance, tolerance
const AiSkill ai_skills[AI_SKILL_COUNT] = {
    {1, 99, 1, 0},   // 0: not driven
    {1, 18, 2, 2},   // 1
    {2, 16, 3, 0},   // 2
    {3, 14, 4, -1},  // 3
    {4, 12, 5, -2},  // 4
    {5, 10, 6, -3},  // 5
};

static_assert(sizeof ai_states / sizeof ai_states[0] == MAX_HUMANS, "one record per character");

bool ai_drives(int i) {
  const Human& h = humans[i];
  if (h.state == STATE_FREE || h.state == STATE_DEAD) return false;
  if (i == player) return ai_drives_player;
  return h.skill != 0;
}

const AiSkill& ai_skill_of(int i) {
  int skill = humans[i].skill;
  if (skill == 0) skill = AUTOPLAY_SKILL;  // only the autoplayed player gets here with 0
  if (skill < 1) skill = 1;
  if (skill > 5) skill = 5;
  return ai_skills[skill];
}

// ---- perception ----

namespace {

// Sight limits of one way of looking around. Angles in degrees.
struct ProbeRule {
  int base_probes;        // probes = base + per_vigilance x vigilance
  int per_vigilance;
  float near_angle, near_elevation;
  bool has_far;
  float far_base, far_per_vigilance, far_scope2, far_scope1;  // far range
  float far_angle, far_elevation;
};
// probes: base, per vigilance; near angle/elev; far?; range: base, per vigilance over 2,
// scope 2 bonus, scope 1 bonus; far angle/elev
constexpr ProbeRule PROBE_RULES[3] = {
    {0, 4, 55, 30, true, 35, 1.2f, 5.0f, 2.5f, 30, 20},  // patrol
    {4, 4, 65, 40, true, 42, 1.5f, 8.0f, 4.0f, 40, 25},  // search
    {3, 0, 50, 26, false, 0, 0, 0, 0, 0, 0},             // engage far
};

float sight_elevation(const Human& h, const Human& j) {
  float d = horizontal_distance(h, j.x, j.z);
  float e = safe_atan2(d, h.y - j.y) - (h.tilt + PI_F / 2);
  wrap_angle(&e);
  return e;
}

float far_range(const Human& h, const ProbeRule& r, int vigilance) {
  int scope = weapon_spec(weapon_in_hand(h)).scope;
  float bonus = scope == 2 ? r.far_scope2 : scope == 1 ? r.far_scope1 : 0.0f;
  return r.far_base + r.far_per_vigilance * static_cast<float>(vigilance - 2) + bonus;
}

void engage(int i, uint8_t mode, int j) {
  ai_states[i].mode = mode;
  ai_states[i].target = static_cast<int8_t>(j);
}

// One glance at character j. True when it was engaged.
bool probe_one(int i, int j, const ProbeRule& r, float range) {
  const Human& h = humans[i];
  const Human& t = humans[j];
  if (t.state == STATE_FREE || t.state == STATE_DEAD || t.team == h.team) return false;
  float a = std::fabs(bearing_error(h, t.x, t.z));
  float e = std::fabs(sight_elevation(h, t));
  float d = distance_3d(h, t.x, t.y, t.z);
  // The sight line is the costly part: only asked when the angles and distance could pass.
  bool near_ok = d < 20 && a < r.near_angle * DEGREE_F && e < r.near_elevation * DEGREE_F;
  bool far_ok = r.has_far && d < range && a < r.far_angle * DEGREE_F &&
                e < r.far_elevation * DEGREE_F;
  if (!near_ok && !far_ok) return false;
  bool blocked = eyes_blocked(h, t);
  if (near_ok && !blocked) {
    engage(i, AI_ENGAGE_NEAR, j);
    return true;
  }
  if (far_ok && !blocked && game_rand() % 2 == 1) {
    engage(i, AI_ENGAGE_FAR, j);
    return true;
  }
  return false;
}

}  // namespace

void look_probe(int i, ProbeVariant variant) {
  const ProbeRule& r = PROBE_RULES[variant];
  int vigilance = ai_skill_of(i).vigilance;
  int probes = r.base_probes + r.per_vigilance * vigilance;
  float range = r.has_far ? far_range(humans[i], r, vigilance) : 0.0f;
  for (int k = 0; k < probes; k++)
    if (probe_one(i, game_rand() % MAX_HUMANS, r, range)) return;
}

void hear_noises(int i) {
  const Human& h = humans[i];
  for (const NoiseEvent& n : noise_events) {
    if (n.source == 0) continue;
    float dx = n.x - h.x, dy = n.y - (h.y + 1.9f), dz = n.z - h.z;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > n.radius) continue;
    if (static_cast<int8_t>(n.source - 1) == h.team) continue;
    ai_states[i].mode = AI_SEARCH;
  }
}

void notice_dead_comrade(int i) {
  Human& h = humans[i];
  const Human& j = humans[game_rand() % MAX_HUMANS];
  if (j.state != STATE_DEAD || j.team != h.team) return;
  if (std::fabs(bearing_error(h, j.x, j.z)) >= 40 * DEGREE_F) return;
  if (distance_3d(h, j.x, j.y, j.z) >= 2.2f) return;
  h.control &= static_cast<uint16_t>(~(CTRL_FORWARD | CTRL_WALK));
  ai_states[i].mode = AI_SEARCH;
}

// ---- search ----

namespace {

void release_search_keys(Human& h) {
  release(h, CTRL_FIRE, 5);
  for (uint16_t bit : {CTRL_FORWARD, CTRL_BACKWARD, CTRL_STRAFE_LEFT, CTRL_STRAFE_RIGHT})
    release(h, bit, 10);
  for (uint16_t bit : {CTRL_LOOK_UP, CTRL_LOOK_DOWN}) release(h, bit, 14);
  for (uint16_t bit : {CTRL_TURN_LEFT, CTRL_TURN_RIGHT}) release(h, bit, 20);
}

// No wound to turn to: look about at random. Otherwise face where the shot came from.
void search_turn(Human& h) {
  if (h.hit_from == HIT_FROM_NONE) {
    if (!(h.control & CTRL_TURN_RIGHT)) press_sometimes(h, CTRL_TURN_LEFT, 20);
    if (!(h.control & CTRL_TURN_LEFT)) press_sometimes(h, CTRL_TURN_RIGHT, 20);
    return;
  }
  float err = heading_error(h, h.hit_from * 0.017453289f);
  turn_toward(h, err);
  if (std::fabs(err) < 2 * DEGREE_F) h.hit_from = HIT_FROM_NONE;
}

}  // namespace

void search(int i) {
  Human& h = humans[i];
  AiState& s = ai_states[i];
  const MapPoint* p = current_point(h);
  if (p && p->param1 == ROUTE_RUSH) {
    s.mode = AI_PATROL;
    s.return_frames = 0;
    return;
  }
  release_search_keys(h);
  if (p && p->kind == POINT_ROUTE && p->param1 == ROUTE_HOLD_UNTIL_ALERT) s.wait = 1;
  hold_pitch(h, -2 * DEGREE_F, 2 * DEGREE_F);
  search_turn(h);
  weapon_upkeep(i, UPKEEP_SEARCH);
  if (weapon_in_hand(h) == WEAPON_NONE) {
    h.control |= CTRL_LOOK_DOWN;
    h.control &= static_cast<uint16_t>(~CTRL_LOOK_UP);
  }
  look_probe(i, PROBE_SEARCH);
  if (one_in(3) && p && p->param1 == ROUTE_FOLLOW) {
    int leader = leader_of(*p);
    if (leader >= 0 && horizontal_distance(h, humans[leader].x, humans[leader].z) > 2.5f)
      s.mode = AI_PATROL;
  }
  if (h.hit_from == HIT_FROM_NONE) {
    s.search_frames++;
    if (s.search_frames > 59 && one_in(50)) s.mode = AI_PATROL;
    if (s.search_frames > 159) s.mode = AI_PATROL;
  }
}

// ---- the pass ----

namespace {

constexpr uint16_t ONE_FRAME_PRESSES =
    CTRL_JUMP | CTRL_RELOAD | CTRL_SWITCH_WEAPON | CTRL_DROP_WEAPON | CTRL_FIRE_MODE;

void reset_ai() {
  for (AiState& s : ai_states) {
    s.mode = AI_PATROL;
    s.wait = 0;
    s.return_frames = 0;
    s.search_frames = 0;
  }
}

void drive(int i) {
  Human& h = humans[i];
  AiState& s = ai_states[i];
  h.control &= static_cast<uint16_t>(~ONE_FRAME_PRESSES);
  if (weapon_spec(weapon_in_hand(h)).semi_auto) h.control &= static_cast<uint16_t>(~CTRL_FIRE);
  release(h, CTRL_WALK, 3);
  switch (s.mode) {
    case AI_PATROL: patrol(i); break;
    case AI_SEARCH: search(i); break;
    case AI_ENGAGE_NEAR: engage_near(i); break;
    case AI_ENGAGE_FAR: engage_far(i); break;
    default: s.mode = AI_PATROL; break;  // a corrupted mode starts over on the route
  }
  if (s.mode != AI_SEARCH) s.search_frames = 0;
  if (weapon_in_hand(h) == WEAPON_CASE) {
    h.control |= CTRL_LOOK_DOWN;
    h.control &= static_cast<uint16_t>(~CTRL_LOOK_UP);
  }
  if (human_type(h.type).kind == KIND_BITER) apply_attacker_rules(i);
  s.last_x = h.x;
  s.last_y = h.y;
  s.last_z = h.z;
}

}  // namespace

void update_ai(int run) {
  if (run == 0) {
    reset_ai();
    return;
  }
  for (int i = 0; i < MAX_HUMANS; i++)
    if (ai_drives(i)) drive(i);
  for (NoiseEvent& n : noise_events) n.source = 0;
}
