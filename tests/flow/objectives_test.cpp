#include "flow/objectives.h"

#include <gtest/gtest.h>

#include <cstring>

#include "characters/human.h"
#include "characters/tables.h"
#include "objects/articles.h"
#include "shell/messages.h"
#include "state/map_points.h"

// A scene built in memory: the player (0, team 0) and one enemy (1, team 1), both standing, and
// the points given; scripts start where the caller says.
struct Scene {
  Scene(std::initializer_list<MapPoint> points) {
    reset_humans();
    for (int i = 0; i < 2; i++) {
      Human& h = humans[i];
      std::memset(&h, 0, sizeof h);
      h.state = STATE_READY;
      h.team = static_cast<int8_t>(i);
    }
    player = 0;
    std::memset(map_points, 0, sizeof map_points);
    map_point_count = 0;
    for (const MapPoint& p : points) map_points[map_point_count++] = p;
    for (int& c : script_cursor) c = -1;
    check_objectives(1);
    mission_result = RESULT_RUNNING;
    caption_line = -1;
    clear_messages();
  }
};

static MapPoint step(int kind, int param1, int param2) {
  return MapPoint{0, 0, 0, 0, static_cast<int16_t>(kind), static_cast<int16_t>(param1),
                  static_cast<int16_t>(param2), 0};
}

static MapPoint character_point(int human, float x = 0, float z = 0) {
  return MapPoint{x, 0, z, 0, POINT_HUMAN, 0, 0, static_cast<int16_t>(human)};
}

// Runs frames while the mission goes on; returns the frame (1-based) that decided it, or 0.
static int frames_until_result(int limit) {
  for (int f = 1; f <= limit; f++) {
    check_objectives(0);
    if (mission_result != RESULT_RUNNING) return f;
  }
  return 0;
}

TEST(Objectives, WithoutScriptsOnlyDeathAndEliminationDecide) {
  Scene scene({});
  EXPECT_EQ(frames_until_result(50), 0);
  humans[1].state = STATE_DYING;  // still falling: still a threat
  EXPECT_EQ(frames_until_result(5), 0);
  humans[1].state = STATE_DEAD;
  check_objectives(0);
  EXPECT_EQ(mission_result, RESULT_SUCCESS);
  EXPECT_STREQ(screen_messages[0].text, "objective complete");
  EXPECT_EQ(screen_messages[0].b, 0);
}

TEST(Objectives, PlayerDyingWithTheLastEnemyLoses) {
  Scene scene({});
  humans[0].state = STATE_DEAD;
  humans[1].state = STATE_DEAD;
  check_objectives(0);
  EXPECT_EQ(mission_result, RESULT_FAILURE);
  EXPECT_STREQ(screen_messages[0].text, "mission failure");
  EXPECT_EQ(screen_messages[0].x, 110);
}

TEST(Objectives, AllyOfThePlayerIsNoThreat) {
  Scene scene({});
  humans[1].team = 0;
  check_objectives(0);
  EXPECT_EQ(mission_result, RESULT_SUCCESS);
}

TEST(Objectives, MessageThenFiveSecondsThenSuccess) {
  Scene scene({step(POINT_SHOW_MESSAGE, 4, 1), step(POINT_WAIT_TIME, 5, 2),
               step(POINT_SUCCESS, 0, 0)});
  script_cursor[0] = 0;
  check_objectives(0);
  EXPECT_EQ(caption_line, 4);
  EXPECT_EQ(caption_timer, 0);
  EXPECT_EQ(script_cursor[0], 1);  // the wait comes earlier in the order: it starts next frame
  // 5 x 33.33 = 166 frames of waiting, then the success step waits for the frame after.
  EXPECT_EQ(frames_until_result(400), 167);
  EXPECT_EQ(mission_result, RESULT_SUCCESS);
  EXPECT_EQ(screen_messages[0].b, 10);
}

TEST(Objectives, LaterKindsPassInTheSameFrame) {
  Scene scene({step(POINT_RELEASE_ROUTE, 3, 1), step(POINT_JOIN_TEAM, 4, 2),
               step(POINT_WAIT_TIME, 1, 0), MapPoint{0, 0, 0, 0, POINT_ROUTE, ROUTE_WATCH, 0, 9},
               character_point(1)});
  script_cursor[1] = 0;
  check_objectives(0);
  EXPECT_EQ(map_points[3].param1, ROUTE_WALK);
  EXPECT_EQ(humans[1].team, 0);  // joined the player's side...
  EXPECT_EQ(script_cursor[1], 2);
  EXPECT_EQ(mission_result, RESULT_RUNNING);  // ...after elimination was tested this frame
  check_objectives(0);
  EXPECT_EQ(mission_result, RESULT_SUCCESS);
}

TEST(Objectives, WaitKilledWaitsForTheBodyToLie) {
  Scene scene({step(POINT_WAIT_KILLED, 1, 2), character_point(1), step(POINT_FAILURE, 0, 0)});
  humans[2] = humans[1];  // a second enemy keeps elimination from deciding
  humans[2].team = 1;
  script_cursor[2] = 0;
  humans[1].state = STATE_DYING;
  EXPECT_EQ(frames_until_result(3), 0);
  EXPECT_EQ(script_cursor[2], 0);
  humans[1].state = STATE_DEAD;
  check_objectives(0);
  EXPECT_EQ(script_cursor[2], 2);
  check_objectives(0);
  EXPECT_EQ(mission_result, RESULT_FAILURE);
}

