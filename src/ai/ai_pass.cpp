/*
 * Runs a frame of behaviour for each driven character by editing the control word left from the
 * frame before. drive() first lets go of some keys, then calls the function for the current mode,
 * and last applies the rules that must override it. The mode functions change the mode themselves,
 * and the new one is dispatched in the next frame. Noise events are cleared after the loop, so
 * characters late in the order can still hear them.
 */
#include "ai/ai_pass.h"

#include "ai/combat.h"
#include "ai/routes.h"
#include "ai/search.h"
#include "ai/steering.h"
#include "characters/human.h"
#include "characters/tables.h"
#include "state/noise.h"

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

namespace {

constexpr uint16_t ONE_FRAME_PRESSES =
    CTRL_JUMP | CTRL_RELOAD | CTRL_SWITCH_WEAPON | CTRL_DROP_WEAPON | CTRL_FIRE_MODE;

// Target and post keep their old values: a target is stored together with an engage mode, a post
// when return_frames is 0.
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
  // Checked after the mode function, so once a search has ended, for whatever reason, the next one
  // counts from 0 again.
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
