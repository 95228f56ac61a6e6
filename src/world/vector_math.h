// Vector and angle helpers shared by everything that moves.
#pragma once

struct Vec3 {
  float x, y, z;
};
