// Loading a mission: emptying the world tables, reading the block map and the point data file,
// placing characters, weapons and props from the points, the message file, the sky picture and
// the character skins.
#pragma once
#include <cstdint>

#include "characters/tables.h"  // SKIN_COUNT

constexpr int POINT_RECORD_SIZE = 20;  // bytes per map point record in the point data file

// Tags marking the first step of the three objective scripts.
constexpr int SCRIPT_START_TAGS[3] = {-100, -110, -120};

// Sky picture number of the mission (0: none), set by the briefing; picture in texture slot 35.
extern int sky_number;
constexpr int SKY_TEXTURE_SLOT = 35;

// Texture slot (20 .. 29) holding each skin, indexed by skin number; 0xFF when not loaded.
constexpr int FIRST_SKIN_SLOT = 20;
constexpr int LAST_SKIN_SLOT = 29;
extern uint8_t skin_slot_of[SKIN_COUNT];

// mode -1: the built-in row `selected_mission` (opening and demos); mode 0: the chosen mission,
// the add-on named by the briefing when addon_mode is 1. Sets game_state to GAME_MISSION. False
// when the point file could not be read (the error box has been shown and `running` cleared).
bool load_mission(int mode);
// Frees every record of the world tables: characters, bullets, grenades, weapon items, props,
// particles, decals and noises. The records' other fields keep their old values.
void clear_world_tables();
// Reads dir + name into map_points, resolves links, sets the script starts and reads the message
// file beside it. Returns false (after the error box) when the file cannot be opened.
bool read_point_file(const char* dir, const char* name);
// Which of param1 / param2 of a point of `kind` are links, made indices when the file is read.
// The add-on checker asks the same table, so it follows links exactly as loading makes them.
void point_link_fields(int kind, bool* first, bool* second);
void read_message_file(const char* path);
void load_character_skins();
// Splits at the last backslash: `name` gets what follows it (the whole path when there is none),
// `dir` what precedes it, without the backslash ("" when there is none). Either output may be
// null; each holds up to `size` - 1 characters.
void split_path(const char* path, char* dir, char* name, int size);
