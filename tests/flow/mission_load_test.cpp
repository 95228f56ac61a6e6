/*
 * Follows a mission from its files to the placed world. The first tests call the readers directly:
 * read_point_file fills map_points, turns tags into point indices, sets the script cursors and
 * loads the message lines that lie beside the point file. The later ones run load_mission, which
 * places characters and weapons from those points, and then inspect humans, weapon_items and
 * player. All of these are globals that a load must reset, so several tests load twice or plant an
 * old value first.
 */
#include "flow/mission_load.h"

#include <gtest/gtest.h>

#include <string>

#include "characters/human.h"
#include "characters/tables.h"
#include "fixture.h"
#include "flow/game_states.h"
#include "flow/missions.h"
#include "flow/objectives.h"
#include "objects/weapon_items.h"
#include "shell/messages.h"
#include "shell/process.h"
#include "shell/random.h"
#include "state/map_points.h"

TEST(SplitPath, AtTheLastBackslash) {
  struct { const char* path; const char* dir; const char* name; } cases[] = {
      {"maps\\one\\temp.bd1", "maps\\one", "temp.bd1"},
      {"temp.bd1", "", "temp.bd1"},
      {"\\temp.bd1", "", "temp.bd1"},
      {"maps\\", "maps", ""},
      {"a/b\\c", "a/b", "c"},  // only the backslash splits
  };
  for (auto c : cases) {
    // The question marks show that an empty result is really written and not merely left alone.
    char dir[64] = "?", name[64] = "?";
    split_path(c.path, dir, name, sizeof dir);
    EXPECT_STREQ(dir, c.dir) << c.path;
    EXPECT_STREQ(name, c.name) << c.path;
    split_path(c.path, nullptr, name, sizeof name);  // either output may be left out
    EXPECT_STREQ(name, c.name);
  }
}

TEST(PointFile, CountIsKeptWithinTheTableAndTheFile) {
  GameFolder folder;
  std::vector<PointRecord> many(300, PointRecord{0, 0, 0, 0, 3, 0, 0, 1});
  // The count is a signed 16-bit number, low byte first. It is cut to the 256 table entries and to
  // the records present, so 5 with three records gives 3. The -3 case expects 0 although four
  // records follow; read as unsigned it would be 65533 and let them all in.
  struct { int count; int records; int expected; } cases[] = {
      {300, 300, 256}, {5, 3, 3}, {-3, 4, 0}, {0, 2, 0}, {2, 2, 2}};
  // The order matters: the first case fills the whole table with kind 3, which gives the check of
  // point 5 at the end something that must have been cleared.
  for (auto c : cases) {
    std::vector<PointRecord> recs(many.begin(), many.begin() + c.records);
    folder.write("p.pd1", point_file(recs, c.count));
    ASSERT_TRUE(read_point_file("", "p.pd1"));
    EXPECT_EQ(map_point_count, c.expected) << c.count << " / " << c.records;
  }
  folder.write("p.pd1", "\x01");  // not even a whole count
  read_point_file("", "p.pd1");
  EXPECT_EQ(map_point_count, 0);
  // What a shorter file did not hold is not left over from the longer one before it.
  EXPECT_EQ(map_points[5].kind, 0);
}

TEST(PointFile, RecordsAreScaledAndSignExtended) {
  GameFolder folder;
  // Positions are stored in tenths, so 125 becomes 12.5, while yaw is taken as it is. The last
  // four values are single signed bytes: -100 is stored as 0x9C and must not come back as 156.
  folder.write("p.pd1", point_file({{125, -30, 7, 1.5f, 3, -1, -128, -100}}));
  read_point_file("", "p.pd1");
  const MapPoint& p = map_points[0];
  EXPECT_FLOAT_EQ(p.x, 12.5f);
  EXPECT_FLOAT_EQ(p.y, -3.0f);
  EXPECT_FLOAT_EQ(p.z, 0.7f);
  EXPECT_FLOAT_EQ(p.yaw, 1.5f);
  EXPECT_EQ(p.kind, 3);
  EXPECT_EQ(p.param1, -1);
  EXPECT_EQ(p.param2, -128);
  EXPECT_EQ(p.tag, -100);
}

