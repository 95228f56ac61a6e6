// veltrane, the command an installed game is started with: it prepares the player's own folder
// to run the game in (player_folders.h), then becomes the game there. The game itself stays as it
// is in the build tree: it reads its current folder and writes nothing.
//
// The installation is found beside this program (VELTRANE_SHARE_FROM_BIN and
// VELTRANE_GAME_FROM_BIN are paths relative to its folder), so an installation under any prefix
// works without being told where it is.
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/dialog.h"
#include "player_folders.h"

namespace {

const char* USAGE =
    "usage: veltrane\n"
    "Starts Veltrane in the player's own folder. Settings: $XDG_CONFIG_HOME/veltrane\n"
    "(~/.config/veltrane); add-ons of your own: $XDG_DATA_HOME/veltrane/addon\n"
    "(~/.local/share/veltrane/addon). See veltrane(6).\n";

// Reports why the game cannot start, on standard error and, on a desktop, in a box: started from
// the menu, nobody reads standard error.
int refuse(const std::string& text) {
  platform_error_box_utf8("Veltrane", text.c_str());
  return 1;
}

bool find_install(InstallPaths* install, std::string* error) {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) {
    *error = "cannot tell where the game is installed (/proc/self/exe cannot be read)";
    return false;
  }
  self[n] = '\0';
  // The kernel gives the path with every link resolved, so "bin/.." can be taken away as written.
  std::filesystem::path bin = std::filesystem::path(self).parent_path();
  install->share = (bin / VELTRANE_SHARE_FROM_BIN).lexically_normal().string();
  install->game = (bin / VELTRANE_GAME_FROM_BIN).lexically_normal().string();
  return true;
}

const char* home_folder() {
  const char* home = std::getenv("HOME");
  if (home && home[0]) return home;
  const passwd* pw = getpwuid(getuid());
  return pw ? pw->pw_dir : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    bool help = !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h");
    std::fputs(USAGE, help ? stdout : stderr);
    return help ? 0 : 2;
  }
  InstallPaths install;
  PlayerFolders folders;
  std::string error;
  if (!find_install(&install, &error) || !check_install(install, &error) ||
      !find_player_folders(std::getenv("XDG_CONFIG_HOME"), std::getenv("XDG_DATA_HOME"),
                           home_folder(), &folders, &error) ||
      !prepare_run_folder(install, folders, &error))
    return refuse(error);
  if (chdir(folders.run.c_str()) != 0) return refuse("cannot enter " + folders.run);
  char name[] = "veltrane";
  char* game_argv[] = {name, nullptr};
  execv(install.game.c_str(), game_argv);
  return refuse("cannot start " + install.game + ": " + std::strerror(errno));
}
