// config.dat: any bytes of any length as the settings record, then a few mission frames with every
// key held down, so each binding, the mouse scale, the brightness layer, the crosshair style and
// frame skipping are used the way play uses them.
#include <cstdlib>
#include <cstring>

#include "flow/game_states.h"
#include "flow/mission_load.h"
#include "flow/missions.h"
#include "fuzz_common.h"
#include "platform/input.h"
#include "shell/process.h"
#include "shell/settings.h"

static void write_mission_once() {
  static bool written = false;
  if (written) return;
  written = true;
  fuzz_write("data/map0/temp.bd1", floor_block_file());
  // One player standing on the floor: its own profile (type 0, team 0), tag 0.
  std::string points("\x01\x00", 2);
  float xyz_yaw[4] = {0, 0, 0, 0};
  points.append(reinterpret_cast<const char*>(xyz_yaw), sizeof xyz_yaw);
  points += std::string("\x01\x00\x00\x00", 4);
  fuzz_write("data/map0/tr.pd1", points);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_setup();
  write_mission_once();
  fuzz_write("config.dat", data, size);
  std::memset(&config, 0, sizeof config);
  if (!read_settings("config.dat")) std::abort();
  for (int i = 0; i < 18; i++) {
    int vk = bound_key(reinterpret_cast<const uint8_t*>(&config)[i]);
    if (vk < 0 || vk > 255) std::abort();
  }
  brightness_alpha(config.brightness);

  config.sound_on = 0;  // the sound library was never started
  running = 1;
  addon_mode = 0;
  selected_mission = 0;
  load_mission(0);
  // Every key but Escape, which would leave for the mission select and its demo scenes.
  for (int vk = 1; vk < 256; vk++) input_script_key(vk, vk != 27);
  input_script_move(37, -21);
  fuzz_run_frames(4);
  for (int vk = 1; vk < 256; vk++) input_script_key(vk, false);
  fuzz_run_frames(1);
  return 0;
}
