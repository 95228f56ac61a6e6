// The frame and the camera. The camera position is also where sound is heard from.
#pragma once

extern float camera_x, camera_y, camera_z;
extern float camera_yaw, camera_pitch, camera_roll;
