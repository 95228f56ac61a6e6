// veltrane-survey: plays every built-in mission and every playable add-on of a game folder with
// the player idle and on autoplay over fixed seeds, with drawing off, and prints one table row
// per mission; exits 1 when a rule of survey_rules.h is broken (each is named on standard error).
//
//   veltrane-survey [--dir GAME_DIR] [--jobs N] [--idle-seeds N] [--autoplay-seeds N]
//                   [--frames N] [--rows LIST] [--no-addons] [--runs] [--markdown FILE]
//                   [--no-rules]
//
// --no-rules plays and prints without judging: it fails only when a run does not come back (under
// the sanitizers, a run with a report dies), for fewer seeds than the rules are made for.
// --runs adds a line per run: how it ended and who struck whom down (role letter and character
// type), and when.
//
// Seeds run from 1; a run seeded S is the runner's --seed S run of that mission (with --autoplay
// for the autoplay runs). An add-on is playable when its point file starts an objective script
// (the galleries, scenes to look at, start none). Every run is a process of its own, forked from
// one that has started the game up, as many at a time as --jobs (default: the cores it may use); each sends
// its record back through one pipe, in a single write small enough to arrive whole.
#include <limits.h>
#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/start_up.h"
#include "flow/game_states.h"
#include "flow/missions.h"
#include "flow/objectives.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/gfx.h"
#include "platform/input.h"
#include "shell/process.h"
#include "shell/settings.h"
#include "survey_rules.h"
#include "survey_runs.h"

static_assert(sizeof(RunRecord) <= PIPE_BUF, "a run's record must reach the parent in one write");

namespace {

struct Options {
  std::string dir = ".";
  int jobs = 0;
  int idle_seeds = 10;
  int autoplay_seeds = 5;
  int frames = 20000;
  std::vector<int> rows;  // empty: all
  bool addons = true;
  bool runs = false;
  bool rules = true;
  std::string markdown;
};

struct Job {
  size_t mission;
  bool autoplay;
  unsigned seed;
};

bool parse_rows(const std::string& list, std::vector<int>& out) {
  std::stringstream in(list);
  for (std::string item; std::getline(in, item, ',');) {
    char* end = nullptr;
    long v = std::strtol(item.c_str(), &end, 10);
    if (item.empty() || *end || v < 0 || v >= BUILTIN_MISSION_COUNT) return false;
    out.push_back(static_cast<int>(v));
  }
  return true;
}

bool parse_options(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    auto number = [&](int& out, int lo) {
      if (!v) return false;
      out = std::atoi(v);
      ++i;
      return out >= lo;
    };
    bool ok = true;
    if (a == "--dir" && v) o.dir = argv[++i];
    else if (a == "--jobs") ok = number(o.jobs, 1);
    else if (a == "--idle-seeds") ok = number(o.idle_seeds, 0);
    else if (a == "--autoplay-seeds") ok = number(o.autoplay_seeds, 0);
    else if (a == "--frames") ok = number(o.frames, 1);
    else if (a == "--rows" && v) ok = parse_rows(argv[++i], o.rows);
    else if (a == "--no-addons") o.addons = false;
    else if (a == "--runs") o.runs = true;
    else if (a == "--markdown" && v) o.markdown = argv[++i];
    else if (a == "--no-rules") o.rules = false;
    else ok = false;
    if (!ok) {
      std::fprintf(stderr,
                   "usage: veltrane-survey [--dir GAME_DIR] [--jobs N] [--idle-seeds N] "
                   "[--autoplay-seeds N] [--frames N] [--rows LIST] [--no-addons] [--runs] "
                   "[--markdown FILE] [--no-rules]\n");
      return false;
    }
  }
  if (o.jobs == 0) {
    // The cores this process may run on (taskset and CI limits included), not all of the machine's.
    cpu_set_t set;
    o.jobs = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    if (o.jobs < 1) o.jobs = 1;
  }
  return true;
}

