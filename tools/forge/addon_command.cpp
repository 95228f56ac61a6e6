// forge addon SOURCE_FOLDER [--out GAME_FOLDER]: builds one add-on from its source folder into a
// game folder and checks it as the game would load it (veltrane-check), naming the source lines
// the findings come from. The build is made beside the installed one and swapped in; when the
// check finds an error, the add-on as it was before (the last good build) is put back, so a game
// playing from the folder never meets a broken one.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "addon_check.h"
#include "forge.h"
#include "missions_forge.h"

namespace fs = std::filesystem;

namespace {

// The installed add-on: its .mif and its folder.
struct Installed {
  fs::path mif, dir;
};

// Having nothing to move counts as success, as on a first build with no add-on installed yet.
// symlink_status looks at the link itself, so a link whose target is missing is moved too.
bool move_if_there(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(from, ec))) return true;
  fs::rename(from, to, ec);
  if (ec) std::fprintf(stderr, "forge: cannot move %s: %s\n", from.c_str(), ec.message().c_str());
  return !ec;
}

// The folder goes first, so a .mif that reaches its new place finds its folder there. If the
// folder cannot be moved, the .mif is left alone.
bool move_both(const Installed& from, const Installed& to) {
  return move_if_there(from.dir, to.dir) && move_if_there(from.mif, to.mif);
}

void remove_both(const Installed& at) {
  std::error_code ec;
  fs::remove_all(at.dir, ec);
  fs::remove(at.mif, ec);
}

// Finding on a built file -> the source file and line it was made from, where forge knows it.
void name_source(Finding& f, const AddonSourceLines& lines, const std::string& mif,
                 const fs::path& dir, const std::string& name) {
  auto at = [&](const char* file, int line) {
    if (line <= 0) return;
    f.file = (lines.src / file).string();
    f.line = line;
  };
  // An index outside the list gives 0, which at ignores, so a finding with no known source line
  // keeps the built file's name and line.
  auto pick = [](const std::vector<int>& v, int i) { return i >= 0 && i < (int)v.size() ? v[i] : 0; };
  if (f.file == mif) {
    const int mif_lines[] = {0, lines.name_line, lines.title_line, 0, 0, lines.sky_line,
                             lines.flags_line, lines.prop_line};
    if (f.line >= 1 && f.line <= 7) at("addon.txt", mif_lines[f.line]);
    if (f.line >= 10) at("mission.mission", pick(lines.briefing_lines, f.line - 10));
    return;
  }
  fs::path file(f.file);
  if (file.parent_path() != dir) return;
  // Taken before at overwrites f.file, because the tests below must still see the built name.
  std::string base = file.filename().string();
  if (base == "temp.bd1" && f.block >= 0) at("blocks.txt", pick(lines.block_lines, f.block));
  if (base == name + ".pd1" && f.point >= 0) {
    at("mission.mission", pick(lines.point_lines, f.point));
    int block_line = f.block >= 0 ? pick(lines.block_lines, f.block) : 0;
    if (block_line) f.what += " (the block at line " + std::to_string(block_line) + " of blocks.txt)";
  }
  if (base == name + ".msg") at("mission.mission", pick(lines.message_lines, f.line - 1));
  if (base == "prop.txt") at("addon.txt", lines.prop_line);
  auto copied = lines.copied.find(base);
  if (copied != lines.copied.end()) f.file = (lines.src / copied->second).string();
}

bool parse(int argc, char** argv, fs::path& src, std::string& game) {
  for (int i = 1; i < argc; ++i) {
    // A second folder, an unknown option or --out with nothing after it ends in false; of several
    // --out the last one counts.
    if (!std::strcmp(argv[i], "--out") && i + 1 < argc)
      game = argv[++i];
    else if (argv[i][0] != '-' && src.empty())
      src = argv[i];
    else
      return false;
  }
  return !src.empty();
}

}  // namespace

int addon_command(int argc, char** argv) {
  auto started = std::chrono::steady_clock::now();
  fs::path src;
  std::string game = "build/game";
  if (!parse(argc, argv, src, game)) {
    std::fprintf(stderr, "usage: forge addon SOURCE_FOLDER [--out GAME_FOLDER]\n");
    return 2;
  }
  src = src.lexically_normal();
  // A trailing slash leaves the last part empty: "mods/ice/" becomes "mods/ice" here, so that the
  // add-on's name is "ice".
  if (src.filename().empty()) src = src.parent_path();
  std::error_code ec;
  if (!fs::is_directory(src, ec) || !fs::is_directory(game, ec)) {
    std::fprintf(stderr, "forge: %s is no folder\n",
                 fs::is_directory(src, ec) ? game.c_str() : src.c_str());
    return 2;
  }
  if (src.filename() == "." || src.filename() == "..") src = fs::absolute(src, ec).lexically_normal();
  const std::string name = src.filename().string();
  const fs::path addon = fs::path(game) / "addon";
  // Inside addon, so that the swaps are renames within one file system, and named after the
  // add-on, so that builds of different add-ons keep apart.
  const fs::path stage = addon / (".forge-" + name);
  const Installed live{addon / (name + ".mif"), addon / name};
  const Installed built{stage / (name + ".mif"), stage / name};
  const Installed previous{stage / "previous.mif", stage / "previous"};
  const bool had_one = fs::exists(live.mif, ec);
  const std::string kept = live.mif.lexically_normal().string() +
                           (had_one ? " stays as it was" : " is not made");
  fs::remove_all(stage, ec);
  fs::create_directories(stage, ec);
  if (ec) {
    std::fprintf(stderr, "forge: cannot create %s: %s\n", stage.c_str(), ec.message().c_str());
    return 1;
  }
  AddonSourceLines lines;
  bool made = forge_addon(src, stage, &lines);
  // The order matters: a failed build stops the chain before the installed add-on is touched, and
  // the old one must leave before the new one takes its place.
  if (!made || !move_both(live, previous) || !move_both(built, live)) {
    move_both(previous, live);
    fs::remove_all(stage, ec);
    std::fprintf(stderr, "forge: %s: not built; %s\n", src.c_str(), kept.c_str());
    return 1;
  }
  const std::string mif = live.mif.lexically_normal().string();
  // The check reads the .mif at its live place, so the swap has to come first. mif is in the
  // normalised form that name_source compares with f.file.
  std::vector<Finding> findings = check_addon(game, mif);
  for (Finding& f : findings) name_source(f, lines, mif, live.dir.lexically_normal(), name);
  std::fputs(findings_text(findings).c_str(), stdout);
  // Sends the findings out before the summary on standard error, so the order holds when both go
  // to one terminal or log.
  std::fflush(stdout);
  int errors = count_errors(findings);
  if (errors) {
    // The rejected build must go first: a folder cannot be renamed over one that has files in it.
    remove_both(live);
    move_both(previous, live);
  }
  fs::remove_all(stage, ec);
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (errors)
    std::fprintf(stderr, "forge: %s: %d error%s: not installed; %s\n", src.c_str(), errors,
                 errors == 1 ? "" : "s", kept.c_str());
  else
    std::fprintf(stderr, "forge: %s built in %.2f s%s\n", mif.c_str(), seconds,
                 findings.empty() ? "" : " (with warnings)");
  return errors ? 1 : 0;
}
