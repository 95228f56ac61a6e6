// What a mission must come to when it is played idle and on autoplay, and the survey's table.
//
// The rules, over every surveyed mission (the built-in list and the playable add-ons):
//   - an idle player never wins;
//   - an idle player lives at least 20 s after the fade-in, in every seed;
//   - autoplay wins at least 2 of its seeds, and its won runs last 20 s or more (the median);
//   - autoplay never ends a run with no rounds left while an opponent stands;
//   - nobody is struck down by an opponent's blast (the case bomb's fuse is short enough to kill
//     its thrower);
//   - (of the survey itself) every time the player is struck down, it saw who did it;
//   - the built-in missions hand the player at least 8 different loadouts, and no two missions of
//     one map start the player at the same place with the same heading.
#pragma once
#include <string>
#include <vector>

#include "survey_runs.h"

constexpr double FRAME_SECONDS = 0.03;
constexpr double MIN_IDLE_LIFE_SECONDS = 20;
constexpr int MIN_AUTOPLAY_WINS = 2;
constexpr double MIN_WIN_MEDIAN_SECONDS = 20;
constexpr int MIN_LOADOUTS = 8;
// Two starts are the same when they lie nearer than this and face within this angle: the first
// pictures then show the same thing.
constexpr float SAME_START_DISTANCE = 3.0f;
constexpr float SAME_START_DEGREES = 30.0f;

struct MissionRuns {
  SurveyMission mission;
  std::string name;  // as listed
  std::string map;   // the block file it plays on
  std::vector<RunRecord> idle, autoplay;
};

// One line per broken rule, naming the mission and the seed; empty when all hold.
std::vector<std::string> broken_rules(const std::vector<MissionRuns>& missions);

// The table, one row per mission: plain text for the terminal or a Markdown table.
std::string survey_table(const std::vector<MissionRuns>& missions, bool markdown);

// Every run of every mission, a line each: how it ended and who struck whom down when.
std::string survey_runs(const std::vector<MissionRuns>& missions);

// The loadouts and starts over the built-in missions, a few lines.
std::string survey_variety(const std::vector<MissionRuns>& missions);

// Seconds an idle player lived after the fade-in; negative when the run outlived the player's
// every foe (never struck down).
double idle_life_seconds(const RunRecord& r);
