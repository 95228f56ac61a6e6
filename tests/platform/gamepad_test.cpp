// The pad code on SDL's virtual pads: no device and no display needed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gamepad.h"

namespace {

constexpr uint8_t FORWARD = 'W', BACK = 'S', LEFT = 'A', RIGHT = 'D', WALK = 16;
constexpr uint8_t JUMP = ' ', FIRE = 1, ZOOM = 2, LOOK_UP = 38, ESCAPE = 27;

struct Snapshot {
  std::vector<int> keys;  // the keys held, in code order
  int dx, dy;
};

class Gamepad : public testing::Test {
 protected:
  PadLayout layouts[PAD_SCREEN_COUNT] = {};
  PadSettings settings = {false, 0.2f, 0.15f, 0.65f, 16, 2, 12};

  void SetUp() override {
    PadLayout& mission = layouts[PAD_MISSION];
    for (PadBinding b : {PadBinding{PAD_A, JUMP}, {PAD_RIGHT_TRIGGER, FIRE}, {PAD_LEFT_TRIGGER, ZOOM},
                         {PAD_DPAD_UP, LOOK_UP}, {PAD_START, ESCAPE}, {PAD_X, 'R'}, {PAD_X, 'T'}})
      mission.bindings[mission.binding_count++] = b;
    mission.move_keys[PAD_UP] = FORWARD, mission.move_keys[PAD_DOWN] = BACK;
    mission.move_keys[PAD_LEFT] = LEFT, mission.move_keys[PAD_RIGHT] = RIGHT;
    mission.walk_key = WALK;
    PadLayout& menus = layouts[PAD_MENUS];
    menus.bindings[menus.binding_count++] = {PAD_A, FIRE};
    menus.bindings[menus.binding_count++] = {PAD_START, ESCAPE};
    menus.pointing = true;
    start();
  }
  void TearDown() override {
    gamepad_stop();
    gamepad_devices(PAD_DEVICES_REAL);
  }
  void start() {
    gamepad_devices(PAD_DEVICES_VIRTUAL);
    gamepad_start(layouts, settings);
    ASSERT_TRUE(gamepad_started()) << SDL_GetError();
    gamepad_use_screen(PAD_MISSION);
    ASSERT_TRUE(gamepad_virtual_plug(0));
  }
  static Snapshot read() {
    uint8_t keys[256] = {};
    Snapshot s = {};
    gamepad_read(keys, &s.dx, &s.dy);
    for (int vk = 0; vk < 256; ++vk)
      if (keys[vk]) s.keys.push_back(vk);
    return s;
  }
  static void stick(int pad, int x_axis, int x, int y) {
    gamepad_virtual_axis(pad, x_axis, x);
    gamepad_virtual_axis(pad, x_axis + 1, y);
  }
};

using Keys = std::vector<int>;

TEST_F(Gamepad, ButtonsAndTriggersHoldTheirKeys) {
  const struct {
    int control;
    Keys keys;
  } cases[] = {
      {PAD_A, {JUMP}}, {PAD_RIGHT_TRIGGER, {FIRE}}, {PAD_LEFT_TRIGGER, {ZOOM}},
      {PAD_DPAD_UP, {LOOK_UP}}, {PAD_START, {ESCAPE}}, {PAD_X, {'R', 'T'}},  // two actions, one button
      {PAD_Y, {}},  // bound to nothing
  };
  EXPECT_EQ(read().keys, Keys{}) << "a new pad is at rest, its triggers too";
  EXPECT_EQ(gamepad_count(), 1);
  for (const auto& c : cases) {
    gamepad_virtual_control(0, c.control, true);
    EXPECT_EQ(read().keys, c.keys) << pad_control_name(c.control);
    gamepad_virtual_control(0, c.control, false);
    EXPECT_EQ(read().keys, Keys{}) << pad_control_name(c.control);
  }
  // A trigger counts from a third of its travel.
  for (int pull : {30, 34, 100, 0}) {
    gamepad_virtual_axis(0, PAD_RIGHT_PULL, pull);
    EXPECT_EQ(read().keys, pull >= 34 ? Keys{FIRE} : Keys{}) << pull;
  }
}

// A press that comes and goes between two snapshots is held in the next one, once.
TEST_F(Gamepad, ATapBetweenSnapshotsIsNotLost) {
  read();
  gamepad_virtual_control(0, PAD_A, true);
  SDL_GameControllerUpdate();  // the message loop takes the pad's events between frames
  gamepad_virtual_control(0, PAD_A, false);
  SDL_GameControllerUpdate();
  EXPECT_EQ(read().keys, Keys{JUMP});
  EXPECT_EQ(read().keys, Keys{});
}

TEST_F(Gamepad, TheMoveStickHoldsDirectionsAndWalksPartWay) {
  const struct {
    int x, y;
    Keys keys;
  } cases[] = {
      {0, 0, {}},
      {12, -15, {}},  // a worn stick at rest, inside the dead zone of 20
      {0, -19, {}},
      {0, -22, {WALK, FORWARD}},
      {0, -64, {WALK, FORWARD}},
      {0, -66, {FORWARD}},
      {0, -100, {FORWARD}},
      {0, 100, {BACK}},
      {-100, 0, {LEFT}},
      {100, 30, {RIGHT}},  // within 22.5 degrees of right: right alone
      {71, -71, {FORWARD, RIGHT}},
      {-60, 60, {LEFT, BACK}},
  };
  for (const auto& c : cases) {
    stick(0, PAD_LEFT_X, c.x, c.y);
    Snapshot s = read();
    std::vector<int> want = c.keys;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(s.keys, want) << c.x << ", " << c.y;
    EXPECT_EQ(s.dx, 0);
    EXPECT_EQ(s.dy, 0);
  }
}

TEST_F(Gamepad, TheLookStickMovesThePointerLikeAMouse) {
  const struct {
    int x, y;
    int frames;
    int total_dx, total_dy;
  } cases[] = {
      {100, 0, 1, 16, 0},     // all the way: exactly the look speed
      {0, -100, 1, 0, -16},   // up is up, as a mouse pushed forward
      {-100, 0, 3, -48, 0},
      {8, -10, 50, 0, 0},     // resting inside the dead zone: never a pixel
      {50, 0, 10, 27, 0},     // ((0.5 - 0.15) / 0.85)^2 x 16 = 2.71 a frame, carried over
      {30, 0, 40, 19, 0},     // about half a pixel a frame still turns
  };
  for (const auto& c : cases) {
    stick(0, PAD_RIGHT_X, c.x, c.y);
    int dx = 0, dy = 0;
    for (int f = 0; f < c.frames; ++f) {
      Snapshot s = read();
      EXPECT_EQ(s.keys, Keys{});
      dx += s.dx, dy += s.dy;
    }
    EXPECT_EQ(dx, c.total_dx) << c.x << ", " << c.y;
    EXPECT_EQ(dy, c.total_dy) << c.x << ", " << c.y;
    stick(0, PAD_RIGHT_X, 0, 0);  // back at rest: what was carried is dropped
    EXPECT_EQ(read().dx, 0);
  }
}

TEST_F(Gamepad, SwappedSticksMoveWithTheRightAndLookWithTheLeft) {
  gamepad_stop();
  settings.swap_sticks = true;
  start();
  stick(0, PAD_RIGHT_X, 0, -100);
  stick(0, PAD_LEFT_X, 100, 0);
  Snapshot s = read();
  EXPECT_EQ(s.keys, Keys{FORWARD});
  EXPECT_EQ(s.dx, 16);
}

TEST_F(Gamepad, InTheMenusTheSticksAndTheDpadPoint) {
  gamepad_use_screen(PAD_MENUS);
  stick(0, PAD_LEFT_X, 0, -100);
  Snapshot s = read();
  EXPECT_EQ(s.keys, Keys{});
  EXPECT_EQ(s.dy, -12);
  stick(0, PAD_LEFT_X, 0, 0);
  gamepad_virtual_control(0, PAD_DPAD_RIGHT, true);
  s = read();
  EXPECT_EQ(s.keys, Keys{}) << "the d-pad's keys are the mission's";
  EXPECT_EQ(s.dx, 6);
}

// A button keeps the keys of the screen it went down on until it is let go, as a mouse button
// held across a change of screen would.
TEST_F(Gamepad, AHeldButtonKeepsItsKeysAcrossAChangeOfScreen) {
  gamepad_virtual_control(0, PAD_A, true);
  EXPECT_EQ(read().keys, Keys{JUMP});
  gamepad_use_screen(PAD_MENUS);
  EXPECT_EQ(read().keys, Keys{JUMP});
  gamepad_virtual_control(0, PAD_A, false);
  EXPECT_EQ(read().keys, Keys{});
  gamepad_virtual_control(0, PAD_A, true);
  EXPECT_EQ(read().keys, Keys{FIRE});
}

TEST_F(Gamepad, UnpluggingLetsGoOfEverythingAndANewPadIsFound) {
  gamepad_virtual_control(0, PAD_RIGHT_TRIGGER, true);
  stick(0, PAD_LEFT_X, 0, -100);
  stick(0, PAD_RIGHT_X, 100, 0);
  Snapshot s = read();
  EXPECT_EQ(s.keys, (Keys{FIRE, FORWARD}));
  ASSERT_TRUE(gamepad_virtual_unplug(0));
  s = read();
  EXPECT_EQ(s.keys, Keys{});
  EXPECT_EQ(s.dx, 0);
  EXPECT_EQ(gamepad_count(), 0);
  EXPECT_FALSE(gamepad_virtual_control(0, PAD_A, true)) << "no pad 0 any more";
  // Plugged in during play: found at the next snapshot, at rest.
  ASSERT_TRUE(gamepad_virtual_plug(0));
  EXPECT_EQ(read().keys, Keys{});
  EXPECT_EQ(gamepad_count(), 1);
  gamepad_virtual_control(0, PAD_A, true);
  EXPECT_EQ(read().keys, Keys{JUMP});
}

// Two pads add their buttons; sticks do not add up, so a pad that the system shows twice turns
// the view no faster.
TEST_F(Gamepad, TwoPadsHoldTogetherButNeverMoveTwice) {
  ASSERT_TRUE(gamepad_virtual_plug(1));
  gamepad_virtual_control(1, PAD_A, true);
  gamepad_virtual_control(0, PAD_RIGHT_TRIGGER, true);
  stick(0, PAD_RIGHT_X, 100, 0);
  stick(1, PAD_RIGHT_X, 100, 0);
  Snapshot s = read();
  EXPECT_EQ(gamepad_count(), 2);
  EXPECT_EQ(s.keys, (Keys{FIRE, JUMP}));
  EXPECT_EQ(s.dx, 16);
  stick(0, PAD_RIGHT_X, 0, 0);
  stick(1, PAD_RIGHT_X, 0, 0);
  stick(0, PAD_LEFT_X, 0, -30);  // walking on one pad, running on the other: the furthest push
  stick(1, PAD_LEFT_X, 0, -100);
  EXPECT_EQ(read().keys, (Keys{FIRE, JUMP, FORWARD}));
}

TEST(GamepadNames, ControlsAndAxesGoBothWays) {
  for (int c = 0; c < PAD_CONTROL_COUNT; ++c) EXPECT_EQ(pad_control_by_name(pad_control_name(c)), c);
  for (int a = 0; a < PAD_AXIS_COUNT; ++a) EXPECT_EQ(pad_axis_by_name(pad_axis_name(a)), a);
  EXPECT_EQ(pad_control_by_name("A"), -1);
  EXPECT_EQ(pad_control_by_name("none"), -1);
  EXPECT_EQ(pad_control_name(PAD_CONTROL_COUNT), nullptr);
}

// --- gamecontrollerdb.txt ---------------------------------------------------------------------

std::string filtered(std::string text, std::vector<std::string>* reports) {
  int n = filter_pad_mappings(text.data(), (int)text.size(), "db.txt",
                              [](const char* m, void* r) {
                                static_cast<std::vector<std::string>*>(r)->push_back(m);
                              },
                              reports);
  return text.substr(0, n);
}

const char GOOD[] = "030000005e0400008e02000014010000,Some pad,a:b0,b:b1,leftx:a0,+lefty:+a1,dpup:h0.1,"
                    "platform:Linux,\n";

// SDL 2.26 uses a mapping's button, axis and hat numbers as indexes without a check for a
// negative one, and turns a number past the int range into one: such lines never reach it.
TEST(GamepadMappings, LinesNamingAnInputPast255AreLeftOut) {
  const struct {
    std::string line;
    bool kept;
  } cases[] = {
      {GOOD, true},
      {"# a:b4294967295 in a comment\n", true},
      {"03000000de2800000112000001000000,Pad,a:b255,rightx:a255~,crc:b999,platform:Linux,\n", true},
      {"03000000de2800000112000001000000,Pad,a:b256,platform:Linux,\n", false},
      {"03000000de2800000112000001000000,Pad,a:b4294967295,platform:Linux,\n", false},
      {"03000000de2800000112000001000000,Pad,-leftx:-a99999999999,platform:Linux", false},
      {"03000000de2800000112000001000000,Pad,dpup:h4294967296.1,platform:Linux,\n", false},
      {"03000000de2800000112000001000000,b4294967295,a:b1,platform:Linux,\n", true},  // a name
      {"not a mapping at all\n", true},  // SDL leaves it out itself
  };
  for (const auto& c : cases) {
    std::vector<std::string> reports;
    std::string out = filtered(c.line, &reports);
    EXPECT_EQ(out, c.kept ? c.line : "") << c.line;
    EXPECT_EQ(reports.size(), c.kept ? 0u : 1u) << c.line;
  }
  std::vector<std::string> reports;
  std::string text = std::string(GOOD) + "x,Bad,a:b300,platform:Linux,\r\n" + GOOD;
  EXPECT_EQ(filtered(text, &reports), std::string(GOOD) + GOOD);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "db.txt:2: a mapping naming a joystick button, axis or hat past 255; the "
                        "line is left out");
}

