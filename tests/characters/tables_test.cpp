/*
 * Pins chosen rows of the weapon, human type and skin tables to values written out by hand, so an
 * edit that shifts a row or column fails here. The tests read through the accessors by number and
 * change nothing, so their order does not matter. The last one goes past both ends of the tables,
 * where the accessors fall back to row zero.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "characters/tables.h"

namespace {

// The rows below fill these fields by position, so a new field needs its value at the same place
// in each row.
struct WeaponRow {
  int w, damage, magazine, fire_interval, reload, semi_auto, scope, spread_min, spread_max;
};

TEST(WeaponTable, RowsWithSpecialRoles) {
  const WeaponRow rows[] = {
      {0, 0, 0, 0, 0, 0, 0, 0, 0},        // empty hands never spread
      {2, 85, 20, 5, 58, 1, 2, 1, 15},    // sniper rifle
      {13, 0, 1, 0, 0, 1, 0, 6, 20},      // case bomb: one per press
      {16, 35, 17, 1, 20, 0, 0, 22, 50},  // the full-auto pistol mode
      {17, 90, 1, 6, 60, 1, 2, 0, 25},    // reload after every shot
      {19, 100, 8, 15, 100, 1, 0, 22, 25},
      {22, 40, 11, 5, 38, 1, 0, 12, 15},
  };
  for (const WeaponRow& r : rows) {
    const WeaponSpec& w = weapon_spec(r.w);
    SCOPED_TRACE(r.w);
    EXPECT_EQ(w.damage, r.damage);
    EXPECT_EQ(w.magazine_size, r.magazine);
    EXPECT_EQ(w.fire_interval, r.fire_interval);
    EXPECT_EQ(w.reload_frames, r.reload);
    EXPECT_EQ(w.semi_auto, r.semi_auto);
    EXPECT_EQ(w.scope, r.scope);
    EXPECT_EQ(w.spread_min, r.spread_min);
    EXPECT_EQ(w.spread_max, r.spread_max);
  }
  // Geometry and the columns after it, in storage order.
  const WeaponSpec& w13 = weapon_spec(13);
  EXPECT_EQ(w13.hold_offset[1], -2);
  EXPECT_EQ(w13.muzzle_offset[2], 57);
  EXPECT_EQ(w13.model_scale, 50);
  const WeaponSpec& w3 = weapon_spec(3);
  EXPECT_EQ(w3.silenced, 1);
  EXPECT_EQ(w3.sound, 9);
  EXPECT_EQ(w3.volume, 90);
  EXPECT_EQ(weapon_spec(11).sound, 13);
  EXPECT_EQ(weapon_spec(20).model, 58);
  EXPECT_EQ(weapon_spec(1).eject_up, 7);
}

TEST(WeaponTable, NamesArePaddedWhereTheyShouldBe) {
  // The comparison counts trailing spaces: NONE and CASE are filled up to twelve characters, while
  // CASE BOMB stays at its own nine.
  EXPECT_STREQ(weapon_name(0), "NONE        ");
  EXPECT_STREQ(weapon_name(15), "CASE        ");
  EXPECT_STREQ(weapon_name(13), "CASE BOMB");
  EXPECT_STREQ(weapon_name(22), "H&K HK45");
}

TEST(HumanTypeTable, SpecialTypes) {
  EXPECT_EQ(human_type(10).hit_points, 2500);
  EXPECT_EQ(human_type(10).kind, KIND_MACHINE);
  for (int t = 29; t <= 31; t++) EXPECT_EQ(human_type(t).hit_points, 1000);
  EXPECT_EQ(human_type(32).hit_points, 950);
  for (int t = 29; t <= 32; t++) EXPECT_EQ(human_type(t).kind, KIND_BITER);
  // With type 10 already known to be a machine, a total of one proves that no other type is.
  int machines = 0;
  for (int t = 0; t < HUMAN_TYPE_COUNT; t++) machines += human_type(t).kind == KIND_MACHINE;
  EXPECT_EQ(machines, 1);
  for (int t : {13, 15, 18, 19, 20, 21, 22, 23, 24, 25, 29, 30, 31, 32, 33, 36, 41}) {
    EXPECT_EQ(human_type(t).weapon0, 0) << t;
    EXPECT_EQ(human_type(t).weapon1, 0) << t;
  }
  EXPECT_EQ(human_type(42).skill, 5);
  EXPECT_EQ(human_type(42).weapon0, 3);
  EXPECT_STREQ(skin_texture_path(human_type(10).texture), "./data/model/robot.bmp");
  // Takes a texture number, not a human type: type 10 above goes through its texture field first.
  EXPECT_STREQ(skin_texture_path(29), "./data/model/quillan.bmp");
}

// Mission files can name any number; the accessors never read past their tables.
TEST(Tables, NumbersOutsideTheTablesReadRowZero) {
  for (int w : {-1, 23, 127, -128}) {
    // Comparing addresses proves that row zero itself comes back, not another row with equal
    // values. Number 22 is the last real weapon, so 23 is the first to fall back.
    EXPECT_EQ(&weapon_spec(w), &weapon_spec(0)) << w;
    EXPECT_STREQ(weapon_name(w), "NONE        ");
  }
  for (int t : {-1, 43, 100}) EXPECT_EQ(&human_type(t), &human_type(0)) << t;
  for (int i : {-1, 30}) EXPECT_STREQ(skin_texture_path(i), skin_texture_path(0));
}

}  // namespace
