/*
 * Runs what a character does with its weapon: dropping, firing, throwing, reloading, switching and
 * the aim error that goes with them. handle_weapon calls the steps in a fixed order on one Human
 * record, and state decides which may start: shooting, dropping, reloading and switching need
 * STATE_READY, so they exclude each other. Bullets leave from eye height along the aim, while
 * flash and cartridge come from points on the weapon model. bite is separate and is called from
 * the movement sequence.
 */
#include "characters/weapons.h"

#include <cmath>

#include "characters/bullets.h"
#include "characters/human.h"
#include "characters/player_control.h"
#include "characters/tables.h"
#include "objects/grenades.h"
#include "objects/particles.h"
#include "objects/weapon_items.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "sound/sound.h"
#include "state/noise.h"
#include "world/vector_math.h"

namespace {

constexpr float HALF_DEGREE = 0.0087266445f;  // radians of kick per recoil unit
constexpr float TENTH_DEGREE = 0.0017453289f;
constexpr float DEG20 = 0.34906578f;
constexpr float EMPTY_HANDS_PITCH = -1.2217302f;
constexpr float PELLET_DAMAGE_FACTOR = 0.26666668f;
constexpr int PELLETS_AFTER_FIRST = 5;
constexpr int SOUND_FLESH = 5;
constexpr float SHOT_NOISE = 12.0f;
constexpr float SILENCED_NOISE = 3.0f;
constexpr float BITE_REACH = 0.33f;
constexpr float MOUTH_HEIGHT = 1.85f;
constexpr float EYE_HEIGHT = 1.9f;
constexpr float GRENADE_SPEED = 0.8f;

Vec3 aim_direction(const Human& h) {
  float c = std::cos(h.pitch);
  return {std::sin(h.yaw) * c, std::sin(h.pitch), std::cos(h.yaw) * c};
}

int in_hand(const Human& h) { return h.slot & 1; }

// The timer restarts with the state, since reloading and switching both measure their length by
// it.
void set_state(Human& h, uint8_t state) {
  h.state = state;
  h.state_timer = 0;
}

void bite_victim(const Human& a, Human& j) {
  j.hit_points = static_cast<int16_t>(j.hit_points - (15 + game_rand() % 5));
  Vec3 m{(j.x + a.x) / 2, a.y + MOUTH_HEIGHT, (a.z + j.z) / 2};
  if (config.blood_effects) spray_blood(m, BLOOD_FROM_BITE, 3);
  play_sound_at(m.x, m.y, m.z, SOUND_FLESH, 65);
  emit_noise(m.x, m.y, m.z, 4.0f, 255);
  j.hit_from = hit_from_heading(a.yaw);
}

void drop_weapon(Human& h) {
  int s = in_hand(h);
  if (!(h.control & CTRL_DROP_WEAPON) || h.weapon[s] == 0 || h.state != STATE_READY) return;
  spawn_weapon_item(h.x + 0.5f * std::sin(h.yaw), h.y + 1.6f, h.z + 0.5f * std::cos(h.yaw),
                    h.yaw + PI_F, h.weapon[s], h.magazine[s], h.reserve[s], h.yaw, 0.15f, 0);
  h.weapon[s] = 0;
  h.magazine[s] = 0;
  h.reserve[s] = 0;
}

bool can_shoot(const Human& h) {
  int s = in_hand(h);
  return (h.control & CTRL_FIRE) && h.state == STATE_READY && h.magazine[s] > 0 &&
         h.fire_delay == 0;
}

void muzzle_effects(const Human& h, const WeaponSpec& w, const Vec3& m) {
  play_sound_at(m.x, m.y, m.z, w.sound, w.volume);
  emit_noise(m.x, m.y, m.z, w.silenced ? SILENCED_NOISE : SHOT_NOISE, h.team + 1);
  float flash_size = w.silenced ? 0.06f : w.damage * 0.003f;
  int flash_alpha = w.silenced ? 120 : 160;
  spawn_particle(m.x, m.y, m.z, random_angle(), flash_size, 0, flash_alpha, 0, 0, 0, 0, 0, 0, 0, 0,
                 1, TEX_FLASH);
  Vec3 d = aim_direction(h);
  float a1 = random_angle();
  spawn_particle(m.x, m.y, m.z, a1, w.damage * 0.002f, 0, 120, 0.015f * d.x, 0.015f * d.y + 0.002f,
                 0.015f * d.z, 0, 0, 0.015f, 0, -12, 12, TEX_SMOKE);
  float a2 = random_angle();
  spawn_particle(m.x, m.y, m.z, a2, w.damage * 0.0016f, 0, 120, 0.045f * d.x, 0.045f * d.y,
                 0.045f * d.z, 0, 0, 0.018f, 0, -14, 10, TEX_SMOKE);
}

void mark_player_bullet(int b, uint8_t owner) {
  if (b >= 0) bullets[b].owner = owner;
}

void fire_bullet(const Human& h, const WeaponSpec& w, bool by_player) {
  float p = aim_error(h);
  float q = aim_error(h);
  int b = spawn_bullet(h.x, h.y + EYE_HEIGHT, h.z, h.yaw + q, h.pitch + p, w.bullet_speed,
                       BULLET_LIFE, w.damage, w.pierce, h.team);
  if (!by_player) return;
  shots_fired++;
  mark_player_bullet(b, OWNER_PLAYER);
}

// Six pellets in a loose ring around one aim error; the first three fly a step faster.
void fire_pellets(const Human& h, const WeaponSpec& w, bool by_player) {
  int damage = static_cast<int>(w.damage * PELLET_DAMAGE_FACTOR);
  float a = aim_error(h);
  float b = aim_error(h);
  float r = (game_rand() % 10) * 0.00017453289f;
  float t = random_angle();
  float eye_y = h.y + EYE_HEIGHT;
  int first = spawn_bullet(h.x, eye_y, h.z, h.yaw + a + r * std::cos(t), h.pitch + b + r * std::sin(t),
                           w.bullet_speed, BULLET_LIFE, damage, w.pierce, h.team);
  if (by_player) {
    shots_fired++;
    mark_player_bullet(first, OWNER_PLAYER_PELLET);
  }
  // The radius grows by 0.7, 0.62, 0.54, 0.46 and 0.38 degrees, and the angle around the ring by
  // 80 to 159 degrees each time, which keeps neighbouring pellets apart. All share the aim error
  // a, b, and the blast counts as one shot.
  for (int k = 0; k < PELLETS_AFTER_FIRST; k++) {
    r += 0.012217302f - k * 0.0013962631f;
    t += (game_rand() % 80) * DEGREE_F + 1.3962631f;
    int speed = k < 2 ? w.bullet_speed : w.bullet_speed - 1;
    int n = spawn_bullet(h.x, eye_y, h.z, h.yaw + a + r * std::cos(t), h.pitch + b + r * std::sin(t),
                         speed, BULLET_LIFE, damage, w.pierce, h.team);
    if (by_player) mark_player_bullet(n, OWNER_PLAYER_PELLET);
  }
}

void eject_cartridge(const Human& h, const WeaponSpec& w) {
  Vec3 port = weapon_point(h, w.port_offset);
  float r1 = (game_rand() % 41 - 20) * 0.001f;
  float r2 = (game_rand() % 41 - 20) * 0.001f;
  Vec3 e{w.eject_side * 0.012f + r2, w.eject_up * 0.012f, r1};
  rotate_vec_zxy(&e, 0, h.tilt + h.pitch, h.yaw);
  float angle = random_angle();
  float spin = (game_rand() % 61 - 30) * DEGREE_F;
  spawn_particle(port.x, port.y, port.z, angle, w.damage * 0.0006f, 0, 255, e.x + h.vel_x, e.y,
                 e.z + h.vel_z, spin, -0.015f, 0, 0, 0, 25, TEX_CARTRIDGE);
}

void recoil(Human& h, const WeaponSpec& w, bool by_player) {
  // With a sniper scope, or a sight the player has zoomed, recoil moves the aim itself, here up by
  // 2.4 to 3.6 degrees, and leaves spread alone. Otherwise the aim stays and later shots scatter
  // more. kick does not enter the bullet's direction.
  if (w.scope == 2) {
    h.pitch += (3.0f + (game_rand() % 13 - 6) * 0.1f) * DEGREE_F;
    h.yaw += (game_rand() % 13 - 6) * TENTH_DEGREE;
    h.kick = 0.06981315f;
  } else if (w.scope == 1 && zoomed && by_player) {
    h.pitch += (1.6f + (game_rand() % 9 - 4) * 0.1f) * DEGREE_F;
    h.yaw += (game_rand() % 9 - 4) * TENTH_DEGREE;
    h.kick = w.recoil * HALF_DEGREE;
  } else {
    h.spread = static_cast<int8_t>(h.spread + w.recoil);
    h.kick = w.recoil * HALF_DEGREE;
  }
}

void fire(int i) {
  Human& h = humans[i];
  int wn = weapon_in_hand(h);
  if (wn == WEAPON_NONE || wn == WEAPON_CASE_BOMB || !can_shoot(h)) return;
  const WeaponSpec& w = weapon_spec(wn);
  bool by_player = i == player;
  // Set before the bullet is made, because aim_error reads spread.
  if (w.scope == 2 && !zoomed && by_player) h.spread = 20;  // a sniper rifle fired from the hip
  h.magazine[in_hand(h)]--;
  h.fire_delay = static_cast<int8_t>(w.fire_interval);
  muzzle_effects(h, w, weapon_point(h, w.muzzle_offset));
  if (wn == WEAPON_SHOTGUN)
    fire_pellets(h, w, by_player);
  else
    fire_bullet(h, w, by_player);
  eject_cartridge(h, w);
  recoil(h, w, by_player);
}

// Works without a reload: with one bomb in the magazine and two in reserve, a throw leaves 0 and
// 2, and the refill below makes that 1 and 1 in the same frame. Throwing with no reserve empties
// the slot.
void throw_case_bomb(int i) {
  Human& h = humans[i];
  int s = in_hand(h);
  if (weapon_in_hand(h) != WEAPON_CASE_BOMB) return;
  if (can_shoot(h)) {
    h.magazine[s]--;
    h.fire_delay = static_cast<int8_t>(weapon_spec(WEAPON_CASE_BOMB).fire_interval);
    float p = aim_error(h);
    float q = aim_error(h);
    int g = spawn_grenade(h.x, h.y + EYE_HEIGHT, h.z, h.yaw + q, h.pitch + p, GRENADE_SPEED, 1, 1);
    if (g >= 0 && i == player) grenades[g].by_player = 1;
    h.kick = DEG20;
    if (h.reserve[s] == 0) h.weapon[s] = 0;  // the last one is gone
  }
  if (h.weapon[s] == WEAPON_CASE_BOMB && h.magazine[s] == 0 && h.reserve[s] > 0) {
    h.reserve[s]--;
    h.magazine[s] = 1;
  }
}

void reload(Human& h) {
  int s = in_hand(h);
  if ((h.control & CTRL_RELOAD) && h.weapon[s] != 0 && h.state == STATE_READY && h.reserve[s] > 0)
    set_state(h, STATE_RELOADING);
  if (h.state != STATE_RELOADING) return;
  h.kick = -DEG20;
  const WeaponSpec& w = weapon_spec(h.weapon[s]);
  if (h.state_timer < w.reload_frames) return;
  // Whatever was left in the old magazine goes with it.
  if (h.reserve[s] >= w.magazine_size) {
    h.magazine[s] = static_cast<uint8_t>(w.magazine_size);
    h.reserve[s] = static_cast<uint8_t>(h.reserve[s] - w.magazine_size);
  } else {
    h.magazine[s] = h.reserve[s];
    h.reserve[s] = 0;
  }
  set_state(h, STATE_READY);
}

void switch_weapon(int i) {
  Human& h = humans[i];
  if ((h.control & CTRL_SWITCH_WEAPON) && h.state == STATE_READY) {
    // The slot changes at once and the following frames only bring the new weapon up: kick goes
    // from -20 degrees at timer 0 to -10 at timer 5. Until STATE_READY returns, nothing can be
    // fired.
    set_state(h, STATE_SWITCHING);
    h.slot = static_cast<int8_t>(1 - in_hand(h));
    if (i == player) zoomed = 0;
  }
  if (h.state != STATE_SWITCHING) return;
  h.kick = (2.0f * h.state_timer - 20.0f) * DEGREE_F;
  if (h.state_timer >= SWITCH_FRAMES) set_state(h, STATE_READY);
}

void toggle_fire_mode(Human& h) {
  if (!(h.control & CTRL_FIRE_MODE)) return;
  // A reference into the slot, so only the weapon row changes and the ammunition stays.
  int8_t& w = h.weapon[in_hand(h)];
  if (w == WEAPON_PISTOL_SEMI)
    w = WEAPON_PISTOL_FULL;
  else if (w == WEAPON_PISTOL_FULL)
    w = WEAPON_PISTOL_SEMI;
}

// Takes one unit off per frame within the limits of the weapon in hand. It runs after fire, so a
// spread of 5 with a recoil of 8 ends the frame at 12, limits permitting.
void settle_spread(Human& h) {
  const WeaponSpec& w = weapon_spec(weapon_in_hand(h));
  int s = h.spread - 1;
  if (s < w.spread_min) s = w.spread_min;
  if (s > w.spread_max) s = w.spread_max;
  h.spread = static_cast<int8_t>(s);
}

}  // namespace

