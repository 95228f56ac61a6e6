#include "flow/briefing.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "characters/movement.h"
#include "flow/game_states.h"
#include "flow/mission_load.h"
#include "flow/missions.h"
#include "platform/files.h"
#include "resources/device_slots.h"
#include "shell/process.h"

char briefing_text[BRIEFING_TEXT_SIZE];
int briefing_two_images = 0;
char briefing_pictures[2][BRIEFING_PATH_SIZE];

static void load_briefing_picture(const char* path, int slot) {
  std::snprintf(briefing_pictures[slot - BRIEFING_PICTURE_SLOT], BRIEFING_PATH_SIZE, "%s", path);
  release_texture(slot);
  load_texture(path, slot, 0);
}

// One line of the built-in briefing file, byte by byte up to its line feed. The byte before the
// line feed is the carriage return of the file's line ends and is dropped with it. False when
// the file ends before the line feed.
static bool read_raw_line(FILE* f, char* out, int size) {
  int n = 0;
  for (;;) {
    int c = std::fgetc(f);
    if (c == EOF) {
      out[n] = 0;
      return false;
    }
    if (c == '\n') break;
    if (n < size - 1) out[n++] = static_cast<char>(c);
  }
  if (n > 0) n--;
  out[n] = 0;
  return true;
}

static void briefing_open_failed() {
  show_error("error", "briefing data open failed");
  running = 0;
}

static bool open_builtin_briefing(const MissionEntry& row) {
  char path[256];
  std::snprintf(path, sizeof path, "%s%s.txt", row.dir, row.point_base);
  FILE* f = open_game_file(path, "rb");
  if (!f) {
    briefing_open_failed();
    return false;
  }
  char name[256];
  char picture[BRIEFING_PATH_SIZE];
  briefing_text[0] = 0;
  // A file that ends before its two picture lines and the sky digit keeps what it gave: the
  // pictures named so far, sky 0 and an empty text.
  bool complete = read_raw_line(f, name, sizeof name);
  std::snprintf(picture, sizeof picture, "./data/briefing/%s.bmp", name);
  load_briefing_picture(picture, BRIEFING_PICTURE_SLOT);
  if (complete) {
    complete = read_raw_line(f, name, sizeof name);
    if (name[0] != '!' && (complete || name[0] != 0)) {
      briefing_two_images = 1;
      std::snprintf(picture, sizeof picture, "./data/briefing/%s.bmp", name);
      load_briefing_picture(picture, BRIEFING_SECOND_PICTURE_SLOT);
    }
  }
  int digit = complete ? std::fgetc(f) : EOF;
  sky_number = digit == EOF ? 0 : digit - '0';
  if (digit != EOF) {
    std::fgetc(f);
    std::fgetc(f);
    size_t n = std::fread(briefing_text, 1, BRIEFING_TEXT_SIZE - 1, f);
    briefing_text[n] = 0;
  }
  std::fclose(f);
  extra_probes = row.flag_probes[0] != '0';
  dark_mission = row.flag_dark[0] == '1';
  return true;
}

// One .mif line of at most size - 1 characters, line feed removed; "" at the end of the file.
static bool read_mif_line(FILE* f, char* out, int size) {
  if (!read_text_line(out, size, f)) {
    out[0] = 0;
    return false;
  }
  strip_newline(out);
  return true;
}

static bool open_addon_briefing(int index) {
  FILE* f = index >= 0 && index < addon_count ? open_game_file(addon_paths[index], "r") : nullptr;
  if (!f) {
    briefing_open_failed();
    return false;
  }
  char line[256];
  // The name line is skipped whole: a name longer than the 31 characters the list keeps does not
  // shift the lines after it.
  read_mif_line(f, line, sizeof line);
  read_mif_line(f, addon_title, ADDON_FIELD_SIZE);
  read_mif_line(f, addon_block_path, ADDON_FIELD_SIZE);
  read_mif_line(f, addon_point_path, ADDON_FIELD_SIZE);
  read_mif_line(f, line, sizeof line);
  sky_number = std::atoi(line);
  read_mif_line(f, line, sizeof line);
  int flags = std::atoi(line);
  extra_probes = flags & 1;
  dark_mission = (flags >> 1) & 1;
  // A file cut short has no prop, no second picture and no text from the missing lines on.
  if (read_mif_line(f, line, sizeof line) && line[0] != '!') load_addon_article(line);
  read_mif_line(f, line, sizeof line);
  load_briefing_picture(line, BRIEFING_PICTURE_SLOT);
  if (read_mif_line(f, line, sizeof line) && line[0] != '!') {
    briefing_two_images = 1;
    load_briefing_picture(line, BRIEFING_SECOND_PICTURE_SLOT);
  }
  briefing_text[0] = 0;
  size_t len = 0;
  while (len < BRIEFING_TEXT_SIZE - 1 &&
         read_text_line(briefing_text + len, static_cast<int>(BRIEFING_TEXT_SIZE - len), f))
    len += std::strlen(briefing_text + len);
  std::fclose(f);
  return true;
}

bool open_briefing() {
  saved_list_top = list_top;
  game_state = GAME_BRIEFING;
  briefing_two_images = 0;
  briefing_pictures[0][0] = briefing_pictures[1][0] = 0;
  if (addon_mode) return open_addon_briefing(selected_mission);
  if (selected_mission >= 0 && selected_mission < MISSION_ROWS)
    return open_builtin_briefing(missions[selected_mission]);
  briefing_open_failed();
  return false;
}

const char* briefing_title() {
  if (addon_mode) return addon_title;
  if (selected_mission < 0 || selected_mission >= MISSION_ROWS) return "";
  return missions[selected_mission].title;
}
