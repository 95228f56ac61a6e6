/*
 * Builds each picture: the buffers are cleared, fog, projection and view are set from the camera,
 * the 3D and 2D passes of the current game_state are drawn, and the result is presented. All
 * passes share the one gfx state, so begin_frame_scene has to run before draw_scene, and
 * draw_scene turns the fog off between the two passes.
 */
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
#include "shell/settings.h"
#include "state/camera.h"
#include "world/vector_math.h"

// sky number: fog colour r, g, b
const uint8_t SKY_FOG_COLORS[SKY_FOG_COLOR_COUNT][3] = {
    {15, 15, 15},  // 0
    {60, 90, 80},  // 1
    {25, 25, 30},  // 2
    {10, 20, 30},  // 3
    {30, 10, 10},  // 4
    {90, 55, 40},  // 5
};

// Same colour as the fog of sky 0. A mission with that sky draws no sky, so its empty background
// matches fully fogged geometry.
constexpr uint32_t CLEAR_COLOR = 0xff0f0f0fu;
constexpr uint32_t MENU_FOG_COLOR = 0xff0a0a0au;
constexpr float FOG_START = 5.0f;
// Fog is complete at 70, short of the far plane at 80, so where fog is on, geometry has taken the
// fog colour before it is clipped.
constexpr float FOG_END = 70.0f;
constexpr float DEGREE_TO_RADIAN = 0.017453289f;
constexpr float ASPECT = 1.3333334f;
constexpr float NEAR_PLANE = 0.1f;
constexpr float FAR_PLANE = 80.0f;

static uint32_t fog_color_of_frame() {
  if (game_state != GAME_MISSION) return MENU_FOG_COLOR;
  // A sky number outside the table is clamped: -1 reads row 0 and 9 reads row 5. Sky 1 packs to
  // 0xff3c5a50.
  int row = sky_number < 0 ? 0 : sky_number >= SKY_FOG_COLOR_COUNT ? SKY_FOG_COLOR_COUNT - 1
                                                                   : sky_number;
  const uint8_t* c = SKY_FOG_COLORS[row];
  return 0xff000000u | static_cast<uint32_t>(c[0]) << 16 | static_cast<uint32_t>(c[1]) << 8 | c[2];
}

float frame_field_of_view() {
  // player_in_table is tested before humans[player] is read. Zooming with a weapon whose scope is
  // neither 1 nor 2 keeps the normal 65 degrees.
  if (zoomed == 1 && first_person == 1 && player_in_table()) {
    const Human& p = humans[player];
    int scope = weapon_spec(weapon_in_hand(p)).scope;
    if (scope == 1) return 30.0f;
    if (scope == 2) return 15.0f;
  }
  return 65.0f;
}

// The viewing direction and up direction of the camera angles.
static void camera_axes(float dir[3], float up[3]) {
  // Both unit vectors go through the same rotation, so they stay perpendicular, as the look-at
  // matrix needs.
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
  // Switched on every frame because draw_scene leaves fog off after its 2D pass.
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
    // Set again after the sky so that the world is fogged whatever draw_sky leaves behind. With
    // sky 0, fog is still on from begin_frame_scene.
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
  // The briefing and result states have no 3D pass; their screens are drawn straight onto the
  // cleared background.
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