bool start_headless(const Options& o) {
  if (chdir(o.dir.c_str()) != 0) {
    std::fprintf(stderr, "veltrane-survey: cannot enter %s\n", o.dir.c_str());
    return false;
  }
  dialog_use_stderr_only(true);
  gfx_use_null_backend(true);
  clock_use_fake(true);
  input_use_script(true);
  // Silent: the sound library plays from a thread of its own, and a forked run must not inherit a
  // lock that thread held. Sound draws no random numbers, so the runs play as the runner's do.
  if (!read_settings("config.dat")) return false;
  config.sound_on = 0;
  if (!start_up()) return false;
  config.frame_skip = 0;
  return true;
}

// An add-on is a mission to play when its point file starts an objective script.
bool addon_playable(int index) {
  running = 1;
  if (!start_mission_directly(1, index)) return false;
  for (int s = 0; s < SCRIPT_COUNT; ++s)
    if (script_cursor[s] >= 0) return true;
  return false;
}

std::vector<MissionRuns> missions_to_survey(const Options& o) {
  std::vector<MissionRuns> out;
  std::vector<int> rows = o.rows;
  if (rows.empty())
    for (int r = 0; r < BUILTIN_MISSION_COUNT; ++r) rows.push_back(r);
  for (int r : rows)
    out.push_back({{0, r}, missions[r].list_name, std::string(missions[r].dir) + "temp.bd1", {}, {}});
  if (o.addons)
    for (int i = 0; i < addon_count; ++i)
      if (addon_playable(i)) out.push_back({{1, i}, addon_names[i], addon_block_path, {}, {}});
  addon_mode = 0;
  return out;
}

[[noreturn]] void run_child(int fd, const std::vector<MissionRuns>& missions, const Job& job,
                            int job_index, int frames) {
  RunRecord r = play_run(missions[job.mission].mission, job.autoplay, job.seed, frames);
  r.job = job_index;
  ssize_t n = write(fd, &r, sizeof r);
  _exit(n == static_cast<ssize_t>(sizeof r) ? 0 : 3);
}

// Runs every job in its own process, `jobs` at a time; false when a run died without a record.
bool run_all(const std::vector<Job>& jobs, std::vector<MissionRuns>& missions, int parallel,
             int frames) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  std::map<pid_t, int> running_jobs;
  std::vector<bool> done(jobs.size(), false);
  size_t next = 0, received = 0;
  bool ok = true;
  std::fflush(stdout);
  while (received < jobs.size()) {
    while (ok && next < jobs.size() && static_cast<int>(running_jobs.size()) < parallel) {
      pid_t pid = fork();
      if (pid == 0) {
        close(fds[0]);
        run_child(fds[1], missions, jobs[next], static_cast<int>(next), frames);
      }
      if (pid < 0) return false;
      running_jobs[pid] = static_cast<int>(next++);
    }
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 50) > 0) {
      RunRecord r;
      if (read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r) && r.job >= 0 &&
          r.job < static_cast<int>(jobs.size()) && !done[r.job]) {
        done[r.job] = true;
        ++received;
        const Job& j = jobs[r.job];
        (j.autoplay ? missions[j.mission].autoplay : missions[j.mission].idle).push_back(r);
      }
    }
    int status;
    for (pid_t pid; (pid = waitpid(-1, &status, WNOHANG)) > 0;) {
      int j = running_jobs[pid];
      running_jobs.erase(pid);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "veltrane-survey: the run of %s seed %u (%s) died\n",
                     missions[jobs[j].mission].name.c_str(), jobs[j].seed,
                     jobs[j].autoplay ? "autoplay" : "idle");
        ok = false;
      }
    }
    if (running_jobs.empty() && (next >= jobs.size() || !ok)) {
      // Every process has ended: what is still in the pipe is all there will be.
      pollfd last{fds[0], POLLIN, 0};
      if (received < jobs.size() && poll(&last, 1, 0) > 0) continue;
      break;
    }
  }
  close(fds[0]);
  close(fds[1]);
  return ok && received == jobs.size();
}

