// forge decompile FILE: any block or point file back to map source text.
#include <cstdio>
#include <string>

#include "map_source.h"

namespace {

// Lowers the letters of s but not those of tail, so tail must be given in lower case: "M1.BD1"
// matches ".bd1".
bool ends_with(const std::string& s, const std::string& tail) {
  if (s.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    char a = s[s.size() - tail.size() + i], b = tail[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

}  // namespace

// Returns 0 on success, 1 when the file cannot be read or parsed, and 2 for another extension. The
// file is read first, so an unreadable one gives 1 whatever its extension.
int decompile_command(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!read_file_bytes(path, bytes)) {
    std::fprintf(stderr, "forge: cannot read %s\n", path.c_str());
    return 1;
  }
  std::string error, text;
  if (ends_with(path, ".bd1")) {
    BlockSource map;
    if (!read_block_file(bytes, map, error)) {
      std::fprintf(stderr, "forge: %s: %s\n", path.c_str(), error.c_str());
      return 1;
    }
    text = decompile_blocks(map);
  } else if (ends_with(path, ".pd1")) {
    PointSource points;
    if (!read_point_bytes(bytes, points, error)) {
      std::fprintf(stderr, "forge: %s: %s\n", path.c_str(), error.c_str());
      return 1;
    }
    // The game finds the messages by replacing the last three characters with "msg".
    std::string msg_path = path.substr(0, path.size() - 3) + "msg";
    std::vector<uint8_t> msg;
    // The message file is optional: without it the points are still printed, just with no message
    // lines.
    if (read_file_bytes(msg_path, msg)) read_message_text(std::string(msg.begin(), msg.end()), points);
    text = decompile_points(points);
  } else {
    std::fprintf(stderr, "forge: decompile reads .bd1 and .pd1 files\n");
    return 2;
  }
  // Written by length, so a zero byte inside a message does not cut the output short.
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