// A broken or hostile file costs its own bad lines, never the game.
TEST_F(Gamepad, TheMappingsFileAddsWhatSdlTakes) {
  std::string path = testing::TempDir() + "gamecontrollerdb.txt";
  auto write = [&](const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; };
  SDL_JoystickGUID guid = SDL_JoystickGetGUIDFromString("03000000de2800000112000001000000");
  std::string mapping = "03000000de2800000112000001000000,Made-up pad,a:b0,b:b1,platform:Linux,";
  std::string noise;
  for (int i = 0; i < 3000; ++i) noise += (char)((i * 7919) % 251 + 1);
  write("# comment\ngarbage line\nxyz,platform:Linux,\n" + mapping + "\n" +
        "03000000de2800000112000002000000,Evil,a:b4294967295,platform:Linux,\n" + noise + "\n" +
        std::string(5000, 'a') + ",platform:Linux,\n" + std::string("tail\0after a nul", 16));
  testing::internal::CaptureStderr();
  EXPECT_GE(gamepad_read_mappings(path.c_str()), 1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(":5: a mapping naming a joystick button, axis or hat past 255"), std::string::npos) << err;
  char* taken = SDL_GameControllerMappingForGUID(guid);
  ASSERT_NE(taken, nullptr);
  EXPECT_NE(std::string(taken).find("Made-up pad,a:b0,b:b1"), std::string::npos) << taken;
  SDL_free(taken);
  // Too large to be the community's file: not read at all.
  write(std::string(9 << 20, '#'));
  testing::internal::CaptureStderr();
  EXPECT_EQ(gamepad_read_mappings(path.c_str()), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("larger than 8 MiB"), std::string::npos);
  std::remove(path.c_str());
  EXPECT_EQ(gamepad_read_mappings(path.c_str()), 0) << "no file, nothing to say";
  // The pad still works after all of it.
  gamepad_virtual_control(0, PAD_A, true);
  EXPECT_EQ(read().keys, Keys{JUMP});
}

}  // namespace
