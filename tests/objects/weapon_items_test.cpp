/*
 * Checks the life of a dropped weapon: it is spawned into a fixed table, falls, lands and is
 * picked up by a character. The tests spawn an item, call update_weapon_items once for each frame,
 * and read the shared tables weapon_items and humans directly. Most take their item from slot 0
 * without looking at the returned index, so the table must be empty before that spawn.
 */
#include <cmath>

#include "objects_fixture.h"

namespace objects_test {
namespace {

class WeaponItemsTest : public ObjectsTest {};

constexpr int RIFLE = 1;
constexpr int BITER_TYPE = 29;

TEST_F(WeaponItemsTest, SpawnTakesTheFirstFreeSlotAndRefusesBadWeapons) {
  EXPECT_EQ(spawn_weapon_item(0, 1, 0, 0.3f, RIFLE, 25, 50, 1.5707963f, 0.15f, 0.02f), 0);
  const WeaponItem& w = weapon_items[0];
  // The angle is a quarter turn, so the whole 0.15 of speed goes to x and none to z.
  EXPECT_NEAR(w.vel_x, 0.15f, 1e-6f);
  EXPECT_NEAR(w.vel_z, 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(w.vel_y, 0.02f);
  EXPECT_EQ(w.falling, 1);
  EXPECT_EQ(w.reserve, 50);
  // A refused weapon number must not use up a slot: the loop below still expects slot 1 next.
  for (int bad : {0, -1, 23, 127}) EXPECT_EQ(spawn_weapon_item(0, 0, 0, 0, bad, 1, 1, 0, 0, 0), -1);
  for (int i = 1; i < MAX_WEAPON_ITEMS; i++)
    ASSERT_EQ(spawn_weapon_item(0, 1, 0, 0, RIFLE, 1, 1, 0, 0, 0), i);
  // A full table refuses the new item and overwrites none.
  EXPECT_EQ(spawn_weapon_item(0, 1, 0, 0, RIFLE, 1, 1, 0, 0, 0), -1);
}

TEST_F(WeaponItemsTest, FallsAtMostPointEighteenPerFrameAndLandsCloseToTheFloor) {
  set_blocks({floor_slab()});
  spawn_weapon_item(0, 6, 0, 0, RIFLE, 1, 1, 0, 0, 0.1f);
  const WeaponItem& w = weapon_items[0];
  float last_y = w.y;
  int frames = 0;
  // The frame cap ends the test with a failure, not a hang, if the item never lands.
  while (w.falling && frames < 200) {
    update_weapon_items();
    frames++;
    EXPECT_LE(last_y - w.y, 0.18f + 1e-5f);
    last_y = w.y;
  }
  ASSERT_EQ(w.falling, 0);
  // The last half-step (at most 0.09) started at least 0.08 up, so it rests between 0.01 inside
  // the floor and 0.08 above it.
  EXPECT_GE(w.y, -0.01f - 1e-5f);
  EXPECT_LE(w.y, 0.08f + 1e-5f);
  EXPECT_FLOAT_EQ(w.vel_y, -0.18f);  // the limit was reached on the way down
  update_weapon_items();
  EXPECT_FLOAT_EQ(w.y, last_y);  // a lying item never moves again
}

TEST_F(WeaponItemsTest, FallingSpeedGrowsByPointZeroThreePerFrame) {
  spawn_weapon_item(0, 50, 0, 0, RIFLE, 1, 1, 0, 0, 0);  // nothing below
  update_weapon_items();
  EXPECT_FLOAT_EQ(weapon_items[0].vel_y, -0.03f);
  // Each half-step moves before it gains speed: the first moves at 0, the second 0.015 x 0.5 =
  // 0.0075. Gaining speed first would give 0.0225.
  EXPECT_FLOAT_EQ(weapon_items[0].y, 50.0f - 0.0075f);  // second half-step moved at -0.015
}

TEST_F(WeaponItemsTest, TossedAgainstAWallSlidesDownToItsFoot) {
  set_blocks({floor_slab(), box(1, 0, -5, 2, 5, 5)});  // wall face at x = 1
  spawn_weapon_item(0.5f, 1.6f, 0, 0, RIFLE, 1, 1, 1.5707963f, 0.15f, 0);
  const WeaponItem& w = weapon_items[0];
  for (int i = 0; i < 100 && w.falling; i++) update_weapon_items();
  ASSERT_EQ(w.falling, 0);
  EXPECT_LT(w.x, 1.0f);
  EXPECT_GT(w.x, 0.8f);  // it got to the wall before dropping
  EXPECT_LE(w.y, 0.08f + 1e-5f);
  EXPECT_GE(w.y, -0.01f - 1e-5f);
}

TEST_F(WeaponItemsTest, OnlyAReadyArmableCharacterWithEmptyHandsOnTheItemPicksItUp) {
  struct Case {
    const char* what;
    uint8_t state;
    int held, type;
    // The item's offset from the character, sideways and up from the feet. The cases put the
    // sideways limit between 0.37 and 0.38, and the upper one between 1.9 and 2.0.
    float dx, item_above_feet;
    bool taken;
  } cases[] = {
      {"ready, empty hands, on it", STATE_READY, 0, 0, 0.0f, 0.05f, true},
      {"just inside reach", STATE_READY, 0, 0, 0.37f, 0.05f, true},
      {"out of reach", STATE_READY, 0, 0, 0.38f, 0.05f, false},
      {"item high at the chest", STATE_READY, 0, 0, 0.0f, 1.9f, true},
      {"item above the head", STATE_READY, 0, 0, 0.0f, 2.0f, false},
      {"standing on a crate beside it", STATE_READY, 0, 0, 0.0f, -0.1f, false},
      {"holding a weapon", STATE_READY, 4, 0, 0.0f, 0.05f, false},
      {"reloading", STATE_RELOADING, 0, 0, 0.0f, 0.05f, false},
      {"switching", STATE_SWITCHING, 0, 0, 0.0f, 0.05f, false},
      {"dying", STATE_DYING, 0, 0, 0.0f, 0.05f, false},
      {"dead", STATE_DEAD, 0, 0, 0.0f, 0.05f, false},
      {"unarmed attacker", STATE_READY, 0, BITER_TYPE, 0.0f, 0.05f, false},
  };
  for (const Case& c : cases) {
    // An item refused in the previous case would otherwise still hold slot 0, which the checks
    // read.
    clear_weapon_items();
    Human& h = place_human(3, 10, 0, 10);
    h.state = c.state;
    // Not zero, so the check for 0 below shows that a pickup restarts the timer.
    h.state_timer = 7;
    h.slot = 1;
    h.weapon[1] = (int8_t)c.held;
    h.type = (int8_t)c.type;
    spawn_weapon_item(10 + c.dx, c.item_above_feet, 10, 0, RIFLE, 17, 34, 0, 0, 0);
    // A lying item does not move, so it stays at the height the case gives.
    weapon_items[0].falling = 0;
    update_weapon_items();
    EXPECT_EQ(weapon_items[0].weapon == 0, c.taken) << c.what;
    if (!c.taken) continue;
    EXPECT_EQ(h.weapon[1], RIFLE);
    EXPECT_EQ(h.magazine[1], 17);
    EXPECT_EQ(h.reserve[1], 34);
    EXPECT_EQ(h.state, STATE_SWITCHING);
    EXPECT_EQ(h.state_timer, 0);
  }
}

TEST_F(WeaponItemsTest, FirstCharacterTakesTheFirstItemAndTheSecondWaits) {
  // A dead character earlier in the table, on the same spot, must not block the pickup.
  place_human(0, 0, 0, 0).state = STATE_DEAD;
  place_human(1, 0, 0, 0).weapon[0] = 0;
  place_human(2, 0, 0, 0);
  humans[1].slot = humans[2].slot = 0;
  spawn_weapon_item(0, 0.05f, 0, 0, RIFLE, 1, 1, 0, 0, 0);
  // A different weapon number shows which of the two items was taken.
  spawn_weapon_item(0, 0.05f, 0, 0, 19, 1, 1, 0, 0, 0);
  weapon_items[0].falling = weapon_items[1].falling = 0;
  humans[2].state = STATE_RELOADING;  // only humans[1] can take anything
  update_weapon_items();
  EXPECT_EQ(humans[1].weapon[0], RIFLE);
  EXPECT_EQ(weapon_items[1].weapon, 19);  // humans[1] is switching now
}

}  // namespace
}  // namespace objects_test
