/*
 * Works out who killed whom by comparing the game's state before and after three of its updates.
 * Each wrapper copies what it needs, calls the real update, and takes a character whose hit points
 * fell below 1 as struck down. The update_humans wrapper also gives new bullets and grenades an
 * owner, which the other two look up by slot. All of this is file-wide state, so there is one log
 * at a time, and until start_kill_tracking is called the wrappers only pass the call on.
 */
#include "kill_tracker.h"

#include <cmath>

#include "characters/bullets.h"
#include "characters/human.h"
#include "characters/tables.h"
#include "flow/objectives.h"
#include "objects/grenades.h"

// The real updates, and the wrappers the linker calls in their place (see kill_tracker.h).
extern "C" {
// The number in each symbol is the length of the function name and the v means no parameters, so
// renaming an update or changing its parameters means changing these names too.
void __real__Z13update_humansv();
void __real__Z15update_grenadesv();
void __real__Z14update_bulletsv();
void __wrap__Z13update_humansv();
void __wrap__Z15update_grenadesv();
void __wrap__Z14update_bulletsv();
}

namespace {

constexpr float EYES = 1.9f;        // shots and throws leave from here above the feet
constexpr float BODY_SIDE = 0.3f;   // a bullet stopped by a body lies this close to its axis
constexpr float BODY_TOP = 2.05f;   // above the highest hit zone
constexpr float BITE_REACH = 1.5f;  // a biter's victim stands within this

bool tracking = false;
KillLog kill_log;
// Owners are kept by slot and stay after the bullet or grenade is gone, because a kill is often
// looked up once it has stopped or gone off. -1 means unknown.
int8_t bullet_owner[MAX_BULLETS];
int8_t grenade_owner[MAX_GRENADES];
int16_t hit_points_before[MAX_HUMANS];
Bullet bullets_before[MAX_BULLETS];
Grenade grenades_before[MAX_GRENADES];

// A killer of -1 becomes ROLE_NOBODY. With no valid player, as when player is -1, team 0 counts as
// ours.
KillRole role_of(int i) {
  if (i < 0 || i >= MAX_HUMANS) return ROLE_NOBODY;
  if (i == player) return ROLE_PLAYER;
  int ours = player >= 0 && player < MAX_HUMANS ? humans[player].team : 0;
  return humans[i].team == ours ? ROLE_ALLY : ROLE_OPPONENT;
}

void note_hit_points() {
  for (int i = 0; i < MAX_HUMANS; ++i) hit_points_before[i] = humans[i].hit_points;
}

// Only the crossing counts: 40 to -5 is a kill, -5 to -20 is not, so a body hit again is not
// recorded twice.
bool struck_down(int i) {
  return humans[i].state != STATE_FREE && hit_points_before[i] >= 1 && humans[i].hit_points < 1;
}

void record(int victim, int killer, KillCause cause) {
  // When the log is full, later kills are dropped and the earliest stay.
  if (kill_log.count >= MAX_TRACKED_KILLS) return;
  bool known = killer >= 0 && killer < MAX_HUMANS;
  const Human& v = humans[victim];
  // An unknown killer borrows the victim's position, so humans is not indexed with -1 and the two
  // recorded places are the same.
  const Human& k = humans[known ? killer : victim];
  // Tenths, cut toward zero: 12.37 becomes 123.
  auto file_units = [](float f) { return static_cast<int16_t>(f * 10); };
  kill_log.kills[kill_log.count++] = {
      mission_frames, static_cast<int8_t>(victim), static_cast<int8_t>(killer), v.type,
      static_cast<int8_t>(known ? k.type : -1), file_units(v.x), file_units(v.z),
      file_units(k.x), file_units(k.z), role_of(victim), role_of(killer), cause};
}

float squared(float v) { return v * v; }

// The character of `team` (any team when negative) whose eyes are nearest the point.
int eyes_nearest(float x, float y, float z, int team) {
  int best = -1;
  float best_d = 0;
  for (int i = 0; i < MAX_HUMANS; ++i) {
    const Human& h = humans[i];
    if (h.state == STATE_FREE || (team >= 0 && h.team != team)) continue;
    float d = squared(h.x - x) + squared(h.y + EYES - y) + squared(h.z - z);
    if (best < 0 || d < best_d) best = i, best_d = d;
  }
  return best;
}

void take_new_owners() {
  for (int k = 0; k < MAX_BULLETS; ++k) {
    const Bullet& b = bullets[k];
    // A slot that went from idle to live holds a new bullet, still near its shooter's eyes. b.team
    // narrows the search to one side; a grenade below is matched against all teams.
    if (b.life != 0 && bullets_before[k].life == 0) bullet_owner[k] = static_cast<int8_t>(eyes_nearest(b.x, b.y, b.z, b.team));
  }
  for (int k = 0; k < MAX_GRENADES; ++k) {
    const Grenade& g = grenades[k];
    if (g.active != 0 && grenades_before[k].active == 0) grenade_owner[k] = static_cast<int8_t>(eyes_nearest(g.x, g.y, g.z, -1));
  }
}

// A biter of another side beside the victim; -1 when none.
int biter_beside(int victim) {
  const Human& v = humans[victim];
  for (int i = 0; i < MAX_HUMANS; ++i) {
    const Human& a = humans[i];
    if (i == victim || a.state == STATE_FREE || a.state == STATE_DEAD || a.team == v.team) continue;
    // Height is ignored, and the first match by index wins, not the nearest.
    if (human_type(a.type).kind == KIND_BITER && squared(a.x - v.x) + squared(a.z - v.z) < squared(BITE_REACH))
      return i;
  }
  return -1;
}

// The grenade that went off nearest the victim; -1 when none did.
int blast_nearest(int victim) {
  const Human& v = humans[victim];
  int best = -1;
  float best_d = 0;
  for (int k = 0; k < MAX_GRENADES; ++k) {
    if (grenades_before[k].active == 0 || grenades[k].active != 0) continue;
    const Grenade& g = grenades[k];
    float d = squared(g.x - v.x) + squared(g.y - v.y) + squared(g.z - v.z);
    if (best < 0 || d < best_d) best = k, best_d = d;
  }
  return best;
}

// The bullet that passed through the victim on this update, or that stopped in it; -1 when none.
int bullet_that_hit(int victim) {
  const Human& v = humans[victim];
  int best = -1;
  float best_d = 0;
  for (int k = 0; k < MAX_BULLETS; ++k) {
    const Bullet& b = bullets[k];
    if (bullets_before[k].life == 0 || b.team == v.team) continue;
    // A changed last_hit is direct evidence and ends the search; the distance test below serves
    // bullets that stopped.
    if (b.last_hit == victim && bullets_before[k].last_hit != victim) return k;
    if (b.life != 0 || b.y < v.y || b.y > v.y + BODY_TOP) continue;
    float d = squared(b.x - v.x) + squared(b.z - v.z);
    if (d < squared(BODY_SIDE) && (best < 0 || d < best_d)) best = k, best_d = d;
  }
  return best;
}

}  // namespace

