// The survey's rules on made-up runs: a fair set of missions passes, and each kind of unfairness,
// put into one mission, is named once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "flow/objectives.h"
#include "survey/survey_rules.h"

namespace {

constexpr int SECOND = 33;  // frames, a little under one

// Builds a run that breaks no rule. Seeds 1 to 3 win under autoplay and later seeds fail, so the
// five autoplay runs of a mission give three wins; an idle run simply reaches its limit undecided.
RunRecord fair_run(int mission, bool autoplay, unsigned seed) {
  RunRecord r{};
  r.seed = seed;
  r.autoplay = autoplay;
  r.started = 1;
  r.faded_in_frame = 60;
  r.player_down_frame = -1;
  r.rounds_left = 40;
  r.weapons[0] = static_cast<int8_t>(1 + mission);  // a loadout of its own
  r.weapons[1] = 0;
  // Ten units between neighbouring missions keep their starts apart; two units, as in the "same
  // start" case below, still count as the same place.
  r.start_x = static_cast<float>(mission * 10);
  if (autoplay) {
    r.result = seed <= 3 ? RESULT_SUCCESS : RESULT_FAILURE;
    r.mission_frames = 90 * SECOND;
  } else {
    r.result = RESULT_RUNNING;
    r.mission_frames = 20000;
  }
  return r;
}

// Makes exactly MIN_LOADOUTS missions, each with its own first weapon, so making two of them alike
// is enough to fall below the minimum.
std::vector<MissionRuns> fair_missions() {
  std::vector<MissionRuns> out;
  for (int i = 0; i < MIN_LOADOUTS; ++i) {
    MissionRuns m;
    m.mission = {0, i};
    m.name = "M" + std::to_string(i);
    // Even missions share map0 and odd ones map1. The start-place cases rely on this: 2 and 4
    // share a map, 0 and 3 do not.
    m.map = "map" + std::to_string(i % 2);
    // Seeds start at 1, so idle[7] is seed 8 and autoplay[4] is seed 5, the numbers that the
    // expected messages quote.
    for (unsigned s = 1; s <= 10; ++s) m.idle.push_back(fair_run(i, false, s));
    for (unsigned s = 1; s <= 5; ++s) m.autoplay.push_back(fair_run(i, true, s));
    out.push_back(m);
  }
  return out;
}

// The victim is an opponent by default; tests about the player's death overwrite victim_role
// afterwards.
Kill kill_by(KillRole killer, KillCause cause) {
  Kill k{};
  k.victim = 1, k.killer = 2;
  k.victim_role = ROLE_OPPONENT, k.killer_role = killer;
  k.cause = cause;
  return k;
}

}  // namespace

TEST(SurveyRules, AFairSetPasses) {
  std::vector<MissionRuns> missions = fair_missions();
  // Not faults: a player shot down late, an opponent shot by another, the player's own blast, the
  // same spot as a mission of another map or facing another way.
  missions[0].idle[0].player_down_frame = 60 + 21 * SECOND;
  // The fall needs a logged killer, because a player down without one is a fault of its own (see
  // "unseen killer").
  missions[0].idle[0].kills.kills[0] = kill_by(ROLE_OPPONENT, CAUSE_SHOT);
  missions[0].idle[0].kills.kills[0].victim_role = ROLE_PLAYER;
  missions[0].idle[0].kills.count = 1;
  missions[1].autoplay[0].kills.kills[0] = kill_by(ROLE_OPPONENT, CAUSE_SHOT);
  missions[1].autoplay[0].kills.kills[1] = kill_by(ROLE_PLAYER, CAUSE_BLAST);
  missions[1].autoplay[0].kills.count = 2;
  for (RunRecord& r : missions[3].idle) r.start_x = missions[0].idle[0].start_x;
  // Mission 2 shares map0 with mission 0, so here the different yaw alone keeps the starts
  // distinct.
  for (RunRecord& r : missions[2].idle) r.start_x = missions[0].idle[0].start_x, r.start_yaw = 1.0f;
  EXPECT_EQ(broken_rules(missions), std::vector<std::string>{});
}

