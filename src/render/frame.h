// The frame and the camera. The camera position is also where sound is heard from.
#pragma once
#include <cstdint>

// The player camera's own state: orbit offsets added to the player's angles, and the view mode
// seen by the previous update (a change resets the orbit).
extern float orbit_yaw, orbit_pitch;
extern int seen_first_person;

// Fog colour by sky number (r, g, b); numbers above the table take the last row.
constexpr int SKY_FOG_COLOR_COUNT = 6;
extern const uint8_t SKY_FOG_COLORS[SKY_FOG_COLOR_COUNT][3];

// Field of view in degrees for the projection of this frame (zoom and scope of the player's
// weapon, first person only).
float frame_field_of_view();
// Clears, sets fog, projection and view, draws the scene of the current state and presents.
void render_frame();
// The first steps of render_frame: clear, fog by state and sky, projection, view.
void begin_frame_scene();
// The view transform from the camera variables.
void set_view();
// Puts the camera in the player's eyes or behind the player, kept out of walls.
void update_player_camera();
// The current state's 3D pass, then fog off and its 2D pass.
void draw_scene();
void draw_scene_3d();
void draw_scene_2d();
