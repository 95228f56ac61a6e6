// The player's keyboard and mouse turned into the control word of the player's character, plus
// the view and display toggles the same keys drive. F12, which starts the mission again, is the
// mission frame's own key (flow/game_states.cpp).
#pragma once
#include <cstdint>

extern int8_t mouse_dx;      // -127..127, positive when the mouse moved left
extern int8_t mouse_dy;      // -127..127, positive means look up
extern int zoomed;           // 1 while looking through the scope
extern int first_person;     // 1: camera in the player's eyes
extern int hud_mode;         // 0, 1 or 2
extern int show_own_body;    // 1: draw the player's body in first-person view
extern float mouse_factor;   // degrees of turn per unit of mouse movement

// Once per frame in the mission, before the behaviour pass and update_humans, in this order:
// the control word of the player's character and the toggles of the sight (zoom), the view (F1),
// the display (F2) and the own body (Home); then the developer keys; then the mouse.
void read_player_controls();
void read_developer_keys();
void read_player_mouse();

// Builds the control word from the key snapshot and the bindings (step 1 of the above; pure).
uint16_t build_player_control(const struct Human& h);

// Mouse delta from a cursor position in client coordinates, clamped to -127..127.
int8_t mouse_delta_x(int cursor_x);
int8_t mouse_delta_y(int cursor_y, bool invert);