TEST(SurveyRules, EachUnfairnessIsNamedOnce) {
  // spoil changes one aspect of a fresh fair set, and named is a part of the single message
  // expected, not necessarily the whole of it.
  struct Case {
    const char* what;
    std::function<void(std::vector<MissionRuns>&)> spoil;
    const char* named;
  };
  const Case cases[] = {
      {"idle win", [](auto& m) { m[4].idle[2].result = RESULT_SUCCESS; }, "M4: an idle player won"},
      {"idle death",
       [](auto& m) {
         // 300 frames after the fade-in at frame 60, reported as 9.0 s; dividing by the rounded
         // SECOND would give 9.1.
         m[4].idle[7].player_down_frame = 60 + 300;
         m[4].idle[7].kills.kills[0] = kill_by(ROLE_OPPONENT, CAUSE_SHOT);
         m[4].idle[7].kills.kills[0].victim_role = ROLE_PLAYER;
         m[4].idle[7].kills.count = 1;
       },
       "M4: an idle player was struck down 9.0 s after the fade-in (seed 8)"},
      {"unseen killer", [](auto& m) { m[4].autoplay[4].player_down_frame = 2000; },
       "M4: the player was struck down and the survey saw nobody do it"},
      {"one win", [](auto& m) { m[4].autoplay[1].result = RESULT_FAILURE, m[4].autoplay[2].result = RESULT_FAILURE; },
       "M4: autoplay won 1 of 5 runs"},
      {"quick wins",
       [](auto& m) {
         // All five runs are shortened to 495 frames, so the median is short whichever of them are
         // counted as wins.
         for (RunRecord& r : m[4].autoplay) r.mission_frames = 15 * SECOND;
       },
       "M4: autoplay won in a median"},
      {"dry", [](auto& m) { m[4].autoplay[4].rounds_left = 0, m[4].autoplay[4].opponents_standing = 2; },
       "M4: autoplay ran out of rounds with 2 opponents standing (seed 5)"},
      {"blast",
       [](auto& m) {
         // kill_by leaves the victim an opponent, so this is one opponent blown up by another. The
         // same pairing with CAUSE_SHOT passes in the fair set.
         m[4].idle[0].kills.kills[0] = kill_by(ROLE_OPPONENT, CAUSE_BLAST);
         m[4].idle[0].kills.count = 1;
       },
       "M4: an opponent's blast struck down 1"},
      {"no start", [](auto& m) { m[4].autoplay[3].started = 0; }, "M4: the mission did not start"},
      {"loadouts",
       [](auto& m) {
         // Weapon 1 already belongs to mission 0, so one loadout disappears. Idle and autoplay
         // runs change together to keep the mission consistent.
         for (RunRecord& r : m[5].idle) r.weapons[0] = 1;
         for (RunRecord& r : m[5].autoplay) r.weapons[0] = 1;
       },
       "only 7 different loadouts"},
      {"same start",
       [](auto& m) {
         // Two units and 0.3 radians away from mission 2 is still the same start, whereas a yaw of
         // 1.0 was enough to tell them apart above.
         for (RunRecord& r : m[4].idle) r.start_x = m[2].idle[0].start_x + 2, r.start_yaw = 0.3f;
       },
       "M2 and M4 start the player at the same place"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<MissionRuns> missions = fair_missions();
    c.spoil(missions);
    std::vector<std::string> broken = broken_rules(missions);
    // Exactly one message shows that the spoiled value does not set off a second rule; the first
    // message is printed if the count is wrong.
    ASSERT_EQ(broken.size(), 1u) << (broken.empty() ? "" : broken[0]);
    EXPECT_NE(broken[0].find(c.named), std::string::npos) << broken[0];
  }
}
