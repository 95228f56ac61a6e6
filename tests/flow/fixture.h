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

#include "flow/mission_load.h"
#include "platform/dialog.h"
#include "shell/process.h"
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
