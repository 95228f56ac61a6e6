// The content pack forge writes for this test process, and the game run headless inside it: no
// window, a fake clock, scripted input, every frame drawn.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ai/ai_pass.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "shell/process.h"
#include "shell/random.h"
#include "shell/settings.h"

namespace missions_test {

namespace fs = std::filesystem;

inline const std::string& pack() {
  static const std::string dir = [] {
    std::string out = testing::TempDir() + "missions_" + std::to_string(getpid());
    fs::remove_all(out);
    std::string cmd = std::string(VELTRANE_BIN_DIR) + "/forge --content " VELTRANE_SOURCE_DIR
                      "/content --out " + out + " > /dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return out;
  }();
  // The pack is some 40 MB: it goes when the process ends.
  static const struct Remove {
    ~Remove() { fs::remove_all(dir); }
  } remove;
  return dir;
}

// For the life of the object the game runs headless in the pack folder, seeded with 11 until a
// test seeds it itself.
struct InPack {
  fs::path old_dir = fs::current_path();
  InPack() {
    fs::current_path(pack());
    dialog_use_stderr_only(true);
    gfx_use_null_backend(true);
    clock_use_fake(true);
    input_use_script(true);
    config.frame_skip = 0;
    running = 1;
    game_srand(11);
  }
  ~InPack() {
    ai_drives_player = false;
    input_use_script(false);
    clock_use_fake(false);
    fs::current_path(old_dir);
  }
};

}  // namespace missions_test
