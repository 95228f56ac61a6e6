#include "flow/objectives.h"

#include <cmath>
#include <cstdio>

#include "characters/bullets.h"
#include "characters/human.h"
#include "characters/tables.h"
#include "objects/articles.h"
#include "shell/messages.h"
#include "state/map_points.h"

int mission_result = RESULT_RUNNING;
int mission_frames = 0;
int script_cursor[SCRIPT_COUNT] = {-1, -1, -1};
int script_timer[SCRIPT_COUNT] = {0, 0, 0};

static void lose_mission() {
  mission_result = RESULT_FAILURE;
  show_message(110, 250, 28, 35, "mission failure", 255, 20, 20);
}

static void win_mission(int blue) {
  mission_result = RESULT_SUCCESS;
  show_message(68, 250, 28, 35, "objective complete", 255, 120, blue);
}

// The character placed at the point `link` names, or nullptr. Only points of the two character
// kinds hold a character index in their tag; any other point names no character.
static Human* character_of(int link) {
  const MapPoint* p = map_point_at(link);
  if (!p || (p->kind != POINT_HUMAN && p->kind != POINT_HUMAN_ONE_WEAPON)) return nullptr;
  if (p->tag < 0 || p->tag >= MAX_HUMANS) return nullptr;
  return &humans[p->tag];
}

static Article* article_of(int link) {
  const MapPoint* p = map_point_at(link);
  if (!p || p->kind != POINT_ARTICLE) return nullptr;
  if (p->tag < 0 || p->tag >= MAX_ARTICLES) return nullptr;
  return &articles[p->tag];
}

static bool within_reach(const Human& h, const MapPoint& p) {
  float dx = h.x - p.x, dy = h.y - p.y, dz = h.z - p.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz) <= 2.5f;
}

static bool carries_case(const Human& h) {
  return h.weapon[0] == WEAPON_CASE || h.weapon[1] == WEAPON_CASE;
}

static bool no_threat_left() {
  int own_team = humans[player].team;
  for (const Human& h : humans)
    if (h.state != STATE_FREE && h.state != STATE_DEAD && h.team != own_team) return false;
  return true;
}

// Moves script `i` to the step `next`; a link outside the point table ends the script.
static void advance(int i, int next) { script_cursor[i] = map_point_at(next) ? next : -1; }

// The step script `i` is on, if it is of `kind`.
static MapPoint* step_of_kind(int i, int kind) {
  MapPoint* p = script_cursor[i] == -1 ? nullptr : map_point_at(script_cursor[i]);
  return p && p->kind == kind ? p : nullptr;
}

// Tests script `i` against every step kind in the fixed order; returns true when it decided the
// mission.
static bool run_script(int i) {
  if (step_of_kind(i, POINT_SUCCESS)) {
    win_mission(10);
    return true;
  }
  if (step_of_kind(i, POINT_FAILURE)) {
    lose_mission();
    return true;
  }
  if (MapPoint* p = step_of_kind(i, POINT_WAIT_KILLED)) {
    Human* h = character_of(p->param1);
    if (h && h->state == STATE_DEAD) advance(i, p->param2);
  }
  if (MapPoint* p = step_of_kind(i, POINT_WAIT_ARRIVED)) {
    Human* h = character_of(p->param1);
    if (h && within_reach(*h, *p)) advance(i, p->param2);
  }
  if (MapPoint* p = step_of_kind(i, POINT_RELEASE_ROUTE)) {
    if (MapPoint* route = map_point_at(p->param1)) route->param1 = ROUTE_WALK;
    advance(i, p->param2);
  }
  if (MapPoint* p = step_of_kind(i, POINT_WAIT_DESTROYED)) {
    Article* a = article_of(p->param1);
    if (a && a->condition == 0) advance(i, p->param2);
  }
  if (MapPoint* p = step_of_kind(i, POINT_WAIT_DELIVERED)) {
    Human* h = character_of(p->param1);
    if (h && within_reach(*h, *p) && carries_case(*h)) advance(i, p->param2);
  }
  if (MapPoint* p = step_of_kind(i, POINT_WAIT_TIME)) {
    script_timer[i] += 1;
    if (script_timer[i] >= static_cast<int>(p->param1 * 33.33f)) {
      advance(i, p->param2);
      script_timer[i] = 0;
    }
  }
  if (MapPoint* p = step_of_kind(i, POINT_SHOW_MESSAGE)) {
    caption_line = p->param1;
    caption_timer = 0;
    advance(i, p->param2);
  }
  if (MapPoint* p = step_of_kind(i, POINT_JOIN_TEAM)) {
    if (Human* h = character_of(p->param1)) h->team = 0;
    advance(i, p->param2);
  }
  return false;
}

void check_objectives(int reset) {
  if (reset) {
    for (int& t : script_timer) t = 0;
    return;
  }
  // Without a player there is nobody to lose or to be against; only the scripts can decide.
  if (player_in_table()) {
    if (humans[player].state == STATE_DEAD) {
      lose_mission();
      return;
    }
    if (no_threat_left()) {
      win_mission(0);
      return;
    }
  }
  for (int i = 0; i < SCRIPT_COUNT; i++)
    if (run_script(i)) return;
}

int result_hits(const ResultFigures& f) { return f.shots_hit + f.pellet_hits / 3; }
int result_head_shots(const ResultFigures& f) { return f.head_shots + f.pellet_head_shots / 3; }

float result_accuracy(const ResultFigures& f) {
  int hits = result_hits(f);
  // Pellets of a shot that the counter missed could give hits without shots: no division by 0.
  if (hits == 0 || f.shots_fired <= 0) return 0.0f;
  return static_cast<float>(hits) / static_cast<float>(f.shots_fired) * 100.0f;
}

void format_result_lines(const ResultFigures& f, ResultLines* out) {
  double seconds = f.frames * 0.03;
  int minutes = static_cast<int>(seconds / 60);
  int secs = static_cast<int>(seconds) % 60;
  std::snprintf(out->time, sizeof out->time, "Time  %dmin %2dsec", minutes, secs);
  std::snprintf(out->shots, sizeof out->shots, "Rounds fired  %d", f.shots_fired);
  std::snprintf(out->hits, sizeof out->hits, "Rounds on target  %d", result_hits(f));
  std::snprintf(out->accuracy, sizeof out->accuracy, "Accuracy rate  %3.1f%%", result_accuracy(f));
  std::snprintf(out->kills, sizeof out->kills, "Kill  %d / HeadShot  %d", f.kills,
                result_head_shots(f));
}

ResultFigures current_result_figures() {
  return {mission_frames, shots_fired, shots_hit, pellet_hits, kills, head_shots, pellet_head_shots};
}
