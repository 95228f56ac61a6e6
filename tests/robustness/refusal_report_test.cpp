// An add-on whose model, texture, sound and block texture the readers refuse: the mission plays
// on as it would without them, and each refused file is named on standard error with the reason,
// once per load however many slots name it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "addon_folder.h"
#include "app/frame_driver.h"
#include "flow/game_states.h"
#include "flow/missions.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "shell/process.h"
#include "shell/settings.h"
#include "sound/sound.h"

namespace {

std::string u32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

// A 1 x 1 BMP of 64 bits a pixel, a depth no texture reader of ours takes.
std::string deep_bmp() {
  std::string info = u32(40) + u32(1) + u32(1) + std::string("\x01\0\x40\0", 4) + std::string(24, '\0');
  return "BM" + u32(54 + 8) + u32(0) + u32(54) + info + std::string(8, '\x7f');
}

int count_of(const std::string& text, const std::string& line) {
  int n = 0;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(RefusedAddonFiles, EachSaysWhyOncePerLoad) {
  gfx_use_null_backend(true);
  clock_use_fake(true);
  input_use_script(true);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(bind_sound_library());
  config.sound_on = 1;
  start_sound(nullptr);
  config.frame_skip = 0;

  AddonFolder folder;
  folder.files["addon/prop.x"] = "xof 0303txt 0032\nMesh {\n 1000;\n 0;0;0;;\n 1;\n 3;0,1,2;;\n}\n";
  folder.files["addon/prop.bmp"] = deep_bmp();
  folder.files["addon/prop.wav"] = "RIFF" + u32(44) + "WAVEfmt " + u32(16) +
                                   std::string(16, '\x01') + "data" + u32(0xffff) +
                                   std::string(8, '\x80');
  std::string& blocks = folder.files["addon/map/temp.bd1"];
  for (int slot : {0, 1}) std::memcpy(&blocks[slot * 31], "wall.bmp", 8);  // two slots, one file
  folder.files["addon/map/wall.bmp"] = deep_bmp();
  folder.write_all();
  find_addons();
  sort_addons();
  ASSERT_EQ(addon_count, 1);

  testing::internal::CaptureStderr();
  for (int load = 0; load < 2; ++load) {
    ASSERT_TRUE(start_mission_directly(1, 0));
    for (int f = 0; f < 10 && running; f++) run_frame();
  }
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(running, 1) << err;
  EXPECT_EQ(game_state, GAME_MISSION) << err;
  const char* lines[] = {
      "addon\\prop.x: Mesh (line 2): fewer vertices given than the 1000 claimed\n",
      "addon\\prop.bmp: unsupported BMP depth of 64 bits\n",
      "addon\\prop.wav: WAV chunk 'data' of 65535 bytes runs past the end of the file\n",
      "wall.bmp: unsupported BMP depth of 64 bits\n",
  };
  for (const char* line : lines) EXPECT_EQ(count_of(err, line), 2) << line << err;
  stop_sound();
  config.sound_on = 0;
}
