/*
 * Drives the key queries from scripted input in place of a real keyboard. The tests set key states
 * with input_script_key, take a snapshot with read_keyboard and then check the queries, where a
 * press or release is a change between the last two snapshots. Both tests switch the script off
 * before they end.
 */
#include "shell/keys.h"

#include <gtest/gtest.h>

#include "platform/input.h"

namespace {

TEST(KeyTests, AcrossTwoSnapshots) {
  input_use_script(true);
  read_keyboard();
  read_keyboard();  // both snapshots empty
  input_script_key('W', true);
  input_script_key(1, true);  // left mouse button
  read_keyboard();
  EXPECT_TRUE(key_down('W'));
  EXPECT_TRUE(key_pressed('W'));
  EXPECT_FALSE(key_released('W'));
  EXPECT_TRUE(key_pressed(1));
  read_keyboard();  // still held
  EXPECT_TRUE(key_down('W'));
  EXPECT_FALSE(key_pressed('W'));
  input_script_key('W', false);
  read_keyboard();
  EXPECT_FALSE(key_down('W'));
  EXPECT_TRUE(key_released('W'));
  EXPECT_TRUE(key_down(1));
  read_keyboard();
  EXPECT_FALSE(key_released('W'));
  // Codes outside the snapshot are never down.
  EXPECT_FALSE(key_down(-1));
  EXPECT_FALSE(key_pressed(256));
  EXPECT_FALSE(key_released(1000));
  input_use_script(false);
}

TEST(KeyTests, EitherSideShiftControlAlt) {
  input_use_script(true);
  // Pairs of a one-sided key code and the common code that must follow it: 160 and 161 both have
  // to show as 16.
  const int sides[][2] = {{160, 16}, {161, 16}, {162, 17}, {163, 17}, {164, 18}, {165, 18}};
  for (const auto& s : sides) {
    input_script_key(s[0], true);
    read_keyboard();
    EXPECT_TRUE(key_down(s[1])) << s[0];
    input_script_key(s[0], false);
    read_keyboard();
    EXPECT_FALSE(key_down(s[1])) << s[0];
  }
  input_use_script(false);
}

}  // namespace
