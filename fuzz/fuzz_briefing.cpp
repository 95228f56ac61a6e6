// The built-in briefing text: any bytes as a mission's .txt, read for its two picture names, sky
// digit and text, shown on the briefing screen, then the mission loaded with the sky number that
// gave.
#include <cstdlib>
#include <cstring>

#include "flow/briefing.h"
#include "flow/game_states.h"
#include "flow/mission_load.h"
#include "flow/missions.h"
#include "fuzz_common.h"
#include "shell/process.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_setup();
  fuzz_setup_font();
  static bool written = false;
  if (!written) {
    fuzz_write("data/map0/temp.bd1", floor_block_file());
    fuzz_write("data/map0/tr.pd1", std::string(2, '\0'));
    written = true;
  }
  fuzz_write("data/map0/tr.txt", data, size);
  running = 1;
  addon_mode = 0;
  selected_mission = 0;
  if (!open_briefing()) std::abort();
  if (std::memchr(briefing_text, 0, BRIEFING_TEXT_SIZE) == nullptr) std::abort();
  if (briefing_two_images != 0 && briefing_two_images != 1) std::abort();
  briefing_title();
  fuzz_run_frames(2);  // the briefing screen draws the title, the pictures and the text
  load_mission(0);
  return 0;
}
