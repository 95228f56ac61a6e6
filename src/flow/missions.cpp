/*
 * Holds the fixed table of built-in missions and builds the matching list of add-ons. find_addons
 * walks the addon folder and hands the .mif files to add_addon_file, which takes a file's first
 * line as its listed name and stores its path in the same row of a second table. sort_addons is a
 * separate call, to be made after the search, and reorders both tables together. mission_list_name
 * and mission_list_size then serve either list by index. load_addon_article stands apart from the
 * lists: it fills one prop row and its model, texture and sound slots from a six-line text file.
 */
#include "flow/missions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <cctype>

#include "objects/articles.h"
#include "platform/files.h"
#include "resources/device_slots.h"
#include "shell/settings.h"
#include "sound/sound.h"

// Columns: dir, point_base, flag_probes, flag_dark, list_name, title. Rows 0 .. 57 are the list of
// the mission select, 58 .. 63 the demo scenes, 64 the opening scene.
const MissionEntry missions[MISSION_ROWS] = {
    {"./data/map0/",  "tr",   "0", "0", "TRAINING YARD",    "TRAINING YARD training"},  // 0
    {"./data/map5/",  "ext",  "0", "0", "UNDERGROUND_EXT",  "UNDERGROUND extermination"},  // 1
    {"./data/map1/",  "ext",  "0", "0", "BUILDING_EXT",     "BUILDING extermination"},  // 2
    {"./data/map2/",  "ext",  "0", "0", "SNOW BASE_EXT",    "SNOW BASE extermination"},  // 3
    {"./data/map4/",  "ext",  "0", "0", "MBASE_EXT",        "MILITARY BASE extermination"},  // 4
    {"./data/map7/",  "ext",  "0", "0", "WAREHOUSE_EXT",    "WAREHOUSE AREA extermination"},  // 5
    {"./data/map9/",  "ext",  "0", "0", "DUEL_EXT",         "DUEL extermination"},  // 6
    {"./data/map6/",  "ext",  "0", "0", "STATION_EXT",      "SUBWAY STATION extermination"},  // 7
    {"./data/map13/", "ext",  "0", "0", "MAZE_EXT",         "MAZE extermination"},  // 8
    {"./data/map14/", "ext",  "0", "0", "RUINS_EXT",        "RUINS extermination"},  // 9
    {"./data/map8/",  "ext",  "0", "0", "URBAN_EXT",        "URBAN extermination"},  // 10
    {"./data/map5/",  "ext2", "0", "0", "UNDERGROUND_EXT2", "UNDERGROUND extermination2"},  // 11
    {"./data/map12/", "ext",  "0", "0", "TUNNEL_EXT",       "TUNNEL extermination"},  // 12
    {"./data/map8/",  "def",  "0", "0", "URBAN_DEF",        "URBAN defend target"},  // 13
    {"./data/map3/",  "ext",  "0", "0", "DTOWN_EXT",        "DESERT TOWN extermination"},  // 14
    {"./data/map8/",  "def2", "0", "0", "URBAN_DEF2",       "URBAN defend target2"},  // 15
    {"./data/map7/",  "kt",   "0", "0", "WAREHOUSE_KT",     "WAREHOUSE AREA kill the target"},  // 16
    {"./data/map14/", "re",   "0", "0", "RUINS_RE",         "RUINS release"},  // 17
    {"./data/map16/", "cap",  "0", "0", "RELIC_CAP",        "RELIC capture"},  // 18
    {"./data/map4/",  "de",   "0", "0", "MBASE_DE",         "MILITARY BASE destroy"},  // 19
    {"./data/map14/", "cap",  "0", "0", "RUINS_CAP",        "RUINS capture"},  // 20
    {"./data/map3/",  "kt",   "0", "0", "DTOWN_KT",         "DESERT TOWN kill the target"},  // 21
    {"./data/map2/",  "re",   "0", "0", "SNOW BASE_RE",     "SNOW BASE release"},  // 22
    {"./data/map5/",  "def",  "0", "0", "UNDERGROUND_DEF",  "UNDERGROUND defend target"},  // 23
    {"./data/map12/", "ext2", "0", "0", "TUNNEL_EXT2",      "TUNNEL extermination2"},  // 24
    {"./data/map16/", "def",  "0", "0", "RELIC_DEF",        "RELIC defend target"},  // 25
    {"./data/map8/",  "kt",   "0", "0", "URBAN_KT",         "URBAN kill the target"},  // 26
    {"./data/map10/", "kt",   "0", "0", "ALLEY_KT",         "ALLEY kill the target"},  // 27
    {"./data/map6/",  "kt",   "0", "0", "STATION_KT",       "SUBWAY STATION kill the target"},  // 28
    {"./data/map7/",  "def",  "0", "0", "WAREHOUSE_DEF",    "WAREHOUSE AREA defend target"},  // 29
    {"./data/map8/",  "kt2",  "0", "0", "URBAN_KT2",        "URBAN kill the target2"},  // 30
    {"./data/map15/", "def",  "0", "0", "OFFICE_DEF",       "OFFICE defend target"},  // 31
    {"./data/map8/",  "cap",  "0", "0", "URBAN_CAP",        "URBAN capture"},  // 32
    {"./data/map10/", "ext",  "0", "1", "ALLEY_EXT",        "ALLEY extermination"},  // 33
    {"./data/map12/", "esc",  "0", "1", "TUNNEL_ESC",       "TUNNEL escape"},  // 34
    {"./data/map13/", "cap",  "0", "1", "MAZE_CAP",         "MAZE capture"},  // 35
    {"./data/map7/",  "def2", "0", "0", "WAREHOUSE_DEF2",   "WAREHOUSE AREA defend target2"},  // 36
    {"./data/map14/", "de",   "0", "0", "RUINS_DE",         "RUINS destroy"},  // 37
    {"./data/map8/",  "kt3",  "0", "0", "URBAN_KT3",        "URBAN kill the target3"},  // 38
    {"./data/map9/",  "ext2", "0", "0", "DUEL_EXT2",        "DUEL extermination2"},  // 39
    {"./data/map16/", "ext",  "0", "0", "RELIC_EXT",        "RELIC extermination"},  // 40
    {"./data/map2/",  "def",  "0", "0", "SNOW BASE_DEF",    "SNOW BASE defend target"},  // 41
    {"./data/map1/",  "kt",   "0", "0", "BUILDING_KT",      "BUILDING kill the target"},  // 42
    {"./data/map13/", "esc",  "0", "1", "MAZE_ESC",         "MAZE escape"},  // 43
    {"./data/map10/", "ext2", "0", "0", "ALLEY_EXT2",       "ALLEY extermination2"},  // 44
    {"./data/map4/",  "esc",  "0", "0", "MBASE_ESC",        "MILITARY BASE escape"},  // 45
    {"./data/map3/",  "def",  "0", "0", "DTOWN_DEF",        "DESERT TOWN defend target"},  // 46
    {"./data/map15/", "kt",   "0", "0", "OFFICE_KT",        "OFFICE kill the target"},  // 47
    {"./data/map1/",  "def",  "0", "0", "BUILDING_DEF",     "BUILDING defend target"},  // 48
    {"./data/map15/", "kt2",  "0", "0", "OFFICE_KT2",       "OFFICE kill the target2"},  // 49
    {"./data/map4/",  "cap",  "0", "0", "MBASE_CAP",        "MILITARY BASE capture"},  // 50
    {"./data/map12/", "kt",   "0", "0", "TUNNEL_KT",        "TUNNEL kill the target"},  // 51
    {"./data/map15/", "re",   "0", "0", "OFFICE_RE",        "OFFICE release"},  // 52
    {"./data/map8/",  "kt4",  "0", "0", "URBAN_KT4",        "URBAN kill the target4"},  // 53
    {"./data/map5/",  "ext3", "0", "0", "UNDERGROUND_EXT3", "UNDERGROUND extermination3"},  // 54
    {"./data/map11/", "ext",  "1", "0", "SCHOOL_EXT",       "SCHOOL extermination"},  // 55
    {"./data/map11/", "ext2", "1", "0", "SCHOOL_EXT2",      "SCHOOL extermination2"},  // 56
    {"./data/map11/", "de",   "1", "0", "SCHOOL_DE",        "SCHOOL destroy"},  // 57
    {"./data/map2/",  "demo", "0", "0", "DEMO1",            "SNOW BASE demo"},  // 58
    {"./data/map8/",  "demo", "0", "0", "DEMO2",            "URBAN demo"},  // 59
    {"./data/map7/",  "demo", "0", "0", "DEMO3",            "WAREHOUSE AREA demo"},  // 60
    {"./data/map4/",  "demo", "0", "0", "DEMO4",            "MILITARY BASE demo"},  // 61
    {"./data/map5/",  "demo", "0", "0", "DEMO5",            "UNDERGROUND demo"},  // 62
    {"./data/map16/", "demo", "0", "0", "DEMO6",            "RELIC demo"},  // 63
    {"./data/map10/", "op",   "0", "0", "OPENING",          "ALLEY opening"},  // 64
};

