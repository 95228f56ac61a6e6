#include "render/frame.h"

#include "characters/human.h"
#include "characters/player_control.h"
#include "characters/tables.h"
#include "flow/game_states.h"
#include "flow/mission_load.h"
#include "platform/gfx.h"
#include "render/character_render.h"
#include "render/effects_render.h"
#include "render/hud.h"
#include "render/screens.h"
#include "render/world_render.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "state/camera.h"
#include "world/block_map.h"
#include "world/collision.h"
#include "world/vector_math.h"

float orbit_yaw, orbit_pitch;
int seen_first_person;

// sky number: fog colour r, g, b
const uint8_t SKY_FOG_COLORS[SKY_FOG_COLOR_COUNT][3] = {
    {15, 15, 15},  // 0
    {60, 90, 80},  // 1
    {25, 25, 30},  // 2
    {10, 20, 30},  // 3
    {30, 10, 10},  // 4
    {90, 55, 40},  // 5
};

constexpr uint32_t CLEAR_COLOR = 0xff0f0f0fu;
constexpr uint32_t MENU_FOG_COLOR = 0xff0a0a0au;
constexpr float FOG_START = 5.0f;
constexpr float FOG_END = 70.0f;
constexpr float DEGREE_TO_RADIAN = 0.017453289f;
constexpr float ASPECT = 1.3333334f;
constexpr float NEAR_PLANE = 0.1f;
constexpr float FAR_PLANE = 80.0f;

// Numeric keypad keys that turn the orbit of the view from behind.
constexpr int VK_NUMPAD4 = 0x64;
constexpr int VK_NUMPAD5 = 0x65;
constexpr int VK_NUMPAD6 = 0x66;
constexpr int VK_NUMPAD8 = 0x68;

static bool player_in_table() { return player >= 0 && player < MAX_HUMANS; }

static uint32_t fog_color_of_frame() {
  if (game_state != GAME_MISSION) return MENU_FOG_COLOR;
  int row = sky_number < 0 ? 0 : sky_number >= SKY_FOG_COLOR_COUNT ? SKY_FOG_COLOR_COUNT - 1
                                                                   : sky_number;
  const uint8_t* c = SKY_FOG_COLORS[row];
  return 0xff000000u | static_cast<uint32_t>(c[0]) << 16 | static_cast<uint32_t>(c[1]) << 8 | c[2];
}

float frame_field_of_view() {
  if (zoomed == 1 && first_person == 1 && player_in_table()) {
    const Human& p = humans[player];
    int scope = weapon_spec(p.weapon[p.slot & 1]).scope;
    if (scope == 1) return 30.0f;
    if (scope == 2) return 15.0f;
  }
  return 65.0f;
}

// The viewing direction and up direction of the camera angles.
static void camera_axes(float dir[3], float up[3]) {
  Vec3 d = {0.0f, 0.0f, 1.0f};
  Vec3 u = {0.0f, 1.0f, 0.0f};
  rotate_vec_zxy(&d, camera_roll, camera_pitch, camera_yaw);
  rotate_vec_zxy(&u, camera_roll, camera_pitch, camera_yaw);
  dir[0] = d.x; dir[1] = d.y; dir[2] = d.z;
  up[0] = u.x; up[1] = u.y; up[2] = u.z;
}

void set_view() {
  float dir[3], up[3];
  camera_axes(dir, up);
  float eye[3] = {camera_x, camera_y, camera_z};
  float at[3] = {camera_x + dir[0], camera_y + dir[1], camera_z + dir[2]};
  gfx_set_view(gfx_look_at_lh(eye, at, up));
}

void begin_frame_scene() {
  gfx_begin_frame();
  gfx_clear(true, CLEAR_COLOR, true, 1.0f);
  gfx_set_fog_enabled(true);
  gfx_set_fog(fog_color_of_frame(), FOG_START, FOG_END);
  gfx_set_projection(gfx_perspective_fov_lh(frame_field_of_view() * DEGREE_TO_RADIAN, ASPECT,
                                            NEAR_PLANE, FAR_PLANE));
  set_view();
}

void render_frame() {
  begin_frame_scene();
  draw_scene();
  // OpenGL keeps its resources when a window changes: there is no lost device to reset.
  gfx_present();
}

// --- the 3D pass of each state ------------------------------------------------------------------

static void draw_decals_if_wanted() {
  if (config.blood_effects) draw_decals();
}

static void draw_opening_3d() {
  gfx_set_fog_enabled(false);  // the opening has no fog at all
  draw_sky();
  draw_world();
  draw_characters();
  draw_bullets();
  draw_weapon_items();
  draw_decals_if_wanted();
  draw_particles();
}

static void draw_mission_select_3d() {
  draw_world();
  draw_characters();
}

