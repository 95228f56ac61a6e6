/*
 * Works out the control word for a frame on patrol. patrol() releases held keys, lets the current
 * map point decide the movement, and then lets the walk back to a post replace it; pitch, weapon
 * care, jumping and the stuck test build on that result. The senses may change the mode along the
 * way, which takes effect in the next frame. record_post() has to come last, because it recognises
 * an alarm by the mode no longer being patrol.
 */
#include "ai/routes.h"

#include <cmath>

#include "ai/ai_pass.h"
#include "ai/combat.h"
#include "ai/perception.h"
#include "ai/steering.h"
#include "characters/human.h"
#include "characters/tables.h"
#include "world/collision.h"
#include "world/vector_math.h"

namespace {


// Inside test of the point `reach` ahead of the character at `heading`, `height` above its feet.
bool solid_ahead(const Human& h, float heading, float reach, float height) {
  // Heading 0 points along +z and grows toward +x, so a smaller heading lies to the left.
  return point_in_blocks(h.x + reach * std::sin(heading), h.y + height,
                         h.z + reach * std::cos(heading)) != 0;
}

// vx and vz are the offset to the far end of a level segment, not a speed.
bool segment_at_blocked(const Human& h, float height, float vx, float vz) {
  Vec3 from{h.x, h.y + height, h.z};
  Vec3 to{h.x + vx, h.y + height, h.z + vz};
  return segment_blocked(&from, &to) != 0;
}

// Something in the way at chest height: step aside to whichever diagonal is open, left first.
void front_probe(Human& h) {
  if (!solid_ahead(h, h.yaw, 0.6f, 1.0f)) return;
  if (!solid_ahead(h, h.yaw - 45 * DEGREE_F, 0.6f, 1.0f))
    h.control |= CTRL_STRAFE_LEFT;
  else if (!solid_ahead(h, h.yaw + 45 * DEGREE_F, 0.6f, 1.0f))
    h.control |= CTRL_STRAFE_RIGHT;
}

// Steers away from a wall on one side; with both sides solid, or neither, no key is pressed.
void side_probes(Human& h) {
  bool left = solid_ahead(h, h.yaw - 60 * DEGREE_F, 0.5f, 1.0f);
  bool right = solid_ahead(h, h.yaw + 60 * DEGREE_F, 0.5f, 1.0f);
  if (!left && right) h.control |= CTRL_STRAFE_LEFT;
  if (left && !right) h.control |= CTRL_STRAFE_RIGHT;
}

// Resolves one fork per call. If that leads to another fork, the second is decided in the next
// patrol frame, and until then act_on_route_point() does nothing.
void take_fork(int i) {
  const MapPoint* p = current_point(humans[i]);
  if (!p || p->kind != POINT_ROUTE_FORK) return;
  humans[i].route_point = even_draw() ? p->param1 : p->param2;
  ai_states[i].wait = 0;
}

// Keeps a gap to the leader: up to 1.8 it stands and turns at random, up to 2.4 it walks, beyond
// that it runs. Moving also needs the leader within 20 degrees of straight ahead, so at distance 3
// and 40 degrees off it just turns.
void follow_leader(Human& h, const MapPoint& p) {
  int leader = leader_of(p);
  if (leader < 0) return;
  const Human& l = humans[leader];
  float d = horizontal_distance(h, l.x, l.z);
  if (d <= 1.8f) {
    press_sometimes(h, CTRL_TURN_LEFT, 65);
    press_sometimes(h, CTRL_TURN_RIGHT, 65);
    return;
  }
  float a = bearing_error(h, l.x, l.z);
  turn_toward(h, a);
  if (std::fabs(a) < 20 * DEGREE_F) {
    h.control |= d <= 2.4f ? CTRL_WALK : CTRL_FORWARD;
    front_probe(h);
  }
}

void throw_from_point(int i) {
  Human& h = humans[i];
  h.control = 0;
  if (weapon_in_hand(h) != WEAPON_CASE_BOMB) {
    if (weapon_in_other_slot(h) == WEAPON_CASE_BOMB)
      h.control = CTRL_SWITCH_WEAPON;
    else
      go_on(i, *current_point(h));
  }
  // Looked up after go_on(), which may have changed the route point, so the aim below can already
  // be for the next one.
  const MapPoint* p = current_point(h);
  if (!p) return;
  float a = bearing_error(h, p->x, p->z);
  float e = elevation_error(h, p->x, p->y, p->z, 1.9f);
  turn_toward(h, a);
  look_toward(h, e);
  if (std::fabs(a) < 1.5f * DEGREE_F && std::fabs(e) < 1.5f * DEGREE_F &&
      weapon_in_hand(h) == WEAPON_CASE_BOMB) {
    h.control |= CTRL_FIRE;
    go_on(i, *p);
  }
}

// Standing on a watch point: glance about, now and then face the point's heading.
void look_around(Human& h, const MapPoint& p) {
  press_sometimes(h, CTRL_TURN_LEFT, 85);
  press_sometimes(h, CTRL_TURN_RIGHT, 85);
  if (one_in(80)) turn_toward(h, heading_error(h, p.yaw));
}

void arrive(int i, const MapPoint& p) {
  Human& h = humans[i];
  switch (p.param1) {
    case ROUTE_WATCH:
      look_around(h, p);
      break;
    case ROUTE_WALK:
    case ROUTE_RUN:
    case ROUTE_RUSH:
      go_on(i, p);
      break;
    case ROUTE_FACE_AND_WAIT: {
      float err = heading_error(h, p.yaw);
      if (err < -2.5f * DEGREE_F) h.control |= CTRL_TURN_LEFT;
      if (err > 2.5f * DEGREE_F) h.control |= CTRL_TURN_RIGHT;
      // Counting from 0, the character leaves in its 166th frame here.
      if (++ai_states[i].wait > 165) go_on(i, p);
      break;
    }
    case ROUTE_HOLD_UNTIL_ALERT:
      look_around(h, p);
      // Here wait is an alarm flag, not a count: search() sets it to 1, and the character moves on
      // once it is back on patrol at this point.
      if (ai_states[i].wait != 0) go_on(i, p);
      break;
    default:
      break;
  }
}

// Heading for the point: turn with a small dead zone, move once facing it closely enough.
void approach(Human& h, const MapPoint& p) {
  // Starting from an empty word keeps old steps and turns from mixing with the new heading. The
  // angle needed to move depends on the point: 30 degrees off, a runner already sets out while a
  // walker still turns on the spot.
  h.control = 0;
  float a = bearing_error(h, p.x, p.z);
  if (a < -0.5f * DEGREE_F) h.control |= CTRL_TURN_LEFT;
  if (a > 0.5f * DEGREE_F) h.control |= CTRL_TURN_RIGHT;
  float size = std::fabs(a);
  if (p.param1 == ROUTE_WALK) {
    if (size < 6 * DEGREE_F) h.control |= CTRL_WALK;
  } else if (p.param1 == ROUTE_RUN || p.param1 == ROUTE_RUSH) {
    if (size < 50 * DEGREE_F) h.control |= CTRL_FORWARD;
  } else if (size < 4 * DEGREE_F) {
    h.control |= CTRL_WALK;
  }
}

void act_on_route_point(int i) {
  Human& h = humans[i];
  const MapPoint* p = current_point(h);
  if (!p || p->kind != POINT_ROUTE) return;
  // Following and throwing are tested before the distance because they act however far away the
  // point is.
  if (p->param1 == ROUTE_FOLLOW) {
    follow_leader(h, *p);
  } else if (p->param1 == ROUTE_THROW_GRENADE) {
    throw_from_point(i);
  } else if (horizontal_distance(h, p->x, p->z) <= 0.5f) {
    arrive(i, *p);
  } else {
    approach(h, *p);
  }
}

void return_to_post(int i) {
  Human& h = humans[i];
  AiState& s = ai_states[i];
  if (s.return_frames <= 0) return;
  // Discards the keys the route point has just set, so the way back wins for as long as
  // return_frames lasts. The count falls only in this function, so it stands still while the
  // character searches or fights.
  h.control = 0;
  s.return_frames--;
  if (horizontal_distance(h, s.post_x, s.post_z) < 0.35f) {
    s.return_frames = 0;
    return;
  }
  float a = bearing_error(h, s.post_x, s.post_z);
  turn_toward(h, a);
  if (std::fabs(a) < 2 * DEGREE_F) {
    h.control |= CTRL_FORWARD;
    if (even_draw()) side_probes(h);
  }
}

// Pressing on without getting anywhere: back off, sidestep, maybe jump, and turn.
void stuck_test(int i) {
  Human& h = humans[i];
  const AiState& s = ai_states[i];
  if (!one_in(28)) return;
  if (!(h.control & (CTRL_FORWARD | CTRL_WALK))) return;
  // Stuck means having speed but hardly any change of place since the end of the previous pass. A
  // character that has not picked up speed yet is left alone.
  if (std::sqrt(h.vel_x * h.vel_x + h.vel_z * h.vel_z) <= 0.01f) return;
  if (distance_3d(h, s.last_x, s.last_y, s.last_z) >= 0.005f) return;
  h.control &= static_cast<uint16_t>(~(CTRL_FORWARD | CTRL_WALK));
  if (even_draw()) h.control |= CTRL_BACKWARD;
  if (even_draw()) h.control |= even_draw() ? CTRL_STRAFE_LEFT : CTRL_STRAFE_RIGHT;
  if (one_in(3)) h.control |= CTRL_JUMP;
  h.control |= even_draw() ? CTRL_TURN_LEFT : CTRL_TURN_RIGHT;
}

void record_post(int i) {
  AiState& s = ai_states[i];
  if (s.mode == AI_PATROL) return;
  if (s.return_frames == 0) {
    s.return_frames = 200;
    s.post_x = humans[i].x;
    s.post_z = humans[i].z;
  } else {
    // A further alarm during the walk back keeps the first post and only extends the time, up to
    // 333 frames: 150 left becomes 283, 250 left becomes 333.
    s.return_frames = static_cast<int16_t>(s.return_frames + 133 > 333 ? 333 : s.return_frames + 133);
  }
}

}  // namespace

