// The camera: where the picture is seen from. The frame driver's updates place it (the player's
// eyes or the view from behind, the opening's path, the demo character in the mission select), the
// renderer draws from it, and sound is heard from it, so it lives below all of them.
#pragma once

extern float camera_x, camera_y, camera_z;
extern float camera_yaw, camera_pitch, camera_roll;
