#include "characters_fixture.h"

namespace characters_test {
namespace {

using Movement = CharactersTest;

struct SpeedCase {
  uint16_t control;
  float speed;  // settles at twice the impulse
  float heading;  // direction of travel relative to the aim
  int move_kind;
  float noise;  // 0: silent
};

TEST_F(Movement, HeldControlsSettleAtTwiceTheImpulse) {
  const SpeedCase cases[] = {
      {CTRL_FORWARD, 0.14f, 0, 1, 4.0f},
      {CTRL_FORWARD | CTRL_STRAFE_RIGHT, 0.12f, 0.785398f, 1, 4.0f},
      {CTRL_FORWARD | CTRL_STRAFE_LEFT, 0.12f, -0.785398f, 1, 4.0f},
      {CTRL_STRAFE_LEFT, 0.1f, -1.570796f, 1, 3.5f},
      {CTRL_BACKWARD, 0.076f, 3.141592f, 1, 3.0f},
      {CTRL_BACKWARD | CTRL_STRAFE_LEFT, 0.076f, 3.141592f + 0.785398f, 1, 3.0f},
      {CTRL_WALK, 0.07f, 0, 2, 0},
      // Walking wins over every other movement bit.
      {CTRL_WALK | CTRL_FORWARD | CTRL_STRAFE_LEFT | CTRL_BACKWARD, 0.07f, 0, 2, 0},
  };
  for (const SpeedCase& c : cases) {
    SetUp();
    SCOPED_TRACE(c.control);
    int i = place(0, 0, 0.3f, 0, 0);
    run(i, c.control, 40);
    Human& h = humans[i];
    float ox = h.x, oz = h.z;
    clear_noises();
    run(i, c.control, 1);
    EXPECT_NEAR(horizontal_speed(h, ox, oz), c.speed, 1e-4f);
    float travel = std::atan2(h.x - ox, h.z - oz) - (0.3f + c.heading);
    EXPECT_NEAR(std::remainder(travel, 2 * 3.141592f), 0, 1e-3f);
    EXPECT_EQ(h.move_kind, c.move_kind);
    EXPECT_EQ(h.y, 0);
    if (c.noise > 0) {
      EXPECT_EQ(live_noises(), 1);
      EXPECT_EQ(noise_events[0].radius, c.noise);
      EXPECT_EQ(noise_events[0].source, 1);  // team 0 + 1: the own team ignores it
    } else {
      EXPECT_EQ(live_noises(), 0);
    }
  }
}

TEST_F(Movement, LookAndTurnRates) {
  int i = place(0, 0, 0, 0, 0);
  Human& h = humans[i];
  run(i, CTRL_LOOK_UP | CTRL_TURN_RIGHT, 1);
  EXPECT_FLOAT_EQ(h.pitch, 0.0139626f);
  EXPECT_FLOAT_EQ(h.yaw, 0.0139626f);
  run(i, CTRL_LOOK_UP, 60);
  EXPECT_FLOAT_EQ(h.pitch, 1.2217302f);  // clamped at 70 degrees
  float pitch = h.pitch, yaw = h.yaw;
  run(i, CTRL_LOOK_UP | CTRL_LOOK_DOWN | CTRL_TURN_LEFT | CTRL_TURN_RIGHT, 1);
  EXPECT_EQ(h.pitch_rate, 0);  // both together stop at once
  EXPECT_EQ(h.pitch, pitch);
  EXPECT_EQ(h.yaw, yaw);
  // Mouse look is for the player only.
  mouse_dx = 10;
  mouse_factor = 0.5f;
  run(i, 0, 1);
  EXPECT_EQ(h.yaw, yaw);
  player = i;
  run(i, 0, 1);
  EXPECT_NEAR(h.yaw, yaw - 10 * 0.5f * 0.01745329f, 1e-6f);
}

TEST_F(Movement, LegAnimationCycles) {
  Human h{};
  h.move_kind = 1;
  h.anim_frame = 12;
  h.anim_step = 7;
  animate_legs(h);
  EXPECT_EQ(h.anim_frame, 1);
  EXPECT_EQ(h.anim_step, 0);
  h.anim_step = -1;
  animate_legs(h);  // backing runs the cycle in reverse and wraps below 1
  EXPECT_EQ(h.anim_frame, 12);
  EXPECT_EQ(h.anim_step, 6);
  h.move_kind = 2;
  h.anim_step = 24;
  animate_legs(h);
  EXPECT_EQ(h.anim_frame, 20);
  EXPECT_EQ(h.anim_step, 0);
  h.move_kind = 0;
  animate_legs(h);
  EXPECT_EQ(h.anim_frame, 0);
}

TEST_F(Movement, WalkingOffALedgeLeavesItAirborne) {
  set_blocks({box(-5, -1, -5, 5, 0, 0.1f)});
  int i = place(0, 0, 0, 0, 0);
  run(i, CTRL_FORWARD, 3);
  Human& h = humans[i];
  EXPECT_LT(h.y, 0);
  EXPECT_EQ(h.move_spread, 22);
  EXPECT_LT(h.vel_y, 0);
}

// The player stands only where four points around the feet are on the ground; anybody else
// needs the feet or a point just behind them.
TEST_F(Movement, PlayerNeedsFirmerGroundAtAnEdge) {
  for (bool is_player : {false, true}) {
    SetUp();
    set_blocks({box(-20, -1, -20, 0, 0, 20)});
    int i = place(-0.01f, 0, 0, 0, 0);
    humans[i].y = 0.02f;
    if (is_player) player = i;
    run(i, 0, 1);
    SCOPED_TRACE(is_player);
    if (is_player) {
      EXPECT_LT(humans[i].y, 0.02f);
      EXPECT_EQ(humans[i].move_spread, 22);
    } else {
      EXPECT_EQ(humans[i].y, 0.02f);
      EXPECT_EQ(humans[i].move_spread, 0);
    }
  }
}

TEST_F(Movement, HardLandingCosts120PlusUpToFour) {
  for (int seed = 0; seed < 20; seed++) {
    SetUp();
    game_srand(seed);
    int i = place(0, 0, 0, 0, 0);
    Human& h = humans[i];
    h.hit_points = 500;
    h.y = 0.2f;
    h.vel_y = -0.7f;
    run(i, 0, 1);
    int loss = 500 - h.hit_points;
    EXPECT_GE(loss, 119);  // 120 computed in floats, then truncated
    EXPECT_LE(loss, 124);
    EXPECT_EQ(h.vel_y, 0);
  }
  // A soft landing costs nothing.
  int i = place(0, 0, 0, 0, 0);
  humans[i].y = 0.1f;
  humans[i].vel_y = -0.3f;
  int hp = humans[i].hit_points;
  run(i, 0, 1);
  EXPECT_EQ(humans[i].hit_points, hp);
}

TEST_F(Movement, JumpFromGround) {
  int i = place(0, 0, 0, 0, 0);
  run(i, CTRL_JUMP, 1);
  EXPECT_FLOAT_EQ(humans[i].vel_y, 0.22f);
  run(i, 0, 5);
  EXPECT_GT(humans[i].y, 0.2f);
}

TEST_F(Movement, SteepSlopeSlidesAndBlocksJumping) {
  // A 60-degree ramp rising toward +x.
  set_blocks({floor_slab(), ramp(0, -1, -2, 2, 0, 2, 3.464f)});
  int i = place(1, 0, 0, 0, 0);
  Human& h = humans[i];
  h.y = 1.732f;
  for (int f = 0; f < 20 && jump_cooldown[i] != 8; f++) run(i, 0, 1);
  ASSERT_EQ(jump_cooldown[i], 8);
  EXPECT_LT(h.vel_x, 0);  // pushed down the slope, along the face normal
  // On flat ground the jump waits for the cooldown.
  h.x = -5;
  h.y = 0;
  h.vel_x = h.vel_y = h.vel_z = 0;
  int refused = 0;
  while (true) {
    run(i, CTRL_JUMP, 1);
    if (h.vel_y > 0) break;
    refused++;
    ASSERT_LT(refused, 20);
  }
  EXPECT_EQ(refused, 7);  // the cooldown counts down before the jump test of the same frame
}

TEST_F(Movement, StepsUpSmallLedgesOnly) {
  for (float height : {0.3f, 0.5f}) {
    SetUp();
    set_blocks({floor_slab(), box(-2, 0, 1, 2, height, 10)});
    int i = place(0, 0, 0, 0, 0);
    humans[i].y = 0.1f;  // let it land the way characters stand: a little above the floor
    run(i, 0, 10);
    float ground = humans[i].y;
    run(i, CTRL_FORWARD, 40);
    const Human& h = humans[i];
    SCOPED_TRACE(height);
    if (height < 0.32f) {
      EXPECT_NEAR(h.y, height, 0.05f);
      EXPECT_GT(h.z, 1.5f);
    } else {
      EXPECT_EQ(h.y, ground);
      EXPECT_LT(h.z, 1.0f);
    }
  }
}

TEST_F(Movement, PushApart) {
  int a = place(0, 0, 0, 0, 0);
  int b = place(0.3f, 0, 0, 1, 0);
  run(a, 0, 1);  // b gets no control, keeps 0
  run(a, 0, 3);
  EXPECT_GT(humans[b].x - humans[a].x, 0.3f);
  // Two at the very same spot have no direction between them.
  SetUp();
  a = place(0, 0, 0, 0, 0);
  b = place(0, 0, 0, 1, 0);
  run(a, 0, 2);
  EXPECT_EQ(humans[a].x, humans[b].x);
  EXPECT_EQ(humans[a].vel_x, 0);
}

TEST_F(Movement, FallingOutOfTheWorldEmptiesHitPoints) {
  set_blocks({});
  int i = place(0, 0, 0, 0, 0);
  humans[i].y = -9.9f;
  humans[i].vel_y = -0.7f;
  run(i, 0, 1);  // drops below -10 this frame, noticed by the next frame's collision step
  EXPECT_EQ(humans[i].state, STATE_READY);
  run(i, 0, 1);
  EXPECT_EQ(humans[i].hit_points, 0);
  EXPECT_EQ(humans[i].state, STATE_DYING);
}

TEST_F(Movement, SanityUndoesImpossibleMoves) {
  int i = place(0, 0, 0, 0, 0);
  Human& h = humans[i];
  h.vel_x = 1.5f;  // more than 1.2 in one frame
  run(i, 0, 1);
  EXPECT_EQ(h.x, 0);
  // The player's eye never passes through a wall, even where the body would.
  set_blocks({floor_slab(), box(-2, 1.5f, 0.55f, 2, 1.9f, 0.6f)});
  player = i;
  h.x = h.z = 0;
  h.vel_x = h.vel_z = 0;
  run(i, CTRL_FORWARD, 20);
  EXPECT_LT(h.z, 0.6f);
  EXPECT_EQ(h.x, 0);
}

TEST_F(Movement, WoundedAimWorse) {
  int i = place(0, 0, 0, 0, 0);
  humans[i].hit_points = 39;
  run(i, CTRL_FORWARD, 1);
  EXPECT_EQ(humans[i].move_spread, 11);
}

}  // namespace
}  // namespace characters_test
