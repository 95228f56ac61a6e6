/*
 * Prepares the process once, then carries each input through files and frames. fuzz_setup has to
 * come first: it makes a new folder current, and the relative paths given to fuzz_write and
 * fuzz_remove resolve there. Splitting and joining touch no shared state, while fuzz_run_frames
 * depends on the caller having set running.
 */
#include "fuzz_common.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "ai/ai_pass.h"
#include "app/frame_driver.h"
#include "flow/game_states.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/font.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "shell/process.h"
#include "shell/settings.h"
#include "world/block_map.h"

static std::filesystem::path scratch_dir;

static void remove_scratch() {
  // With an error code, remove_all reports a failed removal there instead of throwing during exit.
  std::error_code error;
  if (!scratch_dir.empty()) std::filesystem::remove_all(scratch_dir, error);
}

void fuzz_setup() {
  // A non-empty path also marks set-up as done, so targets can call this for every input.
  if (!scratch_dir.empty()) return;
  // Memory-backed when the machine has it: every input is written out before it is read.
  const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  std::string pattern = std::string(base) + "/veltrane-fuzz-XXXXXX";
  // mkdtemp overwrites the X's in place, so it needs a writable, terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) std::abort();
  scratch_dir = name.data();
  std::filesystem::current_path(scratch_dir);
  std::atexit(remove_scratch);
  dialog_use_stderr_only(true);
  gfx_use_null_backend(true);
  clock_use_fake(true);
  input_use_script(true);
  default_settings(config);
  // Has to follow default_settings, which fills the same config.
  config.sound_on = 0;
  config.frame_skip = 0;
}

void fuzz_setup_font() {
  static bool created = false;
  if (!created) create_font(0, 18);
  created = true;
}

void fuzz_write(const char* path, const uint8_t* data, size_t size) {
  std::filesystem::path p(path);
  // A bare name such as veltrane.ini has no folder to make.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  // Opening with "wb" empties the file, so no tail of a longer earlier input survives.
  FILE* f = std::fopen(path, "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

void fuzz_write(const char* path, const std::string& bytes) {
  fuzz_write(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void fuzz_remove(const char* path) { std::remove(path); }

std::vector<std::string> fuzz_split(const uint8_t* data, size_t size, int max_parts) {
  std::string all(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> parts;
  size_t start = 0, sep_len = std::strlen(FUZZ_SEPARATOR);
  // Stops one short to leave room for the rest: with max_parts 2, "a#####b#####c" gives "a" and
  // "b#####c". Empty input still gives one empty part.
  while (static_cast<int>(parts.size()) < max_parts - 1) {
    size_t at = all.find(FUZZ_SEPARATOR, start);
    if (at == std::string::npos) break;
    parts.push_back(all.substr(start, at - start));
    start = at + sep_len;
  }
  parts.push_back(all.substr(start));
  return parts;
}

std::string fuzz_join(const std::vector<std::string>& parts) {
  std::string out;
  for (size_t i = 0; i < parts.size(); i++) {
    if (i) out += FUZZ_SEPARATOR;
    out += parts[i];
  }
  return out;
}

void fuzz_run_frames(int frames) {
  ai_drives_player = true;
  // running is tested before each frame, so none runs if it is already 0.
  for (int i = 0; i < frames && running; i++) run_frame();
}
