// Weapon handling of alive characters: the unarmed attacker's bite, dropping, firing, throwing,
// reloading, switching, the pistol's fire mode and the settling of the aim error.
#pragma once
#include <cstdint>

struct Human;
struct Vec3;

constexpr float SPREAD_UNIT = 0.0026179934f;  // radians of aim error per spread unit
constexpr int BULLET_LIFE = 40;
constexpr int SWITCH_FRAMES = 10;

// The bite of a character of the unarmed attacker kind, run inside the movement sequence.
void bite(int i);

// The weapon steps after the movement, in order: drop, fire delay, fire, throw, reload, switch,
// fire mode, spread settling.
void handle_weapon(int i);

// One aim error draw in radians, e = spread + move_spread.
float aim_error(const Human& h);

// A point given in weapon-table centi-units relative to the shoulder pivot, placed in the world.
Vec3 weapon_point(const Human& h, const int16_t offset[3]);

// The hit_from a wound inflicted by an attacker facing `attacker_yaw` leaves on the victim: the
// opposite heading in whole degrees, with -180 (never wounded) written as 180.
int16_t hit_from_heading(float attacker_yaw);

// Mission frame rule: the player's empty hands or carried case are held low whatever the aim.
void apply_empty_hands_pose();
