/*
 * Checks one frame of the computer characters' control: who gets driven, what they hear and see,
 * and how they move between patrol, search and engagement. A test places characters, presets their
 * records in the shared arrays humans and ai_states, runs either update_ai or a single step such
 * as look_probe or search, and reads back the mode and the control bits. Tests that depend on
 * chance seed game_rand and either replay the same draws by hand or count outcomes over many
 * seeds. So the number and order of draws is part of what is tested here.
 */
#include "ai_fixture.h"

namespace ai_test {
namespace {

using Pass = AiTest;

// One-shot bits that a pass clears for a character it drives. Preset together, they also show when
// a record was skipped, because then the word stays exactly equal to this value.
constexpr uint16_t ONE_FRAME = CTRL_JUMP | CTRL_RELOAD | CTRL_FIRE_MODE;

struct DriveCase {
  const char* name;
  int skill;
  uint8_t state;
  bool is_player;
  bool autoplay;
  bool driven;
};

// Who the pass drives: an untouched record keeps its control word and its last position.
TEST_F(Pass, DrivesOnlyLivingComputerCharactersWithASkill) {
  const DriveCase cases[] = {
      {"skill 0", 0, STATE_READY, false, false, false},
      {"free", 4, STATE_FREE, false, false, false},
      {"dead", 4, STATE_DEAD, false, false, false},
      {"player", 4, STATE_READY, true, false, false},
      {"dying", 4, STATE_DYING, false, false, true},
      {"reloading", 4, STATE_RELOADING, false, false, true},
      {"switching", 4, STATE_SWITCHING, false, false, true},
      {"autoplayed player", 4, STATE_READY, true, true, true},
      {"autoplayed player of skill 0", 0, STATE_READY, true, true, true},
  };
  for (const DriveCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework calls SetUp once per test, so each table row calls it again to start from a
    // fresh scene.
    SetUp();
    int i = place(1, 2, 0, 0, 1);
    humans[i].skill = static_cast<int8_t>(c.skill);
    humans[i].state = c.state;
    humans[i].control = ONE_FRAME;
    // A marker no placed character can have: the character stands at x = 1, so 1 afterwards means
    // the pass recorded the position and 999 means it never got there.
    ai_states[i].last_x = 999;
    if (c.is_player) player = i;
    ai_drives_player = c.autoplay;
    update_ai(1);
    if (c.driven) {
      // Only the one-shot bits are compared, since a driven character may have set other controls
      // in the same frame.
      EXPECT_EQ(humans[i].control & ONE_FRAME, 0);
      EXPECT_EQ(ai_states[i].last_x, 1.0f);
    } else {
      EXPECT_EQ(humans[i].control, ONE_FRAME);
      EXPECT_EQ(ai_states[i].last_x, 999.0f);
    }
  }
}

TEST_F(Pass, ResetClearsModesAndCountersOnly) {
  // The preset values differ from what a reset leaves, so cleared fields can be told from kept
  // ones. The target 7, the post and the last position must survive.
  ai_states[5] = AiState{AI_ENGAGE_FAR, 7, 12, 90, 1.5f, 2.5f, 40, 3, 4, 5};
  // The argument 0 asks for the reset, while 1 runs a normal frame.
  update_ai(0);
  const AiState& s = ai_states[5];
  EXPECT_EQ(s.mode, AI_PATROL);
  EXPECT_EQ(s.wait, 0);
  EXPECT_EQ(s.return_frames, 0);
  EXPECT_EQ(s.search_frames, 0);
  EXPECT_EQ(s.target, 7);
  EXPECT_EQ(s.post_x, 1.5f);
  EXPECT_EQ(s.last_z, 5.0f);
}

TEST_F(Pass, SemiAutomaticTriggerIsReleasedEveryFrame) {
  int semi = place(0, 0, 0, 0, 2);  // SR-25: one shot per press
  int automatic = place(5, 0, 0, 0, 1);
  // Both hold the trigger before the frame, so only the kind of weapon can explain a difference
  // afterwards.
  humans[semi].control = humans[automatic].control = CTRL_FIRE;
  game_srand(3);  // patrol's own 1 in 5 release of the trigger misses both with this seed
  update_ai(1);
  EXPECT_EQ(humans[semi].control & CTRL_FIRE, 0);
  EXPECT_NE(humans[automatic].control & CTRL_FIRE, 0);
}

TEST_F(Pass, CarriedCaseIsHeldLow) {
  int i = place(0, 0, 0, 0, WEAPON_CASE);
  humans[i].pitch = -60 * DEG;  // patrol alone would look up
  update_ai(1);
  EXPECT_NE(humans[i].control & CTRL_LOOK_DOWN, 0);
  // Looking down is not enough: the opposite bit has to be gone as well, or the patrol's own
  // upward correction would still be in the word.
  EXPECT_EQ(humans[i].control & CTRL_LOOK_UP, 0);
}

struct HearCase {
  const char* name;
  // 1 is noise made by team 0, 2 comes from the other team, and 255 is heard by both teams.
  int source;
  int team;
  float distance;  // from the listener's eyes; radius 3
  bool heard;
};

TEST_F(Pass, HearingNoisesOfOtherTeams) {
  const HearCase cases[] = {
      {"own team", 1, 0, 1.0f, false},
      {"other team", 2, 0, 1.0f, true},
      {"everybody, team 0", 255, 0, 1.0f, true},
      {"everybody, team 1", 255, 1, 1.0f, true},
      {"exactly at the radius", 2, 0, 3.0f, true},
      {"just beyond the radius", 2, 0, 3.01f, false},
  };
  for (const HearCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    int i = place(0, 0, 0, c.team, 1);
    // The noise lies at eye height, 1.9, so its offset along x is the whole distance. The radius
    // is inclusive: 3.0 is heard, 3.01 is not.
    emit_noise(c.distance, 1.9f, 0, 3.0f, c.source);
    hear_noises(i);
    EXPECT_EQ(ai_states[i].mode, c.heard ? AI_SEARCH : AI_PATROL);
  }
}

TEST_F(Pass, NoiseTableHoldsAHundredAndEmptiesAfterThePass) {
  // x serves as a serial number from 0 to 100. The hundredth noise, x = 99, takes the last slot,
  // and the one after it must be dropped, neither overwriting that slot nor wrapping round to
  // another.
  for (int k = 0; k < MAX_NOISES + 1; k++) emit_noise(static_cast<float>(k), 0, 0, 1, 255);
  EXPECT_EQ(noise_events[MAX_NOISES - 1].x, 99.0f);
  for (const NoiseEvent& n : noise_events) EXPECT_NE(n.x, 100.0f);
  update_ai(1);  // nobody there to hear them
  // A source of 0 marks an empty slot.
  for (const NoiseEvent& n : noise_events) EXPECT_EQ(n.source, 0);
}

struct ProbeCountCase {
  ProbeVariant variant;
  int skill;
  int probes;
};

// With nobody to see, each probe is exactly one draw.
TEST_F(Pass, ProbesPerFrameFollowVigilance) {
  // The counts grow by 4 per skill step: patrol makes 4 * (skill + 1) probes, so skill 3 gives 16,
  // and search 4 * (skill + 2), so skill 4 gives 24. Engaging at range stays at 3 whatever the
  // skill.
  const ProbeCountCase cases[] = {
      {PROBE_PATROL, 1, 8},  {PROBE_PATROL, 3, 16},  {PROBE_PATROL, 5, 24},
      {PROBE_SEARCH, 1, 12}, {PROBE_SEARCH, 4, 24},  {PROBE_SEARCH, 5, 28},
      {PROBE_ENGAGE_FAR, 1, 3}, {PROBE_ENGAGE_FAR, 5, 3},
      {PROBE_PATROL, 9, 24},   // above the table: plays as 5
      {PROBE_PATROL, -2, 8},   // below: plays as 1
  };
  for (const ProbeCountCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "variant " << c.variant << " skill " << c.skill);
    SetUp();
    int i = place(0, 0, 0, 0, 1, c.skill);
    place(0, 5, 0, 0, 1);  // a team mate in plain view is never engaged
    EXPECT_EQ(draws_made(77, [&] { look_probe(i, c.variant); }), c.probes);
  }
}

struct SightCase {
  const char* name;
  ProbeVariant variant;
  float distance;
  int weapon;
  bool far_possible;
};

// 95 enemies stand together in front of a skill-2 prober. The near test never passes beyond 20;
// the far test needs the range (patrol 36.2 unscoped, 41.2 with the sniper scope; search 43.5)
// and an odd draw.
TEST_F(Pass, FarSightNeedsRangeAndAnOddDraw) {
  const SightCase cases[] = {
      {"patrol, 25 unscoped", PROBE_PATROL, 25, 1, true},
      {"patrol, 37 unscoped", PROBE_PATROL, 37, 1, false},
      {"patrol, 37 with the sniper scope", PROBE_PATROL, 37, 2, true},
      {"patrol, 42 with the sniper scope", PROBE_PATROL, 42, 2, false},
      {"search, 43 unscoped", PROBE_SEARCH, 43, 1, true},
      {"search, 44 unscoped", PROBE_SEARCH, 44, 1, false},
      {"engaged at range: no far test", PROBE_ENGAGE_FAR, 25, 1, false},
  };
  // Vigilance is skill + 1, so skill 2 gives 4 * 3 = 12 for patrol and 4 * 4 = 16 for search. The
  // array is indexed by the enum value, so it must keep the order of ProbeVariant.
  const int probes[] = {12, 16, 3};  // by variant, for vigilance 3
  for (const SightCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (unsigned seed = 1; seed <= 30; seed++) {
      SetUp();
      int i = place(0, 0, 0, 0, c.weapon, 2);
      // With every other slot an enemy at the same spot, any draw except the prober's own index
      // names a candidate, and the outcome depends on range and parity alone.
      for (int k = 1; k < MAX_HUMANS; k++) place(0, c.distance, PI_F, 1, 1);
      game_srand(seed);
      look_probe(i, c.variant);
      // The same probes replayed by hand.
      game_srand(seed);
      int expected_target = -1;
      for (int k = 0; k < probes[c.variant] && expected_target < 0; k++) {
        int j = game_rand() % MAX_HUMANS;
        // The order of the conditions matters: the second draw is made only for an enemy in range,
        // just as the probe does it, or the replay would drift from the real sequence. Out of
        // range no target can result, so extra draws do not matter there.
        if (j != i && c.far_possible && game_rand() % 2 == 1) expected_target = j;
      }
      EXPECT_EQ(ai_states[i].mode, expected_target < 0 ? AI_PATROL : AI_ENGAGE_FAR) << seed;
      if (expected_target >= 0) {
        EXPECT_EQ(ai_states[i].target, expected_target) << seed;
      }
    }
  }
}

struct NearSightCase {
  const char* name;
  ProbeVariant variant;
  float bearing_deg;
  float height;  // enemy's feet above the prober's
  bool blocked;
  bool seen;
};

TEST_F(Pass, NearSightAnglesAndWalls) {
  // Rows come in pairs around each limit: 54 and 56 degrees for patrol, 64 and 66 for search, 49
  // and 51 when engaged at range. The height of 7 at distance 10 is too steep for patrol but not
  // for search.
  const NearSightCase cases[] = {
      {"patrol straight ahead", PROBE_PATROL, 0, 0, false, true},
      {"patrol 54 degrees", PROBE_PATROL, 54, 0, false, true},
      {"patrol 56 degrees", PROBE_PATROL, -56, 0, false, false},
      {"search 64 degrees", PROBE_SEARCH, 64, 0, false, true},
      {"search 66 degrees", PROBE_SEARCH, 66, 0, false, false},
      {"engage far 49 degrees", PROBE_ENGAGE_FAR, 49, 0, false, true},
      {"engage far 51 degrees", PROBE_ENGAGE_FAR, 51, 0, false, false},
      {"patrol far above", PROBE_PATROL, 0, 7, false, false},  // 35 degrees up at 10
      {"search far above", PROBE_SEARCH, 0, 7, false, true},
      {"behind a wall", PROBE_SEARCH, 0, 0, true, false},
  };
  for (const NearSightCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // The wall spans z 4 to 5 and is 4 high, so it covers the line from the prober's eyes at 1.9
    // to the enemies at z = 10.
    if (c.blocked) set_blocks({floor_slab(), box(-3, 0, 4, 3, 4, 5)});
    int i = place(0, 0, 0, 0, 1, 5);
    // Filling all the slots makes even the 3 probes of PROBE_ENGAGE_FAR practically certain to
    // name an enemy.
    for (int k = 1; k < MAX_HUMANS; k++) {
      int j = place(10 * std::sin(c.bearing_deg * DEG), 10 * std::cos(c.bearing_deg * DEG), 0, 1, 1);
      humans[j].y = c.height;
    }
    look_probe(i, c.variant);
    EXPECT_EQ(ai_states[i].mode, c.seen ? AI_ENGAGE_NEAR : AI_PATROL);
    if (c.seen) {
      EXPECT_NE(ai_states[i].target, i);
    }
  }
}

struct ComradeCase {
  const char* name;
  int team;
  uint8_t state;
  float x, z;
  bool noticed_when_drawn;
};

// One glance per frame: the fallen character is noticed exactly when the draw names it.
TEST_F(Pass, DeadComradeCloseInFrontIsNoticed) {
  const ComradeCase cases[] = {
      {"team mate in front", 0, STATE_DEAD, 0.5f, 1.5f, true},
      {"enemy in front", 1, STATE_DEAD, 0.5f, 1.5f, false},
      {"dying team mate", 0, STATE_DYING, 0.5f, 1.5f, false},
      {"team mate too far", 0, STATE_DEAD, 0, 2.3f, false},
      {"team mate behind", 0, STATE_DEAD, 0, -1.5f, false},
  };
  for (const ComradeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // One draw in 96 names the fallen character, so 400 seeds give about four glances at it on
    // average.
    for (unsigned seed = 0; seed < 400; seed++) {
      SetUp();
      int i = place(0, 0, 0, 0, 1);
      int j = place(c.x, c.z, 0, c.team, 1);
      humans[j].state = c.state;
      // Movement is preset so that the stop on noticing the body becomes visible.
      humans[i].control = CTRL_FORWARD | CTRL_WALK;
      game_srand(seed);
      notice_dead_comrade(i);
      game_srand(seed);
      bool expected = c.noticed_when_drawn && game_rand() % MAX_HUMANS == j;
      // An assertion that ends the test keeps one broken rule from reporting hundreds of seeds.
      ASSERT_EQ(ai_states[i].mode, expected ? AI_SEARCH : AI_PATROL) << seed;
      if (expected) {
        EXPECT_EQ(humans[i].control & (CTRL_FORWARD | CTRL_WALK), 0);
      }
    }
  }
}

// Without a wound to turn to, searching ends between frame 60 and frame 160.
TEST_F(Pass, SearchReturnsToPatrolBy160Frames) {
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SetUp();
    int i = place(0, 0, 0, 0, 1);
    ai_states[i].mode = AI_SEARCH;
    game_srand(seed);
    int frames = 0;
    // The cap lies well above 160, so a search that never ends fails the upper check instead of
    // hanging the test.
    while (ai_states[i].mode == AI_SEARCH && frames < 400) {
      update_ai(1);
      frames++;
    }
    EXPECT_GE(frames, 60) << seed;
    EXPECT_LE(frames, 160) << seed;
  }
}