// The wound's origin lies opposite to the attacker's heading, hence the half turn. -180 is
// reserved for never wounded, so that result is stored as 180, the same direction.
int16_t hit_from_heading(float attacker_yaw) {
  float a = attacker_yaw + PI_F;
  wrap_angle(&a);
  int deg = static_cast<int>(a * 57.29579f);
  return static_cast<int16_t>(deg == HIT_FROM_NONE ? 180 : deg);
}

// Uniform over whole units from -e to e: a spread of 4 and a movement error of 8 draw from 25
// values, -12 to 12. Each call draws anew, so callers ask once for yaw and once for pitch.
float aim_error(const Human& h) {
  int e = h.spread + h.move_spread;
  if (e < 0) e = 0;  // a wrapped spread must not make the modulus zero or negative
  return (game_rand() % (2 * e + 1) - e) * SPREAD_UNIT;
}

// Pitch turns the offset about the shoulder; only then is the shoulder height of 1.6 added, so
// that tilt and yaw turn the whole about the feet. Swapping these steps would detach the weapon
// from a falling body.
Vec3 weapon_point(const Human& h, const int16_t offset[3]) {
  Vec3 v{offset[0] * 0.01f, offset[1] * 0.01f, offset[2] * 0.01f};
  rotate_vec_zxy(&v, 0, h.pitch, 0);
  v.y += 1.6f;
  rotate_vec_zxy(&v, 0, h.tilt, h.yaw);
  return {h.x + v.x, h.y + v.y, h.z + v.z};
}

