/*
 * Notices saved files by comparing text stamps of the source folder, and runs forge as a child
 * process to build the add-on again. rebuild_addon stores the stamp in the AddonWatch;
 * source_changed compares a fresh one with it at most every 250 ms and leaves it alone, so a
 * difference is reported at each look until the next rebuild. A failed build has stored its stamp
 * too, so it is not reported again until the files differ.
 */
#include "watch.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Often enough that a saved file shows at once, seldom enough to cost nothing in a frame.
constexpr auto LOOK_EVERY = std::chrono::milliseconds(250);

// forge is started in w.folder and gets the source as given, but the stamp is taken in this
// process, whose current folder may be another.
std::string absolute_source(const AddonWatch& w) {
  return w.source.empty() || w.source[0] == '/' ? w.source : w.folder + "/" + w.source;
}

}  // namespace

std::string source_stamp(const std::string& folder) {
  std::vector<std::string> lines;
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (!name.empty() && name[0] == '.') {
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file(ec)) continue;
    std::error_code e2;
    uintmax_t size = fs::file_size(it->path(), e2);
    auto time = fs::last_write_time(it->path(), e2).time_since_epoch().count();
    lines.push_back(fs::relative(it->path(), folder, e2).string() + " " + std::to_string(size) +
                    " " + std::to_string(static_cast<long long>(time)));
  }
  // Directory order is unspecified; unsorted, an unchanged folder could give a different stamp.
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

std::string forge_beside_program() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  fs::path forge = exe.parent_path() / "forge";
  return fs::is_regular_file(forge, ec) && access(forge.c_str(), X_OK) == 0 ? forge.string() : "";
}

std::string watched_mif_name(const std::string& source) {
  fs::path p = fs::path(source).lexically_normal();
  // A closing slash leaves the file name empty: "mods/town/" steps back to "mods/town" and gives
  // "town.mif".
  if (p.filename().empty()) p = p.parent_path();
  return p.filename().string() + ".mif";
}

bool rebuild_addon(AddonWatch& w) {
  // The stamp before the build: a file saved while forge reads the source is built next time.
  w.stamp = source_stamp(absolute_source(w));
  w.next_look = std::chrono::steady_clock::now() + LOOK_EVERY;
  std::vector<std::string> args = {w.forge, "addon", w.source, "--out", w.game};
  std::vector<char*> argv;
  // The pointers lead into the strings of `args`, which must therefore be complete before this
  // loop and outlive the spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // forge's findings go to standard error: standard output keeps the runner's state line alone.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
  posix_spawn_file_actions_addchdir_np(&actions, w.folder.c_str());
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = 0;
  int failed = posix_spawn(&pid, w.forge.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) {
    std::fprintf(stderr, "veltrane-sim: cannot run %s\n", w.forge.c_str());
    return false;
  }
  int status = 0;
  // A signal can interrupt the wait with EINTR; giving up then would lose forge's result.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool source_changed(AddonWatch& w) {
  auto now = std::chrono::steady_clock::now();
  if (now < w.next_look) return false;
  w.next_look = now + LOOK_EVERY;
  return source_stamp(absolute_source(w)) != w.stamp;
}
