// What the pad's controls stand in for: the keys of config.dat's bindings, and the fixed keys.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>

#include "platform/gamepad.h"
#include "shell/options.h"
#include "shell/pad_layout.h"
#include "shell/settings.h"

namespace {

using Bindings = std::set<std::pair<int, int>>;  // (control, key)

Bindings bindings_of(const PadLayout& l) {
  Bindings b;
  for (int i = 0; i < l.binding_count; ++i) b.insert({l.bindings[i].control, l.bindings[i].key});
  return b;
}

GameOptions default_game_options() {
  GameOptions o;
  set_option_defaults(option_table, &o);
  return o;
}

// The layout a new player finds, on the default config.dat.
TEST(PadLayout, TheDefaultsAreTheGamesOwnKeys) {
  ConfigData c;
  default_settings(c);
  PadLayout l[PAD_SCREEN_COUNT];
  make_pad_layouts(c, default_game_options(), l);
  EXPECT_EQ(bindings_of(l[PAD_MISSION]), (Bindings{
      {PAD_RIGHT_TRIGGER, 1},    // fire: the left mouse button
      {PAD_LEFT_TRIGGER, 2},     // zoom: the right one
      {PAD_A, ' '}, {PAD_X, 'R'}, {PAD_Y, 'Q'}, {PAD_B, 'G'},
      {PAD_LEFT_SHOULDER, '1'}, {PAD_RIGHT_SHOULDER, '2'}, {PAD_RIGHT_STICK, 'X'},
      {PAD_DPAD_UP, 38}, {PAD_DPAD_DOWN, 40}, {PAD_DPAD_LEFT, 37}, {PAD_DPAD_RIGHT, 39},
      {PAD_BACK, 123},           // F12: the mission again
      {PAD_START, 27},           // Escape
  }));
  const uint8_t* move = l[PAD_MISSION].move_keys;
  EXPECT_EQ(std::string(move, move + PAD_DIRECTIONS), "WSAD");
  EXPECT_EQ(l[PAD_MISSION].walk_key, 16);
  EXPECT_FALSE(l[PAD_MISSION].pointing);
  EXPECT_EQ(bindings_of(l[PAD_MENUS]), (Bindings{{PAD_A, 1}, {PAD_B, 27}, {PAD_START, 27}}));
  EXPECT_TRUE(l[PAD_MENUS].pointing);
}

// A pad button follows its action's key wherever the player moved it; an action without a key,
// or a button set to none, holds nothing.
TEST(PadLayout, ButtonsFollowTheBindingsAndTheOptions) {
  ConfigData c;
  default_settings(c);
  c.key_jump = (uint8_t)key_index_of('E');
  c.key_forward = (uint8_t)key_index_of(38);  // forward on the Up arrow
  c.key_reload = 75;                          // no key
  c.key_fire = 200;                           // past the table: no key either
  GameOptions o = default_game_options();
  o.pad_drop = PAD_NO_BUTTON;
  o.pad_fire_mode = PAD_A;  // two actions on one button
  PadLayout l[PAD_SCREEN_COUNT];
  make_pad_layouts(c, o, l);
  Bindings b = bindings_of(l[PAD_MISSION]);
  EXPECT_TRUE(b.count({PAD_A, 'E'}));
  EXPECT_TRUE(b.count({PAD_A, 'X'}));
  EXPECT_EQ(l[PAD_MISSION].move_keys[PAD_UP], 38);
  for (const auto& [control, key] : b) {
    EXPECT_NE(control, PAD_X) << "reload has no key";
    EXPECT_NE(control, PAD_RIGHT_TRIGGER) << "fire has no key";
    EXPECT_NE(control, PAD_B) << "drop is on no button";
    EXPECT_NE(key, 0);
  }
}

// The words of the button options are the pad's own names, "none" last.
TEST(PadLayout, ButtonWordsAreThePadsControls) {
  const OptionSpec* row = find_option(option_table, "pad_fire");
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(option_word_count(*row), PAD_CONTROL_COUNT + 1);
  char word[OPTION_TEXT_MAX];
  for (int c = 0; c < PAD_CONTROL_COUNT; ++c) {
    option_word(*row, c, word, sizeof word);
    EXPECT_STREQ(word, pad_control_name(c));
  }
  option_word(*row, PAD_NO_BUTTON, word, sizeof word);
  EXPECT_STREQ(word, "none");
}

TEST(PadLayout, SettingsArePercentOfTravel) {
  GameOptions o = default_game_options();
  o.pad_move_dead_zone = 25;
  o.pad_walk_below = 0;
  PadSettings s = make_pad_settings(o);
  EXPECT_FLOAT_EQ(s.move_dead_zone, 0.25f);
  EXPECT_FLOAT_EQ(s.look_dead_zone, 0.15f);
  EXPECT_EQ(s.walk_below, 0.0f);
  EXPECT_EQ(s.look_speed, 16.0f);
  EXPECT_EQ(s.look_curve, 2.0f);
  EXPECT_FALSE(s.swap_sticks);
}

}  // namespace
