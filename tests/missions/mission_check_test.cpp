// Every mission of the built-in table and every sample add-on, loaded by the game itself from a
// content pack that forge writes for this process: the briefing parses and its pictures decode,
// the mission breaks none of the rules an add-on is checked by (mission_rules.h: links of a
// fitting kind, scripts that are reached and end, a player and somebody to fight, everybody on a
// floor in free space), and after 60 frames nobody has fallen out of the world or stands inside a
// block. The opening camera flies through free space.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "mission_rules.h"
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

// The rules every mission is held to (mission_rules.h), on the point file the game has just
// loaded and its block map.
void check_loaded_mission(const std::string& what, const std::string& point_path,
                          bool needs_player) {
  ASSERT_EQ(running, 1) << what << ": a file could not be opened";
  ASSERT_GT(block_count, 0) << what;
  ASSERT_GT(map_point_count, 0) << what;
  PointSource points;
  std::string error;
  ASSERT_TRUE(read_mission_points(point_path.c_str(), points, error)) << what << ": " << error;
  for (const RuleFault& f : check_mission_rules(points, needs_player))
    ADD_FAILURE() << what << ": " << describe_rule_fault(points, f);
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
    check_loaded_mission(what, what + ".pd1", row != OPENING_ROW);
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
    check_loaded_mission(what, addon_point_path, true);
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
