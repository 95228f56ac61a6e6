#include "player_folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

namespace {

// The files of the player's settings: the settings proper must be there, the options file and
// the pads' extra mappings only when the installation or the player has one.
struct SettingsFile {
  const char* name;
  bool required;
};
const SettingsFile SETTINGS_FILES[] = {
    {"config.dat", true},
    {"veltrane.ini", false},
    {"gamecontrollerdb.txt", false},
};

std::string join(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::string parent_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool fail(std::string* error, const std::string& text) {
  *error = text;
  return false;
}

std::string reason() { return std::strerror(errno); }

bool is_link(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool present(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

bool read_link(const std::string& path, std::string* target) {
  std::vector<char> buf(4096);
  ssize_t n = readlink(path.c_str(), buf.data(), buf.size());
  if (n < 0 || (size_t)n >= buf.size()) return false;
  target->assign(buf.data(), (size_t)n);
  return true;
}

// What stands at `path` that should not, for a message: "a link to T, which does not exist",
// "not a folder", "not a file".
std::string what_is_wrong(const std::string& path, bool want_folder) {
  std::string target;
  struct stat st;
  if (is_link(path) && stat(path.c_str(), &st) != 0 && read_link(path, &target))
    return "is a link to " + target + ", which does not exist";
  return want_folder ? "is not a folder" : "is not a file";
}

bool is_folder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_file(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Makes `path` and its missing parents (private to the player, as the XDG rules ask).
bool make_folder(const std::string& path, std::string* error) {
  if (is_folder(path)) return true;
  if (present(path))
    return fail(error, path + " " + what_is_wrong(path, true) + ": move it out of the way and start "
                                                                "the game again");
  std::string parent = parent_of(path);
  if (parent != path && !make_folder(parent, error)) return false;
  if (mkdir(path.c_str(), 0700) != 0 && !(errno == EEXIST && is_folder(path)))
    return fail(error, "cannot make the folder " + path + ": " + reason());
  return true;
}

bool write_all(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += (size_t)n;
  }
  return fsync(fd) == 0;
}

bool read_file(const std::string& path, std::string* bytes) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buf[8192];
  size_t n;
  bytes->clear();
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes->append(buf, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// Puts `bytes` at `path` unless something is there already. The file appears whole or not at
// all (written aside, then linked into place), and one that appeared meanwhile is kept.
bool create_new_file(const std::string& path, const std::string& bytes, std::string* error) {
  std::string temp = join(parent_of(path), ".veltrane-new-XXXXXX");
  int fd = mkstemp(temp.data());
  if (fd < 0) return fail(error, "cannot write in " + parent_of(path) + ": " + reason());
  mode_t mask = umask(0);
  umask(mask);
  bool ok = fchmod(fd, 0666 & ~mask) == 0 && write_all(fd, bytes);
  ok = close(fd) == 0 && ok;
  if (ok && link(temp.c_str(), path.c_str()) != 0 && errno != EEXIST) {
    // A file system without hard links: a rename that refuses to replace does the same.
    ok = renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0 ||
         errno == EEXIST;
  }
  int saved = errno;
  unlink(temp.c_str());
  errno = saved;
  if (!ok) return fail(error, "cannot write " + path + ": " + reason());
  return true;
}

// Makes `path` a link to `target`. A link already there is replaced in one step (a game running
// in the folder sees either the old link or the new one); anything else is left alone and
// reported, with `advice` saying what the player can do.
bool place_link(const std::string& path, const std::string& target, const std::string& advice,
                std::string* error) {
  std::string current;
  if (is_link(path) && read_link(path, &current) && current == target) return true;
  if (present(path) && !is_link(path))
    return fail(error, path + " is in the way of the link the game needs there: " + advice);
  std::string temp = join(parent_of(path), ".veltrane-link-XXXXXX");
  int fd = mkstemp(temp.data());  // a free name; the link takes its place
  if (fd < 0) return fail(error, "cannot write in " + parent_of(path) + ": " + reason());
  close(fd);
  unlink(temp.c_str());
  if (symlink(target.c_str(), temp.c_str()) != 0 || rename(temp.c_str(), path.c_str()) != 0) {
    std::string why = reason();
    unlink(temp.c_str());
    return fail(error, "cannot link " + path + " to " + target + ": " + why);
  }
  return true;
}

// Removes the launcher's link at `path`, if there is one; a real file there is reported.
bool drop_link(const std::string& path, const std::string& advice, std::string* error) {
  if (is_link(path)) {
    if (unlink(path.c_str()) != 0 && errno != ENOENT)
      return fail(error, "cannot remove the link " + path + ": " + reason());
    return true;
  }
  if (present(path))
    return fail(error, path + " is not one of the game's links: " + advice);
  return true;
}

// The names in a folder, "." and ".." aside; a folder that does not exist has none.
bool list_folder(const std::string& path, std::vector<std::string>* names, std::string* error) {
  names->clear();
  DIR* dir = opendir(path.c_str());
  if (!dir) {
    if (errno == ENOENT) return true;
    return fail(error, "cannot read the folder " + path + ": " + reason());
  }
  while (dirent* e = readdir(dir)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
      names->push_back(e->d_name);
  }
  closedir(dir);
  return true;
}

// The game finds add-on files whatever the letter case of A .. Z (and only of those: it sets no
// locale), so two names that differ only so are the same add-on to it.
bool same_name(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Name in the run folder's addon/ -> what it links to: the player's add-ons, then each installed
// one that none of the player's shadows.
bool wanted_addon_links(const InstallPaths& install, const PlayerFolders& folders,
                        std::map<std::string, std::string>* wanted, std::string* error) {
  std::vector<std::string> mine, installed;
  if (!list_folder(folders.addons, &mine, error)) return false;
  std::string installed_dir = join(install.share, "addon");
  if (!list_folder(installed_dir, &installed, error)) return false;
  for (const std::string& name : mine) (*wanted)[name] = join(folders.addons, name);
  for (const std::string& name : installed) {
    bool shadowed = false;
    for (const std::string& m : mine) shadowed = shadowed || same_name(m, name);
    if (!shadowed) (*wanted)[name] = join(installed_dir, name);
  }
  return true;
}

bool link_addons(const InstallPaths& install, const PlayerFolders& folders, std::string* error) {
  std::string dir = join(folders.run, "addon");
  std::map<std::string, std::string> wanted;
  std::vector<std::string> present_names;
  if (!make_folder(dir, error) || !wanted_addon_links(install, folders, &wanted, error) ||
      !list_folder(dir, &present_names, error))
    return false;
  std::string advice = "add-ons of your own go in " + folders.addons + "; move it there";
  for (const std::string& name : present_names) {
    std::string path = join(dir, name), target;
    auto it = wanted.find(name);
    if (it != wanted.end() && is_link(path) && read_link(path, &target) && target == it->second)
      continue;
    if (!drop_link(path, advice, error)) return false;
  }
  for (const auto& [name, target] : wanted)
    if (!place_link(join(dir, name), target, advice, error)) return false;
  return true;
}

// The player's settings files, linked into the run folder (copied from the defaults first).
bool link_settings(const InstallPaths& install, const PlayerFolders& folders, std::string* error) {
  if (!copy_default_settings(install, folders, error)) return false;
  for (const SettingsFile& s : SETTINGS_FILES) {
    std::string mine = join(folders.config, s.name), in_run = join(folders.run, s.name);
    std::string advice = "your settings are kept in " + mine + "; move it there";
    if (!present(mine) && !s.required) {
      if (!drop_link(in_run, advice, error)) return false;
      continue;
    }
    if (!is_file(mine))
      return fail(error, mine + " " + what_is_wrong(mine, false) + ": remove it, and the game "
                                                                   "writes the default settings there");
    if (!place_link(in_run, mine, advice, error)) return false;
  }
  return true;
}

// An XDG base folder: the variable when it holds an absolute path, else home + fallback.
std::string base_folder(const char* xdg, const char* home, const char* fallback) {
  if (xdg && xdg[0] == '/') return xdg;
  if (home && home[0] == '/') return join(home, fallback);
  return "";
}

}  // namespace

bool find_player_folders(const char* xdg_config_home, const char* xdg_data_home, const char* home,
                         PlayerFolders* out, std::string* error) {
  std::string config = base_folder(xdg_config_home, home, ".config");
  std::string data = base_folder(xdg_data_home, home, ".local/share");
  if (config.empty() || data.empty())
    return fail(error, "no home folder: set HOME (or XDG_CONFIG_HOME and XDG_DATA_HOME) to a "
                       "folder of your own");
  out->config = join(config, "veltrane");
  out->user = join(data, "veltrane");
  out->addons = join(out->user, "addon");
  out->run = join(out->user, "game");
  return true;
}

bool find_own_folders(PlayerFolders* out, std::string* error) {
  const char* home = std::getenv("HOME");
  if (!home || !home[0]) {
    const passwd* pw = getpwuid(getuid());
    home = pw ? pw->pw_dir : nullptr;
  }
  return find_player_folders(std::getenv("XDG_CONFIG_HOME"), std::getenv("XDG_DATA_HOME"), home,
                             out, error);
}

InstallPaths install_beside(const std::string& program) {
  // The path has every link resolved, so "bin/.." can be taken away as written.
  std::filesystem::path bin = std::filesystem::path(program).parent_path();
  return {(bin / VELTRANE_SHARE_FROM_BIN).lexically_normal().string(),
          (bin / VELTRANE_GAME_FROM_BIN).lexically_normal().string()};
}

bool find_install(InstallPaths* out, std::string* error) {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0)
    return fail(error, "cannot tell where the game is installed (/proc/self/exe cannot be read)");
  self[n] = '\0';
  *out = install_beside(self);  // the kernel gives the path with every link resolved
  return true;
}

bool copy_default_settings(const InstallPaths& install, const PlayerFolders& folders,
                           std::string* error) {
  if (!make_folder(folders.config, error)) return false;
  for (const SettingsFile& s : SETTINGS_FILES) {
    std::string mine = join(folders.config, s.name), installed = join(install.share, s.name);
    std::string bytes;
    if (present(mine) || install.share.empty() || !is_file(installed)) continue;
    if (!read_file(installed, &bytes)) return fail(error, "cannot read " + installed + ": " + reason());
    if (!create_new_file(mine, bytes, error)) return false;
  }
  return true;
}

bool check_install(const InstallPaths& install, std::string* error) {
  std::string data = join(install.share, "data"), defaults = join(install.share, "config.dat");
  const char* fix = ": the installation is incomplete; install the game again";
  if (!is_folder(data)) return fail(error, "the game's data folder " + data + " is missing" + fix);
  if (!is_file(defaults)) return fail(error, "the default settings " + defaults + " are missing" + fix);
  if (!is_file(install.game) || access(install.game.c_str(), X_OK) != 0)
    return fail(error, "the game's program " + install.game + " is missing" + fix);
  return true;
}

bool prepare_run_folder(const InstallPaths& install, const PlayerFolders& folders,
                        std::string* error) {
  return make_folder(folders.config, error) && make_folder(folders.addons, error) &&
         make_folder(folders.run, error) && link_settings(install, folders, error) &&
         place_link(join(folders.run, "data"), join(install.share, "data"),
                    "the game's data comes from the installation; move it out of the way", error) &&
         link_addons(install, folders, error);
}