TEST(PointFile, LinksBecomeIndicesOfTheFirstPointWithTheTag) {
  GameFolder folder;
  // Points 2 and 3 share tag 50 and a link takes the first, so 50 turns into 2. Whether a
  // parameter is a link at all depends on the kind of its point, which is why the same 50 stays 50
  // in other places.
  folder.write("p.pd1", point_file({
                            {0, 0, 0, 0, POINT_HUMAN, 50, 9, 0},        // 0: profile 50, route 9
                            {0, 0, 0, 0, POINT_WEAPON, 50, 50, 1},      // 1: no links
                            {0, 0, 0, 0, 0, 4, 1, 50},                  // 2: tag 50
                            {0, 0, 0, 0, POINT_ROUTE, 50, 50, 50},      // 3: second tag 50
                            {0, 0, 0, 0, POINT_WAIT_TIME, 50, 50, -100},  // 4
                            {0, 0, 0, 0, POINT_ROUTE_FORK, 1, 0, 7},    // 5
                            {0, 0, 0, 0, POINT_JOIN_TEAM, 7, 127, -100},  // 6
                        }));
  read_point_file("", "p.pd1");
  struct { int point, param1, param2; } cases[] = {
      {0, 2, 9},    // a tag nobody has keeps its raw value
      {1, 50, 50},  // weapon counts are not links
      {3, 50, 2},   // a route's action code is not a link
      {4, 50, 2},   // nor a wait step's seconds
      {5, 1, 0},    // tag 1 is point 1, tag 0 point 0
      {6, 5, 127},
  };
  for (auto c : cases) {
    EXPECT_EQ(map_points[c.point].param1, c.param1) << "point " << c.point;
    EXPECT_EQ(map_points[c.point].param2, c.param2) << "point " << c.point;
  }
  EXPECT_EQ(map_points[2].tag, 50);  // tags stay as they were
  // Links take the first match, but here the last one wins: points 4 and 6 both carry -100.
  EXPECT_EQ(script_cursor[0], 6);    // the last point tagged -100 starts script 0
  EXPECT_EQ(script_cursor[1], -1);
  EXPECT_EQ(script_cursor[2], -1);
}

TEST(MessageFile, SixteenLinesOf72) {
  GameFolder folder;
  std::string text;
  for (int i = 0; i < 20; i++) text += "line " + std::to_string(i) + "\n";
  folder.write("p.pd1", point_file({}));
  // The message file shares the point file's base name, and read_point_file picks it up without a
  // separate call.
  folder.write("p.msg", std::string(100, 'L') + "\n" + text);
  caption_line = 3;
  read_point_file("", "p.pd1");
  EXPECT_EQ(caption_line, -1);
  EXPECT_EQ(std::string(message_lines[0]), std::string(72, 'L'));
  EXPECT_EQ(std::string(message_lines[1]), std::string(28, 'L'));  // the rest of the long line
  EXPECT_STREQ(message_lines[2], "line 0");
  EXPECT_STREQ(message_lines[15], "line 13");
  // Shorter than the file before it, so entry 2 must be emptied and not keep its old line.
  folder.write("p.msg", "only\nlast without line feed");
  read_message_file("p.msg");
  EXPECT_STREQ(message_lines[1], "last without line feed");
  EXPECT_STREQ(message_lines[2], "");
  folder.write("p.msg", "crlf\r\nnext\r\n");
  read_message_file("p.msg");
  EXPECT_STREQ(message_lines[0], "crlf");
  EXPECT_STREQ(message_lines[1], "next");
  // A missing message file just leaves the lines empty, unlike a missing point file, which ends
  // the program.
  read_message_file("none.msg");
  EXPECT_STREQ(message_lines[0], "");
}

