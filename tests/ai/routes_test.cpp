#include "ai_fixture.h"

namespace ai_test {
namespace {

using Routes = AiTest;

constexpr uint16_t MOVE_BITS = CTRL_FORWARD | CTRL_BACKWARD | CTRL_STRAFE_LEFT | CTRL_STRAFE_RIGHT;

// A walk point at `distance` straight ahead (other height), then a far second point.
TEST_F(Routes, WalkPointReachedWithinHalfAUnit) {
  const float distances[] = {0.5f, 0.51f};
  const int expected_point[] = {1, 0};
  for (int k = 0; k < 2; k++) {
    SetUp();
    set_points({point(distances[k], 0, POINT_ROUTE, ROUTE_WALK, 1, 0, 0, 3.0f),
                point(0, 40, POINT_ROUTE, ROUTE_WALK, 1)});
    int i = place(0, 0, 0, 0, 1, 0, 0, 0);
    update_ai(1);
    EXPECT_EQ(humans[i].route_point, expected_point[k]) << distances[k];
  }
}

struct ApproachCase {
  int action;
  float bearing_deg;  // of the point, positive to the right
  uint16_t steering;
};

TEST_F(Routes, ApproachTurnsThenMovesOnceFacingClosely) {
  const ApproachCase cases[] = {
      {ROUTE_WALK, 10, CTRL_TURN_RIGHT},
      {ROUTE_WALK, -10, CTRL_TURN_LEFT},
      {ROUTE_WALK, 5, CTRL_TURN_RIGHT | CTRL_WALK},
      {ROUTE_WALK, 0.3f, CTRL_WALK},  // inside the dead zone: no turning
      {ROUTE_RUN, 10, CTRL_TURN_RIGHT | CTRL_FORWARD},
      {ROUTE_RUN, 49, CTRL_TURN_RIGHT | CTRL_FORWARD},
      {ROUTE_RUN, 51, CTRL_TURN_RIGHT},
      {ROUTE_RUSH, -30, CTRL_TURN_LEFT | CTRL_FORWARD},
      {ROUTE_WATCH, 3.5f, CTRL_TURN_RIGHT | CTRL_WALK},
      {ROUTE_WATCH, 4.5f, CTRL_TURN_RIGHT},
      {ROUTE_FACE_AND_WAIT, 5, CTRL_TURN_RIGHT},
      {ROUTE_HOLD_UNTIL_ALERT, -2, CTRL_TURN_LEFT | CTRL_WALK},
  };
  for (const ApproachCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "action " << c.action << " at " << c.bearing_deg);
    SetUp();
    float a = c.bearing_deg * DEG;
    set_points({point(10 * std::sin(a), 10 * std::cos(a), POINT_ROUTE, c.action, 0)});
    int i = place(0, 0, 0, 0, 1, 0, 0, 0);
    humans[i].control = CTRL_STRAFE_LEFT | CTRL_BACKWARD;  // overwritten on the way
    update_ai(1);
    EXPECT_EQ(humans[i].control & STEER_BITS, c.steering);
    EXPECT_EQ(humans[i].route_point, 0);
  }
}

// A fork taken in one frame leads straight to the walk; a fork behind a fork waits a frame.
TEST_F(Routes, ForkLeadingToAForkCostsAFrame) {
  set_points({point(0, 0, POINT_ROUTE_FORK, 2, 2), point(0, 0, POINT_ROUTE_FORK, 0, 0),
              point(0, 10, POINT_ROUTE, ROUTE_WALK, 2)});
  int single = place(0, 0, 0, 0, 1, 0, 0, 0);
  int twice = place(5, 0, 0, 0, 1, 0, 0, 1);
  update_ai(1);
  EXPECT_EQ(humans[single].route_point, 2);
  EXPECT_NE(humans[single].control & CTRL_WALK, 0);
  EXPECT_EQ(humans[twice].route_point, 0);
  EXPECT_EQ(humans[twice].control & STEER_BITS, 0);
  update_ai(1);
  EXPECT_EQ(humans[twice].route_point, 2);
}

TEST_F(Routes, ForkBranchesAreChosenByParity) {
  set_points({point(0, 0, POINT_ROUTE_FORK, 1, 2), point(0, 10, POINT_ROUTE, ROUTE_WATCH, 1),
              point(0, 10, POINT_ROUTE, ROUTE_WATCH, 2)});
  int seen[3] = {0, 0, 0};
  for (unsigned seed = 0; seed < 20; seed++) {
    SetUp();
    set_points({point(0, 0, POINT_ROUTE_FORK, 1, 2), point(0, 10, POINT_ROUTE, ROUTE_WATCH, 1),
                point(0, 10, POINT_ROUTE, ROUTE_WATCH, 2)});
    int i = place(0, 0, 0, 0, 1, 0, 0, 0);
    ai_states[i].wait = 9;
    game_srand(seed);
    patrol(i);
    // Patrol's releases come first: 1 + 4 + 2 + 2 draws, then the fork's.
    game_srand(seed);
    for (int k = 0; k < 9; k++) game_rand();
    int expected = game_rand() % 2 == 0 ? 1 : 2;
    EXPECT_EQ(humans[i].route_point, expected) << seed;
    EXPECT_EQ(ai_states[i].wait, 0);
    seen[humans[i].route_point]++;
  }
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[2], 0);
}