// Hits every living member of another team whose axis is within 0.33 of the mouth and whose height
// range, feet to 2.0 above, contains it. No delay is kept here, so each frame with the fire bit
// set bites again.
void bite(int i) {
  Human& a = humans[i];
  if (human_type(a.type).kind != KIND_BITER || !(a.control & CTRL_FIRE)) return;
  Vec3 mouth{a.x + 0.2f * std::sin(a.yaw), a.y + MOUTH_HEIGHT, a.z + 0.2f * std::cos(a.yaw)};
  for (int j = 0; j < MAX_HUMANS; j++) {
    Human& v = humans[j];
    if (!is_alive(v) || v.team == a.team) continue;
    float dx = mouth.x - v.x, dz = mouth.z - v.z;
    if (std::sqrt(dx * dx + dz * dz) >= BITE_REACH) continue;
    if (!(v.y < mouth.y && mouth.y < v.y + 2.0f)) continue;
    bite_victim(a, v);
  }
}

void handle_weapon(int i) {
  Human& h = humans[i];
  drop_weapon(h);
  // Counted down before fire, so an interval of 5 allows the next shot exactly five frames later.
  if (h.fire_delay > 0) h.fire_delay--;
  fire(i);
  throw_case_bomb(i);
  reload(h);
  switch_weapon(i);
  toggle_fire_mode(h);
  settle_spread(h);
}

void apply_empty_hands_pose() {
  if (!player_in_table()) return;
  Human& h = humans[player];
  if (weapon_spec(weapon_in_hand(h)).arms_model != 27) return;
  // Cancels the aim pitch so that pitch plus kick is -70 degrees wherever the player looks; at a
  // pitch of 20 the kick is -90. It replaces the kick of a switch in progress.
  if (h.state == STATE_READY || h.state == STATE_SWITCHING) h.kick = EMPTY_HANDS_PITCH - h.pitch;
}
