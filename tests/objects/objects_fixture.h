// Small hand-made worlds for the object tests: boxes written straight into the block table, a
// recorder in place of the sound library, and every object table cleared between tests.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "flow/mission_load.h"
#include "support/box_blocks.h"
#include "characters/human.h"
#include "objects/articles.h"
#include "objects/grenades.h"
#include "objects/particles.h"
#include "objects/weapon_items.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "sound/sound.h"
#include "state/camera.h"
#include "state/noise.h"
#include "world/block_map.h"

namespace objects_test {

using box_blocks::box;
using box_blocks::set_blocks;

// A floor slab whose top is y = 0, 40 x 40 units around the origin.
inline Block floor_slab() { return box(-20, -1, -20, 20, 0, 20); }

struct PlayedSound {
  int slot, volume;
};
inline std::vector<PlayedSound> played;
inline void record_play(int slot, int volume, int) { played.push_back({slot, volume}); }

// The camera sits far from everything unless a test moves it, so volumes are checked through
// sound_volume_at where the distance matters.
class ObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_blocks({});
    std::memset(humans, 0, sizeof humans);
    clear_world_tables();
    player = -1;
    game_srand(1234);
    config.blood_effects = 1;
    config.sound_on = 1;
    sound_library.play = record_play;
    played.clear();
    camera_x = camera_y = camera_z = 0.0f;
  }
  void TearDown() override {
    sound_library.play = nullptr;
    config.sound_on = 0;
  }

  // An alive character of an ordinary type standing at (x, y, z).
  static Human& place_human(int i, float x, float y, float z, int team = 0) {
    Human& h = humans[i];
    h = Human{};
    h.x = x;
    h.y = y;
    h.z = z;
    h.state = STATE_READY;
    h.type = 0;
    h.team = (int8_t)team;
    h.hit_points = 1000;
    h.hit_from = HIT_FROM_NONE;
    return h;
  }

  static int live_particles() {
    int n = 0;
    for (const Particle& p : particles) n += p.life != 0;
    return n;
  }
};

}  // namespace objects_test