struct ThrowCase {
  const char* name;
  int slot0, slot1;  // the character holds slot 1
  uint16_t command;  // besides turning and looking
  int route_after;
};

// The throw point lies straight ahead at eye height, so the aim is already on it.
TEST_F(Routes, ThrowPointNeedsACaseBomb) {
  const ThrowCase cases[] = {
      {"no case bomb: skipped", 1, 7, 0, 1},
      {"case bomb in the other slot: switch first", WEAPON_CASE_BOMB, 7, CTRL_SWITCH_WEAPON, 0},
      {"case bomb in hand: thrown", 7, WEAPON_CASE_BOMB, CTRL_FIRE, 1},
  };
  for (const ThrowCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    set_points({point(0, 8, POINT_ROUTE, ROUTE_THROW_GRENADE, 1, 0, 0, 1.9f),
                point(0, 30, POINT_ROUTE, ROUTE_WATCH, 1)});
    int i = spawn_human(0, 0, 0, 0, 0, 0, static_cast<int8_t>(c.slot0),
                        static_cast<int8_t>(c.slot1), 0);
    humans[i].pitch = 0;
    patrol(i);
    EXPECT_EQ(humans[i].control & (CTRL_FIRE | CTRL_SWITCH_WEAPON | MOVE_BITS | CTRL_WALK),
              c.command);
    EXPECT_EQ(humans[i].route_point, c.route_after);
  }
}

TEST_F(Routes, ThrowWaitsForTheAim) {
  set_points({point(0, 8, POINT_ROUTE, ROUTE_THROW_GRENADE, 1, 0, 0, 1.9f),
              point(0, 30, POINT_ROUTE, ROUTE_WATCH, 1)});
  int i = place(0, 0, 2 * DEG, 0, WEAPON_CASE_BOMB, 0, 0, 0);
  patrol(i);
  EXPECT_EQ(humans[i].control & CTRL_FIRE, 0);
  EXPECT_NE(humans[i].control & CTRL_TURN_LEFT, 0);
  EXPECT_EQ(humans[i].route_point, 0);
}

TEST_F(Routes, FaceAndWaitLeavesWhenWaitReaches166) {
  const int waits_before[] = {164, 165};
  const int route_after[] = {0, 1};
  for (int k = 0; k < 2; k++) {
    SetUp();
    set_points({point(0, 0.2f, POINT_ROUTE, ROUTE_FACE_AND_WAIT, 1, 90 * DEG),
                point(0, 30, POINT_ROUTE, ROUTE_WATCH, 1)});
    int i = place(0, 0, 0, 0, 1, 0, 0, 0);
    ai_states[i].wait = waits_before[k];
    update_ai(1);
    EXPECT_EQ(humans[i].route_point, route_after[k]);
    EXPECT_EQ(ai_states[i].wait, k == 0 ? 165 : 0);
    EXPECT_NE(humans[i].control & CTRL_TURN_RIGHT, 0);  // toward the point's heading
  }
}

TEST_F(Routes, HoldPointGoesOnOnceSearchedThere) {
  set_points({point(0, 0.2f, POINT_ROUTE, ROUTE_HOLD_UNTIL_ALERT, 1),
              point(0, 30, POINT_ROUTE, ROUTE_WATCH, 1)});
  int i = place(0, 0, 0, 0, 1, 0, 0, 0);
  for (int f = 0; f < 50; f++) patrol(i);
  EXPECT_EQ(humans[i].route_point, 0);
  ai_states[i].mode = AI_SEARCH;
  search(i);
  EXPECT_EQ(ai_states[i].wait, 1);
  ai_states[i].mode = AI_PATROL;
  patrol(i);
  EXPECT_EQ(humans[i].route_point, 1);
}

