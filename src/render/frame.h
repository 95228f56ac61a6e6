// The frame: fog, projection and view from the camera (state/camera.h), then the 3D and 2D passes
// of the current state, presented. Drawing only reads the game; it changes none of its state.
#pragma once
#include <cstdint>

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
// The current state's 3D pass, then fog off and its 2D pass.
void draw_scene();
void draw_scene_3d();
void draw_scene_2d();
