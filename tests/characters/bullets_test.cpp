#include "characters_fixture.h"

namespace characters_test {
namespace {

constexpr float PI = 3.141592f;

class Bullets : public CharactersTest {
 protected:
  // A bullet flying along +z at height y from z0; speed 4 steps of 0.25 per frame.
  static int shoot(float y, float z0, int damage, int pierce, int team, int speed = 4) {
    return spawn_bullet(0, y, z0, 0, 0, speed, 40, damage, pierce, team);
  }
  static void fly(int frames) {
    for (int f = 0; f < frames; f++) update_bullets();
  }
  // A target of team 1 standing on the floor at z, facing the shooter.
  static int target(float z, int type = 0, int hit_points = 1000) {
    int i = place(0, z, PI, 1, 0, type);
    humans[i].hit_points = (int16_t)hit_points;
    return i;
  }
};

struct ZoneCase {
  float height;
  int damage, loss_min, loss_max, spread;
  float knock_back;
};

TEST_F(Bullets, ZonesCostTheirHitPoints) {
  const ZoneCase cases[] = {
      {0.5f, 100, 70, 75, 8, 0.7f},     // legs: damage x 0.7 + 0..5
      {1.4f, 100, 100, 107, 10, 0.8f},  // body: damage + 0..7
      {1.9f, 100, 200, 215, 15, 0.6f},  // head: 2 x damage + 0..15
  };
  for (const ZoneCase& c : cases) {
    for (int seed = 0; seed < 8; seed++) {
      SetUp();
      game_srand(seed);
      int j = target(2);
      shoot(c.height, 0, c.damage, 0, 0);
      fly(3);
      const Human& h = humans[j];
      SCOPED_TRACE(c.height);
      EXPECT_GE(1000 - h.hit_points, c.loss_min);
      EXPECT_LE(1000 - h.hit_points, c.loss_max);
      EXPECT_EQ(h.spread, c.spread);
      EXPECT_NEAR(h.vel_z, 0.25f * c.knock_back, 1e-6f);
      EXPECT_EQ(h.hit_from, 179);  // pi + 0 is just under 180 degrees on the 0.01-degree grid
      EXPECT_EQ(live_bullets(), 0);  // no pierce left: stopped in the body
      EXPECT_EQ(count_played(5), 1);
    }
  }
  // Over the head, past the side: a miss.
  SetUp();
  int j = target(2);
  shoot(2.1f, 0, 100, 0, 0);
  spawn_bullet(0.3f, 1.4f, 0, 0, 0, 4, 40, 100, 0, 0);
  fly(3);
  EXPECT_EQ(humans[j].hit_points, 1000);
}

TEST_F(Bullets, NeverOwnTeamNeverTheDyingOrDead) {
  int mate = place(0, 2, PI, 0, 0);
  humans[mate].hit_points = 1000;
  int dying = target(3);
  humans[dying].state = STATE_DYING;
  int dead = target(4);
  humans[dead].state = STATE_DEAD;
  int live = target(5);
  shoot(1.4f, 0, 50, 0, 0);
  fly(8);
  EXPECT_EQ(humans[mate].hit_points, 1000);
  EXPECT_EQ(humans[dying].hit_points, 1000);
  EXPECT_EQ(humans[dead].hit_points, 1000);
  EXPECT_LT(humans[live].hit_points, 1000);
}

TEST_F(Bullets, PierceTwoPassesTwoBodiesWithTheZoneFactors) {
  int a = target(2);
  int b = target(4);
  int c = target(6);
  int n = shoot(1.4f, 0, 100, 2, 0);
  fly(8);
  EXPECT_LT(humans[a].hit_points, 1000);
  EXPECT_GE(1000 - humans[a].hit_points, 100);
  EXPECT_LE(1000 - humans[a].hit_points, 107);  // hit once, not again on the next steps
  EXPECT_GE(1000 - humans[b].hit_points, 60);   // body factor 0.6
  EXPECT_LE(1000 - humans[b].hit_points, 67);
  EXPECT_GE(1000 - humans[c].hit_points, 36);   // 0.6 again, and no pierce left: it stops there
  EXPECT_LE(1000 - humans[c].hit_points, 43);
  EXPECT_EQ(bullets[n].life, 0);
  EXPECT_EQ(bullets[n].pierce, 0);
}

TEST_F(Bullets, MachineStopsEveryBulletAndNeverBleeds) {
  int robot = target(2, 10, 2500);
  int behind = target(4);
  shoot(1.4f, 0, 100, 2, 0);
  fly(8);
  EXPECT_LT(humans[robot].hit_points, 2500);
  EXPECT_EQ(humans[behind].hit_points, 1000);
  EXPECT_EQ(live_particles(TEX_BLOOD), 1);  // the spray only: no drops
  EXPECT_EQ(live_decals(), 0);
}

TEST_F(Bullets, BloodDropsAndWallStain) {
  set_blocks({floor_slab(), box(-3, 0, 4, 3, 4, 5)});
  target(2);
  shoot(1.4f, 0, 100, 1, 0);
  fly(3);
  // Spray, four drops (truncate(100 x 0.049)) and the exit spray.
  EXPECT_EQ(live_particles(TEX_BLOOD), 6);
  ASSERT_EQ(live_decals(), 1);
  EXPECT_NEAR(decals[0].z, 4 - 0.01f, 1e-3f);  // on the wall, pulled back along the flight
  EXPECT_EQ(decals[0].alpha, 100 / 2 + 140);
  EXPECT_EQ(decals[0].life, -1);
  EXPECT_EQ(decals[0].delay, 160);
}

TEST_F(Bullets, GreyPuffWithoutBloodEffects) {
  config.blood_effects = 0;
  set_blocks({floor_slab(), box(-3, 0, 4, 3, 4, 5)});
  target(2);
  shoot(1.4f, 0, 100, 0, 0);
  fly(3);
  EXPECT_EQ(live_particles(TEX_BLOOD), 0);
  EXPECT_EQ(live_particles(TEX_SMOKE), 1);
  EXPECT_EQ(live_decals(), 0);
}

TEST_F(Bullets, WallsStopOrPassWithPierce) {
  set_blocks({floor_slab(), box(-3, 0, 2, 3, 4, 2.3f)});
  // Step points 1.1, .., 2.1 (inside the wall): no frame ends on a face plane.
  int stopped = shoot(1.4f, 0.1f, 100, 0, 0);
  fly(2);
  EXPECT_EQ(bullets[stopped].life, 0);
  EXPECT_NEAR(bullets[stopped].z, 2.1f, 1e-4f);
  EXPECT_GE(count_played(4) + count_played(6), 1);
  reset_bullets();
  int through = shoot(1.4f, 0.1f, 100, 2, 0);
  fly(2);
  // One step point (z 2.1) lies inside the wall: one pass-through at x 0.6.
  EXPECT_GT(bullets[through].life, 0);
  EXPECT_EQ(bullets[through].pierce, 1);
  EXPECT_EQ(bullets[through].damage, 60);
}

TEST_F(Bullets, ThinWallBetweenTwoStepsCostsDamage) {
  // 0.1 thick, between the step points 2.0 and 2.25: never seen by the point test.
  set_blocks({floor_slab(), box(-3, 0, 2.05f, 3, 4, 2.15f)});
  int n = shoot(1.4f, 0, 100, 0, 0, 10);
  fly(1);
  EXPECT_GT(bullets[n].life, 0);
  EXPECT_EQ(bullets[n].damage, 55);
  reset_bullets();
  n = shoot(1.4f, 0, 100, 1, 0, 10);
  fly(1);
  EXPECT_EQ(bullets[n].damage, 75);
  EXPECT_EQ(bullets[n].pierce, 1);
}

TEST_F(Bullets, PropsTakeWearAndCostSeventyPercent) {
  int a = spawn_article(0, 0, 2, 0, 0, 0);
  ASSERT_GE(a, 0);
  int before = articles[a].condition;
  float reach = article_kinds[0].height * 0.013f;
  int n = spawn_bullet(0, std::min(reach * 0.5f, 0.1f), 0, 0, 0, 12, 40, 100, 0, 0);
  fly(1);
  EXPECT_LT(articles[a].condition, before);
  EXPECT_LE(bullets[n].damage, 70);
  EXPECT_EQ(bullets[n].pierce, 0);  // a prop costs no pass-through
}

TEST_F(Bullets, StatisticsAndKillsCountOnce) {
  int victim = target(2, 0, 150);
  int n = shoot(1.9f, 0, 100, 0, 0);
  bullets[n].owner = OWNER_PLAYER;
  fly(3);
  EXPECT_EQ(shots_hit, 1);
  EXPECT_EQ(head_shots, 1);
  EXPECT_EQ(kills, 1);
  n = shoot(1.4f, 0, 100, 0, 0);  // already below 1: no second kill
  bullets[n].owner = OWNER_PLAYER;
  humans[victim].state = STATE_READY;
  fly(3);
  EXPECT_EQ(shots_hit, 2);
  EXPECT_EQ(kills, 1);
  // Pellets count apart; a computer-controlled shot counts nothing.
  int other = target(3);
  humans[victim].state = STATE_DEAD;
  n = shoot(1.9f, 0, 26, 0, 0);
  bullets[n].owner = OWNER_PLAYER_PELLET;
  shoot(1.4f, 0, 26, 0, 0);
  fly(5);
  EXPECT_EQ(pellet_hits, 1);
  EXPECT_EQ(pellet_head_shots, 1);
  EXPECT_EQ(shots_hit, 2);
  EXPECT_LT(humans[other].hit_points, 1000 - 52);
}

TEST_F(Bullets, NearMissSoundOnEveryCloseStep) {
  int p = place(5, 5, 0, 0, 0);
  player = p;
  camera_x = 0.5f;
  camera_y = 1.4f;
  camera_z = 4;
  spawn_bullet(0, 1.4f, 2, 0, 0, 16, 40, 10, 0, 1);  // an enemy's bullet
  fly(1);
  // Steps at z 2.25 .. 6: within 1.2 of (0.5, 1.4, 4) are z 3.0 .. 5.0, nine steps.
  EXPECT_EQ(count_played(8), 9);
  played_slots.clear();
  spawn_bullet(0, 1.4f, 2, 0, 0, 16, 40, 10, 0, 0);  // the player's own team
  fly(1);
  EXPECT_EQ(count_played(8), 0);
}

TEST_F(Bullets, FullTableAndLifetime) {
  for (int k = 0; k < MAX_BULLETS; k++) EXPECT_EQ(spawn_bullet(0, 50, 0, 0, 0, 1, 2, 1, 0, 0), k);
  EXPECT_EQ(spawn_bullet(0, 50, 0, 0, 0, 1, 2, 1, 0, 0), -1);
  EXPECT_EQ(bullets[0].last_hit, -1);
  fly(1);
  EXPECT_EQ(live_bullets(), MAX_BULLETS);
  fly(1);
  EXPECT_EQ(live_bullets(), 0);
}

}  // namespace
}  // namespace characters_test
