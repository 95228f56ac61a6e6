#include "characters_fixture.h"
#include "characters/death.h"

namespace characters_test {
namespace {

constexpr float PI = 3.141592f;

class Death : public CharactersTest {
 protected:
  // Kills character i and runs frames until the body lies still (or `limit` frames pass).
  static int fall(int i, int limit = 400) {
    humans[i].hit_points = 0;
    int frames = 0;
    while (humans[i].state != STATE_DEAD && frames < limit) {
      run(i, 0, 1);
      frames++;
    }
    return frames;
  }
};

TEST_F(Death, DropsBothWeaponsAndStartsTheFall) {
  int i = spawn_human(0, 0, 0, 0, 0, 0, -1, -1, 0);  // weapons 18 and 8
  humans[i].hit_points = 0;
  run(i, 0, 1);
  const Human& h = humans[i];
  EXPECT_EQ(h.state, STATE_DYING);
  EXPECT_EQ(h.state_timer, 1);
  EXPECT_EQ(h.weapon[0], 0);
  EXPECT_EQ(h.weapon[1], 0);
  ASSERT_EQ(live_weapon_items(), 2);
  EXPECT_EQ(weapon_items[0].weapon, 18);
  EXPECT_EQ(weapon_items[1].weapon, 8);
  EXPECT_EQ(weapon_items[1].magazine, 20);
  // An empty slot leaves nothing behind.
  clear_weapon_items();
  int j = place(3, 3, 0, 0, 7);
  humans[j].hit_points = -5;
  run(j, 0, 1);
  EXPECT_EQ(live_weapon_items(), 1);
}

struct DirectionCase {
  int16_t hit_from;
  float yaw;
  bool backward;
};

TEST_F(Death, FallDirectionFollowsTheWound) {
  const DirectionCase cases[] = {
      {0, 0, true},        // wounded from in front: falls on its back
      {180, 0, false},     // from behind: on its face
      {-180, 0, false},    // never wounded: -180 degrees lies behind a heading of 0
      {-180, PI, true},    // ... and in front of a heading of pi
      {90, 1.0f, true},
      {-90, 1.0f, false},
  };
  for (const DirectionCase& c : cases) {
    SetUp();
    int i = place(0, 0, c.yaw, 0, 0);
    humans[i].hit_from = c.hit_from;
    humans[i].state = STATE_DYING;
    update_humans();
    SCOPED_TRACE(c.hit_from);
    EXPECT_EQ(humans[i].tilt > 0, c.backward);
    fall(i);
    EXPECT_EQ(humans[i].state, STATE_DEAD);
    EXPECT_EQ(humans[i].tilt > 0, c.backward);
  }
}

TEST_F(Death, BodyComesToRestOnTheGround) {
  int i = place(0, 0, 0, 0, 0);
  humans[i].hit_from = 0;
  humans[i].pitch = 0.2f;
  int frames = fall(i);
  const Human& h = humans[i];
  ASSERT_EQ(h.state, STATE_DEAD);
  EXPECT_LT(frames, 40);
  EXPECT_GT(h.tilt, 1.4f);  // lying, head on the floor
  EXPECT_LE(h.tilt, 2.356194f);
  EXPECT_FLOAT_EQ(h.pitch, 1.570796f);
  EXPECT_EQ(h.state_timer, 1);  // reset on coming to rest, then the end-of-update step
  float x = h.x, z = h.z;
  run(i, 0, 10);  // the dead stay put
  EXPECT_EQ(h.x, x);
  EXPECT_EQ(h.z, z);
}

TEST_F(Death, FeetSlideAwayFromAWallBehind) {
  // A wall 1.2 behind the character (it faces +z; falling backward swings the head toward -z).
  set_blocks({floor_slab(), box(-3, 0, -2.2f, 3, 4, -1.2f)});
  int i = place(0, 0, 0, 0, 0);
  humans[i].hit_from = 0;
  fall(i);
  const Human& h = humans[i];
  EXPECT_EQ(h.state, STATE_DEAD);
  EXPECT_GT(h.z, 0.1f);  // pushed along +z, away from the wall
}

TEST_F(Death, ReboundSpringsBackAndRestartsTheTimer) {
  int i = place(0, 0, 0, 0, 0);
  Human& h = humans[i];
  h.state = STATE_DYING;
  h.tilt = 1.8f;
  h.move_spread = 1;
  h.y = 5;  // in the air: nothing else happens to the tilt
  update_dying(i);
  EXPECT_NEAR(h.tilt, 1.8f - 0.1570796f, 1e-6f);
  EXPECT_EQ(h.state_timer, 10);
  EXPECT_EQ(h.move_spread, 0);
  h.tilt = -1.0f;
  h.move_spread = 1;
  update_dying(i);
  EXPECT_NEAR(h.tilt, -1.0f + 0.1570796f, 1e-6f);
}

// In the air, past the horizontal, the head strikes a ledge behind: the body springs back.
TEST_F(Death, HeadStrikingAWallInTheAirRebounds) {
  set_blocks({box(-1, 4.4f, -2.5f, 1, 4.8f, -1.5f)});
  int i = place(0, 0, 0, 0, 0);
  Human& h = humans[i];
  h.y = 5;
  h.state = STATE_DYING;
  h.tilt = 1.7f;
  h.move_spread = 0;
  h.state_timer = 3;
  update_dying(i);
  EXPECT_EQ(h.move_spread, 1);
  float tilt = h.tilt;
  update_dying(i);
  EXPECT_NEAR(h.tilt, tilt - 0.1570796f, 1e-6f);
  EXPECT_EQ(h.state_timer, 10);
  EXPECT_EQ(h.state, STATE_DYING);
}

TEST_F(Death, BodyFallingOffALedgeEndsBelowTheWorld) {
  set_blocks({});
  int i = place(0, 0, 0, 0, 0);
  humans[i].y = 3;
  int frames = fall(i);
  const Human& h = humans[i];
  EXPECT_EQ(h.state, STATE_DEAD);
  EXPECT_LT(h.y, -10);
  EXPECT_GT(frames, 20);
  EXPECT_GE(h.vel_y, -0.4f);  // the body's own fall limit
}

TEST_F(Death, MachineGivesOffThreeSmokePuffs) {
  int i = place(0, 0, 0, 0, 0, 10);
  fall(i);
  ASSERT_EQ(humans[i].state, STATE_DEAD);
  int puffs = 0;
  for (const Particle& p : particles)
    if (p.life == 80 && p.texture == TEX_SMOKE && p.size >= 1.0f) puffs++;
  EXPECT_EQ(puffs, 3);
}

}  // namespace
}  // namespace characters_test
