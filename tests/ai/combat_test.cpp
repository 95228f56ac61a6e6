/*
 * Plays short scripted fights and checks what the combat code decides: the control bits it
 * presses, the mode it changes to and the random draws it makes. Most cases place a fighter and a
 * target, seed the generator, run a single decision step and read the result from humans and
 * ai_states. Those tables are global, so the case loops call SetUp themselves before each scene.
 * SetUp reseeds the generator, so a test's own seed has to come after it and after the placing.
 * Behaviour that depends on chance is sampled over a fixed range of seeds.
 */
#include "ai_fixture.h"

namespace ai_test {
namespace {

using Combat = AiTest;

// CTRL_WALK is not included; a test that cares about walking adds it to the mask itself.
constexpr uint16_t MOVE_BITS = CTRL_FORWARD | CTRL_BACKWARD | CTRL_STRAFE_LEFT | CTRL_STRAFE_RIGHT;

// A fighter at the origin engaged with an enemy `distance` straight ahead (the fighter's yaw then
// gives the bearing error), both armed as given.
struct Duel {
  // Indices into humans and ai_states, valid until the next SetUp clears those tables.
  int fighter, target;
};

// Mode and target are written directly, so the fight starts without the fighter having to notice
// anyone. The target stands on the +z axis facing back, which makes a yaw of 0 a perfect aim and
// any other yaw the bearing error itself.
Duel duel(float distance, int weapon, int skill, uint8_t mode, int target_weapon = 1,
          float yaw = 0) {
  Duel d;
  d.fighter = AiTest::place(0, 0, yaw, 0, weapon, skill);
  d.target = AiTest::place(0, distance, PI_F, 1, target_weapon);
  ai_states[d.fighter].mode = mode;
  ai_states[d.fighter].target = static_cast<int8_t>(d.target);
  return d;
}

// Runs exactly one step, chosen by the mode at entry: if that step changes the mode, the other
// function is not run as well. Any mode but AI_ENGAGE_NEAR goes to engage_far.
void engage(int i) {
  if (ai_states[i].mode == AI_ENGAGE_NEAR)
    engage_near(i);
  else
    engage_far(i);
}

struct ToleranceCase {
  const char* name;
  uint8_t mode;
  int skill;
  int weapon;
  // Puts the fighter on a rush route point, which widens the tolerance: 9.75 degrees against 6.5
  // for the same skill and weapon without it, a factor of 1.5.
  bool rush;
  float limit_deg;  // |bearing| + |elevation| must stay under it
};

// The aim is off to one side by a little less, then a little more, than the tolerance: across
// many draws the trigger is pulled in the first case and never in the second.
TEST_F(Combat, TriggerTolerances) {
  const ToleranceCase cases[] = {
      {"near, skill 5, no scope", AI_ENGAGE_NEAR, 5, 1, false, 6.5f},
      {"near, skill 5, sniper scope", AI_ENGAGE_NEAR, 5, 2, false, 2.5f},
      {"near, skill 5, rush point", AI_ENGAGE_NEAR, 5, 1, true, 9.75f},
      {"near, skill 1, no scope", AI_ENGAGE_NEAR, 1, 1, false, 9.0f},
      {"near, skill 3, zoom sight", AI_ENGAGE_NEAR, 3, 20, false, 5.5f},
      {"far, skill 1, no scope", AI_ENGAGE_FAR, 1, 1, false, 4.4f},
      {"far, skill 5, sniper scope", AI_ENGAGE_FAR, 5, 2, false, 1.4f},
  };
  for (const ToleranceCase& c : cases) {
    // Brackets the limit closely: for 6.5 degrees the aim is off by 6.42, then by 6.58.
    for (float off : {c.limit_deg - 0.08f, c.limit_deg + 0.08f}) {
      SCOPED_TRACE(testing::Message() << c.name << " off by " << off);
      bool fired = false;
      for (unsigned seed = 0; seed < 150; seed++) {
        // The framework runs SetUp once per test, not once per pass. Without this call the
        // fighters and control bits of earlier seeds would still be in the tables.
        SetUp();
        // The point lies 10 units behind the fighter, well away from where it stands, and is the
        // only one, so index 0 below refers to it.
        if (c.rush) set_points({point(0, -10, POINT_ROUTE, ROUTE_RUSH, 0)});
        // The distances 10 and 30 lie on either side of the near/far changeover, so the fighter
        // stays in the mode under test.
        Duel d = duel(c.mode == AI_ENGAGE_NEAR ? 10 : 30, c.weapon, c.skill, c.mode, 1, -off * DEG);
        if (c.rush) humans[d.fighter].route_point = 0;
        game_srand(seed);
        engage(d.fighter);
        // One shot in any of the 150 seeds is enough to set this. Below the limit that allows for
        // draws that hold fire; above it a single shot fails the case.
        fired |= (humans[d.fighter].control & CTRL_FIRE) != 0;
      }
      EXPECT_EQ(fired, off < c.limit_deg);
    }
  }
}

struct RangeCase {
  uint8_t mode;
  float distance;
  uint8_t mode_after;
};

// The changeover lies between 19 and 21 units whichever mode the fighter starts in, and at 63 the
// far fight is given up for a search. Each row runs under three seeds so that it does not rest on
// one lucky draw.
TEST_F(Combat, RangeDecidesNearOrFar) {
  const RangeCase cases[] = {
      {AI_ENGAGE_NEAR, 21, AI_ENGAGE_FAR},
      {AI_ENGAGE_NEAR, 19, AI_ENGAGE_NEAR},
      {AI_ENGAGE_FAR, 19, AI_ENGAGE_NEAR},
      {AI_ENGAGE_FAR, 21, AI_ENGAGE_FAR},
      {AI_ENGAGE_FAR, 63, AI_SEARCH},
  };
  for (const RangeCase& c : cases) {
    for (unsigned seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " at " << c.distance << " seed "
                                      << seed);
      SetUp();
      Duel d = duel(c.distance, 1, 3, c.mode);
      game_srand(seed);
      engage(d.fighter);
      EXPECT_EQ(ai_states[d.fighter].mode, c.mode_after);
    }
  }
}

TEST_F(Combat, LostTargetEndsTheFight) {
  for (uint8_t mode : {AI_ENGAGE_NEAR, AI_ENGAGE_FAR}) {
    for (uint8_t state : {STATE_DEAD, STATE_FREE}) {
      SetUp();
      Duel d = duel(mode == AI_ENGAGE_NEAR ? 10 : 30, 1, 3, mode);
      // Only the state changes; the index in ai_states still points at this entry, so the fighter
      // has to look at the state to learn that the target is gone.
      humans[d.target].state = state;
      engage(d.fighter);
      EXPECT_EQ(ai_states[d.fighter].mode, AI_SEARCH);
    }
    // A target index that names no character is dropped the same way.
    SetUp();
    Duel d = duel(10, 1, 3, mode);
    ai_states[d.fighter].target = -3;
    engage(d.fighter);
    EXPECT_EQ(ai_states[d.fighter].mode, AI_SEARCH);
  }
}

// A wall between the two is only noticed on the frames when the sight line is tested.
TEST_F(Combat, BlockedSightIsTestedNowAndThen) {
  for (uint8_t mode : {AI_ENGAGE_NEAR, AI_ENGAGE_FAR}) {
    int searching = 0;
    for (unsigned seed = 0; seed < 200; seed++) {
      SetUp();
      // The wall fills z from 5 to 6 and is 5 high, so it cuts the sight line to a target at 10 as
      // well as to one at 30.
      set_blocks({floor_slab(), box(-5, 0, 5, 5, 5, 6)});
      Duel d = duel(mode == AI_ENGAGE_NEAR ? 10 : 30, 1, 3, mode);
      game_srand(seed);
      engage(d.fighter);
      searching += ai_states[d.fighter].mode == AI_SEARCH;
    }
    EXPECT_GT(searching, 0);
    // Over 200 seeds those odds predict about 5 searches near and 7 far. The lower bound shows
    // that the test happens at all, the upper one that it does not happen on each frame.
    EXPECT_LT(searching, 30);  // near 1 in 40, far 1 in 30 (plus the rare give-up)
  }
}

struct UpkeepCase {
  const char* name;
  int weapon;
  int reserve;
  bool other_loaded;
};

// Replays the upkeep draws by hand: check 1 in `check`, then (with rounds in reserve) switch
// rather than reload 1 in `prefer_switch`.
TEST_F(Combat, WeaponUpkeepDrawsInOrder) {
  // The numbers each variant is expected to use. With keeps_case set, WEAPON_CASE is not dropped
  // even when it is empty and there is nothing to switch to.
  struct Variant {
    UpkeepVariant variant;
    int check, prefer_switch;
    bool keeps_case;
  };
  const Variant variants[] = {
      {UPKEEP_SEARCH, 10, 5, true},
      {UPKEEP_ENGAGE_NEAR, 8, 4, false},
      {UPKEEP_ENGAGE_FAR, 8, 5, false},
  };
  const UpkeepCase cases[] = {
      {"spare rounds, loaded second weapon", 1, 50, true},
      {"spare rounds, nothing else", 1, 50, false},
      {"no rounds, loaded second weapon", 1, 0, true},
      {"no rounds, nothing else", 1, 0, false},
      {"the case, nothing else", WEAPON_CASE, 0, false},
  };
  constexpr uint16_t PRESSES = CTRL_RELOAD | CTRL_SWITCH_WEAPON | CTRL_DROP_WEAPON;
  for (const Variant& v : variants) {
    for (const UpkeepCase& c : cases) {
      SCOPED_TRACE(testing::Message() << "variant " << v.variant << ": " << c.name);
      for (unsigned seed = 0; seed < 120; seed++) {
        SetUp();
        // Spawned directly because place() leaves slot 0 empty, and the second weapon has to go
        // there. Weapon 7 counts as the loaded alternative; 0 means there is none.
        int i = spawn_human(0, 0, 0, 0, 0, 0, static_cast<int8_t>(c.other_loaded ? 7 : 0),
                            static_cast<int8_t>(c.weapon), -1);
        // Slot 1 holds the weapon in hand. Its empty magazine is what gives the upkeep something
        // to do.
        humans[i].magazine[1] = 0;
        humans[i].reserve[1] = static_cast<uint8_t>(c.reserve);
        game_srand(seed);
        weapon_upkeep(i, v.variant);
        // Rewinds to the same seed, so the draws below repeat the ones weapon_upkeep has just
        // made. This works only while both sides draw in the same order and equally often.
        game_srand(seed);
        uint16_t expected = 0;
        if (game_rand() % v.check == 0) {
          // With no reserve the second draw is skipped, and the replay must skip it too. With a
          // reserve under UPKEEP_SEARCH, 1 seed in 10 passes the check, and of those 1 in 5
          // prefers switching, so about 1 in 50 tries to switch and 4 in 50 reload.
          if (c.reserve == 0 || game_rand() % v.prefer_switch == 0) {
            // When switching is preferred but no other weapon is loaded and rounds remain, neither
            // branch applies and nothing is pressed: the reload is not used as a fallback.
            if (c.other_loaded)
              expected = CTRL_SWITCH_WEAPON;
            else if (c.reserve == 0 && !(v.keeps_case && c.weapon == WEAPON_CASE))
              expected = CTRL_DROP_WEAPON;
          } else {
            expected = CTRL_RELOAD;
          }
        }
        ASSERT_EQ(humans[i].control & PRESSES, expected) << seed;
      }
    }
  }
}

TEST_F(Combat, PatrolUpkeepIsImmediate) {
  struct Case {
    int weapon, magazine, reserve;
    uint16_t press;
  };
  // An empty magazine is what triggers a press: the last row has no reserve but 5 rounds loaded,
  // and is left alone. The case is kept even when empty.
  const Case cases[] = {
      {1, 0, 50, CTRL_RELOAD},
      {1, 0, 0, CTRL_DROP_WEAPON},
      {WEAPON_CASE, 0, 0, 0},
      {1, 5, 0, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    int i = place(0, 0, 0, 0, c.weapon);
    humans[i].magazine[1] = static_cast<uint8_t>(c.magazine);
    humans[i].reserve[1] = static_cast<uint8_t>(c.reserve);
    // draws_made runs the call once and returns how many random numbers it used. Zero means that
    // patrol upkeep acts at once and leaves the generator's sequence undisturbed for whatever
    // draws next.
    int before = draws_made(5, [&] { weapon_upkeep(i, UPKEEP_PATROL); });
    EXPECT_EQ(before, 0);
    EXPECT_EQ(humans[i].control & (CTRL_RELOAD | CTRL_DROP_WEAPON), c.press) << c.weapon;
  }
}

TEST_F(Combat, PistolFireModeFollowsTheRange) {
  struct Case {
    uint8_t mode;
    int weapon;
    bool presses;
  };
  // Full automatic is wanted near and semi-automatic far, so the key is pressed only where the
  // weapon in hand is the wrong one of the pair. Pressing it in the other rows would switch away
  // from the right mode.
  const Case cases[] = {
      {AI_ENGAGE_NEAR, WEAPON_PISTOL_SEMI, true},
      {AI_ENGAGE_NEAR, WEAPON_PISTOL_FULL, false},
      {AI_ENGAGE_FAR, WEAPON_PISTOL_FULL, true},
      {AI_ENGAGE_FAR, WEAPON_PISTOL_SEMI, false},
  };
  for (const Case& c : cases) {
    SetUp();
    Duel d = duel(c.mode == AI_ENGAGE_NEAR ? 10 : 30, c.weapon, 3, c.mode);
    engage(d.fighter);
    EXPECT_EQ((humans[d.fighter].control & CTRL_FIRE_MODE) != 0, c.presses) << c.weapon;
  }
}

// Empty-handed: an armed enemy is watched from a distance, an unarmed one is not worth a fight.
TEST_F(Combat, UnarmedOrdinaryCharacter) {
  for (uint8_t mode : {AI_ENGAGE_NEAR, AI_ENGAGE_FAR}) {
    for (int enemy_weapon : {1, 0}) {
      SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " enemy weapon " << enemy_weapon);
      SetUp();
      Duel d = duel(mode == AI_ENGAGE_NEAR ? 10 : 30, WEAPON_NONE, 3, mode, enemy_weapon);
      // Starts with the look bit opposite to the expected one, plus a forward step, so the checks
      // show that old bits are cleared and not merely that new ones are added.
      humans[d.fighter].control = CTRL_FORWARD | (enemy_weapon ? CTRL_LOOK_DOWN : CTRL_LOOK_UP);
      game_srand(8);
      engage(d.fighter);
      const Human& h = humans[d.fighter];
      if (enemy_weapon) {
        EXPECT_EQ(ai_states[d.fighter].mode, mode);
        // CTRL_FORWARD is in the mask but not in the expected value: the fighter keeps its mode
        // yet must stop advancing. The unarmed case below does not check the step.
        EXPECT_EQ(h.control & (CTRL_LOOK_UP | CTRL_LOOK_DOWN | CTRL_FORWARD), CTRL_LOOK_UP);
      } else {
        EXPECT_EQ(ai_states[d.fighter].mode, AI_SEARCH);
        EXPECT_EQ(h.control & (CTRL_LOOK_UP | CTRL_LOOK_DOWN), CTRL_LOOK_DOWN);
      }
    }
  }
}

struct RushCase {
  float bearing_deg;  // of the next route point
  uint16_t steps;
};

// On a rush point the fighter keeps stepping toward the route whichever way it faces.
TEST_F(Combat, RushPointStepsTowardTheRoute) {
  // The steps are relative to the fighter's facing. Diagonal bearings press two keys at once, and
  // negative bearings lie to the left.
  const RushCase cases[] = {
      {0, CTRL_FORWARD},
      {45, CTRL_FORWARD | CTRL_STRAFE_RIGHT},
      {90, CTRL_STRAFE_RIGHT},
      {-90, CTRL_STRAFE_LEFT},
      {-135, CTRL_BACKWARD | CTRL_STRAFE_LEFT},
      {180, CTRL_BACKWARD},
  };
  for (const RushCase& c : cases) {
    SCOPED_TRACE(c.bearing_deg);
    SetUp();
    float a = c.bearing_deg * DEG;
    // Sine goes to x and cosine to z because a bearing of 0 looks along +z; 90 degrees puts the
    // point at (6, 0), to the right. The fighter's yaw is 0, so world bearing and relative bearing
    // agree.
    set_points({point(6 * std::sin(a), 6 * std::cos(a), POINT_ROUTE, ROUTE_RUSH, 0)});
    Duel d = duel(10, 1, 3, AI_ENGAGE_NEAR);
    humans[d.fighter].route_point = 0;
    humans[d.fighter].control = CTRL_STRAFE_LEFT | CTRL_BACKWARD | CTRL_FORWARD;  // cleared first
    game_srand(4);
    engage_near(d.fighter);
    EXPECT_EQ(humans[d.fighter].control & MOVE_BITS, c.steps);
  }
}

TEST_F(Combat, RushPointReachedGoesOnThroughForks) {
  // The fighter starts 0.3 from point 0, close enough to count as arrived. Each fork carries the
  // same index in both parameters, so the route 0, 1, 2, 3 comes out the same whichever one a fork
  // uses, and no seed is needed.
  set_points({point(0, 0.3f, POINT_ROUTE, ROUTE_RUSH, 1), point(0, 0, POINT_ROUTE_FORK, 2, 2),
              point(0, 0, POINT_ROUTE_FORK, 3, 3), point(0, -9, POINT_ROUTE, ROUTE_RUSH, 3)});
  Duel d = duel(10, 1, 3, AI_ENGAGE_NEAR);
  humans[d.fighter].route_point = 0;
  // Set to a nonzero value so that the reset on moving to a new point can be seen.
  ai_states[d.fighter].wait = 4;
  engage_near(d.fighter);
  EXPECT_EQ(humans[d.fighter].route_point, 3);
  EXPECT_EQ(ai_states[d.fighter].wait, 0);
}

TEST_F(Combat, RushBreaksOffForAFarOrWideTarget) {
  struct Case {
    float distance, yaw_deg;
    uint8_t mode_after;
  };
  // The first two rows each break one condition, distance or bearing, and the third breaks
  // neither, which shows that the rush itself does not end the fight.
  const Case cases[] = {{36, 0, AI_PATROL}, {10, 70, AI_PATROL}, {10, 0, AI_ENGAGE_NEAR}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    SetUp();
    set_points({point(0, -20, POINT_ROUTE, ROUTE_RUSH, 0)});
    Duel d = duel(c.distance, 1, 3, AI_ENGAGE_NEAR, 1, c.yaw_deg * DEG);
    humans[d.fighter].route_point = 0;
    // A leftover count that has to be cleared when the fighter goes back to patrol.
    ai_states[d.fighter].return_frames = 120;
    game_srand(2);
    engage_near(d.fighter);
    EXPECT_EQ(ai_states[d.fighter].mode, c.mode_after);
    if (c.mode_after == AI_PATROL) {
      EXPECT_EQ(ai_states[d.fighter].return_frames, 0);
    }
  }
  // Fighting at range on a rush point turns into the near fight at once.
  SetUp();
  set_points({point(0, -20, POINT_ROUTE, ROUTE_RUSH, 0)});
  Duel d = duel(30, 1, 3, AI_ENGAGE_FAR);
  humans[d.fighter].route_point = 0;
  // The count of 0 shows that the change of mode comes before any random decision of the far
  // fight.
  EXPECT_EQ(draws_made(6, [&] { engage_far(d.fighter); }), 0);
  EXPECT_EQ(ai_states[d.fighter].mode, AI_ENGAGE_NEAR);
}

struct LedgeCase {
  const char* name;
  float x0, z0, x1, z1;  // the platform under the fighter (who stands at the origin, facing +z)
  bool front_pair;       // which pair of tests finds the edge
  uint16_t cleared, set;
};

TEST_F(Combat, LedgeTestReversesAStepOverAnEdge) {
  // Each platform ends 0.1 from the fighter on one side and about 5 on the others, so only the
  // named edge is within a step.
  const LedgeCase cases[] = {
      {"edge in front", -5, -5, 5, 0.1f, true, CTRL_FORWARD, CTRL_BACKWARD},
      {"edge behind", -5, -0.1f, 5, 5, true, CTRL_BACKWARD, CTRL_FORWARD},
      {"edge on the left", -0.1f, -5, 5, 5, false, CTRL_STRAFE_LEFT, CTRL_STRAFE_RIGHT},
      {"edge on the right", -5, -5, 0.1f, 5, false, CTRL_STRAFE_RIGHT, CTRL_STRAFE_LEFT},
  };
  for (const LedgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (unsigned seed = 0; seed < 8; seed++) {
      SetUp();
      // Replaces the floor slab from SetUp. With the slab still there, ground at the same height
      // would continue past the edge and there would be no ledge.
      set_blocks({box(c.x0, -1, c.z0, c.x1, 0, c.z1)});
      int i = place(0, 0, 0, 0, 1);
      humans[i].control = c.cleared;
      game_srand(seed);
      ledge_test(humans[i]);
      game_srand(seed);
      // The first draw picks which pair is tested: even means front and back, odd means left and
      // right. Replaying it tells whether this seed looked at the side where the edge is; if not,
      // the step must stay as it was.
      bool pair_tested = (game_rand() % 2 == 0) == c.front_pair;
      EXPECT_EQ(humans[i].control & MOVE_BITS, pair_tested ? c.set : c.cleared) << seed;
    }
  }
}

struct LeadCase {
  uint8_t mode;
  float distance;
  float target_vel_x;  // the target runs across the line of fire
  uint16_t turn;
};

// The aim leads a moving target: the fighter turns the way the target runs (more at range).
TEST_F(Combat, AimLeadsAMovingTarget) {
  const LeadCase cases[] = {
      {AI_ENGAGE_NEAR, 10, 0.2f, CTRL_TURN_RIGHT},
      {AI_ENGAGE_NEAR, 10, -0.2f, CTRL_TURN_LEFT},
      {AI_ENGAGE_FAR, 30, 0.05f, CTRL_TURN_RIGHT},
      {AI_ENGAGE_FAR, 30, -0.05f, CTRL_TURN_LEFT},
  };
  for (const LeadCase& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << " " << c.target_vel_x);
    int turned = 0;
    for (unsigned seed = 0; seed < 20; seed++) {
      SetUp();
      Duel d = duel(c.distance, 1, 3, c.mode);
      // The fighter faces +z, so a target running toward +x moves to its right. The bearing itself
      // is 0 at this moment, which leaves the lead as the reason to turn.
      humans[d.target].vel_x = c.target_vel_x;
      game_srand(seed);
      engage(d.fighter);
      uint16_t turns = humans[d.fighter].control & (CTRL_TURN_LEFT | CTRL_TURN_RIGHT);
      // No turn is allowed, since the correction is sometimes skipped, but a turn the wrong way
      // fails on any seed.
      EXPECT_TRUE(turns == 0 || turns == c.turn) << seed;
      turned += turns == c.turn;
    }
    // The skip odds leave about 15 turns in 20 near and 16 far, so a bound of 10 tolerates an
    // uneven run of seeds.
    EXPECT_GT(turned, 10);  // the correction is skipped 1 in 4 near, 1 in 5 far
  }
}

