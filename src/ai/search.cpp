/*
 * Runs a frame of looking for an enemy after an alarm. search() turns the character, tends its
 * weapon and glances around; a sighting by look_probe() starts an engage mode, while a rush route,
 * a distant leader or the passing of time leads back to patrol. An unanswered hit direction holds
 * up the time count.
 */
#include "ai/search.h"

#include <cmath>

#include "ai/ai_pass.h"
#include "ai/combat.h"
#include "ai/perception.h"
#include "ai/steering.h"
#include "characters/human.h"
#include "characters/tables.h"
#include "world/vector_math.h"

namespace {

// No wound to turn to: look about at random. Otherwise face where the shot came from.
void search_turn(Human& h) {
  if (h.hit_from == HIT_FROM_NONE) {
    // Each press checks the opposite key first, so the two turns are not held together.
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
  release_keys(h, AI_SEARCH);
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
    // From the 60th counted frame the search ends 1 time in 50, and at the 160th it ends for
    // certain.
    s.search_frames++;
    if (s.search_frames > 59 && one_in(50)) s.mode = AI_PATROL;
    if (s.search_frames > 159) s.mode = AI_PATROL;
  }
}
