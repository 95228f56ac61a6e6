/*
 * Gives a placed character one control word per frame and checks what its weapon did to the shared
 * arrays of humans, bullets, grenades, particles, noises and dropped items. The weapon under test
 * sits in slot 1, which is why the checks read index 1 of weapon, magazine and reserve. Effects
 * pile up in those globals, so a test that loops over cases calls SetUp() again before it places
 * the next character. A few tests call the weapon functions directly, without running a frame.
 */
#include "characters_fixture.h"
#include "characters/weapons.h"

namespace characters_test {
namespace {

using Weapons = CharactersTest;

// Both settled values come from the same spread of 20. It settles by one to 19, which weapon 17
// keeps because its spread_max is 25, while weapon 2 is held at its spread_max of 15.
TEST_F(Weapons, SniperRifleFromTheHipShootsWithSpread20) {
  struct Case {
    int weapon, settled;
  } cases[] = {{2, 15}, {17, 19}};
  for (const Case& c : cases) {
    // The case before ended with zoomed set and a shot counted; without a fresh start this would
    // not be a first shot from the hip.
    SetUp();
    int i = place(0, 0, 0, 0, c.weapon);
    player = i;
    run(i, CTRL_FIRE, 1);
    EXPECT_EQ(humans[i].spread, c.settled) << c.weapon;
    EXPECT_EQ(shots_fired, 1);
    EXPECT_FLOAT_EQ(humans[i].kick, 0.06981315f);
    // Through the scope the rifle keeps its settled spread.
    SetUp();
    i = place(0, 0, 0, 0, c.weapon);
    player = i;
    zoomed = 1;
    run(i, CTRL_FIRE, 1);
    EXPECT_EQ(humans[i].spread, weapon_spec(c.weapon).spread_min) << c.weapon;
  }
}

TEST_F(Weapons, ShotIsABulletFromTheEyeWithEffectsAndRecoil) {
  int i = place(2, 3, 0.5f, 1, 7);
  Human& h = humans[i];
  run(i, CTRL_FIRE, 1);
  ASSERT_EQ(live_bullets(), 1);
  const Bullet& b = bullets[0];
  EXPECT_EQ(b.speed, 18);
  EXPECT_EQ(b.damage, 61);
  EXPECT_EQ(b.pierce, 1);
  EXPECT_EQ(b.team, 1);
  EXPECT_EQ(b.owner, OWNER_OTHER);
  // Still the full life: running the character's frame does not age the bullet it has just fired.
  EXPECT_EQ(b.life, BULLET_LIFE);
  EXPECT_NEAR(b.y, 1.9f + 0.039f, 0.05f);
  EXPECT_EQ(h.magazine[1], 29);
  EXPECT_EQ(h.fire_delay, 3);
  EXPECT_EQ(h.spread, 0 + 8 - 1);  // recoil on the spawn's 0, then settling (above spread_min 6)
  EXPECT_EQ(live_particles(TEX_FLASH), 1);
  EXPECT_EQ(live_particles(TEX_SMOKE), 2);
  EXPECT_EQ(live_particles(TEX_CARTRIDGE), 1);
  EXPECT_EQ(count_played(3), 1);
  bool loud = false;
  // The source is the team plus one, here 1 + 1. The whole array is searched so that the check
  // does not depend on which slot the shot's noise took.
  for (const NoiseEvent& e : noise_events) loud = loud || (e.radius == 12.0f && e.source == 2);
  EXPECT_TRUE(loud);
  // The fire delay holds the next shot back for the weapon's interval.
  run(i, CTRL_FIRE, 2);
  EXPECT_EQ(h.magazine[1], 29);
  // The delay of 3 left by the first shot has run down through 2 and 1 in the two held frames, so
  // this frame fires again.
  run(i, CTRL_FIRE, 1);
  EXPECT_EQ(h.magazine[1], 28);
}

TEST_F(Weapons, MuzzleSitsAtTheWeaponOffset) {
  int i = place(0, 0, 0, 0, 2);
  Human& h = humans[i];
  // With the feet at height zero, m.y is the offset's own height.
  h.y = 0;
  Vec3 m = weapon_point(h, weapon_spec(2).muzzle_offset);
  EXPECT_NEAR(m.x, 0.09f, 1e-5f);
  EXPECT_NEAR(m.y, 1.75f, 1e-5f);
  EXPECT_NEAR(m.z, 1.2f, 1e-5f);
  // A quarter turn carries the forward offset onto +x and the sideways one onto -z, so (x 0.09, z
  // 1.2) becomes (x 1.2, z -0.09). A wrong sign in the rotation shows up here but not at yaw 0.
  h.yaw = 1.570796f;  // facing +x
  m = weapon_point(h, weapon_spec(2).muzzle_offset);
  EXPECT_NEAR(m.x, 1.2f, 1e-4f);
  EXPECT_NEAR(m.z, -0.09f, 1e-4f);
}

TEST_F(Weapons, SilencedShotIsQuiet) {
  int i = place(0, 0, 0, 0, 3);
  run(i, CTRL_FIRE, 1);
  bool quiet = false;
  for (const NoiseEvent& e : noise_events) quiet = quiet || e.radius == 3.0f;
  EXPECT_TRUE(quiet);
  for (const Particle& p : particles) {
    // Smoke and cartridges share this array, and a slot with no life left is free, so both tests
    // are needed to pick out the flash.
    if (p.life && p.texture == TEX_FLASH) {
      EXPECT_FLOAT_EQ(p.size, 0.06f);
    }
  }
}

struct ReloadCase {
  int weapon, magazine, reserve, want_magazine, want_reserve;
};

TEST_F(Weapons, ReloadArithmetic) {
  // The new magazine is the smaller of the magazine size and the reserve, and the reserve loses
  // that many. Weapon 1 holds 25: from a reserve of 10 it gets 10 and leaves 0, and from 60 it
  // gets 25 and leaves 35.
  const ReloadCase cases[] = {
      {17, 1, 5, 1, 4},    // a full magazine may be reloaded too
      {1, 7, 10, 10, 0},   // the old magazine's rounds are thrown away
      {1, 0, 60, 25, 35},
  };
  for (const ReloadCase& c : cases) {
    SetUp();
    int i = place(0, 0, 0, 0, c.weapon);
    Human& h = humans[i];
    h.magazine[1] = (uint8_t)c.magazine;
    h.reserve[1] = (uint8_t)c.reserve;
    run(i, CTRL_RELOAD, 1);
    EXPECT_EQ(h.state, STATE_RELOADING);
    EXPECT_FLOAT_EQ(h.kick, -0.34906578f);
    // Starts at one because the frame that took the reload command counts too; weapon 17 with its
    // 60 reload frames therefore ends at 61.
    int frames = 1;
    // The limit makes a reload that never ends fail the frame count instead of hanging the test.
    while (h.state == STATE_RELOADING && frames < 500) {
      run(i, CTRL_FIRE, 1);  // no shot while reloading
      frames++;
    }
    SCOPED_TRACE(c.weapon);
    EXPECT_EQ(frames, weapon_spec(c.weapon).reload_frames + 1);
    EXPECT_EQ(h.magazine[1], c.want_magazine);
    EXPECT_EQ(h.reserve[1], c.want_reserve);
    EXPECT_EQ(live_bullets(), 0);
  }
  // Nothing to reload with: no reload.
  int i = place(3, 3, 0, 0, 1);
  humans[i].reserve[1] = 0;
  run(i, CTRL_RELOAD, 1);
  EXPECT_EQ(humans[i].state, STATE_READY);
}

TEST_F(Weapons, SwitchingToAnEmptySlotTakesTenFrames) {
  int i = place(0, 0, 0, 0, 7);
  Human& h = humans[i];
  player = i;
  zoomed = 1;
  run(i, CTRL_SWITCH_WEAPON, 1);
  EXPECT_EQ(h.state, STATE_SWITCHING);
  // The slot changes in the very frame of the command; the switching state only holds the
  // character back afterwards.
  EXPECT_EQ(h.slot, 0);
  EXPECT_EQ(zoomed, 0);
  EXPECT_FLOAT_EQ(h.kick, -20 * 0.01745329f);
  int frames = 1;
  while (h.state == STATE_SWITCHING) {
    run(i, CTRL_SWITCH_WEAPON, 1);  // no second switch while switching
    frames++;
  }
  // The frame of the command plus ten more. Had a held command been obeyed again, the slot checked
  // next could have gone back to 1.
  EXPECT_EQ(frames, 11);
  EXPECT_EQ(h.slot, 0);
  EXPECT_EQ(h.spread, 0);
}

TEST_F(Weapons, FireModeExchangesThePistolModes) {
  int i = place(0, 0, 0, 0, 4);
  Human& h = humans[i];
  // A count that is not a full magazine, so a mode change that refilled the weapon would be
  // noticed.
  h.magazine[1] = 3;
  run(i, CTRL_FIRE_MODE, 1);
  EXPECT_EQ(h.weapon[1], 16);
  EXPECT_EQ(h.magazine[1], 3);
  run(i, CTRL_FIRE_MODE, 1);
  EXPECT_EQ(h.weapon[1], 4);
  h.weapon[1] = 7;
  run(i, CTRL_FIRE_MODE, 1);
  EXPECT_EQ(h.weapon[1], 7);
}

TEST_F(Weapons, FireIntervalOneFiresEveryFrame) {
  int i = place(0, 0, 0, 0, 16);
  run(i, CTRL_FIRE, 5);
  EXPECT_EQ(humans[i].magazine[1], 17 - 5);
  // An empty magazine does nothing at all.
  humans[i].magazine[1] = 0;
  // Clears away the five bullets fired above, which would otherwise spoil the count.
  reset_bullets();
  run(i, CTRL_FIRE, 3);
  EXPECT_EQ(live_bullets(), 0);
  // Pulling the trigger on an empty magazine does not start a reload either.
  EXPECT_EQ(humans[i].state, STATE_READY);
}

TEST_F(Weapons, ShotgunCountsOneShotForSixPellets) {
  int i = place(0, 0, 0, 0, 19);
  player = i;
  run(i, CTRL_FIRE, 1);
  EXPECT_EQ(shots_fired, 1);
  EXPECT_EQ(live_bullets(), 6);
  // The array was empty, so the pellets fill slots 0 to 5 in firing order: the first three fly at
  // 9, the rest at 8.
  for (int k = 0; k < 6; k++) {
    EXPECT_EQ(bullets[k].owner, OWNER_PLAYER_PELLET);
    EXPECT_EQ(bullets[k].damage, 26);
    EXPECT_EQ(bullets[k].speed, k < 3 ? 9 : 8);
  }
}

TEST_F(Weapons, CaseBombThrowAndRefill) {
  int i = place(0, 0, 0, 0, 13);
  Human& h = humans[i];
  player = i;
  // One in the magazine and one in reserve allow two throws. The first refills the magazine from
  // the reserve; the second finds nothing left, and the slot turns to weapon 0, empty hands.
  h.reserve[1] = 1;
  run(i, CTRL_FIRE, 1);
  EXPECT_EQ(grenades[0].active, 1);
  EXPECT_EQ(grenades[0].by_player, 1);
  EXPECT_EQ(live_bullets(), 0);
  EXPECT_EQ(h.weapon[1], 13);
  EXPECT_EQ(h.magazine[1], 1);  // refilled from the reserve in the same frame
  EXPECT_EQ(h.reserve[1], 0);
  EXPECT_FLOAT_EQ(h.kick, 0.34906578f);
  run(i, 0, 1);
  run(i, CTRL_FIRE, 1);
  EXPECT_EQ(grenades[1].active, 1);
  EXPECT_EQ(h.weapon[1], 0);  // the last one is gone
}

TEST_F(Weapons, DropThrowsTheWeaponForward) {
  int i = place(0, 0, 0, 0, 9);
  Human& h = humans[i];
  // The rounds travel with the dropped weapon: the item must show this 12, and the hands must keep
  // none.
  h.magazine[1] = 12;
  run(i, CTRL_DROP_WEAPON, 1);
  EXPECT_EQ(h.weapon[1], 0);
  EXPECT_EQ(h.magazine[1], 0);
  EXPECT_EQ(h.reserve[1], 0);
  ASSERT_EQ(live_weapon_items(), 1);
  EXPECT_EQ(weapon_items[0].weapon, 9);
  EXPECT_EQ(weapon_items[0].magazine, 12);
  EXPECT_EQ(weapon_items[0].reserve, 40);
  // The character faces yaw 0, which is +z, so forward means a positive z speed.
  EXPECT_GT(weapon_items[0].vel_z, 0);
}

TEST_F(Weapons, BiterBitesEnemiesInFrontOnly) {
  // Type 29 with no weapon is a biter facing +z. The friend stands nearer than the enemy and the
  // third character is an enemy at its back, so picking simply the nearest one would fail.
  int a = place(0, 0, 0, 0, 0, 29);
  int enemy = place(0, 0.45f, 3.141592f, 1, 0);
  int friend_ = place(0.1f, 0.35f, 0, 0, 0);
  int behind = place(0, -0.3f, 0, 1, 0);
  // Keep them where they are: no pushing apart in this test.
  for (int k : {enemy, friend_, behind}) humans[k].hit_points = 1000;
  humans[a].control = CTRL_FIRE;
  bite(a);
  EXPECT_GE(1000 - humans[enemy].hit_points, 15);
  EXPECT_LE(1000 - humans[enemy].hit_points, 19);
  EXPECT_EQ(humans[enemy].hit_from, 179);  // the biter's heading plus (the game's) pi
  EXPECT_EQ(humans[friend_].hit_points, 1000);
  EXPECT_EQ(humans[behind].hit_points, 1000);
  EXPECT_EQ(live_particles(TEX_BLOOD), 3);
  EXPECT_EQ(count_played(5), 1);
  // Only the unarmed attacker kind bites.
  humans[a].type = 0;
  bite(a);
  // The loss must not have grown: a second bite would bring it to at least 30, well past the upper
  // limit of 19.
  EXPECT_GE(1000 - humans[enemy].hit_points, 15);
  EXPECT_LE(1000 - humans[enemy].hit_points, 19);
}

// The result is the heading turned by half a circle, in whole degrees between -180 and 180. A
// heading of 90 degrees becomes 270, which is the same direction as -90.
TEST_F(Weapons, HitFromReadsTheOppositeHeading) {
  EXPECT_EQ(hit_from_heading(0), 179);  // the game's pi is just under 180 degrees
  EXPECT_EQ(hit_from_heading(1.570796f), -89);  // -90 cut to the grid, then truncated
  EXPECT_EQ(hit_from_heading(-1.570796f), 89);
}

TEST_F(Weapons, EmptyHandsAreHeldLow) {
  int i = place(0, 0, 0, 0, 0);
  player = i;
  humans[i].pitch = 0.3f;
  apply_empty_hands_pose();
  // The pitch is subtracted so that pitch and kick add up to 70 degrees down wherever the player
  // looks.
  EXPECT_FLOAT_EQ(humans[i].kick, -1.2217302f - 0.3f);
  humans[i].weapon[1] = 7;
  humans[i].kick = 0;
  apply_empty_hands_pose();
  EXPECT_EQ(humans[i].kick, 0);
}

TEST_F(Weapons, AimErrorIsAWholeNumberOfUnits) {
  Human h{};
  h.spread = 3;
  h.move_spread = 2;
  for (int k = 0; k < 200; k++) {
    float e = aim_error(h) / SPREAD_UNIT;
    EXPECT_NEAR(e, std::round(e), 1e-3f);
    // The error stays within the sum of both spreads, 3 + 2 units; the small excess allows for
    // float rounding.
    EXPECT_LE(std::fabs(e), 5.001f);
  }
  h.spread = -100;  // a wrapped spread draws no error rather than dividing by zero or less
  EXPECT_EQ(aim_error(h), 0);
}

}  // namespace
}  // namespace characters_test