struct FollowCase {
  float distance;
  uint16_t moving;
};

// Point 0 placed the leader (its tag holds the leader's index); point 1 follows it.
TEST_F(Routes, FollowerKeepsItsDistance) {
  const FollowCase cases[] = {
      {1.7f, 0},
      {2.0f, CTRL_WALK},
      {2.4f, CTRL_WALK},
      {3.0f, CTRL_FORWARD},
  };
  for (const FollowCase& c : cases) {
    SCOPED_TRACE(c.distance);
    SetUp();
    int follower = place(0, 0, 0, 0, 1, 0, 0, 1);
    int leader = place(0, c.distance, 0, 0, 1);
    set_points({point(0, c.distance, POINT_HUMAN, 0, 0, 0, leader),
                point(0, 0, POINT_ROUTE, ROUTE_FOLLOW, 0)});
    humans[follower].control = 0;
    patrol(follower);
    EXPECT_EQ(humans[follower].control & (CTRL_WALK | CTRL_FORWARD), c.moving);
  }
}

TEST_F(Routes, FollowerStepsAroundAnObstacle) {
  // A pillar just in front, open to the left (negative x lies to the left of +z).
  set_blocks({floor_slab(), box(-0.1f, 0, 0.4f, 1.0f, 3, 0.8f)});
  int follower = place(0, 0, 0, 0, 1, 0, 0, 1);
  int leader = place(0, 5, 0, 0, 1);
  set_points({point(0, 5, POINT_HUMAN, 0, 0, 0, leader), point(0, 0, POINT_ROUTE, ROUTE_FOLLOW, 0)});
  patrol(follower);
  EXPECT_EQ(humans[follower].control & (CTRL_FORWARD | CTRL_STRAFE_LEFT | CTRL_STRAFE_RIGHT),
            CTRL_FORWARD | CTRL_STRAFE_LEFT);
}

struct PostCase {
  int16_t frames_before;
  int16_t frames_after;
  bool post_moved;
};

// An alarm while patrolling (a shot heard) records the post and the budget to walk back there.
TEST_F(Routes, AlarmBudgetForTheWayBack) {
  const PostCase cases[] = {
      {0, 200, true},
      {101, 233, false},  // one frame spent walking back, then 133 more
      {250, 333, false},
  };
  for (const PostCase& c : cases) {
    SCOPED_TRACE(c.frames_before);
    SetUp();
    int i = place(3, 4, 0, 0, 1);
    ai_states[i].return_frames = c.frames_before;
    ai_states[i].post_x = ai_states[i].post_z = -7;
    emit_noise(3, 1.9f, 4, 5, 2);
    patrol(i);
    EXPECT_EQ(ai_states[i].mode, AI_SEARCH);
    EXPECT_EQ(ai_states[i].return_frames, c.frames_after);
    EXPECT_EQ(ai_states[i].post_x, c.post_moved ? 3.0f : -7.0f);
    EXPECT_EQ(ai_states[i].post_z, c.post_moved ? 4.0f : -7.0f);
  }
}

TEST_F(Routes, WalkBackToThePostOverridesTheRoute) {
  set_points({point(30, 0, POINT_ROUTE, ROUTE_RUN, 0)});  // far to the right
  int i = place(0, 0, 0, 0, 1, 0, 0, 0);
  ai_states[i].return_frames = 50;
  ai_states[i].post_x = 0;
  ai_states[i].post_z = 6;  // straight ahead
  patrol(i);
  EXPECT_EQ(humans[i].control & (CTRL_TURN_LEFT | CTRL_TURN_RIGHT | CTRL_FORWARD | CTRL_WALK),
            CTRL_FORWARD);
  EXPECT_EQ(ai_states[i].return_frames, 49);
  humans[i].z = 5.7f;  // within 0.35: arrived
  patrol(i);
  EXPECT_EQ(ai_states[i].return_frames, 0);
  patrol(i);  // the route shows again
  EXPECT_NE(humans[i].control & CTRL_TURN_RIGHT, 0);
}

struct JumpCase {
  const char* name;
  float height;  // of a box 0.2 .. 0.4 ahead; 0 none
  bool jumps;
};

