// The map points of the loaded mission: where characters, weapons and props were placed, the
// routes the behaviour pass walks, and the steps of the objective scripts. Mission loading fills
// the table from the point data file; the behaviour pass and the objective test read it and
// follow its links, and the scripts change a few of its fields as they run.
#pragma once
#include <cstdint>

// One point of the point data file. Links (param1/param2 of some kinds) hold the tag of another
// point in the file and the index of that point once loaded. After placing, points of kinds 1 and
// 6 hold the index of their Human in `tag`, kind 5 the index of its Article.
struct MapPoint {
  float x, y, z;  // world units, y up
  float yaw;      // heading, radians
  int16_t kind;
  int16_t param1;
  int16_t param2;
  int16_t tag;
};

constexpr int MAX_MAP_POINTS = 256;
extern MapPoint map_points[MAX_MAP_POINTS];
extern int map_point_count;

// Point kinds. 10 .. 19 are the objective script steps.
constexpr int POINT_HUMAN = 1;             // param1 profile link, param2 first route point
constexpr int POINT_WEAPON = 2;            // param1 weapon, param2 rounds in total
constexpr int POINT_ROUTE = 3;             // param1 action code, param2 next route point
constexpr int POINT_ARTICLE = 5;           // param1 article kind, param2 set down on the floor
constexpr int POINT_HUMAN_ONE_WEAPON = 6;  // as POINT_HUMAN, slot 1 emptied
constexpr int POINT_RANDOM_WEAPON = 7;     // param1 weapon A, param2 weapon B
constexpr int POINT_ROUTE_FORK = 8;        // param1, param2: the two next points
constexpr int POINT_SUCCESS = 10;
constexpr int POINT_FAILURE = 11;
constexpr int POINT_WAIT_KILLED = 12;
constexpr int POINT_WAIT_ARRIVED = 13;
constexpr int POINT_RELEASE_ROUTE = 14;
constexpr int POINT_WAIT_DESTROYED = 15;
constexpr int POINT_WAIT_DELIVERED = 16;
constexpr int POINT_WAIT_TIME = 17;
constexpr int POINT_SHOW_MESSAGE = 18;
constexpr int POINT_JOIN_TEAM = 19;

// Route action codes, param1 of a route point.
constexpr int ROUTE_WALK = 0;
constexpr int ROUTE_RUN = 1;
constexpr int ROUTE_WATCH = 2;
constexpr int ROUTE_FOLLOW = 3;
constexpr int ROUTE_HOLD_UNTIL_ALERT = 4;
constexpr int ROUTE_FACE_AND_WAIT = 5;
constexpr int ROUTE_THROW_GRENADE = 6;
constexpr int ROUTE_RUSH = 7;

// The map point at `index`, or nullptr when the index is outside the table: links that named no
// point keep their raw file value, which may be anything from -128 to 127.
MapPoint* map_point_at(int index);
// The loaded map point at `index`, or null when the index names none of the points the file held
// (a link that was never resolved keeps its raw file value).
const MapPoint* loaded_point(int index);
