#include "flow/mission_load.h"

#include <cstdio>
#include <cstring>

#include "ai/ai_pass.h"
#include "characters/bullets.h"
#include "characters/human.h"
#include "characters/player_control.h"
#include "flow/game_states.h"
#include "flow/missions.h"
#include "flow/objectives.h"
#include "objects/articles.h"
#include "objects/grenades.h"
#include "objects/particles.h"
#include "objects/weapon_items.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/refusal.h"
#include "resources/block_buffers.h"
#include "resources/device_slots.h"
#include "shell/messages.h"
#include "shell/process.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "state/camera.h"
#include "state/map_points.h"
#include "state/noise.h"
#include "world/block_map.h"

int sky_number = 0;
uint8_t skin_slot_of[SKIN_COUNT];

void split_path(const char* path, char* dir, char* name, int size) {
  const char* slash = std::strrchr(path, '\\');
  if (name) std::snprintf(name, size, "%s", slash ? slash + 1 : path);
  if (dir) {
    int len = slash ? static_cast<int>(slash - path) : 0;
    std::snprintf(dir, size, "%.*s", len, path);
  }
}

// --- the point file ---------------------------------------------------------------------------

static float read_f32(const uint8_t* b) {
  uint32_t u = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

static MapPoint decode_point(const uint8_t* b) {
  MapPoint p;
  p.x = read_f32(b) * WORLD_SCALE;
  p.y = read_f32(b + 4) * WORLD_SCALE;
  p.z = read_f32(b + 8) * WORLD_SCALE;
  p.yaw = read_f32(b + 12);
  p.kind = static_cast<int8_t>(b[16]);
  p.param1 = static_cast<int8_t>(b[17]);
  p.param2 = static_cast<int8_t>(b[18]);
  p.tag = static_cast<int8_t>(b[19]);
  return p;
}

// Index of the first point carrying `tag`, or the value itself when no point does.
static int16_t resolve_link(int16_t tag) {
  for (int i = 0; i < map_point_count; i++)
    if (map_points[i].tag == tag) return static_cast<int16_t>(i);
  return tag;
}

void point_link_fields(int kind, bool* first, bool* second) {
  switch (kind) {
    case POINT_HUMAN: case POINT_HUMAN_ONE_WEAPON: case POINT_ROUTE_FORK:
    case POINT_WAIT_KILLED: case POINT_WAIT_ARRIVED: case POINT_RELEASE_ROUTE:
    case POINT_WAIT_DESTROYED: case POINT_WAIT_DELIVERED: case POINT_JOIN_TEAM:
      *first = *second = true;
      return;
    case POINT_ROUTE: case POINT_SUCCESS: case POINT_FAILURE: case POINT_WAIT_TIME:
    case POINT_SHOW_MESSAGE:
      *first = false;
      *second = true;
      return;
    default:
      *first = *second = false;
  }
}

static void resolve_links() {
  for (int i = 0; i < map_point_count; i++) {
    MapPoint& p = map_points[i];
    bool first, second;
    point_link_fields(p.kind, &first, &second);
    if (first) p.param1 = resolve_link(p.param1);
    if (second) p.param2 = resolve_link(p.param2);
  }
}

static void set_script_starts() {
  for (int s = 0; s < SCRIPT_COUNT; s++) {
    script_cursor[s] = -1;
    for (int i = 0; i < map_point_count; i++)
      if (map_points[i].tag == SCRIPT_START_TAGS[s]) script_cursor[s] = i;
  }
}

bool read_point_file(const char* dir, const char* name) {
  char path[512];
  std::snprintf(path, sizeof path, "%s%s", dir, name);
  // Nothing of the previous mission's points survives, whatever this file holds.
  std::memset(map_points, 0, sizeof map_points);
  map_point_count = 0;
  for (int& c : script_cursor) c = -1;
  FILE* f = open_game_file(path, "rb");
  if (!f) {
    show_error("error", "point data open failed");
    running = 0;
    return false;
  }
  uint8_t head[2] = {0, 0};
  int count = 0;
  if (std::fread(head, 1, 2, f) == 2) count = static_cast<int16_t>(head[0] | (head[1] << 8));
  if (count < 0) count = 0;
  if (count > MAX_MAP_POINTS) count = MAX_MAP_POINTS;
  // A file shorter than its count holds only the whole records it has.
  static uint8_t records[MAX_MAP_POINTS * POINT_RECORD_SIZE];
  size_t got = std::fread(records, POINT_RECORD_SIZE, count, f);
  std::fclose(f);
  map_point_count = static_cast<int>(got);
  for (int i = 0; i < map_point_count; i++)
    map_points[i] = decode_point(records + i * POINT_RECORD_SIZE);
  resolve_links();
  set_script_starts();
  size_t len = std::strlen(path);
  if (len >= 3) std::memcpy(path + len - 3, "msg", 3);
  read_message_file(path);
  return true;
}

void read_message_file(const char* path) {
  caption_line = -1;
  std::memset(message_lines, 0, sizeof message_lines);
  FILE* f = open_game_file(path, "r");
  if (!f) return;
  for (char* line : message_lines) {
    if (!read_text_line(line, MESSAGE_LINE_SIZE, f)) {
      line[0] = 0;
      break;
    }
    strip_newline(line);
  }
  std::fclose(f);
  // The captions are drawn mid-mission; their glyphs are made now so that play allocates nothing.
  for (const char* line : message_lines)
    if (line[0]) prepare_font_text(line, 0);
}

// --- placing the world ------------------------------------------------------------------------

static bool human_table_full() {
  for (const Human& h : humans)
    if (h.state == STATE_FREE) return false;
  return true;
}

static void place_character(MapPoint& p) {
  int ra = game_rand() % 161 - 80;
  int rz = game_rand() % 201 - 100;
  int rx = game_rand() % 201 - 100;
  const MapPoint* profile = map_point_at(p.param1);
  // A profile link outside the point table gives no type or team; with all 96 records in use
  // there is no character to place, and the record spawn_human would name (0) is someone else's.
  // Either way the point names no character.
  if (!profile || human_table_full()) {
    p.tag = -1;
    return;
  }
  int placed_as = p.tag;
  int h = spawn_human(p.x + rx * 0.0001f, p.y + 0.01f, p.z + rz * 0.0001f,
                      p.yaw + ra * 0.000174532892f, static_cast<int8_t>(profile->param1),
                      static_cast<int8_t>(profile->param2), -1, -1, p.param2);
  if (p.kind == POINT_HUMAN_ONE_WEAPON) {
    humans[h].weapon[1] = 0;
    humans[h].magazine[1] = 0;
    humans[h].reserve[1] = 0;
  }
  if (placed_as == 0) player = h;
  p.tag = static_cast<int16_t>(h);
}

static void place_weapon(const MapPoint& p) {
  int i = spawn_weapon_item(p.x, p.y, p.z, p.yaw, p.param1, 0, p.param2 & 0xFF, 0, 0, 0);
  if (i < 0) return;
  WeaponItem& item = weapon_items[i];
  int m = weapon_spec(p.param1).magazine_size;
  if (item.reserve >= m) {
    item.magazine = static_cast<uint8_t>(m);
    item.reserve = static_cast<uint8_t>(item.reserve - m);
  } else {
    item.magazine = item.reserve;
    item.reserve = 0;
  }
}

static void place_random_weapon(const MapPoint& p) {
  int w = game_rand() % 2 == 0 ? p.param1 : p.param2;
  int m = weapon_spec(w).magazine_size;
  spawn_weapon_item(p.x, p.y, p.z, p.yaw, w, m, (2 * m) & 0xFF, 0, 0, 0);
}

static void place_world() {
  for (int i = 0; i < map_point_count; i++) {
    MapPoint& p = map_points[i];
    switch (p.kind) {
      case POINT_HUMAN: case POINT_HUMAN_ONE_WEAPON: place_character(p); break;
      case POINT_WEAPON: place_weapon(p); break;
      case POINT_RANDOM_WEAPON: place_random_weapon(p); break;
      case POINT_ARTICLE:
        p.tag = static_cast<int16_t>(spawn_article(p.x, p.y, p.z, p.yaw, p.param1, p.param2));
        break;
      default: break;
    }
  }
}

void load_character_skins() {
  std::memset(skin_slot_of, 0xFF, sizeof skin_slot_of);
  for (int slot = FIRST_SKIN_SLOT; slot <= LAST_SKIN_SLOT; slot++) release_texture(slot);
  // Slots are handed out in this pass; one whose file is missing stays empty but is still taken,
  // so no other skin is drawn in its place.
  int next_slot = FIRST_SKIN_SLOT;
  for (const Human& h : humans) {
    if (h.state == STATE_FREE) continue;
    int s = human_type(h.type).texture;
    if (s < 0 || s >= SKIN_COUNT || skin_slot_of[s] != 0xFF) continue;
    if (next_slot > LAST_SKIN_SLOT) continue;
    load_texture(skin_texture_path(s), next_slot, 2);
    skin_slot_of[s] = static_cast<uint8_t>(next_slot++);
  }
}

// --- the load sequence ------------------------------------------------------------------------

static void reset_mission_values() {
  mouse_factor = config.mouse_sensitivity * 0.01f;
  game_state = GAME_MISSION;
  mission_fade = 0;
  mission_result = RESULT_RUNNING;
  mission_frames = 0;
  reset_shot_statistics();
  camera_x = camera_y = camera_z = 0;
  camera_yaw = camera_pitch = camera_roll = 0;
  first_person = 1;
  zoomed = 0;
  input_set_cursor(320, 240);
}

void clear_world_tables() {
  clear_particles();
  clear_decals();
  reset_humans();
  reset_bullets();
  clear_weapon_items();
  clear_noises();
  clear_grenades();
  clear_articles();
}

// The block map, then what the device needs of it: its textures and its face buffers.
static void load_blocks(const char* dir, const char* name) {
  if (!load_block_map(dir, name)) return;
  load_block_textures(dir);
  build_block_buffers();
}

static bool read_map_files(int mode) {
  if (mode != -1 && addon_mode == 1) {
    char dir[ADDON_FIELD_SIZE + 1], name[ADDON_FIELD_SIZE];
    split_path(addon_block_path, dir, name, ADDON_FIELD_SIZE);
    std::strcat(dir, "\\");
    load_blocks(dir, name);
    split_path(addon_point_path, dir, name, ADDON_FIELD_SIZE);
    std::strcat(dir, "\\");
    return read_point_file(dir, name);
  }
  if (selected_mission < 0 || selected_mission >= MISSION_ROWS) {
    map_point_count = 0;
    show_error("error", "point data open failed");
    running = 0;
    return false;
  }
  const MissionEntry& row = missions[selected_mission];
  char name[64];
  load_blocks(row.dir, "temp.bd1");
  std::snprintf(name, sizeof name, "%s.pd1", row.point_base);
  return read_point_file(row.dir, name);
}

static void load_sky() {
  release_texture(SKY_TEXTURE_SLOT);
  if (sky_number == 0) return;
  char path[64];
  std::snprintf(path, sizeof path, "./data/sky/sky%d.bmp", sky_number);
  load_texture(path, SKY_TEXTURE_SLOT, 0);
}

// A mission starts from nothing the one before left behind, and keeps what lasts the whole game.
// Cleared here: the mission's flow values (state, fade, result, frame count), the player's
// shooting statistics, the camera, the sight and first-person view, the behaviour records and the
// script timers; every world table (clear_world_tables); the block map with its textures and face
// buffers; the map points, the script cursors, the message lines and the caption; the sky picture
// and the skins. Kept on purpose: the settings; the add-on list and the mission-select positions;
// what the briefing read before this load (its text and pictures, the sky number, the mission
// flags, the add-on's paths and its prop's model, texture, sound and row of the prop table), since
// F12 starts the same mission again without a briefing; the message queue, so the words on the
// screen fade out by themselves; the display mode and the own-body toggle, which are the
// player's choices; the fixed textures, models, font and sounds; and the random generator, seeded
// once at start-up, whose draws simply go on, as a recorded game expects.
bool load_mission(int mode) {
  begin_refusal_reports();  // a file refused again in this load is reported again
  reset_mission_values();
  update_ai(0);
  check_objectives(1);
  clear_world_tables();
  release_block_buffers();
  bool read = read_map_files(mode);
  load_sky();
  // A point file without a tag-0 character leaves the mission without a player.
  player = -1;
  place_world();
  load_character_skins();
  return read;
}
