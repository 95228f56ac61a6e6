/*
 * Stores the point table behind two checked lookups, one bounded by the array's size and the other
 * also by the loaded count.
 */
#include "state/map_points.h"

MapPoint map_points[MAX_MAP_POINTS];
int map_point_count = 0;

MapPoint* map_point_at(int index) {
  if (index < 0 || index >= MAX_MAP_POINTS) return nullptr;
  return &map_points[index];
}

const MapPoint* loaded_point(int index) {
  if (index < 0 || index >= map_point_count || index >= MAX_MAP_POINTS) return nullptr;
  return &map_points[index];
}
