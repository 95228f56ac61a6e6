// A fight of all 96 characters on a map made here (a floor and 149 pillars), run for 300 frames
// of the mission update from a fixed seed, must end in exactly the state it ended in before any
// speed work: positions, aims, hit points, life states and rounds of every character, every
// bullet and weapon lying about, the props, the particles and the next random draw. It needs no
// content pack, so only a change of the code moves it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "ai/ai_pass.h"
#include "characters/bullets.h"
#include "characters/human.h"
#include "characters/movement.h"
#include "characters/weapons.h"
#include "flow/mission_load.h"
#include "objects/articles.h"
#include "objects/grenades.h"
#include "objects/particles.h"
#include "objects/weapon_items.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "state/camera.h"
#include "state/map_points.h"
#include "support/box_blocks.h"
#include "world/block_map.h"
#include "world/collision.h"

namespace {

void build_map() { box_blocks::set_pillar_field(); }

// Whatever an earlier test in this process left behind (a mission's points, flags, carried-over
// timers) would play into the fight: start from the zeroed tables of a fresh process.
void forget_earlier_games() {
  std::memset(humans, 0, sizeof humans);
  std::memset(jump_cooldown, 0, sizeof jump_cooldown);
  extra_probes = 0;
  reset_shot_statistics();
  map_point_count = 0;
  std::memset(&config, 0, sizeof config);
  camera_x = camera_y = camera_z = camera_yaw = camera_pitch = camera_roll = 0;
}

// Two teams of 48 in facing ranks between the pillars, skilled and armed, with props between.
void place_battle() {
  forget_earlier_games();
  clear_world_tables();
  update_ai(0);
  static const int8_t types[] = {0, 2, 9, 26, 39, 3};
  for (int i = 0; i < MAX_HUMANS; i++) {
    int team = i % 2, rank = i / 2;
    float x = -33 + (rank % 12) * 6.0f, z = (team ? 14.5f : -14.5f) + (rank / 12) * (team ? 3 : -3);
    spawn_human(x, 0.05f, z, team ? 3.14159f : 0.0f, types[i % 6], (int8_t)team, -1, -1, -1);
  }
  for (int a = 0; a < 20; a++) spawn_article(-30 + a * 3.0f, 0.3f, (a % 3 - 1) * 2.0f, 0, a % 12, 1);
  player = -1;
}

void mission_update() {
  update_ai(1);
  update_particles();
  update_decals();
  update_humans();
  update_grenades();
  update_bullets();
  update_weapon_items();
  update_articles();
  apply_empty_hands_pose();
}

struct Hash {
  uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const uint8_t*>(p)[i]) * 1099511628211ull;
  }
  template <typename T>
  void add(const T& v) {
    bytes(&v, sizeof v);
  }
};

// Field by field: padding bytes are not state.
uint64_t battle_state() {
  Hash s;
  for (const Human& h : humans) {
    for (float v : {h.x, h.y, h.z, h.yaw, h.pitch, h.tilt, h.body_yaw, h.vel_x, h.vel_y, h.vel_z})
      s.add(v);
    for (int v : {(int)h.state, (int)h.hit_points, (int)h.slot, (int)h.weapon[0], (int)h.weapon[1],
                  (int)h.magazine[0], (int)h.magazine[1], (int)h.reserve[0], (int)h.reserve[1],
                  (int)h.control, (int)h.spread, (int)h.anim_frame, (int)h.hit_from})
      s.add(v);
  }
  for (const Bullet& b : bullets)
    for (float v : {b.x, b.y, b.z, b.yaw, b.pitch, (float)b.life, (float)b.damage, (float)b.pierce})
      s.add(v);
  for (const WeaponItem& w : weapon_items)
    for (float v : {w.x, w.y, w.z, (float)w.weapon, (float)w.magazine, (float)w.falling}) s.add(v);
  for (const Article& a : articles)
    for (float v : {a.x, a.y, a.z, a.pitch, a.yaw, (float)a.condition}) s.add(v);
  for (const Particle& p : particles)
    for (float v : {p.x, p.y, p.z, p.size, (float)p.alpha, (float)p.life}) s.add(v);
  for (const AiState& a : ai_states) {
    s.add((int)a.mode);
    s.add((int)a.target);
  }
  for (int v : {(int)shots_fired, (int)shots_hit, (int)kills, (int)head_shots}) s.add(v);
  s.add(game_rand());
  return s.h;
}

// Taken before the speed work; a code change that moves any of it changes the game.
constexpr uint64_t EXPECTED_STATE = 0x8d6d3b21bc2b9af5ull;

TEST(SyntheticBattle, EndsInTheStateTakenBefore) {
  build_map();
  game_srand(2024);
  place_battle();
  config.blood_effects = 1;
  ai_drives_player = false;
  int alive_at_start = 0, alive_at_end = 0, most_bullets = 0;
  for (const Human& h : humans) alive_at_start += is_alive(h);
  for (int f = 0; f < 300; ++f) {
    mission_update();
    int live = 0;
    for (const Bullet& b : bullets) live += b.life > 0;
    if (live > most_bullets) most_bullets = live;
  }
  for (const Human& h : humans) alive_at_end += is_alive(h);
  // The run is a real fight, or the state would say little.
  EXPECT_EQ(alive_at_start, MAX_HUMANS);
  EXPECT_LT(alive_at_end, MAX_HUMANS);
  EXPECT_GT(most_bullets, 20);
  uint64_t state = battle_state();
  EXPECT_EQ(state, EXPECTED_STATE) << std::hex << "state 0x" << state;
}

}  // namespace
