// The briefing of the chosen mission: its pictures, text and title, and the mission settings
// that live outside the map files (sky picture number, mission flags, the add-on's paths and prop).
#pragma once

constexpr int BRIEFING_TEXT_SIZE = 800;  // up to 799 characters, line breaks kept
constexpr int BRIEFING_PICTURE_SLOT = 42;
constexpr int BRIEFING_SECOND_PICTURE_SLOT = 43;

extern char briefing_text[BRIEFING_TEXT_SIZE];
extern int briefing_two_images;  // 1 when the second picture exists
// The files the two pictures were loaded from ("" for none), as the briefing named them.
constexpr int BRIEFING_PATH_SIZE = 300;
extern char briefing_pictures[2][BRIEFING_PATH_SIZE];

// Reads the briefing of the built-in mission or add-on `selected_mission` (by addon_mode) and
// enters GAME_BRIEFING. A file that cannot be opened shows the error box, clears `running` and
// gives false.
bool open_briefing();
// The title shown on the briefing and result screens.
const char* briefing_title();
