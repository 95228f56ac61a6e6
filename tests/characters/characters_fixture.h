// Small hand-made worlds for the character tests: boxes and ramps written straight into the
// block table, a recorder in place of the sound library, and every table the characters touch
// cleared between tests.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "flow/mission_load.h"
#include "support/box_blocks.h"
#include "characters/bullets.h"
#include "characters/human.h"
#include "characters/movement.h"
#include "characters/player_control.h"
#include "characters/tables.h"
#include "objects/articles.h"
#include "objects/grenades.h"
#include "objects/particles.h"
#include "objects/weapon_items.h"
#include "shell/keys.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "sound/sound.h"
#include "state/camera.h"
#include "state/noise.h"
#include "world/block_map.h"
#include "world/collision.h"

namespace characters_test {

using box_blocks::box;
using box_blocks::ramp;
using box_blocks::set_blocks;

// A floor whose top is y = 0, 40 x 40 units around the origin.
inline Block floor_slab() { return box(-20, -1, -20, 20, 0, 20); }

inline std::vector<int> played_slots;
inline void record_play(int slot, int, int) { played_slots.push_back(slot); }

inline int count_played(int slot) {
  int n = 0;
  for (int s : played_slots) n += s == slot;
  return n;
}

inline int live_particles(int texture = -1) {
  int n = 0;
  for (const Particle& p : particles) n += p.life != 0 && (texture < 0 || p.texture == texture);
  return n;
}

inline int live_decals() {
  int n = 0;
  for (const Decal& d : decals) n += d.life != 0;
  return n;
}

inline int live_bullets() {
  int n = 0;
  for (const Bullet& b : bullets) n += b.life != 0;
  return n;
}

inline int live_noises() {
  int n = 0;
  for (const NoiseEvent& e : noise_events) n += e.source != 0;
  return n;
}

inline int live_weapon_items() {
  int n = 0;
  for (const WeaponItem& w : weapon_items) n += w.weapon != 0;
  return n;
}

// The key-field index that binds virtual key `vk`.
inline uint8_t key_index_of(int vk) {
  for (int i = 0; i < KEY_INDEX_COUNT; i++)
    if (key_index_table[i] == vk) return static_cast<uint8_t>(i);
  return KEY_INDEX_COUNT - 1;
}

inline void press(int vk) { key_state[vk] = 0x80; }

class CharactersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_blocks({floor_slab()});
    std::memset(humans, 0, sizeof humans);
    std::memset(jump_cooldown, 0, sizeof jump_cooldown);
    std::memset(key_state, 0, sizeof key_state);
    std::memset(prev_key_state, 0, sizeof prev_key_state);
    clear_world_tables();
    reset_shot_statistics();
    player = -1;
    zoomed = 0;
    mouse_dx = mouse_dy = 0;
    mouse_factor = 0;
    extra_probes = 0;
    game_srand(4321);
    config = ConfigData{};
    config.blood_effects = 1;
    config.sound_on = 1;
    sound_library.play = record_play;
    played_slots.clear();
    camera_x = camera_y = camera_z = 0.0f;  // sounds near the origin are heard
  }
  void TearDown() override {
    sound_library.play = nullptr;
    config.sound_on = 0;
  }

  // A character of `type` standing on the floor at (x, z), facing `yaw`, holding `weapon` in
  // slot 1 (slot 0 empty).
  static int place(float x, float z, float yaw, int team, int weapon, int type = 0) {
    int i = spawn_human(x, 0, z, yaw, static_cast<int8_t>(type), static_cast<int8_t>(team), 0,
                        static_cast<int8_t>(weapon), 0);
    humans[i].pitch = 0;
    return i;
  }

  // Runs `frames` character updates with a fixed control word for character i.
  static void run(int i, uint16_t control, int frames) {
    for (int f = 0; f < frames; f++) {
      humans[i].control = control;
      update_humans();
    }
  }

  static float horizontal_speed(const Human& h, float ox, float oz) {
    return std::hypot(h.x - ox, h.z - oz);
  }
};

}  // namespace characters_test
