/*
 * Follows a grenade from throw through bounce and fuse to its blast, then checks what the blast
 * does to people, props, particles, sounds and noises. Most blast tests use bomb_at, which places
 * a motionless grenade with one update left, so a single update_grenades call sets it off. Effects
 * are read from global tables whose slots fill in order, which is why the tests clear them before
 * relying on fixed indices. Sound volume depends on the camera, so tests that expect an exact
 * volume first move the camera to the source.
 */
#include <cmath>

#include "characters/bullets.h"
#include "objects_fixture.h"

namespace objects_test {
namespace {

class GrenadesTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    // The kill count is a global that the credit test compares exactly.
    kills = 0;
  }
  // A grenade lying still at `c` that goes off in its next update.
  static int bomb_at(float x, float y, float z, bool by_player = false) {
    int g = spawn_grenade(x, y, z, 0, 0, 0, 1, 1);
    grenades[g].by_player = by_player ? 1 : 0;
    return g;
  }
  // Searches all recorded sounds, since one update may play several; both slot and volume must
  // match.
  static bool played_slot(int slot, int volume) {
    for (const PlayedSound& s : played)
      if (s.slot == slot && s.volume == volume) return true;
    return false;
  }
};

TEST_F(GrenadesTest, SpawnAimsTheThrowAndTheTableHoldsTwentyFour) {
  // Thrown at yaw 90 degrees and pitch 30 degrees with speed 0.4: 0.4 * sin 30 = 0.2 goes upward
  // and 0.4 * cos 30 = 0.346 along x, with nothing left for z.
  ASSERT_EQ(spawn_grenade(1, 2, 3, 1.5707963f, 0.5235988f, 0.4f, 1, 1), 0);
  const Grenade& g = grenades[0];
  EXPECT_NEAR(g.vel_x, 0.4f * 0.8660254f, 1e-5f);
  EXPECT_NEAR(g.vel_y, 0.2f, 1e-5f);
  EXPECT_NEAR(g.vel_z, 0.0f, 1e-5f);
  // The stored heading is the throw's yaw turned by half a circle.
  EXPECT_FLOAT_EQ(g.heading, 1.5707963f + 3.141592f);
  EXPECT_EQ(g.by_player, 0);
  for (int i = 1; i < MAX_GRENADES; i++) ASSERT_EQ(spawn_grenade(0, 0, 0, 0, 0, 0, 5, 1), i);
  EXPECT_EQ(spawn_grenade(0, 0, 0, 0, 0, 0, 5, 1), -1);
}

// A head-on hit keeps 30 % of the speed (0.5 becomes 0.15), while the skimming case keeps 67.5 %.
// The two drops also bracket the sound: 0.4 is silent and 0.5 is heard.
TEST_F(GrenadesTest, BounceKeepsMoreSpeedTheMoreItGlances) {
  set_blocks({floor_slab(), box(1, 0, -5, 2, 5, 5)});  // floor top y = 0, wall face at x = 1
  struct Case {
    const char* what;
    Vec3 pos, vel;
    Vec3 expect_vel;  // after the bounce, before gravity and drag
    bool sound;
  } cases[] = {
      {"dropped onto the floor", {0, 0.3f, 0}, {0, -0.5f, 0}, {0, 0.15f, 0}, true},
      {"slow drop is silent", {0, 0.3f, -3}, {0, -0.4f, 0}, {0, 0.12f, 0}, false},
      // 95.7 degrees from the wall's normal: 67.5 % kept, the part into the wall reversed
      {"skimming the wall", {0.98f, 2, 0}, {0.05f, 0, 0.5f}, {-0.0337f, 0, 0.3373f}, true},
  };
  for (const Case& c : cases) {
    clear_grenades();
    played.clear();
    // Spawned without speed so that the exact velocity can be written in below; a fuse of 50 keeps
    // it from going off during the one update.
    spawn_grenade(c.pos.x, c.pos.y, c.pos.z, 0, 0, 0, 50, 1);
    Grenade& g = grenades[0];
    g.vel_x = c.vel.x;
    g.vel_y = c.vel.y;
    g.vel_z = c.vel.z;
    camera_x = c.pos.x + c.vel.x;  // the sound plays where the grenade struck
    camera_y = c.pos.y + c.vel.y;
    camera_z = c.pos.z + c.vel.z;
    update_grenades();
    EXPECT_FLOAT_EQ(g.x, c.pos.x) << c.what;  // put back where it came from
    EXPECT_FLOAT_EQ(g.y, c.pos.y) << c.what;
    EXPECT_NEAR(g.vel_x, c.expect_vel.x * 0.98f, 2e-4f) << c.what;
    // Gravity acts before drag: the first drop leaves (0.15 - 0.017) * 0.98 = 0.130. The tolerance
    // covers the rounding of the table values.
    EXPECT_NEAR(g.vel_y, (c.expect_vel.y - 0.017f) * 0.98f, 2e-4f) << c.what;
    EXPECT_NEAR(g.vel_z, c.expect_vel.z * 0.98f, 2e-4f) << c.what;
    EXPECT_EQ(played_slot(11, 85), c.sound) << c.what;
  }
}

