#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "shell/settings.h"

namespace {

std::string write_temp(const std::vector<uint8_t>& bytes) {
  std::string path = testing::TempDir() + "config_test.dat";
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