struct BombAimCase {
  uint8_t mode;
  float distance;
  uint16_t look;
};

// The case bomb is lobbed: aimed under a near target and over a far one.
TEST_F(Combat, CaseBombAimRisesWithTheDistance) {
  // The row at 19.5 sits just inside the near range and still aims low; the raised aim is expected
  // only in the far fight.
  const BombAimCase cases[] = {
      {AI_ENGAGE_NEAR, 10, CTRL_LOOK_DOWN},
      {AI_ENGAGE_NEAR, 19.5f, CTRL_LOOK_DOWN},
      {AI_ENGAGE_FAR, 30, CTRL_LOOK_UP},
  };
  for (const BombAimCase& c : cases) {
    SCOPED_TRACE(c.distance);
    int looked = 0;
    for (unsigned seed = 0; seed < 20; seed++) {
      SetUp();
      Duel d = duel(c.distance, WEAPON_CASE_BOMB, 3, c.mode);
      game_srand(seed);
      engage(d.fighter);
      uint16_t look = humans[d.fighter].control & (CTRL_LOOK_UP | CTRL_LOOK_DOWN);
      EXPECT_TRUE(look == 0 || look == c.look) << seed;
      looked += look == c.look;
    }
    // Frames without a look correction are tolerated above, so this bound is what proves that the
    // aim moves in most of the runs.
    EXPECT_GT(looked, 10);
  }
}