// Records arrive in any order: put each mission's runs in seed order.
void sort_by_seed(std::vector<MissionRuns>& missions) {
  auto by_seed = [](const RunRecord& a, const RunRecord& b) { return a.seed < b.seed; };
  for (MissionRuns& m : missions) {
    std::sort(m.idle.begin(), m.idle.end(), by_seed);
    std::sort(m.autoplay.begin(), m.autoplay.end(), by_seed);
  }
}

bool write_markdown(const std::string& path, const std::vector<MissionRuns>& missions,
                    const Options& o, const std::vector<std::string>& broken) {
  std::ofstream out(path);
  out << "# Missions as they play\n\n"
         "Written by `veltrane-survey --markdown` (tests/missions/survey), which `./test.sh` runs: "
         "every built-in mission and every playable add-on, played with the player standing idle ("
      << o.idle_seeds << " seeds) and with the player driven by the behaviour code ("
      << o.autoplay_seeds << " seeds), up to " << o.frames
      << " frames (10 minutes) each, drawing off. A run seeded S is the runner's "
         "`veltrane-sim --mission ROW --seed S --unpaced [--autoplay]`.\n\n"
         "- **idle: s lived after fade-in**: per seed, the seconds from the end of the fade-in until "
         "the idle player was struck down; `.` when nobody struck him down.\n"
         "- **idle results**: how the idle runs ended (`open`: no result in the frame limit).\n"
         "- **autoplay wins**, **median win s**: wins of the autoplay runs and the median mission "
         "time of those won.\n"
         "- **rounds left**: the player's rounds in both slots at the end of each autoplay run (or "
         "when struck down).\n"
         "- **who killed whom**, over all runs: `P` the player, `A` an ally, `O` an opponent, `-` "
         "nobody; `P>O 7` means the player shot down 7 opponents; a mark after the victim tells "
         "how when it was not a shot: `*` a blast, `~` a bite, `_` a fall.\n\n";
  out << survey_table(missions, true) << "\n```\n" << survey_variety(missions) << "```\n";
  if (broken.empty()) {
    out << "\nEvery rule holds.\n";
  } else {
    out << "\nRules broken:\n\n";
    for (const std::string& b : broken) out << "- " << b << "\n";
  }
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse_options(argc, argv, o)) return 2;
  std::string markdown = o.markdown;
  if (!markdown.empty() && markdown[0] != '/') {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) markdown = std::string(cwd) + "/" + markdown;
  }
  if (!start_headless(o)) return 2;
  auto began = std::chrono::steady_clock::now();
  std::vector<MissionRuns> missions = missions_to_survey(o);
  std::vector<Job> jobs;
  for (size_t m = 0; m < missions.size(); ++m) {
    for (int s = 1; s <= o.autoplay_seeds; ++s) jobs.push_back({m, true, static_cast<unsigned>(s)});
    for (int s = 1; s <= o.idle_seeds; ++s) jobs.push_back({m, false, static_cast<unsigned>(s)});
  }
  bool complete = run_all(jobs, missions, o.jobs, o.frames);
  sort_by_seed(missions);
  std::vector<std::string> broken;
  if (o.rules) broken = broken_rules(missions);
  if (o.runs) std::printf("%s\n", survey_runs(missions).c_str());
  std::printf("%s\n%s", survey_table(missions, false).c_str(), survey_variety(missions).c_str());
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("%zu missions, %zu runs, %d processes at a time, %.0f s\n", missions.size(),
              jobs.size(), o.jobs, took);
  if (!markdown.empty() && !write_markdown(markdown, missions, o, broken)) {
    std::fprintf(stderr, "veltrane-survey: cannot write %s\n", markdown.c_str());
    return 2;
  }
  for (const std::string& b : broken) std::fprintf(stderr, "broken: %s\n", b.c_str());
  if (!complete) std::fprintf(stderr, "veltrane-survey: not every run came back\n");
  return complete && broken.empty() ? 0 : 1;
}
