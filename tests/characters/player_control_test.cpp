#include "characters_fixture.h"
#include "platform/input.h"
#include "shell/keys.h"

namespace characters_test {
namespace {

class PlayerControl : public CharactersTest {
 protected:
  void SetUp() override {
    CharactersTest::SetUp();
    config.key_forward = key_index_of('W');
    config.key_backward = key_index_of('S');
    config.key_strafe_left = key_index_of('A');
    config.key_strafe_right = key_index_of('D');
    config.key_look_up = key_index_of(38);
    config.key_look_down = key_index_of(40);
    config.key_turn_left = key_index_of(37);
    config.key_turn_right = key_index_of(39);
    config.key_walk = key_index_of(16);
    config.key_jump = key_index_of(' ');
    config.key_reload = key_index_of('R');
    config.key_drop = key_index_of('G');
    config.key_zoom = key_index_of(2);
    config.key_fire_mode = key_index_of('B');
    config.key_switch_weapon = key_index_of('Q');
    config.key_weapon_slot0 = key_index_of('1');
    config.key_weapon_slot1 = key_index_of('2');
    config.key_fire = key_index_of(1);
    input_use_script(true);
    hud_mode = 0;
    first_person = 1;
    show_own_body = 0;
  }
  void TearDown() override {
    input_use_script(false);
    CharactersTest::TearDown();
  }
  // One frame of input: the snapshot moves on, then the given keys are down.
  static void frame(std::initializer_list<int> down) {
    std::memcpy(prev_key_state, key_state, sizeof key_state);
    std::memset(key_state, 0, sizeof key_state);
    for (int vk : down) press(vk);
    read_player_controls();
    read_developer_keys();
    read_player_mouse();
  }
};

struct BitCase {
  int vk;
  uint16_t bit;
  bool held;  // false: only on the frame the key goes down
};

TEST_F(PlayerControl, BindingsMakeTheControlWord) {
  const BitCase cases[] = {
      {'W', CTRL_FORWARD, true},       {'S', CTRL_BACKWARD, true},
      {'A', CTRL_STRAFE_LEFT, true},   {'D', CTRL_STRAFE_RIGHT, true},
      {38, CTRL_LOOK_UP, true},        {40, CTRL_LOOK_DOWN, true},
      {37, CTRL_TURN_LEFT, true},      {39, CTRL_TURN_RIGHT, true},
      {16, CTRL_WALK, true},           {' ', CTRL_JUMP, false},
      {'R', CTRL_RELOAD, false},       {'G', CTRL_DROP_WEAPON, false},
      {'Q', CTRL_SWITCH_WEAPON, false}, {'B', CTRL_FIRE_MODE, false},
      {1, CTRL_FIRE, true},            // weapon 7 fires while held
  };
  player = place(0, 0, 0, 0, 7);
  for (const BitCase& c : cases) {
    SCOPED_TRACE(c.vk);
    frame({});
    frame({c.vk});
    EXPECT_EQ(humans[player].control, c.bit);
    frame({c.vk});
    EXPECT_EQ(humans[player].control, c.held ? c.bit : 0);
    frame({});
    EXPECT_EQ(humans[player].control, 0);
  }
}

TEST_F(PlayerControl, SemiAutomaticAndBiterFireOncePerPress) {
  struct Case {
    int weapon, type;
    int shots_in_ten_held_frames;
    int magazine_left;
  } cases[] = {{4, 0, 1, 16}, {16, 0, 10, 7}, {0, 29, 1, 0}};
  for (const Case& c : cases) {
    SetUp();
    player = place(0, 0, 0, 0, c.weapon, c.type);
    int fired = 0;
    for (int f = 0; f < 10; f++) {
      frame({1});
      fired += (humans[player].control & CTRL_FIRE) != 0;
      update_humans();
    }
    EXPECT_EQ(fired, c.shots_in_ten_held_frames) << c.weapon;
    EXPECT_EQ(humans[player].magazine[1], c.magazine_left) << c.weapon;
  }
}

TEST_F(PlayerControl, SlotKeysOnlySwitchToTheOtherSlot) {
  player = place(0, 0, 0, 0, 7);  // slot 1 in hand
  frame({'2'});
  EXPECT_EQ(humans[player].control, 0);
  frame({});
  frame({'1'});
  EXPECT_EQ(humans[player].control, CTRL_SWITCH_WEAPON);
  humans[player].slot = 0;
  frame({});
  frame({'1'});
  EXPECT_EQ(humans[player].control, 0);
  frame({});
  frame({'2'});
  EXPECT_EQ(humans[player].control, CTRL_SWITCH_WEAPON);
}

TEST_F(PlayerControl, ToggleKeys) {
  player = place(0, 0, 0, 0, 7);
  frame({2});
  EXPECT_EQ(zoomed, 1);
  frame({2});  // still held: no second toggle
  EXPECT_EQ(zoomed, 1);
  frame({});
  frame({2});
  EXPECT_EQ(zoomed, 0);
  for (int k = 1; k <= 3; k++) {
    frame({});
    frame({0x71});  // F2
    EXPECT_EQ(hud_mode, k % 3);
  }
  frame({0x70});  // F1
  EXPECT_EQ(first_person, 0);
  frame({0x24});  // Home
  EXPECT_EQ(show_own_body, 1);
}

TEST_F(PlayerControl, DeveloperKeysWrapTheirNumbers) {
  player = place(0, 0, 0, 0, 22);
  frame({0x76});
  frame({0x76, 0x25});  // F7 + Left: next weapon, 23 wraps to 0
  EXPECT_EQ(humans[player].weapon[1], 0);
  frame({0x76});
  frame({0x76, 0x27});  // F7 + Right: previous weapon, -1 wraps to 22
  EXPECT_EQ(humans[player].weapon[1], 22);
  frame({0x75});
  frame({0x75, 0x0D});  // F6 + Enter: a magazine more in reserve
  EXPECT_EQ(humans[player].reserve[1], 22 + 11);
  player = 95;
  frame({0x77});
  frame({0x77, 0x25});  // F8 + Left: the next record, 96 wraps to 0
  EXPECT_EQ(player, 0);
  frame({0x77});
  frame({0x77, 0x27});
  EXPECT_EQ(player, 95);
}

// Keys and mouse all the way through to the character: run forward, turn with the mouse, jump.
TEST_F(PlayerControl, KeySnapshotsDriveThePlayer) {
  player = place(0, 0, 0, 0, 7);
  Human& h = humans[player];
  config.mouse_sensitivity = 50;
  mouse_factor = config.mouse_sensitivity * 0.01f;
  for (int f = 0; f < 40; f++) {
    frame({'W'});
    update_humans();
  }
  EXPECT_NEAR(h.z, 40 * 0.14f, 0.2f);
  EXPECT_NEAR(h.x, 0, 1e-4f);
  input_script_pointer(310, 240);  // ten pixels to the left
  frame({});
  update_humans();
  EXPECT_NEAR(h.yaw, -10 * 0.5f * 0.01745329f, 1e-6f);
  frame({' '});
  update_humans();
  EXPECT_FLOAT_EQ(h.vel_y, 0.22f);
}

TEST_F(PlayerControl, MouseDeltasClampAndRecentre) {
  player = place(0, 0, 0, 0, 7);
  input_script_pointer(0, 480);  // far left and far down
  frame({});
  EXPECT_EQ(mouse_dx, 127);
  EXPECT_EQ(mouse_dy, -127);
  int x, y;
  input_get_cursor(&x, &y);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 240);
  frame({});  // a mouse that does not move
  EXPECT_EQ(mouse_dx, 0);
  EXPECT_EQ(mouse_dy, 0);
  config.invert_mouse_y = 1;
  input_script_pointer(330, 250);
  frame({});
  EXPECT_EQ(mouse_dx, -10);
  EXPECT_EQ(mouse_dy, 10);
  // No player: the keys still toggle and the mouse still recentres.
  player = -1;
  input_script_pointer(100, 100);
  frame({2});
  EXPECT_EQ(zoomed, 1);
  input_get_cursor(&x, &y);
  EXPECT_EQ(x, 320);
}

}  // namespace
}  // namespace characters_test
