/*
 * Runs one frame of the current screen and moves from one screen to the next. update_game_state
 * picks the handler by game_state, and frame_upkeep follows it with the zoom, the mouse factor and
 * Escape. The mission select turns the pointer into selected_mission on each update, and a release
 * on a list row leaves that value as the choice open_briefing and load_mission work from.
 * load_mission sets game_state to GAME_MISSION, resets the camera and picks the player, so code
 * that loads a scene for another screen must set those values after the call.
 */
#include "flow/game_states.h"

#include <cstring>

#include "ai/ai_pass.h"
#include "characters/bullets.h"
#include "characters/human.h"
#include "characters/player_camera.h"
#include "characters/player_control.h"
#include "characters/tables.h"
#include "characters/weapons.h"
#include "flow/mission_load.h"
#include "flow/missions.h"
#include "objects/articles.h"
#include "objects/grenades.h"
#include "objects/particles.h"
#include "objects/weapon_items.h"
#include "platform/input.h"
#include "shell/keys.h"
#include "shell/messages.h"
#include "shell/process.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "state/camera.h"

int game_state = GAME_OPENING;
int opening_frame = 0;
int list_top = 0;
int mission_fade = 0;
int menu_fade = 0;
int saved_list_top = 0;
int selected_mission = 0;
int addon_mode = 0;
int other_list_top = 0;
int thumb_length = -1;
int thumb_offset = 0;
int thumb_drag = 0;
int drag_anchor_y = 0;
int menu_camera_human = -1;
int frame_count = 0;

// Windows virtual-key codes of the keys the flow itself reads.
constexpr int KEY_LEFT_BUTTON = 0x01;
constexpr int KEY_RETURN = 0x0D;
constexpr int KEY_ESCAPE = 0x1B;
constexpr int KEY_F12 = 0x7B;

constexpr int OPENING_FRAMES = 550;

// --- the opening ------------------------------------------------------------------------------

struct OpeningCaption {
  int frame;
  float x, y;
  const char* text;
  int r, g, b;
};

// Columns: opening_frame, x, y, text, colour.
static const OpeningCaption opening_captions[] = {
    {20, 130, 340, "team KOSPAR presents", 255, 255, 255},
    {160, 60, 150, "GRAPHIC", 255, 255, 255},
    {180, 100, 180, "SARVIKKO", 255, 255, 255},
    {240, 380, 300, "PROGRAM", 255, 255, 255},
    {260, 420, 330, "ferrolin", 255, 255, 255},
    {410, 200, 230, "Veltrane", 255, 0, 0},
};

// Moves a target and lets the camera close a fifth of the remaining gap per frame, so the motion
// starts and stops softly. Frames 101 to 179 give 79 steps of 0.9 degrees, about 71 degrees of
// yaw. The first call copies the camera into the targets, so begin_opening must have placed it by
// then.
void update_opening_camera() {
  // The targets start where start-up put the camera, once per process.
  static bool targets_taken = false;
  static float target_pitch, target_yaw, target_y, target_z;
  if (!targets_taken) {
    target_pitch = camera_pitch;
    target_yaw = camera_yaw;
    target_y = camera_y;
    target_z = camera_z;
    targets_taken = true;
  }
  if (opening_frame > 100 && opening_frame < 180) {
    target_yaw -= 0.0157079604f;
    target_pitch -= 0.0104719736f;
  }
  if (opening_frame > 140) {
    target_y -= 0.005f;
    target_z += 0.008f;
  }
  camera_pitch = 0.8f * camera_pitch + 0.2f * target_pitch;
  camera_yaw = 0.8f * camera_yaw + 0.2f * target_yaw;
  camera_y = 0.8f * camera_y + 0.2f * target_y;
  camera_z = 0.8f * camera_z + 0.2f * target_z;
}

static void update_decals_if_shown() {
  if (config.blood_effects) update_decals();
}

static void update_opening() {
  update_ai(1);
  update_particles();
  update_decals_if_shown();
  update_humans();
  update_bullets();
  update_weapon_items();
  update_opening_camera();
  // Captions match on equality, before the counter moves on, so each one is issued in a single
  // frame.
  for (const OpeningCaption& c : opening_captions)
    if (c.frame == opening_frame) show_message(c.x, c.y, 20, 20, c.text, c.r, c.g, c.b);
  opening_frame += 1;
  bool leave = opening_frame >= OPENING_FRAMES;
  if (key_released(KEY_LEFT_BUTTON) || key_pressed(KEY_RETURN)) leave = true;
  if (leave) enter_mission_select();
}

// --- the mission select -----------------------------------------------------------------------

