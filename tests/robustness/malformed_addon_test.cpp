// Add-ons written by strangers, each spoiled in one of the ways the fuzzers spoil files: the game
// finds the add-on, opens its briefing, loads its mission and plays it on autoplay. A file that
// must exist and cannot be used shows its message and ends the program; anything else loads what
// it can and plays without reading outside a table (the sanitizer build checks the memory).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "addon_folder.h"
#include "ai/ai_pass.h"
#include "app/frame_driver.h"
#include "characters/human.h"
#include "characters/tables.h"
#include "flow/briefing.h"
#include "flow/game_states.h"
#include "flow/missions.h"
#include "flow/objectives.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "resources/device_slots.h"
#include "shell/messages.h"
#include "shell/process.h"
#include "shell/settings.h"
#include "state/map_points.h"

namespace {

constexpr const char* MIF = "addon/good.mif";
constexpr const char* BLOCKS = "addon/map/temp.bd1";
constexpr const char* POINTS = "addon/map/m.pd1";

std::string every_byte(int repeats) {
  std::string s;
  for (int r = 0; r < repeats; r++)
    for (int b = 0; b < 256; b++) s.push_back(static_cast<char>(b * 7 + r));
  return s;
}

// Every point kind with parameters and tags at the edges of their tables and of a byte.
std::string extreme_points() {
  const int values[] = {-128, -100, -1, 0, 1, 12, 13, 22, 23, 42, 43, 127};
  std::string records;
  int n = 0;
  for (int kind = 0; kind <= 20 && n < 256; kind++)
    for (int i = 0; i < 12 && n < 256; i++, n++)
      records += AddonFolder::point(n * 3.0f, 0, 0, kind, values[i], values[(i * 5 + kind) % 12],
                                    values[(i + kind) % 12]);
  return AddonFolder::count(n) + records;
}

std::string with_block_count(int count, int records) {
  std::string map = AddonFolder::floor_map();
  std::string body = map.substr(312);
  std::string out = map.substr(0, 310) + AddonFolder::count(count);
  for (int i = 0; i < records; i++) out += body;
  return out;
}

std::string with_nan_corner() {
  std::string map = AddonFolder::floor_map();
  float nan = std::numeric_limits<float>::quiet_NaN();
  std::memcpy(&map[312 + 4], &nan, 4);  // x of corner 1
  return map;
}

// Texture names that name the map's own files, which are no pictures: the block file itself, the
// point file, the .mif one folder up.
std::string with_texture_names_of_map_files() {
  std::string map = AddonFolder::floor_map();
  const char* names[] = {"temp.bd1", "m.pd1", "..\\good.mif", "\\\\temp.bd1"};
  for (int i = 0; i < 4; i++) std::memcpy(&map[i * 31], names[i], std::strlen(names[i]));
  return map;
}

struct Case {
  const char* name;
  std::function<void(AddonFolder&)> spoil;
  const char* error;  // the message the player sees, or nullptr when the mission plays
};

const Case cases[] = {
    {"mif ends after its name", [](AddonFolder& f) { f.files[MIF] = "Good add-on\n"; },
     "block data open failed"},
    {"mif is binary", [](AddonFolder& f) { f.files[MIF] = every_byte(4); },
     "block data open failed"},
    {"block file missing", [](AddonFolder& f) { f.files.erase(BLOCKS); }, "block data open failed"},
    {"point file missing", [](AddonFolder& f) { f.files.erase(POINTS); }, "point data open failed"},
    {"block file cut inside its record",
     [](AddonFolder& f) { f.files[BLOCKS] = f.files[BLOCKS].substr(0, 312 + 100); }, nullptr},
    {"block file claims 32767 blocks", [](AddonFolder& f) { f.files[BLOCKS] = with_block_count(32767, 2); },
     nullptr},
    {"block count negative", [](AddonFolder& f) { f.files[BLOCKS] = with_block_count(-5, 1); }, nullptr},
    {"block corner not a number", [](AddonFolder& f) { f.files[BLOCKS] = with_nan_corner(); }, nullptr},
    {"block texture names name the map's own files",
     [](AddonFolder& f) { f.files[BLOCKS] = with_texture_names_of_map_files(); }, nullptr},
    {"block file is a point file", [](AddonFolder& f) { f.files[BLOCKS] = f.files[POINTS]; }, nullptr},
    {"point file claims 300 points",
     [](AddonFolder& f) { f.files[POINTS] = AddonFolder::count(300) + f.files[POINTS].substr(2); },
     nullptr},
    {"point count negative",
     [](AddonFolder& f) { f.files[POINTS] = AddonFolder::count(-1) + f.files[POINTS].substr(2); },
     nullptr},
    {"point kinds, links and tags at the edges",
     [](AddonFolder& f) { f.files[POINTS] = extreme_points(); }, nullptr},
    {"point file is binary", [](AddonFolder& f) { f.files[POINTS] = every_byte(20); }, nullptr},
    {"message file binary with long lines",
     [](AddonFolder& f) { f.files["addon/map/m.msg"] = every_byte(3) + std::string(300, 'x'); },
     nullptr},
    {"prop numbers far outside a byte",
     [](AddonFolder& f) {
       f.files["addon/prop.txt"] =
           "addon\\prop.x\naddon\\prop.bmp\n99999999999999999999\n-2147483649\nx.wav\n-300\n";
     },
     nullptr},
    {"prop model lies about its vertex count",
     [](AddonFolder& f) {
       f.files["addon/prop.x"] = "xof 0303txt 0032\nMesh {\n 1000;\n 0;0;0;;\n 1;\n 3;0,1,2;;\n}\n";
     },
     nullptr},
    {"prop model is the prop file", [](AddonFolder& f) { f.files["addon/prop.x"] = f.files["addon/prop.txt"]; },
     nullptr},
    {"sky and flags outside their range",
     [](AddonFolder& f) {
       f.files[MIF] = "Good add-on\nT\naddon\\map\\temp.bd1\naddon\\map\\m.pd1\n-2147483648\n-1\n"
                      "addon\\prop.txt\naddon\\brief.bmp\naddon\\brief2.bmp\n";
     },
     nullptr},
    // A line longer than its field runs on into the next one, as the line reader has it: the
    // block path is then the rest of the title.
    {"title longer than its field",
     [](AddonFolder& f) {
       f.files[MIF] = "Good add-on\n" + std::string(300, 't') +
                      "\naddon\\map\\temp.bd1\naddon\\map\\m.pd1\n1\n0\n!\n!\n!\n";
     },
     "block data open failed"},
    {"prop and picture paths longer than their fields",
     [](AddonFolder& f) {
       std::string longer(300, 'p');
       f.files[MIF] = "Good add-on\nT\naddon\\map\\temp.bd1\naddon\\map\\m.pd1\n1\n0\n" + longer +
                      "\n" + longer + "\n" + longer + "\n" + every_byte(8);
     },
     nullptr},
};

// What every table must look like after a load and after play, whatever the files held.
void expect_tables_sound(const char* name) {
  SCOPED_TRACE(name);
  EXPECT_GE(map_point_count, 0);
  EXPECT_LE(map_point_count, MAX_MAP_POINTS);
  EXPECT_GE(block_count, 0);
  EXPECT_LE(block_count, MAX_BLOCKS);
  EXPECT_TRUE(player >= -1 && player < MAX_HUMANS);
  for (int s = 0; s < SCRIPT_COUNT; s++)
    EXPECT_TRUE(script_cursor[s] >= -1 && script_cursor[s] < map_point_count);
  for (const Human& h : humans) {
    if (h.state == STATE_FREE) continue;
    EXPECT_TRUE(valid_human_type(h.type));
    EXPECT_TRUE(valid_weapon(h.weapon[0]) && valid_weapon(h.weapon[1]));
  }
  if (const char* text = caption_text()) {
    EXPECT_LT(std::strlen(text), size_t{MESSAGE_LINE_SIZE});
  }
  EXPECT_NE(std::memchr(briefing_text, 0, BRIEFING_TEXT_SIZE), nullptr);
}

}  // namespace

