// The player camera: eyes, the view from behind with its smoothing, the wall clamp, the death
// orbit and the keypad orbit.
#include <gtest/gtest.h>

#include <cmath>

#include "characters/human.h"
#include "characters/player_camera.h"
#include "characters/player_control.h"
#include "shell/keys.h"
#include "state/camera.h"
#include "support/box_blocks.h"

using box_blocks::file_box;
using box_blocks::set_blocks;

namespace {

class PlayerCamera : public testing::Test {
 protected:
  void SetUp() override {
    reset_humans();
    player = 0;
    Human& p = humans[0];
    p = Human{};
    p.state = STATE_READY;
    first_person = seen_first_person = 0;
    orbit_yaw = orbit_pitch = 0;
    camera_x = camera_y = camera_z = camera_yaw = camera_pitch = camera_roll = 0;
    memset(key_state, 0, sizeof key_state);
  }
  void TearDown() override {
    set_blocks({});
    player = -1;
    first_person = seen_first_person = 0;
  }
};

// A wall whose face looks along +z at z = -0.5: half a unit behind a player at the origin.
Block wall_behind() { return file_box(-20, 0, -15, 20, 40, -5); }

TEST_F(PlayerCamera, PositionByViewAndWalls) {
  struct Case {
    const char* name;
    bool wall;
    int first;
    float yaw;
    float x, y, z;
  };
  const Case cases[] = {
      // From behind: 0.3 up and 1.4 back, unless the wall is nearer; then 0.05 in front of it
      // on the line from the head.
      {"behind, open", false, 0, 0, 0, 2.2f, -1.4f},
      {"behind, wall 0.5 behind the head", true, 0, 0, 0, 1.9f + 0.3f * 0.5f / 1.4f, -0.45f},
      {"eyes", false, 1, 0, 0, 1.9f, 0.01f},
      {"eyes, turned", true, 1, 0.5f, 0.01f * std::sin(0.5f), 1.9f, 0.01f * std::cos(0.5f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.wall)
      set_blocks({wall_behind()});
    else
      set_blocks({});
    first_person = seen_first_person = c.first;
    humans[0].yaw = c.yaw;
    camera_yaw = c.yaw;  // already turned: no smoothing left
    camera_pitch = 0;
    orbit_pitch = 0;
    update_player_camera();
    EXPECT_NEAR(camera_x, c.x, 1e-4);
    EXPECT_NEAR(camera_y, c.y, 1e-4);
    EXPECT_NEAR(camera_z, c.z, 1e-4);
  }
}

TEST_F(PlayerCamera, FromBehindTurnsSmoothlyAndEyesAtOnce) {
  set_blocks({});
  humans[0].yaw = 1.0f;
  humans[0].pitch = 0.5f;
  update_player_camera();
  EXPECT_FLOAT_EQ(camera_yaw, 0.2f);
  EXPECT_FLOAT_EQ(camera_pitch, 0.1f);
  update_player_camera();
  EXPECT_FLOAT_EQ(camera_yaw, 0.2f + 0.8f * 0.2f);
  // Raw angles, no wrapping: from +3 toward -3 the camera swings through 0.
  camera_yaw = 3.0f;
  humans[0].yaw = -3.0f;
  update_player_camera();
  EXPECT_FLOAT_EQ(camera_yaw, 0.2f * -3.0f + 0.8f * 3.0f);
  first_person = 1;
  update_player_camera();
  EXPECT_FLOAT_EQ(camera_yaw, -3.0f);
  EXPECT_FLOAT_EQ(camera_pitch, 0.5f);
}

TEST_F(PlayerCamera, ChangingViewResetsTheOrbit) {
  set_blocks({});
  orbit_yaw = 1.0f;
  first_person = 0;
  seen_first_person = 1;
  update_player_camera();
  EXPECT_EQ(seen_first_person, 0);
  EXPECT_FLOAT_EQ(orbit_yaw, 0.0f);
  EXPECT_FLOAT_EQ(orbit_pitch, -0.34906578f);
  orbit_pitch = 0.3f;
  first_person = 1;
  update_player_camera();
  EXPECT_FLOAT_EQ(orbit_pitch, 0.0f);
}

TEST_F(PlayerCamera, KeypadTurnsTheOrbitOnlyFromBehind) {
  set_blocks({});
  struct Case {
    int key;
    float yaw, pitch;
  };
  const float step = 0.034906577f;
  const Case cases[] = {{0x64, step, 0}, {0x66, -step, 0}, {0x68, 0, -step}, {0x65, 0, step}};
  for (const Case& c : cases) {
    for (int first : {0, 1}) {
      orbit_yaw = orbit_pitch = 0;
      first_person = seen_first_person = first;
      key_state[c.key] = 0x80;
      update_player_camera();
      key_state[c.key] = 0;
      EXPECT_FLOAT_EQ(orbit_yaw, first ? 0 : c.yaw) << c.key << " first " << first;
      EXPECT_FLOAT_EQ(orbit_pitch, first ? 0 : c.pitch) << c.key << " first " << first;
    }
  }
}

TEST_F(PlayerCamera, DeathCirclesTheBodyAndLooksStraightDown) {
  set_blocks({});
  humans[0].state = STATE_DEAD;
  first_person = seen_first_person = 1;
  update_player_camera();
  EXPECT_EQ(first_person, 0);  // the view leaves the eyes
  EXPECT_FLOAT_EQ(orbit_yaw, 0.017453289f);
  EXPECT_FLOAT_EQ(orbit_pitch, -0.026179934f);
  for (int frame = 0; frame < 90; ++frame) update_player_camera();
  EXPECT_NEAR(orbit_pitch, -1.5707963f, 0.03f);
  EXPECT_NEAR(camera_pitch, -1.5707963f, 0.05f);
  // Above the body, looking down at it.
  EXPECT_GT(camera_y, 1.9f);
}

}  // namespace
