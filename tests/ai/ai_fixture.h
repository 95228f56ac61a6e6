// Hand-made scenes for the behaviour tests: blocks written straight into the block table, map
// points written straight into the point table, characters placed by hand, and every table the
// pass reads cleared between tests.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "flow/mission_load.h"
#include "support/box_blocks.h"
#include "ai/ai_pass.h"
#include "ai/combat.h"
#include "ai/perception.h"
#include "ai/routes.h"
#include "ai/search.h"
#include "characters/bullets.h"
#include "characters/human.h"
#include "characters/movement.h"
#include "characters/tables.h"
#include "objects/grenades.h"
#include "objects/particles.h"
#include "objects/weapon_items.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "state/map_points.h"
#include "state/noise.h"
#include "world/block_map.h"
#include "world/collision.h"
#include "world/vector_math.h"

namespace ai_test {

constexpr float DEG = DEGREE_F;

using box_blocks::box;
using box_blocks::set_blocks;

// A floor whose top is y = 0, 120 x 120 units around the origin.
inline Block floor_slab() { return box(-60, -1, -60, 60, 0, 60); }

inline MapPoint point(float x, float z, int kind, int param1, int param2, float yaw = 0,
                      int tag = 0, float y = 0) {
  MapPoint p{};
  p.x = x;
  p.y = y;
  p.z = z;
  p.yaw = yaw;
  p.kind = static_cast<int16_t>(kind);
  p.param1 = static_cast<int16_t>(param1);
  p.param2 = static_cast<int16_t>(param2);
  p.tag = static_cast<int16_t>(tag);
  return p;
}

inline void set_points(std::initializer_list<MapPoint> list) {
  std::memset(map_points, 0, sizeof map_points);
  map_point_count = 0;
  for (const MapPoint& p : list) map_points[map_point_count++] = p;
}

// Bits that steer: turning, moving and walking.
constexpr uint16_t STEER_BITS = CTRL_TURN_LEFT | CTRL_TURN_RIGHT | CTRL_FORWARD | CTRL_BACKWARD |
                                CTRL_STRAFE_LEFT | CTRL_STRAFE_RIGHT | CTRL_WALK;

class AiTest : public ::testing::Test {
 public:
  void SetUp() override {
    set_blocks({floor_slab()});
    std::memset(humans, 0, sizeof humans);
    std::memset(ai_states, 0, sizeof ai_states);
    std::memset(jump_cooldown, 0, sizeof jump_cooldown);
    clear_world_tables();
    set_points({});
    player = -1;
    ai_drives_player = false;
    extra_probes = 0;
    config = ConfigData{};
    game_srand(1234);
    update_ai(0);
  }
  void TearDown() override { ai_drives_player = false; }

  // A character on the floor at (x, z) facing `yaw`, level aim, weapon in slot 1 (slot 0 empty),
  // with the given skill (0 keeps the type's).
  static int place(float x, float z, float yaw, int team, int weapon, int skill = 0, int type = 0,
                   int route = -1) {
    int i = spawn_human(x, 0, z, yaw, static_cast<int8_t>(type), static_cast<int8_t>(team), 0,
                        static_cast<int8_t>(weapon), static_cast<int16_t>(route));
    humans[i].pitch = 0;
    if (skill) humans[i].skill = static_cast<int8_t>(skill);
    return i;
  }

  // How many draws `call` made from `seed`: the two draws that follow it are looked up in a
  // fresh replay of the same sequence.
  template <typename F>
  static int draws_made(unsigned seed, F call) {
    game_srand(seed);
    call();
    int a = game_rand();
    int b = game_rand();
    game_srand(seed);
    int prev = game_rand();
    for (int n = 0; n < 10000; n++) {
      int cur = game_rand();
      if (prev == a && cur == b) return n;
      prev = cur;
    }
    return -1;
  }
};

}  // namespace ai_test
