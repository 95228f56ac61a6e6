// The folders of an installed game and of the player who runs it.
//
// The game reads everything from its current folder and writes nothing, and an installed game's
// files belong to root. So the installed `veltrane` command gives each player a folder of their
// own to run the game in, made of links, and keeps what is theirs elsewhere:
//
//   $XDG_CONFIG_HOME/veltrane/config.dat     the settings, copied from the defaults on the first
//   $XDG_CONFIG_HOME/veltrane/veltrane.ini   run and never written by the launcher again
//   $XDG_DATA_HOME/veltrane/addon/           the player's own add-ons, untouched by the launcher
//   $XDG_DATA_HOME/veltrane/game/            the run folder, the launcher's own:
//       data         -> the installed data
//       config.dat   -> the settings above (veltrane.ini too, when the player has one)
//       addon/NAME   -> each of the player's add-ons, and each installed add-on whose name no
//                       add-on of the player's has
//
// Names clash the way the game's file lookup matches them: ignoring the letter case of A .. Z.
// The launcher replaces only links inside the run folder; anything else in the way (a file
// where a folder belongs, a link to nothing, a real file among the links) is reported with what
// to do about it, and nothing of the player's is ever removed or overwritten.
#pragma once
#include <string>

struct InstallPaths {
  std::string share;  // the installed config.dat, veltrane.ini, data/ and addon/
  std::string game;   // the game's own program
};

struct PlayerFolders {
  std::string config;  // $XDG_CONFIG_HOME/veltrane
  std::string user;    // $XDG_DATA_HOME/veltrane
  std::string addons;  // the player's add-ons, user/addon
  std::string run;     // the run folder, user/game
};

// The player's folders from the XDG variables and the home folder (either may be null or empty;
// a relative XDG path counts as unset, as the XDG rules say). False with `error` set when neither
// an XDG path nor a home folder is known.
bool find_player_folders(const char* xdg_config_home, const char* xdg_data_home, const char* home,
                         PlayerFolders* out, std::string* error);

// The same for the user running this process: the environment's XDG variables and HOME, or the
// home folder of the account.
bool find_own_folders(PlayerFolders* out, std::string* error);

// The installation a program at `program` (a path with every link resolved) belongs to. Every
// installed command lives in one folder and the rest is found relative to it, so an installation
// works under any prefix without being told.
InstallPaths install_beside(const std::string& program);

// The installation this program belongs to (install_beside its own path).
bool find_install(InstallPaths* out, std::string* error);

// Whether the installation has its data folder, its default settings and its program.
bool check_install(const InstallPaths& install, std::string* error);

// Makes the player's settings folder and copies into it each of the installation's settings files
// the player has none of: the file appears whole or not at all, and one already there (or put
// there meanwhile) is never replaced. The launcher does this at every start; the settings tools
// do it too, so that they work on the player's own files before the game was ever started.
bool copy_default_settings(const InstallPaths& install, const PlayerFolders& folders,
                           std::string* error);

// Makes the player's folders and brings the run folder up to date. Safe to run while another copy
// of the game plays in the same folder: links that are already right are left as they are.
bool prepare_run_folder(const InstallPaths& install, const PlayerFolders& folders,
                        std::string* error);