// A fuse of 0 behaves like an 8-bit counter that is lowered before it is tested: it wraps to 255
// and needs 256 updates to return to 0.
TEST_F(GrenadesTest, FuseCountsUpdatesAndZeroMeansTwoHundredFiftySix) {
  struct Case {
    int fuse, updates;
  } cases[] = {{1, 1}, {3, 3}, {0, 256}};
  for (const Case& c : cases) {
    clear_grenades();
    spawn_grenade(0, 50, 0, 0, 0, 0, c.fuse, 1);
    // Stops one update short, so the assertion below catches a grenade that goes off early.
    for (int i = 1; i < c.updates; i++) update_grenades();
    ASSERT_EQ(grenades[0].active, 1) << c.fuse;
    const Grenade& g = grenades[0];
    // The grenade moves once more before it bursts, so the camera goes one step ahead of its
    // present position.
    camera_x = g.x + g.vel_x;  // where it goes off
    camera_y = g.y + g.vel_y;
    camera_z = g.z + g.vel_z;
    played.clear();
    // Emptied so that entry 0 is the noise of this blast.
    clear_noises();
    update_grenades();
    EXPECT_EQ(grenades[0].active, 0) << c.fuse;
    EXPECT_TRUE(played_slot(7, 100)) << c.fuse;
    EXPECT_EQ(noise_events[0].source, 255);
    EXPECT_FLOAT_EQ(noise_events[0].radius, 8.0f);
  }
}

// The order matters: the flash comes first, then five smoke particles that differ in spin and
// life.
TEST_F(GrenadesTest, BlastMakesItsSixParticles) {
  bomb_at(0, 50, 0);
  update_grenades();
  ASSERT_EQ(live_particles(), 6);
  const int textures[6] = {TEX_FLASH, TEX_SMOKE, TEX_SMOKE, TEX_SMOKE, TEX_SMOKE, TEX_SMOKE};
  const float spins[6] = {0, 0, 0, DEGREE_F, -DEGREE_F, 0};
  const int lives[6] = {2, 50, 120, 100, 100, 255};
  for (int i = 0; i < 6; i++) {
    EXPECT_EQ(particles[i].texture, textures[i]) << i;
    EXPECT_FLOAT_EQ(particles[i].spin, spins[i]) << i;
    EXPECT_EQ(particles[i].life, lives[i]) << i;
  }
  EXPECT_FLOAT_EQ(particles[0].size, 2.0f);
  EXPECT_EQ(particles[1].darkness, 220);
  // The size is drawn at random between 2 and 4, so the tolerance spans that range; the height
  // below varies by 0.05 in the same way.
  EXPECT_NEAR(particles[3].size, 3.0f, 1.0f + 1e-5f);
  EXPECT_NEAR(particles[4].y, 50.0f, 0.05f + 1e-5f);
  EXPECT_FLOAT_EQ(particles[5].growth, 0.5f);
}

TEST_F(GrenadesTest, BlastDamageFallsWithDistanceAndStopsAtBlocks) {
  struct Case {
    const char* what;
    Vec3 bomb;
    bool low_wall;  // x 1.9 .. 2.1, 0.7 high, between the bomb and x = 4
    int loss;
  } cases[] = {
      {"at the feet probe", {4, 0.2f, 0}, false, 255 + 292},
      {"three away, level with the feet", {1, 0.2f, 0}, false, 221 + 267},
      {"feet behind a low wall", {0, 0.2f, 0}, true, 254},
      {"head out of reach too", {4, 0.2f, 22.5f}, false, 0},
      {"far above", {4, 30, 0}, false, 0},
  };
  for (const Case& c : cases) {
    if (c.low_wall)
      set_blocks({box(1.9f, 0, -5, 2.1f, 0.7f, 5)});
    else
      set_blocks({});
    // Puts a fresh character with 1000 hit points in slot 0, so losses don't carry over between
    // cases.
    Human& h = place_human(0, 4, 0, 0);
    bomb_at(c.bomb.x, c.bomb.y, c.bomb.z);
    update_grenades();
    EXPECT_EQ(1000 - h.hit_points, c.loss) << c.what;
  }
}

