// The .mif: any bytes as the one add-on of the addon folder, found and listed, its briefing opened
// (title, paths, sky number, flags, prop, pictures, text) and its mission loaded and played for a
// few frames. The map files it names are a plain floor and one player, unless the paths were
// changed, when the mission meets missing files.
#include <cstdlib>
#include <cstring>

#include "flow/briefing.h"
#include "flow/game_states.h"
#include "flow/mission_load.h"
#include "flow/missions.h"
#include "fuzz_common.h"
#include "shell/process.h"

static void write_fixed_files() {
  static bool written = false;
  if (written) return;
  written = true;
  fuzz_write("addon/map/temp.bd1", floor_block_file());
  std::string points("\x01\x00", 2);
  points += std::string(16, '\0') + std::string("\x01\x00\x00\x00", 4);
  fuzz_write("addon/map/fuzz.pd1", points);
  fuzz_write("addon/map/fuzz.msg", std::string("first line\nsecond line\n"));
  fuzz_write("addon/prop.txt", std::string("addon\\none.x\naddon\\none.bmp\n40\n20\nnone.wav\n5\n"));
}

static bool terminated(const char* s, size_t n) { return std::memchr(s, 0, n) != nullptr; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_setup();
  fuzz_setup_font();
  write_fixed_files();
  fuzz_write("addon/fuzz.mif", data, size);
  running = 1;
  find_addons();
  sort_addons();
  if (addon_count != 1 || !terminated(addon_names[0], ADDON_NAME_SIZE)) std::abort();
  addon_mode = 1;
  selected_mission = 0;
  if (!open_briefing()) std::abort();
  if (!terminated(addon_title, ADDON_FIELD_SIZE) || !terminated(addon_block_path, ADDON_FIELD_SIZE) ||
      !terminated(addon_point_path, ADDON_FIELD_SIZE) ||
      !terminated(briefing_text, BRIEFING_TEXT_SIZE))
    std::abort();
  fuzz_run_frames(2);  // the briefing screen draws the title, the pictures and the text
  if (game_state == GAME_BRIEFING && load_mission(0)) fuzz_run_frames(3);
  return 0;
}