// ---- the unarmed attacker ----

constexpr int BITER_TYPE = 29;

TEST_F(Combat, AttackerBitesEvery25Frames) {
  int biter = place(0, 0, 0, 0, WEAPON_NONE, 0, BITER_TYPE);
  int victim = place(0, 10, PI_F, 1, 1);
  humans[victim].skill = 0;  // stands still
  std::vector<int> bites;
  for (int f = 0; f < 120; f++) {
    // Mode and target are restored on each frame, so that nothing update_ai decided on the last
    // one can end the fight and break the rhythm.
    ai_states[biter].mode = AI_ENGAGE_NEAR;
    ai_states[biter].target = static_cast<int8_t>(victim);
    humans[biter].x = humans[biter].z = 0;  // held in place, far from its victim
    update_ai(1);
    // Read between the two updates, while the bit still shows what the attacker decided on this
    // frame.
    if (humans[biter].control & CTRL_FIRE) bites.push_back(f);
    update_humans();
  }
  // Without at least two bites the loop below would compare nothing and pass. The frame of the
  // first bite is left open; only the gaps are fixed.
  ASSERT_GE(bites.size(), 4u);
  for (size_t k = 1; k < bites.size(); k++) EXPECT_EQ(bites[k] - bites[k - 1], 25);
}

