// The add-on prop: a composite input of the prop definition file, its .x model, its texture and
// its WAV sound. The prop is loaded, placed twice in a small mission (standing and set down),
// shot at until it falls, and drawn, so its height, durability, lift, model, texture and sound
// are all used.
#include <cstdlib>
#include <cstring>

#include "characters/human.h"
#include "flow/game_states.h"
#include "flow/mission_load.h"
#include "flow/missions.h"
#include "fuzz_common.h"
#include "objects/articles.h"
#include "shell/process.h"
#include "shell/settings.h"
#include "sound/sound.h"

static void append_point(std::string* out, float x, float y, float z, int kind, int p1, int p2,
                         int tag) {
  float v[4] = {x, y, z, 0.5f};
  out->append(reinterpret_cast<const char*>(v), sizeof v);
  for (int b : {kind, p1, p2, tag}) out->push_back(static_cast<char>(b));
}

static void write_fixed_files() {
  static bool written = false;
  if (written) return;
  written = true;
  fuzz_write("addon/map/temp.bd1", floor_block_file());
  std::string points("\x03\x00", 2);
  append_point(&points, 0, 0, 0, 1, 0, 0, 0);        // the player, its own profile
  append_point(&points, 20, 0, 20, 5, 12, 0, 9);     // the add-on prop, standing
  append_point(&points, -20, 40, 20, 5, 12, 1, 10);  // and one set down from above
  fuzz_write("addon/map/fuzz.pd1", points);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_setup();
  static bool sound_started = false;
  if (!sound_started) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    bind_sound_library();
    config.sound_on = 1;
    start_sound(nullptr);
    sound_started = true;
  }
  write_fixed_files();
  std::vector<std::string> parts = fuzz_split(data, size, 4);
  parts.resize(4);
  const char* paths[4] = {"addon/prop.txt", "addon/prop.x", "addon/prop.bmp", "addon/prop.wav"};
  for (int i = 0; i < 4; i++) fuzz_write(paths[i], parts[i]);
  running = 1;
  load_addon_article("addon\\prop.txt");
  addon_mode = 1;
  std::strcpy(addon_block_path, "addon\\map\\temp.bd1");
  std::strcpy(addon_point_path, "addon\\map\\fuzz.pd1");
  if (!load_mission(0)) std::abort();
  for (int round = 0; round < 4; round++) {
    for (int i = 0; i < MAX_ARTICLES; i++)
      if (article_standing(i)) {
        article_in_bullet_reach(i, articles[i].x, articles[i].y + 0.5f, articles[i].z);
        bullet_hits_article(i, 40);
      }
    fuzz_run_frames(4);
  }
  return 0;
}
