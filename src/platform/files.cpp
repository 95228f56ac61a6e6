/*
 * Turns a game path into the name it has on disk and opens that. resolve_game_path tries the path
 * as spelled once its separators are changed, and walks its components when that finds nothing.
 * open_game_file goes through it first, so even a writing mode creates no new file.
 */
#include "platform/files.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

namespace {

bool exists(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}

// Finds the entry of `dir` whose name equals `name` ignoring letter case.
bool find_case_insensitive(const std::string& dir, const std::string& name, std::string& found) {
  // An empty `dir` is the start of a relative path, so the current directory is read.
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  bool ok = false;
  while (dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      ok = true;
      break;
    }
  }
  closedir(d);
  return ok;
}

std::string with_forward_slashes(const char* path) {
  std::string p(path);
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

}  // namespace

bool resolve_game_path(const char* path, char* out, int out_size) {
  if (!path || !out || out_size <= 0) return false;
  std::string p = with_forward_slashes(path);
  std::string resolved;
  if (exists(p)) {
    resolved = p;
  } else {
    // Walk the components, matching each one without regard to case.
    std::string cur = (!p.empty() && p[0] == '/') ? "/" : "";
    size_t pos = cur.size();
    bool ok = true;
    // For "a/b" (size 3) `pos` goes 0, 2, 4, and 4 ends the walk.
    while (pos <= p.size()) {
      size_t next = p.find('/', pos);
      if (next == std::string::npos) next = p.size();
      std::string part = p.substr(pos, next - pos);
      pos = next + 1;
      if (part.empty()) continue;
      std::string candidate = cur.empty() ? part : (cur.back() == '/' ? cur + part : cur + "/" + part);
      // A component that exists as spelled is kept, so an exact match wins over one differing in
      // case.
      if (part != "." && part != ".." && !exists(candidate)) {
        std::string found;
        if (!find_case_insensitive(cur, part, found)) {
          ok = false;
          break;
        }
        candidate = cur.empty() ? found : (cur.back() == '/' ? cur + found : cur + "/" + found);
      }
      cur = candidate;
    }
    if (!ok || !exists(cur)) return false;
    resolved = cur;
  }
  // The NUL needs a byte too: 1024 bytes hold at most 1023 characters.
  if ((int)resolved.size() >= out_size) return false;
  std::memcpy(out, resolved.c_str(), resolved.size() + 1);
  return true;
}

FILE* open_game_file(const char* path, const char* mode) {
  char resolved[1024];
  if (!resolve_game_path(path, resolved, sizeof resolved)) return nullptr;
  struct stat st;
  // Directories resolve as well, but are refused here.
  if (stat(resolved, &st) != 0 || S_ISDIR(st.st_mode)) return nullptr;
  return std::fopen(resolved, mode);
}