TEST(MalformedAddon, LoadsWhatItCanOrShowsTheMessage) {
  gfx_use_null_backend(true);
  clock_use_fake(true);
  input_use_script(true);
  config.sound_on = 0;
  config.frame_skip = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AddonFolder folder;
    c.spoil(folder);
    folder.write_all();
    find_addons();
    sort_addons();
    ASSERT_EQ(addon_count, 1);
    testing::internal::CaptureStderr();
    bool started = start_mission_directly(1, 0);
    ai_drives_player = true;
    for (int f = 0; f < 60 && running; f++) run_frame();
    ai_drives_player = false;
    std::string err = testing::internal::GetCapturedStderr();
    if (c.error) {
      EXPECT_EQ(running, 0);
      EXPECT_NE(err.find(c.error), std::string::npos) << err;
    } else {
      EXPECT_TRUE(started);
      EXPECT_EQ(running, 1) << err;
      EXPECT_TRUE(game_state == GAME_MISSION || game_state == GAME_RESULT);
    }
    expect_tables_sound(c.name);
  }
  input_use_script(false);
  clock_use_fake(false);
}

// A model or texture the add-on cannot give leaves its slot empty; the prop still stands and
// draws nothing.
TEST(MalformedAddon, PropWithABrokenModelStandsInvisible) {
  gfx_use_null_backend(true);
  AddonFolder folder;
  folder.files["addon/prop.x"] = "xof 0303txt 0032\nMesh {\n 3;\n 0;0;0;, 1;0;0;, 0;1;0;;\n 1;\n 3;0,1,9;;\n}\n";
  folder.files["addon/prop.bmp"] = "BM" + std::string(60, '\xff');
  folder.write_all();
  load_addon_article("addon\\prop.txt");
  EXPECT_FALSE(model_loaded(ADDON_MODEL_SLOT));
  EXPECT_FALSE(texture_loaded(ADDON_TEXTURE_SLOT));
  folder.files["addon/prop.x"] = AddonFolder().files["addon/prop.x"];
  folder.write_all();
  load_addon_article("addon\\prop.txt");
  EXPECT_TRUE(model_loaded(ADDON_MODEL_SLOT));
}
