// The objects inside a running mission frame: characters throw, bullets strike props, bodies
// drop their weapons, all through the real updates in the frame's order.
#include <cmath>

#include "characters/bullets.h"
#include "characters/tables.h"
#include "objects_fixture.h"

namespace objects_test {
namespace {

class SceneTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    set_blocks({floor_slab()});
    reset_shot_statistics();
  }
  // The object and character steps of a mission frame, in their order.
  static void frame() {
    update_particles();
    if (config.blood_effects) update_decals();
    update_humans();
    update_grenades();
    update_bullets();
    update_weapon_items();
    update_articles();
  }
};

TEST_F(SceneTest, ThrownCaseBombHurtsThrowerAndNeighbourAndTheBodiesDropTheirWeapons) {
  int thrower = spawn_human(0, 0, 0, 0, 0, 0, 0, WEAPON_CASE_BOMB, 0);
  int enemy = spawn_human(0, 0, 2, 3.141592f, 0, 1, 0, 1, 0);
  int far_away = spawn_human(18, 0, 18, 0, 0, 1, 0, 1, 0);  // 25 away
  player = thrower;
  humans[thrower].control = CTRL_FIRE;
  frame();
  EXPECT_GE(live_particles(), 6);
  EXPECT_LT(humans[enemy].hit_points, 1);
  EXPECT_LT(humans[thrower].hit_points, 1);  // the thrower is not spared
  EXPECT_EQ(humans[far_away].hit_points, human_type(0).hit_points);
  EXPECT_EQ(kills, 2);  // the player's bomb: the enemy and the thrower itself
  for (int f = 0; f < 200; f++) frame();
  EXPECT_EQ(humans[enemy].state, STATE_DEAD);
  int lying = 0;
  for (const WeaponItem& w : weapon_items) {
    if (w.weapon == 0) continue;
    lying++;
    EXPECT_EQ(w.falling, 0);
    EXPECT_LE(w.y, 0.08f + 1e-5f);
    EXPECT_GE(w.y, -0.01f - 1e-5f);
  }
  EXPECT_GE(lying, 1);  // at least the enemy's rifle
}

TEST_F(SceneTest, BulletsKnockACanOverAndItIsGoneAfterTheTumble) {
  int can = spawn_article(0, 1.5f, 5, 0, 0, 1);
  ASSERT_EQ(can, 0);
  const float can_y = articles[can].y;
  // A rifle bullet from 4 units away, level with the can.
  int b = spawn_bullet(0, can_y, 1, 0, 0, 4, 40, 30, 0, 1);
  ASSERT_GE(b, 0);
  int frames = 0;
  while (articles[can].condition > 0 && frames < 10) {
    frame();
    frames++;
  }
  EXPECT_EQ(frames, 4);  // 4 units at one unit per frame
  // The tumble began in the frame the bullet struck: 24 frames to go.
  EXPECT_EQ(articles[can].condition, -ARTICLE_TUMBLE_FRAMES + 1);
  for (int f = 1; f < ARTICLE_TUMBLE_FRAMES; f++) {
    ASSERT_LT(articles[can].condition, 0);
    frame();
  }
  EXPECT_EQ(articles[can].condition, 0);
  EXPECT_LT(bullets[b].damage, 30);  // the bullet flew on, weakened
}

}  // namespace
}  // namespace objects_test
