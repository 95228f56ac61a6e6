// Small rules every behaviour mode shares: chances, bearings, turning and looking toward a point,
// the route point a character stands on, and the weapon slots in and out of hand.
#pragma once
#include <cstdint>

#include "characters/human.h"
#include "state/map_points.h"

// One fresh draw of the game's generator: true with a chance of 1 in n (the draw hits residue 0).
bool one_in(int n);
// One fresh draw: true when it is even.
bool even_draw();
// Clears `bits` from the control word with a chance of 1 in n (one draw).
void release(Human& h, uint16_t bits, int n);
// Sets `bits` with a chance of 1 in n (one draw).
void press_sometimes(Human& h, uint16_t bits, int n);
// Lets go of each movement, look and fire key with the chance the behaviour mode gives it: one
// draw per key, fire first, then forward, backward, strafe left and right, look up and down, and
// turn left and right.
void release_keys(Human& h, uint8_t mode);

// Bearing error of (px, pz): positive when the point lies to the right, -pi .. pi.
float bearing_error(const Human& h, float px, float pz);
// Error of a heading against the character's yaw, signed like a bearing.
float heading_error(const Human& h, float heading);
// Aim elevation error toward a point seen from `height` above the feet; positive means look up.
float elevation_error(const Human& h, float px, float py, float pz, float height);
// Negative sets turn-left, positive turn-right, zero neither.
void turn_toward(Human& h, float error);
// Positive sets look-up, negative look-down.
void look_toward(Human& h, float error);
// Sets look-up below `low` and look-down above `high` (radians).
void hold_pitch(Human& h, float low, float high);

float horizontal_distance(const Human& h, float px, float pz);
float distance_3d(const Human& a, float px, float py, float pz);
// Whether the line between the two characters' eyes enters a block.
bool eyes_blocked(const Human& a, const Human& b);

// The character's current route point, or null when it has none.
const MapPoint* current_point(const Human& h);
// The character placed at the point that `p`'s second link names (the leader of a follow point),
// or -1 when that link or the point's character is not there.
int leader_of(const MapPoint& p);
// Route goes on: the next point is `p`'s second link and the wait count starts again.
void go_on(int i, const MapPoint& p);

int weapon_in_other_slot(const Human& h);
bool other_slot_has_ammo(const Human& h);