void compute_thumb_length() {
  // The add-on thumb covers the visible share of the 300-pixel track: 16 add-ons give 8 / 16 * 300
  // = 150. With eight or fewer the length is -1, and update_mission_select then skips the scroll
  // bar.
  if (!addon_mode)
    thumb_length = 41;
  else if (addon_count > LIST_ROWS)
    thumb_length = static_cast<int>(8.0f / addon_count * 300);
  else
    thumb_length = -1;
  thumb_drag = 0;
}

void enter_mission_select() {
  selected_mission = FIRST_DEMO_ROW + DEMO_COUNT - 1 - game_rand() % DEMO_COUNT;
  sky_number = 0;
  // Mode -1 makes read_map_files take the built-in row even while the add-on list is showing.
  load_mission(-1);
  update_weapon_items();
  // The load left the tag-0 character in player; it is handed to the menu camera before player is
  // cleared.
  menu_camera_human = player;
  player = -1;
  game_state = GAME_MISSION_SELECT;
  list_top = saved_list_top;
  menu_fade = 0;
  compute_thumb_length();
  clear_messages();
}

static void follow_demo_character() {
  camera_yaw = 0.785398f;
  camera_pitch = -0.43633223f;
  camera_roll = 0;
  // A demo without a tag-0 character leaves the camera where the load put it.
  if (menu_camera_human < 0 || menu_camera_human >= MAX_HUMANS) return;
  const Human& h = humans[menu_camera_human];
  camera_x = h.x - 0.4f;
  camera_y = h.y + 2.2f;
  camera_z = h.z - 1.2f;
}

// Returns a list index, not a screen row: with list_top 5, a pointer at y 235 lies in row 2 (231
// to 254) and gives 7. A name is as wide as 20 pixels per character. The bands do not overlap, so
// the order of the tests does not matter.
static int item_under_pointer(int px, int py) {
  int item = SELECT_NOTHING;
  for (int r = 0; r < LIST_ROWS; r++) {
    if (py > 170 + 30 * r && py < 195 + 30 * r && px > 280) {
      const char* text = mission_list_name(addon_mode, list_top + r);
      if (px < 280 + 20 * static_cast<int>(std::strlen(text))) item = list_top + r;
    }
  }
  if (px > 280 && px < 620) {
    if (py > 140 && py < 165) item = SELECT_UP;
    if (py > 410 && py < 435) item = SELECT_DOWN;
    if (addon_count > 0 && py >= 440 && py < 462) item = SELECT_TOGGLE;
  }
  return item;
}

static void update_scroll_bar(int px, int py, int n) {
  // The release that ends a drag is no click on whatever lies under the pointer.
  if (thumb_drag == 1 && key_released(KEY_LEFT_BUTTON)) selected_mission = SELECT_NOTHING;
  // This must follow the release test above, which needs thumb_drag still at 1.
  if (!key_down(KEY_LEFT_BUTTON)) thumb_drag = 0;
  if (px >= 620 && px <= 640 && py >= thumb_offset + 140 &&
      py <= thumb_offset + thumb_length + 140) {
    if (key_pressed(KEY_LEFT_BUTTON)) {
      thumb_drag = 1;
      drag_anchor_y = py;
    } else if (thumb_drag == 0) {
      thumb_drag = 2;
    }
  }
  int max_offset = 300 - thumb_length;
  // A list of at most eight rows has no room to scroll; keep the thumb at the top.
  float step = n > LIST_ROWS ? static_cast<float>(max_offset) / (n - LIST_ROWS) : 0.0f;
  // The step is pixels per list row. With a 41-pixel thumb and 28 rows it is 259 / 20 = 12.95, so
  // a thumb dragged to 100 shows list_top 8, and once released it settles at 104. The two track
  // ends are set directly, which also keeps a zero step out of the division.
  if (thumb_drag == 1) {
    selected_mission = SELECT_NOTHING;
    thumb_offset += py - drag_anchor_y;
    drag_anchor_y = py;
    if (thumb_offset < 0) thumb_offset = 0;
    if (thumb_offset > max_offset) thumb_offset = max_offset;
    if (thumb_offset == 0)
      list_top = 0;
    else if (thumb_offset == max_offset || step <= 0)
      list_top = n > LIST_ROWS ? n - LIST_ROWS : 0;
    else
      list_top = static_cast<int>(thumb_offset / step + 0.5f);
  } else {
    thumb_offset = static_cast<int>(step * list_top + 0.5f);
  }
}

static void click_in_mission_select(int n) {
  if (selected_mission >= 0 && selected_mission < n) {
    open_briefing();
  } else if (selected_mission == SELECT_UP) {
    if (list_top > 0) list_top -= 1;
  } else if (selected_mission == SELECT_DOWN) {
    list_top += 1;
    // A list shorter than the window makes this negative; the next line brings it back to 0.
    if (list_top > n - LIST_ROWS) list_top = n - LIST_ROWS;
    if (list_top < 0) list_top = 0;
  } else if (selected_mission == SELECT_TOGGLE) {
    addon_mode = 1 - addon_mode;
    // Each list keeps its own scroll position across the toggle.
    int t = list_top;
    list_top = other_list_top;
    other_list_top = t;
    compute_thumb_length();
  }
}

