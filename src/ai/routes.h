// The patrol mode: walking the route of map points and acting on each point, following a leader,
// walking back to the post after an alarm, stepping around and jumping over obstacles.
#pragma once

// One patrol frame of character i.
void patrol(int i);

// Sets jump when something knee- or waist-high lies within reach (vx, vz) and the space above it
// is free. The fighting modes use it too.
void jump_test(int i, float vx, float vz);
