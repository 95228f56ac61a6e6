// A whole add-on in a temporary game folder, written file by file so that a case can spoil any one
// of them: its .mif, a floor block map, a point file with a player, an enemy, a weapon, the add-on
// prop, a route and an objective script, the message file, the prop definition and its model.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/dialog.h"
#include "shell/process.h"
#include "support/box_blocks.h"
#include "world/block_map.h"

struct AddonFolder {
  std::filesystem::path old_dir, dir;
  std::map<std::string, std::string> files;  // path -> bytes; written by write_all

  AddonFolder() {
    old_dir = std::filesystem::current_path();
    std::string pattern = "/tmp/veltrane-robust-" + std::to_string(getpid()) + "-XXXXXX";
    dir = mkdtemp(pattern.data());
    std::filesystem::current_path(dir);
    dialog_use_stderr_only(true);
    running = 1;
    files["addon/good.mif"] =
        "Good add-on\nA good add-on\naddon\\map\\temp.bd1\naddon\\map\\m.pd1\n2\n0\n"
        "addon\\prop.txt\naddon\\brief.bmp\n!\nBriefing text.\n";
    files["addon/map/temp.bd1"] = floor_map();
    files["addon/map/m.pd1"] = good_points();
    files["addon/map/m.msg"] = "Go.\nThe second line.\n";
    files["addon/prop.txt"] = "addon\\prop.x\naddon\\prop.bmp\n40\n20\naddon\\prop.wav\n5\n";
    files["addon/prop.x"] =
        "xof 0303txt 0032\nMesh {\n 3;\n 0;0;0;, 1;0;0;, 0;1;0;;\n 1;\n 3;0,1,2;;\n}\n";
  }
  ~AddonFolder() {
    std::filesystem::current_path(old_dir);
    std::filesystem::remove_all(dir);
  }

  void write_all() const {
    for (const auto& [path, bytes] : files) {
      std::filesystem::path p = dir / path;
      std::filesystem::create_directories(p.parent_path());
      std::ofstream(p, std::ios::binary) << bytes;
    }
  }

  static std::string point(float x, float y, float z, int kind, int p1, int p2, int tag) {
    std::string out;
    for (float v : {x, y, z, 0.0f}) out.append(reinterpret_cast<const char*>(&v), 4);
    for (int v : {kind, p1, p2, tag}) out.push_back(static_cast<char>(v));
    return out;
  }

  static std::string count(int n) {
    return std::string{static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF)};
  }

  // The player (type 0, team 0) and an enemy (type 1, team 1) walking a two-point route, a
  // weapon, the add-on prop, and a script that shows line 0 and then waits.
  static std::string good_points() {
    std::string p = count(10);
    p += point(0, 0, 0, 0, 0, 0, 40);          // profile: type 0, team 0
    p += point(0, 0, 0, 0, 1, 1, 41);          // profile: type 1, team 1
    p += point(0, 0, 0, 1, 40, 0, 0);          // the player
    p += point(200, 0, 200, 1, 41, 50, 2);     // an enemy on the route
    p += point(200, 0, 250, 3, 0, 51, 50);     // route: walk on
    p += point(250, 0, 250, 3, 0, 50, 51);     // route: walk back
    p += point(30, 0, 30, 2, 5, 75, 3);        // a weapon with 75 rounds
    p += point(-30, 0, 30, 5, 12, 1, 4);       // the add-on prop, set down
    p += point(0, 0, 0, 18, 0, 61, -100);      // script: message line 0, then
    p += point(0, 0, 0, 17, 100, 0, 61);       // wait 100 seconds
    return p;
  }

  static std::string floor_map() { return box_blocks::floor_block_file(); }
};
