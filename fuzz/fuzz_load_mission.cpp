// A whole add-on map folder: a composite input of the .mif, the block file, the point file, the
// message file, the prop definition file and the prop's model. The add-on is found, its briefing
// opened, its mission loaded and played for a few frames with the player on autoplay.
#include <cstdlib>

#include "flow/briefing.h"
#include "flow/game_states.h"
#include "flow/mission_load.h"
#include "flow/missions.h"
#include "fuzz_common.h"
#include "shell/process.h"

// Where the parts go; the seeds' .mif and prop file name these paths.
static const char* const PART_PATHS[] = {
    "addon/fuzz.mif", "addon/map/temp.bd1", "addon/map/fuzz.pd1",
    "addon/map/fuzz.msg", "addon/prop.txt", "addon/prop.x",
};
constexpr int PART_COUNT = 6;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_setup();
  std::vector<std::string> parts = fuzz_split(data, size, PART_COUNT);
  // A part the input does not reach is a missing file.
  for (int i = 0; i < PART_COUNT; i++) {
    if (i < static_cast<int>(parts.size()))
      fuzz_write(PART_PATHS[i], parts[i]);
    else
      fuzz_remove(PART_PATHS[i]);
  }
  running = 1;
  find_addons();
  sort_addons();
  addon_mode = 1;
  selected_mission = 0;
  if (!open_briefing()) std::abort();
  if (load_mission(0)) fuzz_run_frames(6);
  return 0;
}