TEST_F(Pass, SearchTurnsTowardAWoundFirst) {
  int i = place(0, 0, 0, 0, 1);
  ai_states[i].mode = AI_SEARCH;
  humans[i].hit_from = 90;
  for (int f = 0; f < 300; f++) update_ai(1);  // nobody turns it: the wound stays pending
  EXPECT_EQ(ai_states[i].mode, AI_SEARCH);
  // The search clock stands still while a wound is pending. Otherwise these 300 frames would have
  // ended the search, which lasts 160 at most.
  EXPECT_EQ(ai_states[i].search_frames, 0);
  EXPECT_NE(humans[i].control & CTRL_TURN_RIGHT, 0);
  // hit_from is a heading in degrees in the world, not relative to the view, while yaw is in
  // radians. At 88.5 degrees the remaining 1.5 is close enough, and the same frame clears the
  // wound and starts the clock.
  humans[i].yaw = 88.5f * DEG;  // within 2 degrees now
  update_ai(1);
  EXPECT_EQ(humans[i].hit_from, HIT_FROM_NONE);
  EXPECT_EQ(ai_states[i].search_frames, 1);
}

TEST_F(Pass, SearchLevelsTheView) {
  const float pitches[] = {-10 * DEG, 10 * DEG};
  const uint16_t expected[] = {CTRL_LOOK_UP, CTRL_LOOK_DOWN};
  for (int k = 0; k < 2; k++) {
    SetUp();
    int i = place(0, 0, 0, 0, 1);
    humans[i].pitch = pitches[k];
    ai_states[i].mode = AI_SEARCH;
    search(i);
    EXPECT_EQ(humans[i].control & (CTRL_LOOK_UP | CTRL_LOOK_DOWN), expected[k]);
  }
}

