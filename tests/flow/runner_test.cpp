// The runner plays a hand-made mission from the opening to the result screen by scripted input
// alone, and its last line reports the outcome and the figures.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "fixture.h"
#include "flow/missions.h"
#include "shell/settings.h"
#include "state/map_points.h"

static std::string run(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out = buf;  // keep the last line
  pclose(p);
  return out;
}

static int json_int(const std::string& json, const std::string& key) {
  size_t at = json.find("\"" + key + "\": ");
  if (at == std::string::npos) return -9999;
  return std::atoi(json.c_str() + at + key.size() + 4);
}

TEST(Runner, PlaysAHandMadeMissionToItsResult) {
  GameFolder folder;
  ConfigData settings;
  default_settings(settings);
  folder.write("config.dat", std::string(reinterpret_cast<const char*>(&settings), sizeof settings));
  std::vector<PointRecord> scene = {{0, 0, 0, 0, 0, 3, 1, 40},
                                    {10, 0, 10, 0, POINT_HUMAN, 40, 0, 0},
                                    {0, 0, 0, 0, 0, 13, 2, 41},  // an unarmed enemy far away
                                    {300, 0, 300, 0, POINT_HUMAN, 41, 0, 2}};
  for (int row : {58, 59, 60, 61, 62, 63, 64}) {
    std::string dir = std::string(missions[row].dir).substr(2);
    folder.write_floor_map(dir);
    folder.write(dir + missions[row].point_base + ".pd1", point_file(scene));
  }
  // Row 0: a caption, two seconds, then the objective is complete.
  std::vector<PointRecord> mission = scene;
  mission.push_back({0, 0, 0, 0, POINT_SHOW_MESSAGE, 0, 51, -100});
  mission.push_back({0, 0, 0, 0, POINT_WAIT_TIME, 2, 52, 51});
  mission.push_back({0, 0, 0, 0, POINT_SUCCESS, 0, 0, 52});
  folder.write_floor_map("data/map0/");
  folder.write("data/map0/tr.pd1", point_file(mission));
  folder.write("data/map0/tr.msg", "Hold on.\n");
  folder.write("data/map0/tr.txt", "yard\r\n!\r\n0\r\nWait for it.");
  // Out of the opening, the first row of the list, the briefing, then wait for the result.
  folder.write("script.txt", "5 click 320 240\n20 pointer 300 180\n25 click 300 180\n"
                             "40 click 320 240\n");
  std::string sim = std::string(VELTRANE_BIN_DIR) + "/veltrane-sim";
  std::string json = run(sim + " --dir " + folder.dir.string() + " --frames 300 --unpaced --seed 4 "
                         "--script " + (folder.dir / "script.txt").string() + " 2>/dev/null");
  ASSERT_NE(json.find('{'), std::string::npos) << "no JSON line from " << sim;
  EXPECT_EQ(json_int(json, "game_state"), 4) << json;
  EXPECT_EQ(json_int(json, "mission_result"), 1) << json;
  // 1 frame for the caption, 66 of waiting, 1 for the success step.
  EXPECT_EQ(json_int(json, "mission_frames"), 68) << json;
  EXPECT_EQ(json_int(json, "shots_fired"), 0) << json;
}
