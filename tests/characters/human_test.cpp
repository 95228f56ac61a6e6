/*
 * Spawns characters into the shared humans table and runs one update, checking which fields each
 * step writes and which it leaves alone. The fixture zeroes the table before each test, so the
 * first spawn lands in record 0; loops inside a test call reset_humans to get that record back.
 */
#include "characters_fixture.h"

namespace characters_test {
namespace {

using HumanSpawn = CharactersTest;

TEST_F(HumanSpawn, FieldByField) {
  Human& old = humans[0];
  // The leftovers make the difference visible: tilt, vel_y, fire_delay, spread and control must be
  // overwritten, while kick must come through as 0.5.
  old.kick = 0.5f;  // not set by the spawn
  old.tilt = 1;
  old.vel_y = -0.3f;
  old.fire_delay = 4;
  old.spread = 9;
  old.control = 0xffff;
  // Passing -1 for both weapons selects the type's defaults, here 18 and 8.
  int i = spawn_human(1, 2, 3, 0.25f, 0, 4, -1, -1, 17);
  ASSERT_EQ(i, 0);
  const Human& h = humans[i];
  EXPECT_EQ(h.x, 1);
  EXPECT_EQ(h.y, 2);
  EXPECT_EQ(h.z, 3);
  EXPECT_EQ(h.yaw, 0.25f);
  EXPECT_EQ(h.body_yaw, 0.25f);
  EXPECT_EQ(h.tilt, 0);
  EXPECT_FLOAT_EQ(h.pitch, -0.5235987f);
  EXPECT_EQ(h.kick, 0.5f);
  EXPECT_EQ(h.vel_y, 0);
  EXPECT_EQ(h.state, STATE_READY);
  EXPECT_EQ(h.team, 4);
  EXPECT_EQ(h.hit_points, 120);
  EXPECT_EQ(h.skill, 4);
  EXPECT_EQ(h.slot, 1);
  EXPECT_EQ(h.fire_delay, 0);
  EXPECT_EQ(h.spread, 0);
  EXPECT_EQ(h.weapon[0], 18);
  EXPECT_EQ(h.weapon[1], 8);
  EXPECT_EQ(h.magazine[0], 20);
  EXPECT_EQ(h.reserve[0], 40);
  EXPECT_EQ(h.control, 0);
  EXPECT_EQ(h.route_point, 17);
  EXPECT_EQ(h.hit_from, HIT_FROM_NONE);
}

struct WeaponCase {
  int type, w0, w1;
  int want_w0, want_w1, want_mag1, want_reserve1;
};

TEST_F(HumanSpawn, WeaponsAndRounds) {
  const WeaponCase cases[] = {
      {0, 12, 12, 12, 12, 100, 200},  // 200 spare rounds still fit the 8-bit reserve
      {13, -1, -1, 0, 0, 0, 0},       // a type without default weapons
      {0, 0, 17, 0, 17, 1, 2},
      {0, -2, 23, 0, 0, 0, 0},        // not rows of the weapon table: empty hands
      {0, 100, -128, 0, 0, 0, 0},
  };
  for (const WeaponCase& c : cases) {
    reset_humans();
    int i = spawn_human(0, 0, 0, 0, (int8_t)c.type, 0, (int8_t)c.w0, (int8_t)c.w1, 0);
    const Human& h = humans[i];
    SCOPED_TRACE(testing::Message() << c.type << " " << c.w0 << " " << c.w1);
    EXPECT_EQ(h.weapon[0], c.want_w0);
    EXPECT_EQ(h.weapon[1], c.want_w1);
    EXPECT_EQ(h.magazine[1], c.want_mag1);
    EXPECT_EQ(h.reserve[1], c.want_reserve1);
  }
}

TEST_F(HumanSpawn, TypeOutsideTheTableSpawnsAsTypeZero) {
  for (int t : {-1, 43, 127}) {
    reset_humans();
    int i = spawn_human(0, 0, 0, 0, (int8_t)t, 0, -1, -1, 0);
    EXPECT_EQ(humans[i].type, 0) << t;
    EXPECT_EQ(humans[i].hit_points, 120) << t;
  }
}

TEST_F(HumanSpawn, FullTableReturnsZeroAndResetKeepsFields) {
  // Each x equals its index, so a record can be recognised after the reset.
  for (int k = 0; k < MAX_HUMANS; k++) EXPECT_EQ(spawn_human(k, 0, 0, 0, 0, 0, -1, -1, 0), k);
  humans[5].hit_points = 7;
  // Zero is also a valid index, so the return value alone doesn't show that the table was full; x
  // 99 or type 13 in record 0 would reveal an overwrite.
  EXPECT_EQ(spawn_human(99, 0, 0, 0, 13, 1, -1, -1, 0), 0);
  EXPECT_EQ(humans[0].x, 0);   // nothing overwritten
  EXPECT_EQ(humans[0].type, 0);
  reset_humans();
  for (const Human& h : humans) EXPECT_EQ(h.state, STATE_FREE);
  EXPECT_EQ(humans[5].hit_points, 7);
  EXPECT_EQ(humans[5].x, 5);
}

using HumanUpdate = CharactersTest;

TEST_F(HumanUpdate, KickHalvesTimerWrapsFreeRecordsUntouched) {
  int i = place(0, 0, 0, 0, 0);
  humans[i].kick = 0.4f;
  // 255 is the top of the 8-bit range, so one step wraps it to 0.
  humans[i].state_timer = 255;
  humans[3].kick = 0.4f;  // free
  humans[3].state_timer = 9;
  update_humans();
  EXPECT_FLOAT_EQ(humans[i].kick, 0.2f);
  EXPECT_EQ(humans[i].state_timer, 0);
  EXPECT_EQ(humans[3].kick, 0.4f);
  EXPECT_EQ(humans[3].state_timer, 9);
}

}  // namespace
}  // namespace characters_test
