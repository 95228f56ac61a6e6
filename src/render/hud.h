// The heads-up display: the 2D pass of the mission, drawn over the 3D scene every drawn frame.
#pragma once
#include <cstdint>

// Colour of the health display at `hit_points`: green, through yellow, to red.
uint32_t health_colour(int alpha, int hit_points);
// "FINE", "CAUTION", "DANGER" or "DEAD".
const char* health_word(int hit_points);

// The crosshair of a style (0 or 1; any other draws none) at a spread of `spread` pixels, centred
// on (cx, cy): the game draws it at the picture's centre, the setup program in its preview.
void draw_crosshair_style(int style, int spread, float cx, float cy);

// Draws the whole display; consumes the player's wound direction (the red flash lasts one
// drawn frame per wound).
void draw_hud();
// The two carried weapons as turning models, with a view and projection of their own (these
// replace the scene's for the rest of the frame).
void draw_weapon_icons();