struct GrabCase {
  const char* name;
  float pitch_deg;
  float height;  // victim's feet above the attacker's
  float distance;
  bool grabbed;
};

TEST_F(Combat, GrabNeedsALevelViewAndTheSameFloor) {
  // Rows differ from the first in one value each, which brackets the limits: pitch between -15 and
  // -25 degrees, height between 0.9 and 1.0, reach between 0.3 and 0.95.
  const GrabCase cases[] = {
      {"close and level", -15, 0, 0.3f, true},
      {"looking down 25 degrees", -25, 0, 0.3f, false},
      {"a step higher", -15, 1.0f, 0.3f, false},
      {"a little higher", -15, 0.9f, 0.3f, true},
      {"out of reach", -15, 0, 0.95f, false},
  };
  for (const GrabCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    int biter = place(0, 0, 0, 0, WEAPON_NONE, 0, BITER_TYPE);
    int victim = place(0, c.distance, PI_F, 1, 1);
    humans[biter].pitch = c.pitch_deg * DEG;
    humans[victim].y = c.height;
    // A sideways speed that a grab cuts to a tenth. If there is no grab it must come through
    // exactly unchanged, so the last check can compare without a tolerance.
    humans[victim].vel_x = 1.0f;
    ai_states[biter].mode = AI_ENGAGE_NEAR;
    ai_states[biter].target = static_cast<int8_t>(victim);
    apply_attacker_rules(biter);
    if (c.grabbed) {
      EXPECT_NEAR(humans[victim].vel_x, 0.1f, 1e-5f);  // slowed; the pull is straight back
      EXPECT_NEAR(humans[victim].vel_z, 0.042f, 1e-5f);  // dragged toward the point 0.5 ahead
    } else {
      EXPECT_EQ(humans[victim].vel_x, 1.0f);
    }
  }
}

