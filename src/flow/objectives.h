// Winning and losing: the per-frame objective test with the three scripts of the point file, and
// the figures of the result screen.
#pragma once

constexpr int RESULT_RUNNING = 0;
constexpr int RESULT_SUCCESS = 1;
constexpr int RESULT_FAILURE = 2;
extern int mission_result;
extern int mission_frames;  // frames counted while mission_result was 0

constexpr int SCRIPT_COUNT = 3;
extern int script_cursor[SCRIPT_COUNT];  // current step of each script, -1 empty or stopped
extern int script_timer[SCRIPT_COUNT];   // frames spent in a waiting-time step

// reset non-zero: clears the script timers (mission load). reset 0: one frame of the test.
void check_objectives(int reset);

// The player's counters as the result screen needs them.
struct ResultFigures {
  int frames;
  int shots_fired;
  int shots_hit;
  int pellet_hits;
  int kills;
  int head_shots;
  int pellet_head_shots;
};

// The result-screen lines, formatted.
struct ResultLines {
  char time[48];
  char shots[48];
  char hits[48];
  char accuracy[48];
  char kills[64];
};

// Three pellets on target count as one hit, and likewise for head shots.
int result_hits(const ResultFigures& f);
int result_head_shots(const ResultFigures& f);
// Percent of the shots fired that hit; 0 when nothing hit.
float result_accuracy(const ResultFigures& f);
void format_result_lines(const ResultFigures& f, ResultLines* out);
// The current mission's figures, from mission_frames and the player's statistics.
ResultFigures current_result_figures();
