// Every mission of the built-in table and every sample add-on, loaded by the game itself from a
// content pack that forge writes for this process: the briefing parses and its pictures decode,
// every link of a route or a script names a point of a fitting kind, every script step can be
// reached from its start, there is a player and somebody to fight, and after 60 frames nobody has
// fallen out of the world or stands inside a block. The opening camera flies through free space.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "pack_fixture.h"
#include "app/frame_driver.h"
#include "characters/human.h"
#include "flow/briefing.h"
#include "flow/game_states.h"
#include "flow/mission_load.h"
#include "flow/missions.h"
#include "flow/objectives.h"
#include "platform/image.h"
#include "platform/xmesh.h"
#include "objects/articles.h"
#include "shell/messages.h"
#include "shell/process.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "state/camera.h"
#include "state/map_points.h"
#include "world/block_map.h"
#include "world/collision.h"

namespace {

using missions_test::InPack;

bool picture_decodes(const char* path) {
  std::vector<uint8_t> bytes;
  DecodedImage image;
  return read_game_file(path, &bytes, 1 << 24) && decode_image(bytes.data(), bytes.size(), &image);
}

bool is_kind(int index, std::initializer_list<int> kinds) {
  if (index < 0 || index >= map_point_count) return false;
  for (int k : kinds)
    if (map_points[index].kind == k) return true;
  return false;
}

bool is_step(int index) {
  return index >= 0 && index < map_point_count && map_points[index].kind >= POINT_SUCCESS &&
         map_points[index].kind <= POINT_JOIN_TEAM;
}

// Links as load_mission left them (indices); tags of placed points have become object indices,
// which no check below reads.
void check_links(const std::string& what) {
  const std::initializer_list<int> routes = {POINT_ROUTE, POINT_ROUTE_FORK};
  const std::initializer_list<int> humans_at = {POINT_HUMAN, POINT_HUMAN_ONE_WEAPON};
  for (int i = 0; i < map_point_count; ++i) {
    const MapPoint& p = map_points[i];
    SCOPED_TRACE(what + " point " + std::to_string(i) + " kind " + std::to_string(p.kind));
    switch (p.kind) {
      case POINT_HUMAN:
      case POINT_HUMAN_ONE_WEAPON:
        // The profile is a point that places nothing itself.
        EXPECT_TRUE(p.param1 >= 0 && p.param1 < map_point_count &&
                    !is_kind(p.param1, {1, 2, 5, 6, 7}));
        EXPECT_TRUE(is_kind(p.param2, routes));
        break;
      case POINT_ROUTE:
        EXPECT_GE(p.param1, ROUTE_WALK);
        EXPECT_LE(p.param1, ROUTE_RUSH);
        if (p.param1 == ROUTE_FOLLOW)
          EXPECT_TRUE(is_kind(p.param2, humans_at));
        else
          EXPECT_TRUE(is_kind(p.param2, routes));
        break;
      case POINT_ROUTE_FORK:
        EXPECT_TRUE(is_kind(p.param1, routes));
        EXPECT_TRUE(is_kind(p.param2, routes));
        break;
      case POINT_WAIT_KILLED:
      case POINT_WAIT_ARRIVED:
      case POINT_WAIT_DELIVERED:
      case POINT_JOIN_TEAM:
        EXPECT_TRUE(is_kind(p.param1, humans_at));
        break;
      case POINT_RELEASE_ROUTE:
        EXPECT_TRUE(is_kind(p.param1, {POINT_ROUTE}));
        break;
      case POINT_WAIT_DESTROYED:
        EXPECT_TRUE(is_kind(p.param1, {POINT_ARTICLE}));
        break;
      case POINT_SHOW_MESSAGE:
        EXPECT_GE(p.param1, 0);
        EXPECT_LT(p.param1, MESSAGE_LINE_COUNT);
        EXPECT_NE(message_lines[p.param1 & 15][0], '\0') << "the caption line is empty";
        break;
      default:
        break;
    }
    // A script goes on to another step or comes to rest on a point that places nothing.
    if (p.kind >= POINT_WAIT_KILLED && p.kind <= POINT_JOIN_TEAM) {
      EXPECT_TRUE(is_step(p.param2) || is_kind(p.param2, {0}));
    }
  }
}

// Characters, weapons and route points stand in free space over a floor (a throw target may be
// anywhere: it is aimed at, not walked to).
void check_points_on_floors(const std::string& what) {
  for (int i = 0; i < map_point_count; ++i) {
    const MapPoint& p = map_points[i];
    bool placed = p.kind == POINT_HUMAN || p.kind == POINT_HUMAN_ONE_WEAPON ||
                  p.kind == POINT_WEAPON || p.kind == POINT_RANDOM_WEAPON ||
                  (p.kind == POINT_ROUTE && p.param1 != ROUTE_THROW_GRENADE);
    if (!placed) continue;
    SCOPED_TRACE(what + " point " + std::to_string(i) + " kind " + std::to_string(p.kind) + " at (" +
                 std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")");
    EXPECT_EQ(point_in_blocks(p.x, p.y + 0.5f, p.z), 0) << "inside a block";
    EXPECT_EQ(point_in_blocks(p.x, p.y + 1.5f, p.z), 0) << "inside a block";
    Vec3 from{p.x, p.y + 0.3f, p.z}, to{p.x, p.y - 0.6f, p.z}, hit{};
    EXPECT_NE(trace_nearest_face(&from, &to, &hit), -1) << "no floor just below";
  }
}

void check_scripts_reachable(const std::string& what) {
  std::set<int> seen;
  for (int s = 0; s < SCRIPT_COUNT; ++s)
    for (int i = script_cursor[s]; is_step(i) && !seen.count(i); i = map_points[i].param2) {
      seen.insert(i);
      if (map_points[i].kind == POINT_SUCCESS || map_points[i].kind == POINT_FAILURE) break;
    }
  for (int i = 0; i < map_point_count; ++i)
    if (is_step(i)) {
      EXPECT_TRUE(seen.count(i)) << what << ": step " << i << " is never reached";
    }
}

// Somebody of another side than the player must be there to fight (or, without a player, two
// sides that fight each other).
void check_sides(const std::string& what, bool needs_player) {
  std::set<int> teams;
  for (const Human& h : humans)
    if (h.state != STATE_FREE) teams.insert(h.team);
  if (needs_player) {
    ASSERT_GE(player, 0) << what << ": no player";
    bool other = false;
    for (const Human& h : humans)
      other = other || (h.state != STATE_FREE && h.team != humans[player].team);
    EXPECT_TRUE(other) << what << ": nobody of another side";
  } else {
    EXPECT_GE(teams.size(), 2u) << what << ": the scene needs two sides";
  }
}

// Nobody has fallen out of the world (there is still a floor under every character) or stands
// inside a block.
void check_standing(const std::string& what) {
  for (int i = 0; i < MAX_HUMANS; ++i) {
    const Human& h = humans[i];
    if (h.state == STATE_FREE) continue;
    SCOPED_TRACE(what + " character " + std::to_string(i));
    Vec3 from{h.x, h.y + 0.5f, h.z}, to{h.x, h.y - 30.0f, h.z}, hit{};
    EXPECT_NE(trace_nearest_face(&from, &to, &hit), -1) << "no floor under (" << h.x << ", " << h.y
                                                         << ", " << h.z << ")";
    EXPECT_EQ(point_in_blocks(h.x, h.y + 1.0f, h.z), 0)
        << "inside a block at (" << h.x << ", " << h.y << ", " << h.z << ")";
  }
}

void run_frames(int n) {
  for (int i = 0; i < n; ++i) run_frame();
}

void check_loaded_mission(const std::string& what, bool needs_player) {
  ASSERT_EQ(running, 1) << what << ": a file could not be opened";
  ASSERT_GT(block_count, 0) << what;
  ASSERT_GT(map_point_count, 0) << what;
  check_links(what);
  check_points_on_floors(what);
  check_scripts_reachable(what);
  check_sides(what, needs_player);
}

}  // namespace

