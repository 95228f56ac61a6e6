// The point file: any bytes as an add-on's .pd1 on a plain floor, loaded as a whole mission (links,
// script starts, characters, weapons, props, skins) and then played for a few frames, where the
// behaviour pass follows its routes and the objective scripts follow their links.
#include <cstdlib>
#include <cstring>

#include "characters/human.h"
#include "flow/game_states.h"
#include "flow/mission_load.h"
#include "flow/missions.h"
#include "flow/objectives.h"
#include "fuzz_common.h"
#include "shell/process.h"
#include "state/map_points.h"

static void check_tables() {
  if (map_point_count < 0 || map_point_count > MAX_MAP_POINTS) std::abort();
  if (player < -1 || player >= 96) std::abort();
  for (int s = 0; s < 3; s++)
    if (script_cursor[s] < -1 || script_cursor[s] >= map_point_count) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_setup();
  static bool written = false;
  if (!written) {
    fuzz_write("addon/map/temp.bd1", floor_block_file());
    written = true;
  }
  fuzz_write("addon/map/fuzz.pd1", data, size);
  running = 1;
  addon_mode = 1;
  std::strcpy(addon_block_path, "addon\\map\\temp.bd1");
  std::strcpy(addon_point_path, "addon\\map\\fuzz.pd1");
  if (!load_mission(0)) std::abort();
  check_tables();
  fuzz_run_frames(8);
  return 0;
}
