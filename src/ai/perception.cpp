#include "ai/perception.h"

#include <cmath>

#include "ai/ai_pass.h"
#include "ai/steering.h"
#include "characters/human.h"
#include "characters/tables.h"
#include "shell/random.h"
#include "state/noise.h"
#include "world/vector_math.h"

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