TEST(MissionCheck, EveryBuiltInMissionLoadsAndStands) {
  InPack in_pack;
  for (int row = 0; row < MISSION_ROWS; ++row) {
    std::string what = std::string(missions[row].dir) + missions[row].point_base;
    SCOPED_TRACE(what);
    running = 1;
    addon_mode = 0;
    selected_mission = row;
    if (row < BUILTIN_MISSION_COUNT) {
      ASSERT_TRUE(open_briefing()) << what;
      EXPECT_GT(std::string(briefing_text).size(), 40u) << "the briefing says too little";
      EXPECT_TRUE(picture_decodes(briefing_pictures[0])) << briefing_pictures[0];
      if (briefing_two_images) {
        EXPECT_TRUE(picture_decodes(briefing_pictures[1]));
      }
      if (sky_number) {
        std::string sky = "./data/sky/sky" + std::to_string(sky_number) + ".bmp";
        EXPECT_TRUE(picture_decodes(sky.c_str())) << sky;
      }
      load_mission(0);
    } else {
      load_mission(-1);
    }
    check_loaded_mission(what, row != OPENING_ROW);
    if (row == OPENING_ROW) player = -1;
    run_frames(60);
    check_standing(what);
  }
}

TEST(MissionCheck, EverySampleAddonLoadsAndStands) {
  InPack in_pack;
  find_addons();
  sort_addons();
  std::set<std::string> names;
  for (int i = 0; i < addon_count; ++i) names.insert(addon_names[i]);
  for (const char* mine : {"HARBOUR NIGHT", "YAMADERA (JP)", "Rooftops"})
    EXPECT_TRUE(names.count(mine)) << mine;
  for (int i = 0; i < addon_count; ++i) {
    std::string what = addon_paths[i];
    SCOPED_TRACE(what);
    running = 1;
    ASSERT_TRUE(start_mission_directly(1, i)) << what;
    EXPECT_TRUE(picture_decodes(briefing_pictures[0])) << briefing_pictures[0];
    check_loaded_mission(what, true);
    const std::string name = addon_names[i];
    if (name == "HARBOUR NIGHT") {
      // Its own prop: the definition file fills row 12, and the drum model and picture read back.
      EXPECT_EQ(article_kinds[ARTICLE_ADDON_KIND].height, 40);
      EXPECT_EQ(article_kinds[ARTICLE_ADDON_KIND].durability, 45);
      EXPECT_EQ(article_kinds[ARTICLE_ADDON_KIND].lift, 7);
      std::vector<uint8_t> bytes;
      XMesh mesh;
      ASSERT_TRUE(read_game_file("addon\\harbour\\drum.x", &bytes, 1 << 20));
      EXPECT_TRUE(parse_xmesh(bytes.data(), bytes.size(), &mesh));
      EXPECT_GT(mesh.indices.size(), 0u);
      EXPECT_TRUE(picture_decodes("addon\\harbour\\drum.bmp"));
      int drums = 0;
      for (int p = 0; p < map_point_count; ++p)
        drums += map_points[p].kind == POINT_ARTICLE && map_points[p].param1 == ARTICLE_ADDON_KIND;
      EXPECT_EQ(drums, 3);
    }
    if (name == "YAMADERA (JP)") {
      // The briefing and the messages are CP932: the title word and the first message begin with
      // the double-byte codes of their first two kanji.
      EXPECT_EQ(std::string(briefing_text).substr(0, 4), "\x8e\x52\x8e\x9b");
      EXPECT_EQ(std::string(message_lines[0]).substr(0, 4), "\x96\xda\x95\x57");
    }
    run_frames(60);
    check_standing(what);
  }
  addon_mode = 0;
}

TEST(MissionCheck, OpeningCameraFliesThroughFreeSpace) {
  InPack in_pack;
  addon_count = 0;
  begin_opening();
  ASSERT_EQ(game_state, GAME_OPENING);
  EXPECT_EQ(player, -1);
  for (int frame = 0; frame < 540 && game_state == GAME_OPENING; ++frame) {
    EXPECT_EQ(point_in_blocks(camera_x, camera_y, camera_z), 0)
        << "frame " << frame << " camera at (" << camera_x << ", " << camera_y << ", " << camera_z
        << ")";
    run_frame();
  }
}
