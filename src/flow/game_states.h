// The five screens: the opening, the mission select, the briefing, the mission and the result, and
// the update of whichever is current, once per frame.
#pragma once
#include "flow/briefing.h"
#include "flow/objectives.h"

constexpr int GAME_OPENING = 0;
constexpr int GAME_MISSION_SELECT = 1;
constexpr int GAME_BRIEFING = 2;
constexpr int GAME_MISSION = 3;
constexpr int GAME_RESULT = 4;

// Flow values; the screens and the heads-up display read them.
extern int game_state;
extern int opening_frame;      // opening: frames since it began
extern int list_top;           // mission select: list index in the first row
extern int mission_fade;       // mission and result: 0 .. 256 fade-in, then on to 510 after a result
extern int menu_fade;          // mission select: fade-in level, 0 up to 256
extern int saved_list_top;     // list_top when the briefing was opened
extern int selected_mission;   // mission select: item under the pointer (below); else the choice
extern int addon_mode;         // 0 the built-in list is shown, 1 the add-on list
extern int other_list_top;     // list_top of the list not shown
extern int thumb_length;       // scroll-bar thumb length in pixels, -1 without a scroll bar
extern int thumb_offset;       // thumb position along the 300-pixel track
extern int thumb_drag;         // 0 idle, 1 being dragged, 2 pointer over the thumb
extern int drag_anchor_y;      // pointer y at the last drag step
extern int menu_camera_human;  // the Human the mission-select camera follows
extern int frame_count;        // +1 every frame; frame skipping uses it

// selected_mission in the mission select, besides a list row 0 .. n-1.
constexpr int SELECT_NOTHING = -1;
constexpr int SELECT_UP = -2;
constexpr int SELECT_DOWN = -3;
constexpr int SELECT_TOGGLE = -4;

constexpr int LIST_ROWS = 8;  // rows shown at once

// The update of the current state: what the frame driver (app/frame_driver.h) runs between
// reading the keys and ageing the messages.
void update_game_state();

void enter_mission_select();
void compute_thumb_length();
// After the messages: the frame count, the zoom and mouse factor of the player's weapon, Escape.
void frame_upkeep();
void update_opening_camera();
// The mission-select logic with the pointer at (px, py) in client pixels.
void update_mission_select(int px, int py);

// Start-up's last steps: loads the opening scene and enters GAME_OPENING with its camera.
void begin_opening();
// Opens the briefing of built-in list row `index` (use_addon 0) or add-on `index` (use_addon 1)
// and starts that mission at once. Returns false when the index is outside its list or a file
// could not be opened.
bool start_mission_directly(int use_addon, int index);