TEST(PointFile, MissingFileEndsTheProgram) {
  GameFolder folder;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(read_point_file("nowhere/", "p.pd1"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("point data open failed"),
            std::string::npos);
  EXPECT_EQ(running, 0);
  EXPECT_EQ(map_point_count, 0);
}

// Writes built-in row 0 with the given points and loads it.
static void load_row0(const GameFolder& folder, const std::vector<PointRecord>& points) {
  folder.write_empty_map("data/map0/");
  folder.write("data/map0/tr.pd1", point_file(points));
  addon_mode = 0;
  selected_mission = 0;
  // Placing characters draws random numbers, so a fixed seed keeps each load repeatable.
  game_srand(1);
  load_mission(0);
}

static int live_humans() {
  int n = 0;
  for (const Human& h : humans) n += h.state != STATE_FREE;
  return n;
}

TEST(PlacingTheWorld, CharactersTakeTypeAndTeamFromTheirProfile) {
  GameFolder folder;
  load_row0(folder, {
                        {0, 0, 0, 0, 0, 3, 1, 40},                      // 0: profile type 3 team 1
                        {100, 20, 50, 1.0f, POINT_HUMAN, 40, 0, 0},     // 1: player
                        {0, 0, 0, 0, POINT_HUMAN_ONE_WEAPON, 40, 0, 5},  // 2
                        {0, 0, 0, 0, POINT_HUMAN, 40, 0, 0},            // 3: later tag 0
                        {0, 0, 0, 0, 0, 7, 2, 9},                       // 4
                        {0, 0, 0, 0, 0, 8, 3, 10},                      // 5
                        {0, 0, 0, 0, 0, 9, 4, 11},                      // 6
                        {0, 0, 0, 0, 0, 12, 0, 12},                     // 7: index 7 as profile
                        {0, 0, 0, 0, POINT_HUMAN, 7, 0, 13},            // 8: tag 7 is nowhere
                        {0, 0, 0, 0, POINT_HUMAN, -5, 0, 14},           // 9: outside the table
                    });
  EXPECT_EQ(game_state, GAME_MISSION);
  // Points 1, 2, 3 and 8 each give a character. Point 9 gives none, because its link of -5 leads
  // to no profile.
  ASSERT_EQ(live_humans(), 4);
  // Once loaded, the tag of a character point no longer holds the file's tag but the character's
  // index in humans, or -1 if none was placed.
  const Human& first = humans[map_points[1].tag];
  EXPECT_EQ(first.type, 3);
  EXPECT_EQ(first.team, 1);
  // 100 tenths make 10.0, and the tolerance leaves room for a small random shift. Height has no
  // such shift: 20 tenths plus a fixed 0.01 give 2.01.
  EXPECT_NEAR(first.x, 10.0f, 0.011f);
  EXPECT_NEAR(first.y, 2.01f, 1e-5f);
  EXPECT_NEAR(first.z, 5.0f, 0.011f);
  EXPECT_NEAR(first.yaw, 1.0f, 0.0141f);
  EXPECT_EQ(player, map_points[3].tag);  // two tag-0 characters: the later one is the player
  EXPECT_NE(map_points[1].tag, map_points[3].tag);
  const Human& one_weapon = humans[map_points[2].tag];
  // The one-weapon kind leaves slot 1 empty, rounds included.
  EXPECT_EQ(one_weapon.weapon[1], 0);
  EXPECT_EQ(one_weapon.magazine[1], 0);
  EXPECT_EQ(one_weapon.reserve[1], 0);
  EXPECT_EQ(humans[map_points[8].tag].type, 12);  // the raw link 7 used point 7 as profile
  EXPECT_EQ(map_points[9].tag, -1);               // no character: nothing to take type from
  EXPECT_EQ(mission_fade, 0);
  EXPECT_EQ(mission_result, RESULT_RUNNING);
}

TEST(PlacingTheWorld, AMissionWithoutTagZeroHasNoPlayer) {
  GameFolder folder;
  // An index left from an earlier mission, which the load has to replace with -1.
  player = 3;
  load_row0(folder, {{0, 0, 0, 0, 0, 3, 1, 40}, {0, 0, 0, 0, POINT_HUMAN, 40, 0, 6}});
  EXPECT_EQ(player, -1);
}

TEST(PlacingTheWorld, CharactersBeyond96AreNotPlaced) {
  GameFolder folder;
  std::vector<PointRecord> points = {{0, 0, 0, 0, 0, 3, 1, 40}};
  // These become points 1 to 98, so point 96 gets the last slot, 95, and point 97 is the first to
  // find none.
  for (int i = 0; i < 98; i++) points.push_back({0, 0, 0, 0, POINT_HUMAN, 40, 0, 1});
  points.push_back({0, 0, 0, 0, POINT_HUMAN_ONE_WEAPON, 40, 0, 0});  // the 99th, tagged player
  load_row0(folder, points);
  EXPECT_EQ(live_humans(), MAX_HUMANS);
  EXPECT_EQ(map_points[96].tag, 95);
  EXPECT_EQ(map_points[97].tag, -1);
  EXPECT_EQ(map_points[99].tag, -1);
  EXPECT_EQ(player, -1);
  // The last point has no character whose second weapon could be taken away, and that step must
  // not fall on slot 0 instead.
  EXPECT_NE(humans[0].weapon[1], 0);  // record 0 keeps its weapons
}

TEST(PlacingTheWorld, WeaponPointsFillTheMagazineFirst) {
  GameFolder folder;
  const int rifle = 7;  // a 30-round magazine
  ASSERT_EQ(weapon_spec(rifle).magazine_size, 30);
  load_row0(folder, {
                        {0, 0, 0, 0, POINT_WEAPON, rifle, 75, 1},
                        {0, 0, 0, 0, POINT_WEAPON, rifle, 20, 2},
                        {0, 0, 0, 0, POINT_WEAPON, rifle, -56, 3},  // 200 rounds as a signed byte
                        {0, 0, 0, 0, POINT_WEAPON, 99, 10, 4},      // no such weapon: nothing
                        {0, 0, 0, 0, POINT_RANDOM_WEAPON, rifle, rifle, 5},
                    });
  // 75 rounds split into 30 in the magazine and 45 in reserve, and 20 all fit in the magazine. The
  // byte -56 counts as 256 - 56 = 200, giving 30 and 170. The random point names the rifle twice,
  // so the draw cannot change the weapon, and it comes with 30 and 60.
  struct { int magazine, reserve; } expected[] = {{30, 45}, {20, 0}, {30, 170}, {30, 60}};
  int items = 0;
  for (const WeaponItem& w : weapon_items) items += w.weapon != 0;
  // The point with weapon 99 takes up no entry, so the random weapon directly follows the third
  // rifle.
  ASSERT_EQ(items, 4);
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(weapon_items[i].weapon, rifle);
    EXPECT_EQ(weapon_items[i].magazine, expected[i].magazine) << i;
    EXPECT_EQ(weapon_items[i].reserve, expected[i].reserve) << i;
  }
}