TEST_F(Combat, AttackerWalksAndLunges) {
  struct Case {
    float distance;
    float yaw_deg;
    int fire_delay;
    uint16_t moving;
  };
  // The angle limits differ: at 20 degrees off the attacker still walks but does not lunge, and at
  // 30 it does not move at all.
  const Case cases[] = {
      {5, 0, 0, CTRL_WALK},          // far: walks
      {2, 0, 0, CTRL_FORWARD},       // close and facing: lunge
      {2, 0, 30, CTRL_WALK},         // just bitten: walks
      {2, 20, 0, CTRL_WALK},         // not facing closely enough to lunge
      {2, 30, 0, 0},                 // turning first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distance << " " << c.yaw_deg << " " << c.fire_delay);
    SetUp();
    int biter = place(0, 0, c.yaw_deg * DEG, 0, WEAPON_NONE, 0, BITER_TYPE);
    int victim = place(0, c.distance, PI_F, 1, 1);
    humans[biter].fire_delay = static_cast<int8_t>(c.fire_delay + 1);  // counted down first
    // Neither bit appears in any expected result, so a rule that only added its own bits would
    // fail.
    humans[biter].control = CTRL_BACKWARD | CTRL_STRAFE_LEFT;
    ai_states[biter].mode = AI_ENGAGE_NEAR;
    ai_states[biter].target = static_cast<int8_t>(victim);
    apply_attacker_rules(biter);
    // CTRL_WALK has to stand alone: a walking row fails if CTRL_FORWARD or another step bit is set
    // with it, and the lunge row fails if CTRL_WALK is.
    EXPECT_EQ(humans[biter].control & (MOVE_BITS | CTRL_WALK), c.moving);
  }
}

TEST_F(Combat, AttackerOnPatrolKeepsItsHeadHanging) {
  int biter = place(0, 0, 0, 0, WEAPON_NONE, 0, BITER_TYPE);
  humans[biter].control = CTRL_FORWARD | CTRL_FIRE | CTRL_LOOK_UP;
  // The view is already 30 degrees down, and the look-down key is still expected.
  humans[biter].pitch = -30 * DEG;
  apply_attacker_rules(biter);
  // Compares the whole control word without a mask, so the forward step, the bite and the upward
  // look must all be gone.
  EXPECT_EQ(humans[biter].control, CTRL_WALK | CTRL_LOOK_DOWN);
}

}  // namespace
}  // namespace ai_test