TEST(Objectives, ArrivalDeliveryAndDestruction) {
  Scene scene({MapPoint{10, 0, 0, 0, POINT_WAIT_ARRIVED, 3, 1, 0},
               MapPoint{20, 0, 0, 0, POINT_WAIT_DELIVERED, 3, 2, 0},
               step(POINT_WAIT_DESTROYED, 4, 5), character_point(0),
               MapPoint{0, 0, 0, 0, POINT_ARTICLE, 0, 0, 7}, step(POINT_SUCCESS, 0, 0)});
  script_cursor[0] = 0;
  humans[0].x = 7.6f;  // 2.4 away
  check_objectives(0);
  EXPECT_EQ(script_cursor[0], 1);
  humans[0].x = 19;
  check_objectives(0);
  EXPECT_EQ(script_cursor[0], 1);  // there, but without the case
  humans[0].weapon[0] = WEAPON_CASE;
  articles[7].condition = 5;
  check_objectives(0);
  EXPECT_EQ(script_cursor[0], 2);
  check_objectives(0);
  EXPECT_EQ(script_cursor[0], 2);  // the prop still stands
  articles[7].condition = 0;
  check_objectives(0);
  EXPECT_EQ(script_cursor[0], 5);
}

TEST(Objectives, BadLinksNeverReachOutsideATable) {
  // Waits on points that hold no character or article never pass; a next-step link outside the
  // point table ends the script; a message line outside the file shows nothing.
  Scene scene({step(POINT_WAIT_KILLED, 3, 0),                        // 0: names a route point
               step(POINT_WAIT_DESTROYED, 3, 0),                     // 1
               step(POINT_SHOW_MESSAGE, 99, -7),                     // 2: link outside the table
               MapPoint{0, 0, 0, 0, POINT_ROUTE, 0, 0, 120},         // 3: tag 120 is no Human
               step(POINT_JOIN_TEAM, -50, 0),                        // 4: character link -50
               MapPoint{0, 0, 0, 0, POINT_HUMAN, 0, 0, 100}});      // 5: Human 100 is no index
  script_cursor[0] = 0;
  script_cursor[1] = 1;
  script_cursor[2] = 2;
  humans[1].state = STATE_DEAD;
  humans[2].state = STATE_READY;  // someone is left, so only the scripts move
  humans[2].team = 1;
  for (int f = 0; f < 3; f++) check_objectives(0);
  EXPECT_EQ(script_cursor[0], 0);
  EXPECT_EQ(script_cursor[1], 1);
  EXPECT_EQ(script_cursor[2], -1);
  EXPECT_EQ(caption_line, 99);  // the caption itself draws nothing for it
  script_cursor[0] = 4;
  check_objectives(0);
  EXPECT_EQ(script_cursor[0], 0);
  map_points[0] = step(POINT_WAIT_KILLED, 5, 0);
  check_objectives(0);
  EXPECT_EQ(script_cursor[0], 0);
  EXPECT_EQ(mission_result, RESULT_RUNNING);
}

TEST(Objectives, ResetClearsTheTimers) {
  Scene scene({step(POINT_WAIT_TIME, 10, 0)});
  script_cursor[0] = 0;
  for (int f = 0; f < 20; f++) check_objectives(0);
  EXPECT_EQ(script_timer[0], 20);
  check_objectives(1);
  EXPECT_EQ(script_timer[0], 0);
}

TEST(ResultFigures, Formats) {
  struct {
    ResultFigures f;
    const char *time, *hits, *accuracy, *kills;
  } cases[] = {
      {{0, 0, 0, 0, 0, 0, 0}, "Time  0min  0sec", "Rounds on target  0", "Accuracy rate  0.0%",
       "Kill  0 / HeadShot  0"},
      {{2000, 40, 9, 35, 3, 1, 8}, "Time  1min  0sec", "Rounds on target  20",
       "Accuracy rate  50.0%", "Kill  3 / HeadShot  3"},
      {{4321, 3, 1, 0, 1, 0, 0}, "Time  2min  9sec", "Rounds on target  1", "Accuracy rate  33.3%",
       "Kill  1 / HeadShot  0"},
      // pellets on target without a counted shot must not divide by zero
      {{10, 0, 0, 3, 0, 0, 0}, "Time  0min  0sec", "Rounds on target  1", "Accuracy rate  0.0%",
       "Kill  0 / HeadShot  0"},
  };
  for (auto c : cases) {
    ResultLines lines;
    format_result_lines(c.f, &lines);
    EXPECT_STREQ(lines.time, c.time);
    EXPECT_STREQ(lines.hits, c.hits);
    EXPECT_STREQ(lines.accuracy, c.accuracy);
    EXPECT_STREQ(lines.kills, c.kills);
  }
  ResultFigures pellets{0, 11, 0, 35, 0, 0, 0};
  EXPECT_EQ(result_hits(pellets), 11);  // 35 pellet hits count as 11
  ResultLines lines;
  format_result_lines(pellets, &lines);
  EXPECT_STREQ(lines.shots, "Rounds fired  11");
}