TEST(PlacingTheWorld, ModeMinusOneLoadsTheBuiltInRowEvenInTheAddonList) {
  GameFolder folder;
  folder.write_empty_map("data/map0/");
  folder.write("data/map0/tr.pd1", point_file({{0, 0, 0, 0, 3, 0, 0, 77}}));
  addon_mode = 1;
  selected_mission = 0;
  // The argument -1 overrides addon_mode, and selected_mission then names the built-in row.
  load_mission(-1);
  addon_mode = 0;
  EXPECT_EQ(running, 1);
  EXPECT_EQ(map_point_count, 1);
  EXPECT_EQ(map_points[0].tag, 77);
}

TEST(PlacingTheWorld, AddonFilesAreJoinedAgainWithABackslash) {
  GameFolder folder;
  folder.write_empty_map("maps/one/");
  folder.write("maps/one/p.pd1", point_file({{0, 0, 0, 0, 3, 0, 0, 78}}));
  folder.write("maps/one/p.msg", "hello\n");
  // The paths are set directly here, in the form open_briefing reads them from a mif. Their
  // backslashes must still lead to the files written above with forward slashes.
  std::snprintf(addon_block_path, sizeof addon_block_path, "maps\\one\\temp.bd1");
  std::snprintf(addon_point_path, sizeof addon_point_path, "maps\\one\\p.pd1");
  addon_mode = 1;
  load_mission(0);
  addon_mode = 0;
  EXPECT_EQ(running, 1);
  EXPECT_EQ(map_points[0].tag, 78);
  EXPECT_STREQ(message_lines[0], "hello");
}

TEST(PlacingTheWorld, SameSeedSameWorld) {
  GameFolder folder;
  std::vector<PointRecord> points = {{0, 0, 0, 0, 0, 3, 1, 40},
                                     {0, 0, 0, 0, POINT_HUMAN, 40, 0, 0},
                                     {0, 0, 0, 0, POINT_HUMAN, 40, 0, 1}};
  load_row0(folder, points);
  float x = humans[1].x, yaw = humans[1].yaw;
  load_row0(folder, points);
  // Exact equality is intended: with the same seed, the second load must draw the same numbers in
  // the same order, whatever the first one left behind.
  EXPECT_EQ(humans[1].x, x);
  EXPECT_EQ(humans[1].yaw, yaw);
}