void start_kill_tracking() {
  tracking = true;
  kill_log.count = 0;
  for (int8_t& o : bullet_owner) o = -1;
  for (int8_t& o : grenade_owner) o = -1;
  note_hit_points();
}

void stop_kill_tracking() { tracking = false; }

const KillLog& tracked_kills() { return kill_log; }

extern "C" void __wrap__Z13update_humansv() {
  if (!tracking) return __real__Z13update_humansv();
  // Anything that struck somebody down outside the three watched updates counts as a fall.
  for (int i = 0; i < MAX_HUMANS; ++i)
    if (struck_down(i)) record(i, -1, CAUSE_FALL);
  // The new baseline comes after the falls are recorded and before the real update, so the same
  // victim is not recorded a second time below.
  note_hit_points();
  for (int k = 0; k < MAX_BULLETS; ++k) bullets_before[k] = bullets[k];
  for (int k = 0; k < MAX_GRENADES; ++k) grenades_before[k] = grenades[k];
  __real__Z13update_humansv();
  // Has to follow the real update and use the copies taken before it, since new slots show only in
  // the difference.
  take_new_owners();
  for (int i = 0; i < MAX_HUMANS; ++i) {
    if (!struck_down(i)) continue;
    int biter = biter_beside(i);
    record(i, biter, biter >= 0 ? CAUSE_BITE : CAUSE_FALL);
  }
}

extern "C" void __wrap__Z15update_grenadesv() {
  if (!tracking) return __real__Z15update_grenadesv();
  note_hit_points();
  for (int k = 0; k < MAX_GRENADES; ++k) grenades_before[k] = grenades[k];
  __real__Z15update_grenadesv();
  for (int i = 0; i < MAX_HUMANS; ++i) {
    if (!struck_down(i)) continue;
    int g = blast_nearest(i);
    // Without an identified grenade the kill is still a blast, only with killer -1.
    record(i, g >= 0 ? grenade_owner[g] : -1, CAUSE_BLAST);
  }
}

extern "C" void __wrap__Z14update_bulletsv() {
  if (!tracking) return __real__Z14update_bulletsv();
  note_hit_points();
  for (int k = 0; k < MAX_BULLETS; ++k) bullets_before[k] = bullets[k];
  __real__Z14update_bulletsv();
  for (int i = 0; i < MAX_HUMANS; ++i) {
    if (!struck_down(i)) continue;
    int b = bullet_that_hit(i);
    record(i, b >= 0 ? bullet_owner[b] : -1, CAUSE_SHOT);
  }
  // Without this the next update_humans wrapper would find the same victims struck down and record
  // them again as falls.
  note_hit_points();
}
