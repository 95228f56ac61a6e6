/*
 * Checks how settings bytes from a file land in the global config, how a stored key index becomes
 * a virtual-key code, and how codes pair with names. The file tests write a temporary file, pass
 * it to read_settings and look at config or the result; the others work on plain values or a
 * ConfigData of their own. config keeps what the last read put there, so a test that looks at it
 * loads a file first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "shell/settings.h"

namespace {

// The name is the same on each call, so a new file replaces the last; the process id keeps test
// programs running side by side apart.
std::string write_temp(const std::vector<uint8_t>& bytes) {
  std::string path = testing::TempDir() + std::to_string(getpid()) + "config_test.dat";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path;
}

TEST(Settings, ShortFileLeavesTheRestZero) {
  std::vector<uint8_t> bytes(20, 7);
  ASSERT_TRUE(read_settings(write_temp(bytes).c_str()));
  EXPECT_EQ(config.mouse_sensitivity, 7);
  EXPECT_EQ(config.fullscreen, 7);
  EXPECT_EQ(config.sound_on, 0);
  EXPECT_EQ(config.crosshair, 0);
}

TEST(Settings, AllZeroFileBindsEverythingToUpArrow) {
  ASSERT_TRUE(read_settings(write_temp(std::vector<uint8_t>(47, 0)).c_str()));
  // Steps through the key fields as one array, so the 18 bytes from key_look_up on must stay
  // adjacent in ConfigData.
  const uint8_t* keys = &config.key_look_up;
  for (int i = 0; i < 18; ++i) EXPECT_EQ(bound_key(keys[i]), 38) << "control " << i;
}

TEST(Settings, KeyIndexTableEdges) {
  EXPECT_EQ(bound_key(18), 1);   // left mouse button
  EXPECT_EQ(bound_key(19), 2);   // right mouse button
  EXPECT_EQ(bound_key(32), 'A');
  EXPECT_EQ(bound_key(57), 'Z');
  EXPECT_EQ(bound_key(74), 110);
  EXPECT_EQ(bound_key(75), 0);   // binds nothing
  EXPECT_EQ(bound_key(76), 0);   // outside the table, binds nothing
  EXPECT_EQ(bound_key(255), 0);
}

TEST(Settings, MissingFileFails) {
  EXPECT_FALSE(read_settings("/nonexistent/config.dat"));
}

}  // namespace

namespace {

TEST(Settings, BrightnessAlphaWraps) {
  // The result is brightness x 5 cut to 8 bits: 52 gives 260 - 256 = 4.
  const int cases[][2] = {{0, 0}, {1, 5}, {50, 250}, {51, 255}, {52, 4}, {255, 251}};
  for (const auto& c : cases) EXPECT_EQ(brightness_alpha((uint8_t)c[0]), c[1]) << c[0];
}

TEST(Settings, DefaultBindings) {
  ConfigData d;
  // Junk goes in first, so a field that default_settings leaves unwritten cannot pass as 0.
  std::memset(&d, 0xAB, sizeof d);
  default_settings(d);
  struct Binding {
    uint8_t ConfigData::*field;
    int vk;
  };
  const Binding bindings[] = {
      {&ConfigData::key_look_up, 38},      {&ConfigData::key_look_down, 40},
      {&ConfigData::key_turn_left, 37},    {&ConfigData::key_turn_right, 39},
      {&ConfigData::key_forward, 'W'},     {&ConfigData::key_backward, 'S'},
      {&ConfigData::key_strafe_left, 'A'}, {&ConfigData::key_strafe_right, 'D'},
      {&ConfigData::key_walk, 16},         {&ConfigData::key_jump, 32},
      {&ConfigData::key_reload, 'R'},      {&ConfigData::key_drop, 'G'},
      {&ConfigData::key_zoom, 2},          {&ConfigData::key_fire_mode, 'X'},
      {&ConfigData::key_switch_weapon, 'Q'}, {&ConfigData::key_weapon_slot0, '1'},
      {&ConfigData::key_weapon_slot1, '2'}, {&ConfigData::key_fire, 1},
  };
  // The fields hold table indexes, not key codes, so they are compared through bound_key.
  for (const Binding& b : bindings) EXPECT_EQ(bound_key(d.*b.field), b.vk);
  EXPECT_EQ(d.mouse_sensitivity, 50);
  EXPECT_EQ(d.fullscreen, 0);
  EXPECT_EQ(d.sound_on, 1);
  EXPECT_EQ(d.blood_effects, 1);
  EXPECT_EQ(d.brightness, 0);
  EXPECT_EQ(d.invert_mouse_y, 0);
  EXPECT_EQ(d.frame_skip, 0);
  EXPECT_EQ(d.crosshair, 0);
  for (uint8_t r : d.reserved) EXPECT_EQ(r, 0);
}

// Every key the table can bind has a name that leads back to it; the table's names are distinct.
TEST(KeyNames, CoverTheKeyIndexTable) {
  for (int i = 0; i < KEY_INDEX_COUNT; ++i) {
    const char* name = key_name(key_index_table[i]);
    ASSERT_NE(name, nullptr) << "index " << i;
    EXPECT_EQ(key_code_by_name(name), key_index_table[i]) << name;
    for (int j = 0; j < i; ++j) EXPECT_NE(key_index_table[i], key_index_table[j]) << name;
  }
  // 0 is a valid answer, the code of NONE, while -1 means an unknown name; case is ignored.
  const struct {
    const char* name;
    int vk;
  } cases[] = {{"w", 'W'}, {"lbutton", 1}, {"NUMPAD4", 100}, {"OEM_COMMA", 188}, {"F12", 123},
               {"Escape", 27}, {"RETURN", 13}, {"HOME", 36}, {"NONE", 0}, {"VK_W", -1},
               {"", -1}, {"F13", -1}, {"NUMPAD", -1}};
  for (const auto& c : cases) EXPECT_EQ(key_code_by_name(c.name), c.vk) << c.name;
}

}  // namespace