static void draw_mission_3d() {
  if (sky_number != 0) {
    draw_sky();
    gfx_set_fog_enabled(true);
  }
  draw_world();
  draw_characters();
  draw_grenades();
  draw_bullets();
  draw_weapon_items();
  draw_articles();
  draw_decals_if_wanted();
  draw_particles();
}

void draw_scene_3d() {
  switch (game_state) {
    case GAME_OPENING: draw_opening_3d(); break;
    case GAME_MISSION_SELECT: draw_mission_select_3d(); break;
    case GAME_MISSION: draw_mission_3d(); break;
    default: break;
  }
}

void draw_scene_2d() {
  switch (game_state) {
    case GAME_OPENING: draw_opening_screen(); break;
    case GAME_MISSION_SELECT: draw_mission_select_screen(); break;
    case GAME_BRIEFING: draw_briefing_screen(); break;
    case GAME_MISSION: draw_hud(); break;
    case GAME_RESULT: draw_result_screen(); break;
    default: break;
  }
}

void draw_scene() {
  draw_scene_3d();
  gfx_set_fog_enabled(false);
  draw_scene_2d();
}

// --- the player camera --------------------------------------------------------------------------

constexpr float BEHIND_PITCH = -0.34906578f;  // the view from behind starts 20 degrees down
constexpr float ORBIT_STEP = 0.034906577f;     // 2 degrees per frame on the keypad
constexpr float DEATH_TURN = 0.017453289f;     // the camera circles a body at 1 degree per frame
constexpr float DEATH_TILT = 0.026179934f;     // and tilts by 1.5 degrees toward straight down
constexpr float LOOK_DOWN_LOW = -1.5882493f;   // -91 degrees
constexpr float LOOK_DOWN_HIGH = -1.5533427f;  // -89 degrees
constexpr float EYE_HEIGHT = 1.9f;
constexpr float WALL_GAP = 0.05f;

static void orbit_by_keys() {
  if (key_down(VK_NUMPAD4)) orbit_yaw += ORBIT_STEP;
  if (key_down(VK_NUMPAD6)) orbit_yaw -= ORBIT_STEP;
  if (key_down(VK_NUMPAD8)) orbit_pitch -= ORBIT_STEP;
  if (key_down(VK_NUMPAD5)) orbit_pitch += ORBIT_STEP;
}

static void tilt_toward_body(const Human& p) {
  first_person = 0;
  orbit_yaw += DEATH_TURN;
  float t = orbit_pitch + p.pitch;
  wrap_angle(&t);
  if (t > LOOK_DOWN_HIGH) orbit_pitch -= DEATH_TILT;
  if (t < LOOK_DOWN_LOW) orbit_pitch += DEATH_TILT;
}

// Puts the camera at the head plus `o` turned by the camera angles, or just in front of the first
// wall between the head and there.
static void place_camera(const Human& p, Vec3 o) {
  rotate_vec_zxy(&o, 0.0f, camera_pitch, camera_yaw);
  Vec3 head = {p.x, p.y + EYE_HEIGHT, p.z};
  Vec3 wanted = {head.x + o.x, head.y + o.y, head.z + o.z};
  Vec3 hit;
  int f = trace_nearest_face(&head, &wanted, &hit);
  if (f < 0 || f >= MAX_FACES) {
    camera_x = wanted.x;
    camera_y = wanted.y;
    camera_z = wanted.z;
  } else {
    camera_x = hit.x + WALL_GAP * face_normal[f].x;
    camera_y = hit.y + WALL_GAP * face_normal[f].y;
    camera_z = hit.z + WALL_GAP * face_normal[f].z;
  }
}

void update_player_camera() {
  if (!player_in_table()) return;
  const Human& p = humans[player];
  if (first_person != seen_first_person) {
    seen_first_person = first_person;
    orbit_yaw = 0.0f;
    orbit_pitch = first_person ? 0.0f : BEHIND_PITCH;
  }
  bool behind;
  if (p.state == STATE_DEAD) {
    tilt_toward_body(p);
    behind = true;
  } else if (first_person == 1) {
    behind = false;
  } else {
    orbit_by_keys();
    behind = true;
  }
  if (behind) {
    // Smoothed on the raw angles, without wrapping.
    camera_yaw = 0.2f * (orbit_yaw + p.yaw) + 0.8f * camera_yaw;
    camera_pitch = 0.2f * (orbit_pitch + p.pitch) + 0.8f * camera_pitch;
    place_camera(p, {0.0f, 0.3f, -1.4f});
  } else {
    camera_yaw = orbit_yaw + p.yaw;
    camera_pitch = orbit_pitch + p.pitch;
    place_camera(p, {0.0f, 0.0f, 0.01f});
  }
}
