// Loading a mission: emptying the world tables, reading the block map and the point data file,
// placing characters, weapons and props from the points, the message file, the sky picture and
// the character skins.
#pragma once
#include <cstdint>

#include "characters/tables.h"  // SKIN_COUNT

// One point of the point data file. Links (param1/param2 of some kinds) hold the tag of another
// point in the file and the index of that point once loaded. After placing, points of kinds 1 and
// 6 hold the index of their Human in `tag`, kind 5 the index of its Article.
struct MapPoint {
  float x, y, z;  // world units, y up
  float yaw;      // heading, radians
  int16_t kind;
  int16_t param1;
  int16_t param2;
  int16_t tag;
};

constexpr int MAX_MAP_POINTS = 256;
constexpr int POINT_RECORD_SIZE = 20;  // bytes per record in the file
extern MapPoint map_points[MAX_MAP_POINTS];
extern int map_point_count;

// Point kinds. 10 .. 19 are the objective script steps.
constexpr int POINT_HUMAN = 1;             // param1 profile link, param2 first route point
constexpr int POINT_WEAPON = 2;            // param1 weapon, param2 rounds in total
constexpr int POINT_ROUTE = 3;             // param1 action code, param2 next route point
constexpr int POINT_ARTICLE = 5;           // param1 article kind, param2 set down on the floor
constexpr int POINT_HUMAN_ONE_WEAPON = 6;  // as POINT_HUMAN, slot 1 emptied
constexpr int POINT_RANDOM_WEAPON = 7;     // param1 weapon A, param2 weapon B
constexpr int POINT_ROUTE_FORK = 8;        // param1, param2: the two next points
constexpr int POINT_SUCCESS = 10;
constexpr int POINT_FAILURE = 11;
constexpr int POINT_WAIT_KILLED = 12;
constexpr int POINT_WAIT_ARRIVED = 13;
constexpr int POINT_RELEASE_ROUTE = 14;
constexpr int POINT_WAIT_DESTROYED = 15;
constexpr int POINT_WAIT_DELIVERED = 16;
constexpr int POINT_WAIT_TIME = 17;
constexpr int POINT_SHOW_MESSAGE = 18;
constexpr int POINT_JOIN_TEAM = 19;

// Route action codes, param1 of a route point.
constexpr int ROUTE_WALK = 0;
constexpr int ROUTE_RUN = 1;
constexpr int ROUTE_WATCH = 2;
constexpr int ROUTE_FOLLOW = 3;
constexpr int ROUTE_HOLD_UNTIL_ALERT = 4;
constexpr int ROUTE_FACE_AND_WAIT = 5;
constexpr int ROUTE_THROW_GRENADE = 6;
constexpr int ROUTE_RUSH = 7;

// Tags marking the first step of the three objective scripts.
constexpr int SCRIPT_START_TAGS[3] = {-100, -110, -120};

// The mission's message file: up to 16 lines of up to 72 characters.
constexpr int MESSAGE_LINE_COUNT = 16;
constexpr int MESSAGE_LINE_SIZE = 73;
extern char message_lines[MESSAGE_LINE_COUNT][MESSAGE_LINE_SIZE];

// Sky picture number of the mission (0: none), set by the briefing; picture in texture slot 35.
extern int sky_number;
constexpr int SKY_TEXTURE_SLOT = 35;

// Texture slot (20 .. 29) holding each skin, indexed by skin number; 0xFF when not loaded.
constexpr int FIRST_SKIN_SLOT = 20;
constexpr int LAST_SKIN_SLOT = 29;
extern uint8_t skin_slot_of[SKIN_COUNT];

// The map point at `index`, or nullptr when the index is outside the table: links that named no
// point keep their raw file value, which may be anything from -128 to 127.
MapPoint* map_point_at(int index);

// mode -1: the built-in row `selected_mission` (opening and demos); mode 0: the chosen mission,
// the add-on named by the briefing when addon_mode is 1. Sets game_state to GAME_MISSION. False
// when the point file could not be read (the error box has been shown and `running` cleared).
bool load_mission(int mode);
// Reads dir + name into map_points, resolves links, sets the script starts and reads the message
// file beside it. Returns false (after the error box) when the file cannot be opened.
bool read_point_file(const char* dir, const char* name);
void read_message_file(const char* path);
void load_character_skins();
// Splits at the last backslash: `name` gets what follows it (the whole path when there is none),
// `dir` what precedes it, without the backslash ("" when there is none). Either output may be
// null; each holds up to `size` - 1 characters.
void split_path(const char* path, char* dir, char* name, int size);
