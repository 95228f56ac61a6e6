// The runner plays a hand-made mission in which two armed squads walk their beats, meet and fight,
// with the player's soldier handed to the behaviour pass; the same seed gives the same outcome.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "flow/missions.h"
#include "shell/settings.h"
#include "state/map_points.h"
#include "world/block_map.h"

namespace {

struct Folder {
  std::filesystem::path dir;
  Folder() {
    char name[] = "/tmp/veltrane-ai-XXXXXX";
    dir = mkdtemp(name);
  }
  ~Folder() { std::filesystem::remove_all(dir); }
  void write(const std::string& path, const std::string& bytes) const {
    std::filesystem::path p = dir / path;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
};

// A box in file units (tenths of a world unit).
Block box(float x0, float y0, float z0, float x1, float y1, float z1) {
  Block b{};
  const float xs[4] = {x0, x1, x1, x0}, zs[4] = {z0, z0, z1, z1};
  for (int k = 0; k < 4; k++) {
    b.x[k] = b.x[k + 4] = xs[k];
    b.z[k] = b.z[k + 4] = zs[k];
    b.y[k] = y1;
    b.y[k + 4] = y0;
  }
  return b;
}

std::string block_file(const std::vector<Block>& list) {
  std::string bytes(10 * 31, '\0');
  int16_t count = static_cast<int16_t>(list.size());
  bytes.append(reinterpret_cast<const char*>(&count), 2);
  for (const Block& b : list) bytes.append(reinterpret_cast<const char*>(&b), sizeof b);
  return bytes;
}

struct Rec {
  float x, z, yaw;  // file units, radians
  int kind, param1, param2, tag;
};

std::string point_file(const std::vector<Rec>& points) {
  std::string out;
  int16_t count = static_cast<int16_t>(points.size());
  out.append(reinterpret_cast<const char*>(&count), 2);
  for (const Rec& p : points) {
    const float v[4] = {p.x, 0, p.z, p.yaw};
    out.append(reinterpret_cast<const char*>(v), sizeof v);
    for (int b : {p.kind, p.param1, p.param2, p.tag}) out.push_back(static_cast<char>(b));
  }
  return out;
}

std::string last_line(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[1024];
  while (std::fgets(buf, sizeof buf, p)) out = buf;
  pclose(p);
  return out;
}

int json_int(const std::string& json, const std::string& key) {
  size_t at = json.find("\"" + key + "\": ");
  if (at == std::string::npos) return -9999;
  return std::atoi(json.c_str() + at + key.size() + 4);
}

// Two squads of three: the south one (the player among them) patrols a loop ending at a watch
// point, the north one a loop with a fork onto a rush point toward the middle.
const std::vector<Rec> yard = {
    {0, 0, 0, 0, 0, 0, 40},           // profile: type 0, team 0
    {0, 0, 0, 0, 2, 1, 41},           // profile: type 2, team 1
    {-80, -150, 0, POINT_ROUTE, ROUTE_WALK, 2, 1},
    {80, -150, 0, POINT_ROUTE, ROUTE_RUN, 3, 2},
    {0, -50, 0, POINT_ROUTE, ROUTE_WATCH, 3, 3},
    {80, 150, 0, POINT_ROUTE, ROUTE_WALK, 5, 4},
    {-80, 150, 0, POINT_ROUTE, ROUTE_RUN, 6, 5},
    {0, 60, 0, POINT_ROUTE_FORK, 7, 4, 6},
    {0, 40, 0, POINT_ROUTE, ROUTE_RUSH, 4, 7},
    {-60, -180, 0, POINT_HUMAN, 40, 1, 0},  // the player
    {-40, -190, 0, POINT_HUMAN, 40, 1, 10},
    {-20, -190, 0, POINT_HUMAN, 40, 1, 11},
    {60, 180, 3.141592f, POINT_HUMAN, 41, 4, 12},
    {40, 190, 3.141592f, POINT_HUMAN, 41, 4, 13},
    {20, 190, 3.141592f, POINT_HUMAN, 41, 4, 14},
};

TEST(AutoplayRunner, TwoSquadsFightItOutTheSameWayTwice) {
  Folder folder;
  ConfigData settings;
  default_settings(settings);
  folder.write("config.dat", std::string(reinterpret_cast<const char*>(&settings), sizeof settings));
  const std::string blocks = block_file({box(-600, -10, -600, 600, 0, 600), box(-40, 0, -5, 40, 6, 5),
                                         box(-120, 0, -10, -100, 30, 10), box(100, 0, -10, 120, 30, 10)});
  for (int row : {0, 58, 59, 60, 61, 62, 63, 64}) {
    std::string dir = std::string(missions[row].dir).substr(2);
    folder.write(dir + "temp.bd1", blocks);
    folder.write(dir + missions[row].point_base + ".pd1", point_file(yard));
  }
  folder.write("data/map0/tr.txt", "yard\r\n!\r\n0\r\nTwo squads.");
  std::string sim = std::string(VELTRANE_BIN_DIR) + "/veltrane-sim";
  std::string command = sim + " --dir " + folder.dir.string() +
                        " --mission 0 --autoplay --frames 1000 --unpaced --seed 11 2>/dev/null";
  std::string first = last_line(command);
  ASSERT_NE(first.find('{'), std::string::npos) << "no JSON line from " << sim;
  EXPECT_NE(json_int(first, "mission_result"), 0) << first;  // won or lost, not still going
  EXPECT_GT(json_int(first, "shots_fired"), 0) << first;      // the autoplayed player fought too
  EXPECT_EQ(last_line(command), first);
  std::printf("%s", first.c_str());
}

}  // namespace
