// Movement and physics of alive characters: looking and turning, the movement controls, the leg
// animation, pushing apart, collision with the block world, gravity, landing and jumping.
#pragma once
#include "characters/human.h"



// Frames during which a character can neither jump nor step up; 8 after a slope slide. Not
// cleared by mission loading.
extern int jump_cooldown[MAX_HUMANS];

// Set by mission loading for missions that ask for the two extra body probes.
extern int extra_probes;

// The movement sequence of one alive character, in its fixed order (the unarmed attacker's bite
// runs between the horizontal motion and the block collision).
void move_human(int i);

// The steps, exposed so tests can drive them one at a time.
void look_and_turn(Human& h, bool is_player);
void apply_movement_controls(Human& h);
void animate_legs(Human& h);
void move_and_push_apart(int i);
void collide_with_blocks(int i, float ox, float oy, float oz);
void apply_gravity(int i);
void check_movement_sanity(int i, float ox, float oy, float oz);