int dark_mission = 0;

// Number of valid rows in addon_names and addon_paths. Row i of both tables belongs to the same
// add-on, so whatever moves a row in one must move it in the other. Rows from addon_count on may
// hold leftovers of an earlier search.
int addon_count = 0;
char addon_names[MAX_ADDONS][ADDON_NAME_SIZE];
char addon_paths[MAX_ADDONS][ADDON_PATH_SIZE];
char addon_title[ADDON_FIELD_SIZE];
char addon_block_path[ADDON_FIELD_SIZE];
char addon_point_path[ADDON_FIELD_SIZE];

void strip_newline(char* s) {
  size_t n = std::strlen(s);
  // The length test keeps an empty string from being read at index -1. A line cut short by a full
  // buffer has no line feed and stays as it is.
  if (n > 0 && s[n - 1] == '\n') s[n - 1] = 0;
}

// Stores up to size - 1 characters, the line feed included, and terminates them. The rest of a
// longer line stays in the stream and comes back from the next call: with size 32, a 40-character
// line gives 31 characters now and the other 9 afterwards.
char* read_text_line(char* buf, int size, FILE* f) {
  if (size <= 0) return nullptr;
  int n = 0;
  bool got_any = false;
  while (n < size - 1) {
    // Kept as int so that EOF stays distinct from a byte of value 0xFF.
    int c = std::getc(f);
    if (c == EOF) break;
    got_any = true;
    // A carriage return and line feed pair is stored as one line feed and takes one place in the
    // buffer. A carriage return followed by anything else is kept, and the character read ahead
    // goes back to the stream for the next turn.
    if (c == '\r') {
      int next = std::getc(f);
      if (next == '\n')
        c = '\n';
      else if (next != EOF)
        std::ungetc(next, f);
    }
    buf[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  // Null means the file ended before a single character was read; a last line without a line feed
  // is still returned. With size 1 the loop never runs, so the result is an empty string and says
  // nothing about the end of the file.
  if (!got_any && size > 1) return nullptr;
  buf[n] = 0;
  return buf;
}

// Folds ASCII letters only. The result is signed, so bytes from 0x80 up become negative and sort
// before the plain characters, and even before the end of a string.
static int fold_letter(char c) {
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return static_cast<signed char>(c);
}

// Walks both strings until they differ or end together. The terminator takes part as 0, so a
// prefix comes first: "Map" against "map2" is equal for three letters, then 0 against '2' gives 1.
int compare_names(const char* a, const char* b) {
  for (int i = 0;; i++) {
    int ca = fold_letter(a[i]);
    int cb = fold_letter(b[i]);
    if (ca != cb) return ca < cb ? 1 : 2;
    if (ca == 0) return 0;
  }
}

// The prefix is 8 characters long, so with the terminator a file name of up to 55 characters fits
// the 64-byte path.
bool add_addon_file(const char* file_name) {
  if (addon_count >= MAX_ADDONS) return false;
  char path[ADDON_PATH_SIZE];
  // A name too long for the path table could not be opened again from it; leave it out.
  if (std::snprintf(path, sizeof path, ".\\addon\\%s", file_name) >= (int)sizeof path) return false;
  FILE* f = open_game_file(path, "r");
  if (!f) return false;
  // The name is read straight into the first unused row. That row counts as listed only once
  // addon_count goes up, after the path is stored too.
  char* name = addon_names[addon_count];
  // An empty file is still listed, under an empty name.
  if (!read_text_line(name, ADDON_NAME_SIZE, f)) name[0] = 0;
  strip_newline(name);
  std::fclose(f);
  std::memcpy(addon_paths[addon_count], path, sizeof path);
  addon_count += 1;
  return true;
}

// Insertion sort on row numbers, leaving the tables alone until the order is known. For the names
// "b", "A", "b" the order becomes 1, 0, 2: "A" moves ahead of row 0, and the second "b" stops
// behind its equal.
void sort_addons() {
  int order[MAX_ADDONS];
  for (int i = 0; i < addon_count; i++) {
    // Move the new entry back only while it sorts strictly before its predecessor, so equal
    // names keep the order in which the folder search met them.
    int j = i;
    while (j > 0 && compare_names(addon_names[i], addon_names[order[j - 1]]) == 1) {
      order[j] = order[j - 1];
      j--;
    }
    order[j] = i;
  }
  // The rows are gathered in scratch tables first, because writing them in place would overwrite
  // rows still to be copied. The same order drives both copies, which keeps each name with its
  // path.
  static char names[MAX_ADDONS][ADDON_NAME_SIZE];
  static char paths[MAX_ADDONS][ADDON_PATH_SIZE];
  for (int i = 0; i < addon_count; i++) {
    std::memcpy(names[i], addon_names[order[i]], ADDON_NAME_SIZE);
    std::memcpy(paths[i], addon_paths[order[i]], ADDON_PATH_SIZE);
  }
  std::memcpy(addon_names, names, sizeof(names[0]) * addon_count);
  std::memcpy(addon_paths, paths, sizeof(paths[0]) * addon_count);
}

// One line of at most size - 1 characters with the line feed removed; false at the end of file.
static bool read_trimmed_line(FILE* f, char* buf, int size) {
  if (!read_text_line(buf, size, f)) {
    // Emptied so that the caller cannot take the previous line in a reused buffer for a new one.
    buf[0] = 0;
    return false;
  }
  strip_newline(buf);
  return true;
}

// Keeps the low 8 bits as a signed value: 300 becomes 44 and 200 becomes -56. Text that does not
// start with a number gives 0. spawn_article raises a durability below 1 to 1.
static int8_t low_byte(const char* line) { return static_cast<int8_t>(std::atoi(line) & 0xFF); }

// The lines are, in order: model file, texture file, height, durability, sound file, lift. Call
// this before props of the kind are placed, since spawn_article takes durability and lift from the
// row at that moment and does not update them later.
void load_addon_article(const char* path) {
  // The slots are released before the file is opened, so when it cannot be opened the previous
  // add-on's model, texture and sound are gone, while the numbers in the prop row stay.
  release_model(ADDON_MODEL_SLOT);
  release_texture(ADDON_TEXTURE_SLOT);
  release_sound(SOUND_ADDON_SLOT);
  FILE* f = open_game_file(path, "r");
  if (!f) return;
  ArticleKind& kind = article_kinds[ARTICLE_ADDON_KIND];
  // A file cut short leaves the fields of its missing lines as they were.
  char line[256];
  if (read_trimmed_line(f, line, sizeof line)) load_model(line, ADDON_MODEL_SLOT);
  if (read_trimmed_line(f, line, sizeof line)) load_texture(line, ADDON_TEXTURE_SLOT, 0);
  if (read_trimmed_line(f, line, sizeof line)) kind.height = low_byte(line);
  if (read_trimmed_line(f, line, sizeof line)) kind.durability = low_byte(line);
  // The line is read before the sound setting is tested. With the test first, switched-off sound
  // would leave this line unread and the lift would be taken from the sound's file name.
  if (read_trimmed_line(f, line, sizeof line) && config.sound_on) load_sound(line, SOUND_ADDON_SLOT);
  if (read_trimmed_line(f, line, sizeof line)) kind.lift = low_byte(line);
  std::fclose(f);
}

static bool has_mif_extension(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF, which bytes above 127 can be where char is signed.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".mif";  // the folder search matches the pattern without regard to case
}

// The count is cleared first, so a folder that cannot be resolved or opened leaves an empty list.
// Files refused by add_addon_file are skipped and the search goes on. The result is unsorted.
void find_addons() {
  addon_count = 0;
  char folder[512];
  if (!resolve_game_path(".\\addon", folder, sizeof folder)) return;
  std::error_code error;
  // Entries come in the order the file system gives them; only the sort afterwards is fixed.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (addon_count >= MAX_ADDONS) break;
    std::string name = it->path().filename().string();
    // Separate from the loop's error code, so that an entry whose type cannot be determined does
    // not end the search. is_directory then reports false and the entry is still tried as a file.
    std::error_code kind_error;
    if (!has_mif_extension(name) || it->is_directory(kind_error)) continue;
    add_addon_file(name.c_str());
  }
}

// The bounds come from the size of the chosen list, so the demo and opening rows cannot be reached
// here: index 58 of the built-in list gives "".
const char* mission_list_name(int addon_list, int index) {
  if (index < 0 || index >= mission_list_size(addon_list)) return "";
  return addon_list ? addon_names[index] : missions[index].list_name;
}

// Any non-zero addon_list selects the add-ons, whose count is 0 until find_addons has run.
int mission_list_size(int addon_list) { return addon_list ? addon_count : BUILTIN_MISSION_COUNT; }
