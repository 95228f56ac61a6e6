/*
 * Judges finished runs and turns them into report text. Judging takes two passes over the same
 * records: each mission's runs are checked on their own first, then the missions are compared with
 * one another through the first run of each that started. The report functions read those records
 * again and share the small helpers for loadouts, lengths and kill marks. No run is played or
 * changed here, and the per-seed columns follow the order of the run vectors, so the caller must
 * sort these by seed first.
 */
#include "survey_rules.h"

#include <algorithm>
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

#include "characters/tables.h"
#include "flow/objectives.h"

namespace {

// Declared apart from its body so that the attribute can make the compiler check the arguments
// against the format string.
std::string format(const char* f, ...) __attribute__((format(printf, 1, 2)));
// Text beyond 511 characters is cut off without notice, so long lines are built by joining several
// short results.
std::string format(const char* f, ...) {
  char buf[512];
  va_list args;
  va_start(args, f);
  std::vsnprintf(buf, sizeof buf, f, args);
  va_end(args);
  return buf;
}

// 1000 mission frames are 30 s.
double seconds(int frames) { return frames * FRAME_SECONDS; }

const char* mode_name(const RunRecord& r) { return r.autoplay ? "autoplay" : "idle"; }

// Sorted shortest first, as median_seconds needs; lengths are in frames.
std::vector<int> won_lengths(const std::vector<RunRecord>& runs) {
  std::vector<int> out;
  for (const RunRecord& r : runs)
    if (r.result == RESULT_SUCCESS) out.push_back(r.mission_frames);
  std::sort(out.begin(), out.end());
  return out;
}

// An even count averages the two middle lengths in whole frames before converting: 700 and 801
// give 750 frames, 22.5 s. No wins give 0, which callers must tell apart from a real median by
// testing for an empty list.
double median_seconds(const std::vector<int>& sorted) {
  size_t n = sorted.size();
  if (n == 0) return 0;
  return seconds(n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2);
}

// The victim's side does not matter: an opponent struck down by his own blast counts too.
bool opponent_blast(const Kill& k) { return k.cause == CAUSE_BLAST && k.killer_role == ROLE_OPPONENT; }

// Appends to out and keeps what is there. The first loop holds the rules for both modes, the later
// ones those for idle or autoplay runs alone.
void check_runs(const MissionRuns& m, std::vector<std::string>& out) {
  for (const std::vector<RunRecord>* runs : {&m.idle, &m.autoplay})
    for (const RunRecord& r : *runs) {
      // A run that never started has nothing else to judge, so it gets this one line here and the
      // loops below pass over it. It still counts among the autoplay runs in the wins line.
      if (!r.started) {
        out.push_back(format("%s: the mission did not start (%s, seed %u)", m.name.c_str(),
                             mode_name(r), r.seed));
        continue;
      }
      // Both counters add up comparisons, each worth 0 or 1.
      int blasted = 0, player_down = 0;
      for (int k = 0; k < r.kills.count; ++k) {
        blasted += opponent_blast(r.kills.kills[k]);
        player_down += r.kills.kills[k].victim_role == ROLE_PLAYER;
      }
      // The tracker hooks the game at link time; a hook that no longer takes sees nothing.
      if (r.player_down_frame >= 0 && player_down == 0)
        out.push_back(format("%s: the player was struck down and the survey saw nobody do it (%s, "
                             "seed %u)", m.name.c_str(), mode_name(r), r.seed));
      // One line per run with the number of victims, not one per victim.
      if (blasted)
        out.push_back(format("%s: an opponent's blast struck down %d (%s, seed %u)", m.name.c_str(),
                             blasted, mode_name(r), r.seed));
    }
  for (const RunRecord& r : m.idle) {
    if (!r.started) continue;
    if (r.result == RESULT_SUCCESS)
      out.push_back(format("%s: an idle player won after %.0f s (seed %u)", m.name.c_str(),
                           seconds(r.mission_frames), r.seed));
    // A negative life means he was never struck down; without the first test, -1 would pass for a
    // life under 20 s.
    double life = idle_life_seconds(r);
    if (life >= 0 && life < MIN_IDLE_LIFE_SECONDS)
      out.push_back(format("%s: an idle player was struck down %.1f s after the fade-in (seed %u)",
                           m.name.c_str(), life, r.seed));
  }
  // The minimum is a count, not a share, so a survey with a single autoplay seed breaks this rule
  // even when that run is won.
  std::vector<int> won = won_lengths(m.autoplay);
  if (static_cast<int>(won.size()) < MIN_AUTOPLAY_WINS)
    out.push_back(format("%s: autoplay won %zu of %zu runs", m.name.c_str(), won.size(),
                         m.autoplay.size()));
  // With no wins the median would be 0 and look like a very quick win; the missing wins are
  // already reported above.
  if (!won.empty() && median_seconds(won) < MIN_WIN_MEDIAN_SECONDS)
    out.push_back(format("%s: autoplay won in a median %.1f s", m.name.c_str(), median_seconds(won)));
  // Running dry is allowed once no opponent stands.
  for (const RunRecord& r : m.autoplay)
    if (r.started && r.rounds_left == 0 && r.opponents_standing > 0)
      out.push_back(format("%s: autoplay ran out of rounds with %d opponents standing (seed %u)",
                           m.name.c_str(), r.opponents_standing, r.seed));
}

// Picks the run that stands for the whole mission where loadouts and starts are compared, idle
// runs before autoplay ones. The pointer leads into the mission's own vectors and holds only while
// these are unchanged; it is null when no run started.
const RunRecord* first_started(const MissionRuns& m) {
  for (const std::vector<RunRecord>* runs : {&m.idle, &m.autoplay})
    for (const RunRecord& r : *runs)
      if (r.started) return &r;
  return nullptr;
}

using Loadout = std::pair<int, int>;

// Weapon names are padded to a column of the heads-up display.
std::string trimmed(const char* name) {
  std::string s = name;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The smaller weapon number goes first, so the slots' order makes no difference: 7 and 3 is the
// same loadout as 3 and 7.
Loadout loadout_of(const RunRecord& r) {
  return {std::min(r.weapons[0], r.weapons[1]), std::max(r.weapons[0], r.weapons[1])};
}

// The remainder brings the difference within half a turn either way, so headings on both sides of
// the wrap count as close: 6.2 and 0.1 radians are about 10 degrees apart, not 350.
float heading_apart_degrees(float a, float b) {
  float d = std::fabs(std::remainder(a - b, 2.0f * static_cast<float>(M_PI)));
  return d * 180.0f / static_cast<float>(M_PI);
}

bool same_start(const RunRecord& a, const RunRecord& b) {
  return std::hypot(a.start_x - b.start_x, a.start_z - b.start_z) < SAME_START_DISTANCE &&
         heading_apart_degrees(a.start_yaw, b.start_yaw) < SAME_START_DEGREES;
}

// Loadouts are counted over the built-in missions only, while starts are compared over all
// surveyed missions, add-ons included. A survey of fewer than eight built-in rows cannot reach the
// loadout minimum.
void check_variety(const std::vector<MissionRuns>& missions, std::vector<std::string>& out) {
  std::set<Loadout> loadouts;
  for (const MissionRuns& m : missions)
    if (const RunRecord* r = first_started(m); r && m.mission.addon == 0) loadouts.insert(loadout_of(*r));
  if (static_cast<int>(loadouts.size()) < MIN_LOADOUTS)
    out.push_back(format("the built-in missions hand the player only %zu different loadouts",
                         loadouts.size()));
  for (size_t i = 0; i < missions.size(); ++i)
    for (size_t j = i + 1; j < missions.size(); ++j) {
      // Starting j after i looks at each pair once. Coordinates mean the same place only on the
      // same block file, hence the comparison of maps.
      const RunRecord* a = first_started(missions[i]);
      const RunRecord* b = first_started(missions[j]);
      if (a && b && missions[i].map == missions[j].map && same_start(*a, *b))
        out.push_back(format("%s and %s start the player at the same place facing the same way",
                             missions[i].name.c_str(), missions[j].name.c_str()));
    }
}

// --- the table ------------------------------------------------------------------------------

char role_letter(KillRole r) { return "PAO-"[r]; }
// Indexed by the enum's value, as role_letter is: a new cause or role needs its mark at the same
// position.
const char* cause_mark(KillCause c) {
  static const char* marks[] = {"", "*", "~", "_"};
  return marks[c];
}

std::string kills_summary(const MissionRuns& m) {
  std::map<std::string, int> count;
  int own_blasts = 0;
  for (const std::vector<RunRecord>* runs : {&m.idle, &m.autoplay})
    for (const RunRecord& r : *runs)
      for (int k = 0; k < r.kills.count; ++k) {
        const Kill& kill = r.kills.kills[k];
        // The sort below relies on this layout: in "P>O*" the killer is character 0 and the victim
        // character 2.
        std::string key = format("%c>%c%s", role_letter(kill.killer_role),
                                 role_letter(kill.victim_role), cause_mark(kill.cause));
        count[key]++;
        // Matched by character index, not by role; these kills are also in the counts by key.
        own_blasts += kill.cause == CAUSE_BLAST && kill.killer == kill.victim;
      }
  // The player's kills first, then the player's deaths, then the rest.
  std::vector<std::pair<std::string, int>> order(count.begin(), count.end());
  // The killer is tested first, so a player who struck himself down, "P>P*", is listed among his
  // own kills.
  auto rank = [](const std::string& k) { return k[0] == 'P' ? 0 : k[2] == 'P' ? 1 : 2; };
  // Being stable, the sort keeps the map's alphabetical order within each rank.
  std::stable_sort(order.begin(), order.end(),
                   [&](const auto& a, const auto& b) { return rank(a.first) < rank(b.first); });
  std::string out;
  for (const auto& [key, n] : order) out += (out.empty() ? "" : " ") + key + format(" %d", n);
  if (own_blasts) out += format(" (own blast %d)", own_blasts);
  return out.empty() ? "none" : out;
}

std::string idle_lives(const MissionRuns& m) {
  std::string out;
  for (const RunRecord& r : m.idle) {
    double life = idle_life_seconds(r);
    out += (out.empty() ? "" : " ") + (life < 0 ? std::string(".") : format("%.0f", life));
  }
  return out;
}

// Zero counts are left out. Whatever is neither success nor failure counts as open, including a
// run that did not start.
std::string results_summary(const std::vector<RunRecord>& runs) {
  int won = 0, lost = 0, open = 0;
  for (const RunRecord& r : runs)
    (r.result == RESULT_SUCCESS ? won : r.result == RESULT_FAILURE ? lost : open)++;
  std::string out;
  if (won) out += format("won %d", won);
  if (lost) out += format("%slost %d", out.empty() ? "" : ", ", lost);
  if (open) out += format("%sopen %d", out.empty() ? "" : ", ", open);
  return out;
}

std::string rounds_left(const MissionRuns& m) {
  std::string out;
  for (const RunRecord& r : m.autoplay) out += (out.empty() ? "" : " ") + format("%d", r.rounds_left);
  return out;
}

// The cells must match headings in number and order: survey_table sizes its column widths from the
// headings and indexes them by cell.
std::vector<std::string> row_cells(const MissionRuns& m) {
  std::vector<int> won = won_lengths(m.autoplay);
  return {m.mission.addon ? std::string("add-on") : format("%d", m.mission.index), m.name,
          idle_lives(m), results_summary(m.idle),
          format("%zu/%zu", won.size(), m.autoplay.size()),
          won.empty() ? std::string("-") : format("%.0f", median_seconds(won)), rounds_left(m),
          kills_summary(m)};
}

const std::vector<std::string> headings = {
    "row", "mission", "idle: s lived after fade-in, per seed", "idle results", "autoplay wins",
    "median win s", "rounds left, per seed", "who killed whom"};

}  // namespace

// When he fell before the fade-in ended, the life is 0 rather than negative, since a negative
// value is kept for never struck down. Faded in at frame 100 and down at frame 900 gives 24 s.
double idle_life_seconds(const RunRecord& r) {
  if (r.player_down_frame < 0) return -1;
  int shown = r.faded_in_frame >= 0 ? r.faded_in_frame : r.player_down_frame;
  return seconds(std::max(0, r.player_down_frame - shown));
}

std::vector<std::string> broken_rules(const std::vector<MissionRuns>& missions) {
  std::vector<std::string> out;
  for (const MissionRuns& m : missions) check_runs(m, out);
  check_variety(missions, out);
  return out;
}

std::string survey_table(const std::vector<MissionRuns>& missions, bool markdown) {
  std::vector<std::vector<std::string>> rows = {headings};
  for (const MissionRuns& m : missions) rows.push_back(row_cells(m));
  std::string out;
  if (markdown) {
    for (size_t i = 0; i < rows.size(); ++i) {
      out += "|";
      for (const std::string& c : rows[i]) out += " " + c + " |";
      out += "\n";
      if (i == 0) {
        out += "|";
        for (size_t c = 0; c < rows[0].size(); ++c) out += "---|";
        out += "\n";
      }
    }
    return out;
  }
  // The headings are among the rows, so they widen their columns as well.
  std::vector<size_t> width(headings.size(), 0);
  for (const auto& row : rows)
    for (size_t c = 0; c < row.size(); ++c) width[c] = std::max(width[c], row[c].size());
  for (const auto& row : rows) {
    std::string line;
    // Each cell is filled up to its column's width plus two blanks: a 3-character cell in a column
    // of 7 gets 6. The last one gets none, which leaves no trailing blanks.
    for (size_t c = 0; c < row.size(); ++c)
      line += row[c] + std::string(c + 1 < row.size() ? width[c] - row[c].size() + 2 : 0, ' ');
    out += line + "\n";
  }
  return out;
}

// Lists autoplay before idle, and kills in the order they were recorded.
std::string survey_runs(const std::vector<MissionRuns>& missions) {
  std::string out;
  for (const MissionRuns& m : missions)
    for (const std::vector<RunRecord>* runs : {&m.autoplay, &m.idle})
      for (const RunRecord& r : *runs) {
        const char* result = r.result == RESULT_SUCCESS ? "won" : r.result == RESULT_FAILURE ? "lost" : "open";
        out += format("%-16s %-8s seed %2u %-4s %6.1f s, rounds %3d, ends at (%d,%d):", m.name.c_str(),
                      mode_name(r), r.seed, result, seconds(r.mission_frames), r.rounds_left,
                      r.end_x, r.end_z);
        for (int k = 0; k < r.kills.count; ++k) {
          const Kill& kill = r.kills.kills[k];
          // A player of type 0 shooting an opponent of type 3 at frame 1033 reads "
          // P0(12,40)>O3(15,44)@31", with positions in file units and the time in seconds.
          out += format(" %c%d(%d,%d)>%c%d(%d,%d)%s@%.0f", role_letter(kill.killer_role),
                        kill.killer_type, kill.killer_x, kill.killer_z, role_letter(kill.victim_role),
                        kill.victim_type, kill.victim_x, kill.victim_z, cause_mark(kill.cause),
                        seconds(kill.frame));
        }
        out += "\n";
      }
  return out;
}

// Groups the built-in missions by loadout, so a line with several rows shows which missions share
// one. Missions without a started run are left out.
std::string survey_variety(const std::vector<MissionRuns>& missions) {
  std::map<Loadout, std::vector<std::string>> loadouts;
  for (const MissionRuns& m : missions)
    if (const RunRecord* r = first_started(m); r && m.mission.addon == 0)
      loadouts[loadout_of(*r)].push_back(std::to_string(m.mission.index));
  std::string out = format("%zu player loadouts over the built-in missions:\n", loadouts.size());
  for (const auto& [l, rows] : loadouts) {
    std::string list;
    for (const std::string& s : rows) list += (list.empty() ? "" : " ") + s;
    out += format("  %s + %s: rows %s\n", trimmed(weapon_name(l.first)).c_str(),
                  trimmed(weapon_name(l.second)).c_str(), list.c_str());
  }
  return out;
}
