// Small game folders written by the tests: a temporary current directory holding only the files a
// case needs, and builders for the binary point and block files.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "flow/game_states.h"
#include "flow/mission_load.h"
#include "flow/missions.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "shell/process.h"
#include "shell/settings.h"
#include "state/map_points.h"
#include "support/box_blocks.h"
#include "world/block_map.h"

// Makes a fresh folder the current directory for the life of the object.
struct GameFolder {
  std::filesystem::path old_dir, dir;
  GameFolder() {
    old_dir = std::filesystem::current_path();
    char name[] = "/tmp/veltrane-flow-XXXXXX";
    dir = mkdtemp(name);
    std::filesystem::current_path(dir);
    dialog_use_stderr_only(true);
    running = 1;
  }
  ~GameFolder() {
    std::filesystem::current_path(old_dir);
    std::filesystem::remove_all(dir);
  }
  void write(const std::string& path, const std::string& bytes) const {
    std::filesystem::path p = dir / path;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  // An empty block map: ten blank texture names and no blocks.
  void write_empty_map(const std::string& map_dir) const {
    write(map_dir + "temp.bd1", std::string(10 * 31 + 2, '\0'));
  }
  // One wide slab whose top is the floor at y 0, so characters stand instead of falling away.
  void write_floor_map(const std::string& map_dir) const {
    write(map_dir + "temp.bd1", box_blocks::floor_block_file());
  }
};

struct PointRecord {
  float x, y, z, yaw;  // x, y, z in file units (tenths)
  int kind, param1, param2, tag;
};

inline std::string point_file(const std::vector<PointRecord>& points, int count) {
  std::string out;
  out.push_back(static_cast<char>(count & 0xFF));
  out.push_back(static_cast<char>((count >> 8) & 0xFF));
  for (const PointRecord& p : points) {
    for (float v : {p.x, p.y, p.z, p.yaw}) {
      char b[4];
      std::memcpy(b, &v, 4);  // the test machine is little-endian, like the files
      out.append(b, 4);
    }
    for (int v : {p.kind, p.param1, p.param2, p.tag}) out.push_back(static_cast<char>(v));
  }
  return out;
}

inline std::string point_file(const std::vector<PointRecord>& points) {
  return point_file(points, static_cast<int>(points.size()));
}

// The smallest whole game the frame driver can be run through: every built-in training row and
// the first mission on a floor map, the player with a gun beside one armed opponent and one
// unarmed character far away (who cannot decide the mission), and headless running: the null
// drawing backend, the fake clock and scripted input, no frame skipped, no add-on listed.
inline void write_scripted_game(GameFolder& folder) {
  std::vector<PointRecord> scene = {{0, 0, 0, 0, 0, 3, 1, 40},
                                    {10, 0, 10, 0, POINT_HUMAN, 40, 0, 0},
                                    {0, 0, 0, 0, 0, 13, 2, 41},
                                    {300, 0, 300, 0, POINT_HUMAN, 41, 0, 2}};
  for (int row : {0, 58, 59, 60, 61, 62, 63, 64}) {
    std::string dir = std::string(missions[row].dir).substr(2);
    folder.write_floor_map(dir);
    folder.write(dir + missions[row].point_base + ".pd1", point_file(scene));
  }
  folder.write("data/map0/tr.txt", "yard\r\n!\r\n0\r\nTrain.");
  gfx_use_null_backend(true);
  clock_use_fake(true);
  input_use_script(true);
  config.frame_skip = 0;
  addon_count = 0;
  addon_mode = 0;
  saved_list_top = 0;
}
