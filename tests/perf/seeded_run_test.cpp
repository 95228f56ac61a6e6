// Speed work must not change what the game does: a seeded, unpaced runner run of a mission on
// autoplay ends in exactly the JSON line taken before. The lines live in seeded_runs.txt with a
// fingerprint of the files the mission reads: after a change of the map or its points (not of
// the code) the kept line no longer applies, which is reported, and two runs must then at least
// agree with each other. VELTRANE_RETAKE_RUNS=1 takes the lines anew.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "flow/missions.h"

namespace {

const std::string runs_file = std::string(VELTRANE_SOURCE_DIR) + "/tests/perf/seeded_runs.txt";

struct SeededRun {
  int row, seed, frames;
  std::string fingerprint;
  std::string line;
};

// FNV-1a over the settings and the mission's block, point and message files.
std::string mission_fingerprint(int row) {
  const MissionEntry& m = missions[row];
  std::string dir = std::string(VELTRANE_GAME_DIR) + "/" + m.dir;
  const std::string files[] = {std::string(VELTRANE_GAME_DIR) + "/config.dat", dir + "temp.bd1",
                               dir + m.point_base + ".pd1", dir + m.point_base + ".msg"};
  uint64_t h = 1469598103934665603ull;
  for (const std::string& path : files) {
    std::ifstream in(path, std::ios::binary);
    for (char c; in.get(c);) h = (h ^ (uint8_t)c) * 1099511628211ull;
    h = (h ^ 0xff) * 1099511628211ull;  // file boundary
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", (unsigned long long)h);
  return text;
}

std::string run_runner(const SeededRun& r) {
  std::string command = std::string(VELTRANE_BIN_DIR) + "/veltrane-sim --dir " + VELTRANE_GAME_DIR +
                        " --mission " + std::to_string(r.row) + " --seed " + std::to_string(r.seed) +
                        " --frames " + std::to_string(r.frames) + " --unpaced --autoplay 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string last;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) last = buffer;
  pclose(pipe);
  while (!last.empty() && (last.back() == '\n' || last.back() == '\r')) last.pop_back();
  return last;
}

// Lines of "row seed frames fingerprint {json}"; # starts a comment.
std::vector<SeededRun> read_runs(std::vector<std::string>* comments) {
  std::vector<SeededRun> runs;
  std::ifstream in(runs_file);
  for (std::string text; std::getline(in, text);) {
    if (text.empty() || text[0] == '#') {
      comments->push_back(text);
      continue;
    }
    std::istringstream fields(text);
    SeededRun r;
    fields >> r.row >> r.seed >> r.frames >> r.fingerprint;
    std::getline(fields >> std::ws, r.line);
    runs.push_back(r);
  }
  return runs;
}

TEST(SeededRuns, EndInTheLinesTakenBefore) {
  std::vector<std::string> comments;
  std::vector<SeededRun> runs = read_runs(&comments);
  ASSERT_FALSE(runs.empty()) << "no runs in " << runs_file;
  bool retake = std::getenv("VELTRANE_RETAKE_RUNS") != nullptr;
  for (SeededRun& r : runs) {
    SCOPED_TRACE("mission " + std::to_string(r.row) + " seed " + std::to_string(r.seed));
    ASSERT_TRUE(r.row >= 0 && r.row < BUILTIN_MISSION_COUNT);
    std::string fingerprint = mission_fingerprint(r.row);
    std::string line = run_runner(r);
    ASSERT_EQ(line.rfind("{\"frame\": ", 0), 0u) << "runner said: " << line;
    if (retake) {
      r.fingerprint = fingerprint;
      r.line = line;
      continue;
    }
    if (fingerprint != r.fingerprint) {
      // Other map files give another game: the kept line says nothing about them. A second run
      // must still agree with the first, and the lines want taking anew.
      std::printf("mission %d: its files changed since its line was taken; take the lines anew "
                  "with VELTRANE_RETAKE_RUNS=1 (checking only that two runs agree)\n", r.row);
      EXPECT_EQ(run_runner(r), line);
      continue;
    }
    EXPECT_EQ(line, r.line);
  }
  if (retake) {
    std::ofstream out(runs_file, std::ios::trunc);
    for (const std::string& c : comments) out << c << "\n";
    for (const SeededRun& r : runs)
      out << r.row << " " << r.seed << " " << r.frames << " " << r.fingerprint << " " << r.line << "\n";
  }
}

}  // namespace
