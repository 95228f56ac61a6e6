// Death of a character and the fall of its body until it lies still.
#pragma once

// Last step of an alive character's update: out of hit points starts the fall and drops both
// weapons.
void check_death(int i);

// One frame of a falling body (STATE_DYING).
void update_dying(int i);
