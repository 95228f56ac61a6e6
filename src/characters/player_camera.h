// The player's camera in a mission: in the player's eyes or behind the player, turned round by
// the keypad orbit in the view from behind, circling the body once the player is dead, and always
// kept out of the walls. F1 (player control) switches the view; the first update after a switch
// starts the orbit afresh.
#pragma once

// Orbit offsets added to the player's angles, and the view mode seen by the previous update.
extern float orbit_yaw, orbit_pitch;
extern int seen_first_person;

// Once per mission frame, after the objects' updates: places the camera variables.
void update_player_camera();
