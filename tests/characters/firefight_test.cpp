#include "characters_fixture.h"

namespace characters_test {
namespace {

using Firefight = CharactersTest;

// Two soldiers of different teams facing each other down a corridor, steered by control words
// alone, as the frame driver runs them: characters, then grenades, bullets, weapon items.
TEST_F(Firefight, TwoTeamsShootEachOtherDead) {
  set_blocks({floor_slab(), box(-3, 0, -3, 3, 4, -2), box(-3, 0, 10, 3, 4, 11)});
  int p = place(0, 0, 0, 0, 9);
  int e = place(0, 8, 3.141592f, 1, 7);
  player = p;
  humans[e].hit_points = 150;
  int frames = 0;
  for (; frames < 600; frames++) {
    for (int i : {p, e})
      humans[i].control = is_alive(humans[i]) ? (humans[i].magazine[1] ? CTRL_FIRE : CTRL_RELOAD) : 0;
    update_particles();
    update_decals();
    update_humans();
    update_grenades();
    update_bullets();
    update_weapon_items();
    if (humans[e].state == STATE_DEAD || humans[p].state == STATE_DEAD) break;
  }
  ASSERT_LT(frames, 600);
  const Human& dead = humans[e].state == STATE_DEAD ? humans[e] : humans[p];
  EXPECT_LT(dead.hit_points, 1);
  EXPECT_NE(dead.tilt, 0);
  EXPECT_EQ(dead.weapon[1], 0);
  EXPECT_GE(live_weapon_items(), 1);  // the dead soldier's weapon lies on the floor
  EXPECT_GT(shots_fired, 0);
  EXPECT_GT(shots_hit, 0);
  EXPECT_LE(shots_hit, shots_fired);
  EXPECT_EQ(kills, humans[e].state == STATE_DEAD || humans[e].state == STATE_DYING ? 1 : 0);
  EXPECT_GT(count_played(5), 0);  // hits
  EXPECT_GT(count_played(3), 0);  // the SCAR-H's and AKS-74U's shot sound
  int stains = live_decals();
  EXPECT_GT(stains, 0);  // blood on the walls behind them
}

}  // namespace
}  // namespace characters_test
