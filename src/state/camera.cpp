/*
 * Storage for the shared camera; as globals, all six floats start at zero.
 */
#include "state/camera.h"

float camera_x, camera_y, camera_z;
float camera_yaw, camera_pitch, camera_roll;