TEST_F(Routes, JumpOverKneeHighObstacles) {
  const JumpCase cases[] = {
      {"nothing", 0, false},
      {"knee high", 0.5f, true},
      {"waist high", 1.1f, true},
      {"a wall", 2.5f, false},
  };
  for (const JumpCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.height > 0) set_blocks({floor_slab(), box(-1, 0, 0.2f, 1, c.height, 0.4f)});
    int i = place(0, 0, 0, 0, 1);
    jump_test(i, 0, 0.42f);
    EXPECT_EQ((humans[i].control & CTRL_JUMP) != 0, c.jumps);
  }
}

// Pressing forward, with speed but without progress, brings the unstick controls (always with a
// turn) now and then; standing still never does. Nothing else in these scenes turns.
TEST_F(Routes, StuckTestNeedsSpeedWithoutProgress) {
  const float speeds[] = {0.05f, 0.0f};
  for (int k = 0; k < 2; k++) {
    SetUp();
    int i = place(0, 0, 0, 0, 1);
    humans[i].vel_x = speeds[k];
    int unstuck = 0;
    for (int f = 0; f < 300; f++) {
      humans[i].control = CTRL_FORWARD;
      update_ai(1);
      if (humans[i].control & (CTRL_TURN_LEFT | CTRL_TURN_RIGHT)) {
        unstuck++;
        EXPECT_EQ(humans[i].control & CTRL_FORWARD, 0);
      }
    }
    if (k == 0) {
      EXPECT_GT(unstuck, 0);
    } else {
      EXPECT_EQ(unstuck, 0);
    }
  }
}

struct GuardCase {
  const char* name;
  int route_point;
};

// Links that name no loaded point: the point table past the count holds a stale walk point that
// must never be read.
TEST_F(Routes, RouteLinksOutsideTheLoadedPointsGiveNoRoute) {
  const GuardCase cases[] = {
      {"negative", -5}, {"the count", 3}, {"last slot", 255}, {"past the table", 300},
      {"follow point with an unresolved link", 0},
      {"follow point naming a route point", 1},
      {"follow point naming an unplaced character", 2},
  };
  for (const GuardCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Point 1's tag is a label that happens to equal the index of the character ahead.
    set_points({point(0, 0, POINT_ROUTE, ROUTE_FOLLOW, 90), point(0, 0, POINT_ROUTE, ROUTE_FOLLOW, 1, 0, 1),
                point(0, 0, POINT_ROUTE, ROUTE_FOLLOW, 4)});
    for (int k = 3; k < MAX_MAP_POINTS; k++) map_points[k] = point(0, 20, POINT_ROUTE, ROUTE_RUN, k);
    map_points[4] = point(0, 20, POINT_HUMAN, 0, 0, 0, -1);
    int i = place(0, 0, 0, 0, 1, 0, 0, c.route_point);
    place(0, 20, 0, 0, 1);
    for (int f = 0; f < 3; f++) update_ai(1);
    EXPECT_EQ(humans[i].control & STEER_BITS, 0);
    EXPECT_EQ(humans[i].route_point, c.route_point);
  }
}

TEST_F(Routes, ForkIntoNowhereStopsTheRoute) {
  set_points({point(0, 0, POINT_ROUTE_FORK, 120, 120)});
  int i = place(0, 0, 0, 0, 1, 0, 0, 0);
  for (int f = 0; f < 3; f++) update_ai(1);
  EXPECT_EQ(humans[i].route_point, 120);
  EXPECT_EQ(humans[i].control & STEER_BITS, 0);
}

TEST_F(Routes, PatrolKeepsTheViewTiltedExceptOnAThrowPoint) {
  set_points({point(0, 10, POINT_ROUTE, ROUTE_WATCH, 0), point(0, 10, POINT_ROUTE, ROUTE_THROW_GRENADE, 1)});
  int watcher = place(0, 0, 0, 0, 1, 0, 0, 0);
  int thrower = place(5, 0, 0, 0, 1, 0, 0, 1);
  humans[watcher].pitch = humans[thrower].pitch = -10 * DEG;
  patrol(watcher);
  EXPECT_NE(humans[watcher].control & CTRL_LOOK_DOWN, 0);
  humans[thrower].pitch = -20 * DEG;
  humans[thrower].weapon[0] = WEAPON_CASE_BOMB;
  patrol(thrower);  // looks toward the point (10 degrees down) instead: up, not the tilt's down
  EXPECT_EQ(humans[thrower].control & CTRL_LOOK_DOWN, 0);
  EXPECT_NE(humans[thrower].control & CTRL_LOOK_UP, 0);
}

}  // namespace
}  // namespace ai_test