void update_mission_select(int px, int py) {
  follow_demo_character();
  if (menu_fade < 255) menu_fade += 4;
  int n = mission_list_size(addon_mode);
  // The order matters: the scroll bar may replace the item found here with SELECT_NOTHING before
  // the click is acted on.
  selected_mission = item_under_pointer(px, py);
  if (thumb_length > 0) update_scroll_bar(px, py, n);
  if (key_released(KEY_LEFT_BUTTON)) click_in_mission_select(n);
}

static void update_mission_select_at_pointer() {
  int px, py;
  input_get_cursor(&px, &py);
  update_mission_select(px, py);
}

// --- the mission ------------------------------------------------------------------------------

// F12 starts the mission again between the player's keys and the mouse, as it always has: the
// restarted player begins with the empty control word of a new character, the developer keys act
// on it, and the mouse is read from the pointer the load put back in the centre.
static void read_mission_keys() {
  read_player_controls();
  if (key_pressed(KEY_F12)) load_mission(0);  // the player index is whatever the load set
  read_developer_keys();
  read_player_mouse();
}

static void update_mission() {
  read_mission_keys();
  update_ai(1);
  update_particles();
  update_decals_if_shown();
  update_humans();
  update_grenades();
  update_bullets();
  update_weapon_items();
  update_articles();
  update_player_camera();
  tick_caption();
  apply_empty_hands_pose();
  // The objectives and the mission clock stop at the first result, while the world goes on moving
  // behind the fade.
  if (mission_result == RESULT_RUNNING) {
    check_objectives(0);
    mission_frames += 1;
  }
  if (mission_fade < 255) mission_fade += 4;
  // From a finished fade-in at 256, steps of 2 pass 510 after 128 frames. A result during the
  // fade-in adds both steps, 6 per frame.
  if (mission_result == RESULT_SUCCESS || mission_result == RESULT_FAILURE) {
    mission_fade += 2;
    if (mission_fade > 510) game_state = GAME_RESULT;
  }
}

// --- the frame --------------------------------------------------------------------------------

void update_game_state() {
  switch (game_state) {
    case GAME_OPENING: update_opening(); break;
    case GAME_MISSION_SELECT:
      update_ai(1);
      update_humans();
      update_mission_select_at_pointer();
      break;
    case GAME_BRIEFING:
      // load_mission itself switches the state to GAME_MISSION.
      if (key_released(KEY_LEFT_BUTTON)) load_mission(0);
      break;
    case GAME_MISSION: update_mission(); break;
    case GAME_RESULT:
      if (key_released(KEY_LEFT_BUTTON)) enter_mission_select();
      break;
    default: break;
  }
}

void frame_upkeep() {
  frame_count += 1;
  if (player_in_table()) {
    const Human& h = humans[player];
    // The zoom is dropped before the mouse factor is worked out, so the slower zoomed factor never
    // outlasts the sight.
    if (weapon_spec(weapon_in_hand(h)).scope == 0 || h.state == STATE_RELOADING) zoomed = 0;
    mouse_factor = config.mouse_sensitivity * (zoomed ? 0.006f : 0.01f);
  }
  if (key_pressed(KEY_ESCAPE)) {
    if (game_state == GAME_MISSION_SELECT)
      running = 0;
    else
      enter_mission_select();
  }
}

void begin_opening() {
  selected_mission = OPENING_ROW;
  sky_number = 1;
  // The load zeroes the camera and sets the state and player, so the opening's own values come
  // after it; the row and sky number are its inputs and come before.
  load_mission(-1);
  game_state = GAME_OPENING;
  opening_frame = 0;
  menu_fade = 0;
  player = -1;
  camera_x = -0.5f;
  camera_y = 5.8f;
  camera_z = 2.9f;
  camera_yaw = -2.0245814f;
  camera_pitch = 0.20943947f;
  camera_roll = 0;
}

bool start_mission_directly(int use_addon, int index) {
  if (index < 0 || index >= mission_list_size(use_addon)) return false;
  // Stored as exactly 0 or 1, because read_map_files compares with 1 and the list toggle computes
  // 1 - addon_mode.
  addon_mode = use_addon ? 1 : 0;
  selected_mission = index;
  // The briefing is opened even though it is not shown: it reads the sky number, mission flags and
  // add-on paths that load_mission uses.
  if (!open_briefing()) return false;
  return load_mission(0);
}