void jump_test(int i, float vx, float vz) {
  const Human& h = humans[i];
  // An obstacle at either height is enough, but one that also reaches 1.3 gets no jump.
  if (!segment_at_blocked(h, 1.0f, vx, vz) && !segment_at_blocked(h, 0.32f, vx, vz)) return;
  if (!segment_at_blocked(h, 1.3f, vx, vz)) humans[i].control |= CTRL_JUMP;
}

void patrol(int i) {
  Human& h = humans[i];
  release_keys(h, AI_PATROL);
  take_fork(i);
  act_on_route_point(i);
  return_to_post(i);
  const MapPoint* p = current_point(h);
  // At a throwing point the look keys belong to the aim of throw_from_point(), and holding the
  // resting pitch would work against it.
  if (!p || p->param1 != ROUTE_THROW_GRENADE) hold_pitch(h, -32 * DEGREE_F, -28 * DEGREE_F);
  weapon_upkeep(i, UPKEEP_PATROL);
  if (weapon_in_hand(h) == WEAPON_NONE) {
    h.control |= CTRL_LOOK_DOWN;
    h.control &= static_cast<uint16_t>(~CTRL_LOOK_UP);
  }
  hear_noises(i);
  if (one_in(16) && (h.control & (CTRL_FORWARD | CTRL_WALK)))
    jump_test(i, 0.42f * std::sin(h.yaw), 0.42f * std::cos(h.yaw));
  stuck_test(i);
  look_probe(i, PROBE_PATROL);
  notice_dead_comrade(i);
  record_post(i);
}