TEST_F(Pass, SearchGivesWayToARushPoint) {
  set_points({point(0, 10, POINT_ROUTE, ROUTE_RUSH, 0)});
  int i = place(0, 0, 0, 0, 1, 0, 0, 0);
  ai_states[i].mode = AI_SEARCH;
  // A leftover way-back budget must be dropped, or patrol would walk to the old post instead of
  // rushing.
  ai_states[i].return_frames = 77;
  humans[i].control = CTRL_FIRE | CTRL_TURN_LEFT;
  EXPECT_EQ(draws_made(3, [&] { search(i); }), 0);  // nothing else happens this frame
  EXPECT_EQ(ai_states[i].mode, AI_PATROL);
  EXPECT_EQ(ai_states[i].return_frames, 0);
  // The whole word is compared: search has to leave before it touches any control.
  EXPECT_EQ(humans[i].control, CTRL_FIRE | CTRL_TURN_LEFT);
}

// A follower searching too far from its leader goes back to following, with a chance of 1 in 3
// per frame.
TEST_F(Pass, SearchingFollowerReturnsToItsLeader) {
  const float distances[] = {3.0f, 2.0f};
  for (int k = 0; k < 2; k++) {
    int back = 0;
    for (unsigned seed = 0; seed < 60; seed++) {
      SetUp();
      int follower = place(0, 0, 0, 0, 1, 0, 0, 1);
      int leader = place(distances[k], 0, 0, 0, 1);
      // The points are set after both characters because point 0 carries the leader's index as its
      // tag. The follower's route point 1 links to point 0 and finds the leader through it.
      set_points({point(0, 0, POINT_HUMAN, 0, 0, 0, leader), point(0, 0, POINT_ROUTE, ROUTE_FOLLOW, 0)});
      ai_states[follower].mode = AI_SEARCH;
      game_srand(seed);
      search(follower);
      back += ai_states[follower].mode == AI_PATROL;
    }
    if (k == 0) {
      // A chance of 1 in 3 over 60 seeds gives about 20 returns; the bounds leave room for chance.
      // At distance 2 the follower is near enough and must never return.
      EXPECT_GT(back, 10);
      EXPECT_LT(back, 35);
    } else {
      EXPECT_EQ(back, 0);
    }
  }
}

// A wound heard as the hit's noise takes a patrolling character into the search, which then
// turns it toward where the shot came from.
TEST_F(Pass, WoundNoiseLeadsToTurningTowardTheShot) {
  int i = place(0, 0, 0, 0, 1);
  humans[i].hit_from = -90;  // shot from the left
  emit_noise(0, 1.2f, 0, 5.0f, 255);
  // This frame only changes the mode. The turn comes from the next one, and the control word is
  // cleared in between so that the turn bit can only stem from the search.
  update_ai(1);
  EXPECT_EQ(ai_states[i].mode, AI_SEARCH);
  humans[i].control = 0;
  update_ai(1);
  EXPECT_NE(humans[i].control & CTRL_TURN_LEFT, 0);
  EXPECT_EQ(humans[i].control & CTRL_TURN_RIGHT, 0);
}

}  // namespace
}  // namespace ai_test
