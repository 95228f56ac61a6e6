// The mission catalogue: the built-in table of 65 rows and the add-on missions found at start-up
// in the addon folder, each described by a .mif file.
#pragma once
#include <cstdio>

struct MissionEntry {
  const char* dir;          // data directory with a trailing "/": temp.bd1, point and briefing files
  const char* point_base;   // point file point_base + ".pd1", briefing text point_base + ".txt"
  const char* flag_probes;  // anything but "0": extra_probes for the mission
  const char* flag_dark;    // exactly "1": dark_mission
  const char* list_name;    // shown in the mission-select list
  const char* title;        // shown on the briefing and result screens
};

constexpr int MISSION_ROWS = 65;
constexpr int BUILTIN_MISSION_COUNT = 58;  // rows 0 .. 57 are the mission-select list
constexpr int FIRST_DEMO_ROW = 58;         // rows 58 .. 63: demo scenes behind the mission select
constexpr int DEMO_COUNT = 6;
constexpr int OPENING_ROW = 64;
extern const MissionEntry missions[MISSION_ROWS];

// Mission flags, set when a briefing is opened and kept until the next one. The other flag,
// extra_probes, lives with the movement code that uses it (characters/movement.h).
extern int dark_mission;  // a dark blue layer over the picture

constexpr int MAX_ADDONS = 64;
constexpr int ADDON_NAME_SIZE = 32;   // listed names keep 31 characters
constexpr int ADDON_PATH_SIZE = 64;
constexpr int ADDON_FIELD_SIZE = 128;
extern int addon_count;
extern char addon_names[MAX_ADDONS][ADDON_NAME_SIZE];
extern char addon_paths[MAX_ADDONS][ADDON_PATH_SIZE];  // ".\addon\" + file name
// Read from the chosen add-on's .mif when its briefing is opened.
extern char addon_title[ADDON_FIELD_SIZE];
extern char addon_block_path[ADDON_FIELD_SIZE];
extern char addon_point_path[ADDON_FIELD_SIZE];

// Slots of the add-on's own prop: ArticleKind row 12 draws model 62 with texture 58 and sounds 14.
constexpr int ADDON_ARTICLE_ROW = 12;
constexpr int ADDON_MODEL_SLOT = 62;
constexpr int ADDON_TEXTURE_SLOT = 58;

// Fills addon_names, addon_paths and addon_count from addon/*.mif (at most 64).
void find_addons();
// One entry of the folder search: opens ".\addon\" + file_name and lists it under its first line.
// Returns false when the file is left out (cannot be opened, path too long, list full).
bool add_addon_file(const char* file_name);
// Orders both add-on tables by name; equal names keep their discovery order.
void sort_addons();
// 0 when equal, 1 when a sorts before b, 2 when after; "A" .. "Z" compare as "a" .. "z".
int compare_names(const char* a, const char* b);
// Reads a prop definition file into ArticleKind row 12 and its model, texture and sound slots.
void load_addon_article(const char* path);
// Removes one trailing line feed.
void strip_newline(char* s);
// fgets for the text files (.mif, prop, message files): they are read as text, so a carriage
// return before a line feed, as files saved on Windows have, is no part of the line.
char* read_text_line(char* buf, int size, FILE* f);

// Text of row `index` of the mission-select list (built-in or add-on), "" outside the list.
const char* mission_list_name(int addon_list, int index);
// Entries in the list: 58 built-in or addon_count.
int mission_list_size(int addon_list);
