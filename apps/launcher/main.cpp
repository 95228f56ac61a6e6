// veltrane, the command an installed game is started with: it prepares the player's own folder
// to run the game in (player_folders.h), then becomes the game there. The game itself stays as it
// is in the build tree: it reads its current folder and writes nothing.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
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
      !find_own_folders(&folders, &error) || !prepare_run_folder(install, folders, &error))
    return refuse(error);
  if (chdir(folders.run.c_str()) != 0) return refuse("cannot enter " + folders.run);
  char name[] = "veltrane";
  char* game_argv[] = {name, nullptr};
  execv(install.game.c_str(), game_argv);
  return refuse("cannot start " + install.game + ": " + std::strerror(errno));
}