TEST_F(GrenadesTest, BlastPushesAwayAndRecordsWhereItCameFrom) {
  Human& h = place_human(0, 5, 0, 0);
  place_human(1, 0, 0, 5);
  bomb_at(0, 0.2f, 0);
  update_grenades();
  EXPECT_GT(h.vel_x, 0.3f);  // pushed along +x, away from the bomb
  // The angle is cut to whole degrees toward zero, so -89.99 becomes -89 and, for the second
  // person, 179.99 becomes 179.
  EXPECT_EQ(h.hit_from, -89);  // -90 degrees, cut to the 0.01-degree grid on the way
  EXPECT_EQ(humans[1].hit_from, 179);  // heading pi, cut to the 0.01-degree grid
  EXPECT_GT(humans[1].vel_z, 0.3f);
}

TEST_F(GrenadesTest, WoundParticleFollowsTheBloodSetting) {
  for (int blood : {1, 0}) {
    // Cleared for both settings so that the wounds land in slots 6 and 7 again, right after the
    // blast's own particles.
    clear_particles();
    config.blood_effects = (uint8_t)blood;
    place_human(0, 3, 0, 0);
    bomb_at(0, 1, 0);
    update_grenades();
    ASSERT_EQ(live_particles(), 8);  // the blast's six, then feet and head
    for (int i : {6, 7}) {
      const Particle& p = particles[i];
      EXPECT_EQ(p.texture, blood ? TEX_BLOOD : TEX_SMOKE);
      EXPECT_FLOAT_EQ(p.size, blood ? 0.2f : 0.4f);
      EXPECT_FLOAT_EQ(p.vel_y, 0.0f);
    }
    EXPECT_FLOAT_EQ(particles[6].y, 0.2f);
    EXPECT_FLOAT_EQ(particles[7].y, 1.8f);
  }
}

// The feet probe and the head probe both strike the same victim, so a credit given per probe would
// count 2 in the first case. Someone already below 1 hit point when the bomb goes off earns
// nothing.
TEST_F(GrenadesTest, KillIsCreditedOnceAndOnlyForThePlayersBomb) {
  struct Case {
    const char* what;
    uint8_t state;
    int hit_points;
    bool by_player;
    int kills;
  } cases[] = {
      {"player's bomb kills, both probes hit", STATE_READY, 100, true, 1},
      {"someone else's bomb", STATE_READY, 100, false, 0},
      {"survives", STATE_READY, 2000, true, 0},
      {"already dying", STATE_DYING, -5, true, 0},
      {"dead bodies are left alone", STATE_DEAD, 100, true, 0},
  };
  for (const Case& c : cases) {
    kills = 0;
    Human& h = place_human(0, 0, 0, 0);
    // Overrides the healthy defaults set by place_human; this has to happen before the blast.
    h.state = c.state;
    h.hit_points = (int16_t)c.hit_points;
    bomb_at(0, 1, 0, c.by_player);
    update_grenades();
    EXPECT_EQ(kills, c.kills) << c.what;
    // A body in STATE_DEAD doesn't even lose hit points, although it lies within reach.
    if (c.state == STATE_DEAD) {
      EXPECT_EQ(h.hit_points, c.hit_points);
    }
  }
}

// Props are subject to the same distance and cover as people: 20 away is within reach and 23 is
// not, and the wall from x = 9 to 9.5 shields the can at x = 12.
TEST_F(GrenadesTest, BlastWearsDownStandingProps) {
  set_blocks({box(9, 0, -5, 9.5f, 3, 5)});
  spawn_article(0, 0.5f, 0, 0, 1, 0);   // computer at the bomb: loses 300
  spawn_article(0, 0.5f, 20, 0, 1, 0);  // computer 20 away: loses 33 of 60
  spawn_article(12, 0.5f, 0, 0, 0, 0);  // can behind the wall
  spawn_article(0, 0.5f, 23, 0, 0, 0);  // can out of reach
  bomb_at(0, 0.5f, 0);
  // Moves the camera to the bomb's height, x and z being 0 already, so that the sound checked
  // below has its expected volume.
  camera_y = 0.5f;
  update_grenades();
  // A loss of 300 far exceeds the computer's 60 points, yet condition doesn't go to -240: a
  // knocked-over prop starts at the fixed tumble count.
  EXPECT_EQ(articles[0].condition, -ARTICLE_TUMBLE_FRAMES);
  EXPECT_EQ(articles[1].condition, 27);
  EXPECT_EQ(articles[2].condition, 6);
  EXPECT_EQ(articles[3].condition, 6);
  EXPECT_TRUE(played_slot(10, 92));
  EXPECT_EQ(live_particles(), 6 + 2);  // a dust puff for each prop reached
}

}  // namespace
}  // namespace objects_test
