#include <cstdio>
#include <string>

#include "ai_fixture.h"
#include "objects/articles.h"

namespace ai_test {
namespace {

using Scene = AiTest;

// Two squads of three walk their beats at either end of a yard with a low wall and two pillars in
// the middle, run into each other and fight it out, driven by the behaviour pass alone.
void build_yard() {
  set_blocks({floor_slab(), box(-4, 0, -0.5f, 4, 0.6f, 0.5f), box(-12, 0, -1, -10, 3, 1),
              box(10, 0, -1, 12, 3, 1)});
  // Beat of the first squad (south): a loop of four points; of the second (north) likewise.
  set_points({
      point(-8, -14, POINT_ROUTE, ROUTE_WALK, 1),   // 0
      point(8, -14, POINT_ROUTE, ROUTE_RUN, 2),     // 1
      point(8, -6, POINT_ROUTE, ROUTE_WATCH, 3),    // 2 .. a watch point: stays there
      point(-8, -6, POINT_ROUTE, ROUTE_WALK, 0),    // 3
      point(8, 14, POINT_ROUTE, ROUTE_WALK, 5),     // 4
      point(-8, 14, POINT_ROUTE, ROUTE_RUN, 6),     // 5
      point(-8, 6, POINT_ROUTE_FORK, 7, 4),         // 6
      point(0, 4, POINT_ROUTE, ROUTE_RUSH, 4),      // 7
  });
  const float south[3][2] = {{-8, -16}, {-6, -17}, {-10, -17}};
  const float north[3][2] = {{8, 16}, {6, 17}, {10, 17}};
  for (const auto& p : south) AiTest::place(p[0], p[1], 0, 0, -1, 0, 0, 0);
  for (const auto& p : north) AiTest::place(p[0], p[1], PI_F, 1, -1, 0, 2, 4);
}

bool standing(int team) {
  for (const Human& h : humans)
    if (h.team == team && (is_alive(h) || h.state == STATE_DYING)) return true;
  return false;
}

// Runs the mission frame order until one squad is down. Returns a line describing the end.
std::string fight(unsigned seed, int* frames_out) {
  build_yard();
  game_srand(seed);
  int frames = 0;
  for (; frames < 6000 && standing(0) && standing(1); frames++) {
    update_ai(1);
    update_particles();
    update_decals();
    update_humans();
    update_grenades();
    update_bullets();
    update_weapon_items();
    update_articles();
  }
  *frames_out = frames;
  std::string line;
  for (int i = 0; i < 6; i++) {
    char part[96];
    std::snprintf(part, sizeof part, "%d:%d,%d,%.4f,%.4f ", i, humans[i].state, humans[i].hit_points,
                  humans[i].x, humans[i].z);
    line += part;
  }
  return line;
}

TEST_F(Scene, TwoSquadsOnTheirBeatsFightUntilOneIsDown) {
  int frames = 0;
  std::string first = fight(2024, &frames);
  EXPECT_LT(frames, 6000) << first;
  std::printf("squads fought for %d frames: %s\n", frames, first.c_str());
  EXPECT_NE(standing(0), standing(1)) << first;
  int hurt = 0;
  for (int i = 0; i < 6; i++) hurt += humans[i].hit_points < human_type(humans[i].type).hit_points;
  EXPECT_GE(hurt, 3) << first;

  SetUp();
  int frames_again = 0;
  std::string second = fight(2024, &frames_again);
  EXPECT_EQ(frames_again, frames);
  EXPECT_EQ(second, first);
}

// Alone in the yard, a squad walks its beat with real movement: every member reaches the watch
// point at the end of it.
TEST_F(Scene, SquadWalksItsBeat) {
  build_yard();
  for (int i = 3; i < 6; i++) humans[i].state = STATE_FREE;
  game_srand(7);
  bool reached_watch[3] = {};
  for (int f = 0; f < 900; f++) {
    update_ai(1);
    update_humans();
    for (int i = 0; i < 3; i++) reached_watch[i] |= humans[i].route_point == 2;
  }
  for (int i = 0; i < 3; i++) {
    EXPECT_TRUE(reached_watch[i]) << i;
    EXPECT_EQ(ai_states[i].mode, AI_PATROL) << i;
  }
}

}  // namespace
}  // namespace ai_test
