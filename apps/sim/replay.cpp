/*
 * Turns a recorded game into text and back, and drives the recording and the playback. While a
 * game is recorded, record_input, record_after_frame and record_end fill a Replay in that order
 * around each frame; format_replay then writes it and save_replay stores it. Going the other way,
 * load_replay hands the text to parse_replay, which walks it line by line through a Reader and
 * stops at the first fault. Playback keeps cursors into that Replay: play_input has to run before
 * a frame and check_after_frame after it, because the digest is computed from the live game
 * globals.
 */
#include "replay.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "characters/bullets.h"
#include "characters/human.h"
#include "flow/game_states.h"
#include "flow/missions.h"
#include "flow/objectives.h"
#include "platform/files.h"
#include "platform/input.h"

namespace {

const char MAGIC[] = "veltrane-replay";
constexpr int PICTURE_W = 640;
constexpr int PICTURE_H = 480;
constexpr size_t MAX_REPLAY_BYTES = 512u << 20;  // far beyond any real game; a bound for bad files

// ---- reading -------------------------------------------------------------------------------

struct Reader {
  // Borrowed, like error below: both must outlive the Reader and be set before the first next_line
  // or fail.
  const std::string* text;
  size_t pos = 0;
  int line_number = 0;
  std::string line;
  std::string* error;
};

// Moves to the next line and counts it, so line_number is 1 after the first call. A closing
// newline yields no extra empty line ("a\n" is one line), and a last line without a newline still
// counts. One trailing '\r' is dropped, so files with CRLF endings read the same.
bool next_line(Reader& r) {
  if (r.pos >= r.text->size()) return false;
  size_t end = r.text->find('\n', r.pos);
  bool cut = end == std::string::npos;
  if (cut) end = r.text->size();
  r.line.assign(*r.text, r.pos, end - r.pos);
  if (!r.line.empty() && r.line.back() == '\r') r.line.pop_back();
  r.pos = cut ? end : end + 1;
  ++r.line_number;
  return true;
}

// Returns false so that a parser can report and leave in one statement. The message carries the
// number of the line last read, unless the caller moved it on first.
bool fail(Reader& r, const char* what) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "line %d: %s", r.line_number, what);
  *r.error = buf;
  return false;
}

// Splits at single spaces; the line is ours, so no other white space is expected.
std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> words;
  size_t p = 0;
  // The <= matters: an empty line gives one empty word, so callers may use element 0 without a
  // test. A trailing or doubled space also gives an empty word, which parse_body rejects as an
  // empty change or a bad field.
  while (p <= line.size()) {
    size_t q = line.find(' ', p);
    if (q == std::string::npos) q = line.size();
    words.push_back(line.substr(p, q - p));
    p = q + 1;
  }
  return words;
}

bool parse_long(const std::string& s, long lo, long hi, long* out) {
  // strtol would skip leading white space and take a '+', so the first character is checked here.
  // This keeps "+ 65" or "++65" from passing as a key change.
  if (s.empty() || !(std::isdigit((unsigned char)s[0]) || (s[0] == '-' && s.size() > 1))) return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  // *end catches trailing characters and errno catches values too large for a long. On failure
  // *out is left untouched.
  if (*end || errno || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// Lower case only, matching what append_hex writes; 'A' to 'F' give -1 and so fail the parse.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool parse_digest(const std::string& s, uint64_t* out) {
  if (s.size() != 16) return false;
  uint64_t v = 0;
  for (char c : s) {
    int h = hex_value(c);
    if (h < 0) return false;
    v = v << 4 | (uint64_t)h;
  }
  *out = v;
  return true;
}

// The digits are the bytes of ConfigData in memory order, high half first, so "2f" becomes 0x2f. A
// change to that struct's size or layout therefore changes what a stored replay means. The bytes
// are gathered in a local array first, so a bad digit leaves *out unchanged.
bool parse_settings(const std::string& s, ConfigData* out) {
  if (s.size() != 2 * sizeof(ConfigData)) return false;
  uint8_t bytes[sizeof(ConfigData)];
  for (size_t i = 0; i < sizeof bytes; ++i) {
    int hi = hex_value(s[2 * i]), lo = hex_value(s[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes[i] = (uint8_t)(hi << 4 | lo);
  }
  std::memcpy(out, bytes, sizeof bytes);
  return true;
}

// "KEYWORD VALUE..." with the keyword expected at this point of the header.
bool header_line(Reader& r, const char* keyword, std::string* rest) {
  if (!next_line(r)) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "the file is cut short: no \"%s\" line", keyword);
    // The missing line would have come after the last one read, so the count is moved on to name
    // that place.
    ++r.line_number;
    return fail(r, buf);
  }
  size_t n = std::strlen(keyword);
  // The n + 2 asks for a space and at least one character of value: "seed 7" passes with n = 4,
  // while "seed " and "seeds 7" fail.
  if (r.line.compare(0, n, keyword) != 0 || r.line.size() < n + 2 || r.line[n] != ' ') {
    char buf[96];
    std::snprintf(buf, sizeof buf, "expected \"%s ...\"", keyword);
    return fail(r, buf);
  }
  *rest = r.line.substr(n + 1);
  return true;
}

// The header lines have one fixed order and are read in it. Fields are stored as they are read, so
// a failure further down leaves replay partly filled.
bool parse_header(Reader& r, Replay& replay) {
  std::string rest;
  // sizeof MAGIC counts the closing NUL, so the name is sizeof MAGIC - 1 = 15 characters long. The
  // second test makes a space follow it, so a longer word that merely starts with the name is
  // refused.
  if (!next_line(r) || r.line.compare(0, sizeof MAGIC - 1, MAGIC) != 0 ||
      (r.line.size() > sizeof MAGIC - 1 && r.line[sizeof MAGIC - 1] != ' '))
    return fail(r, "not a replay file (no \"veltrane-replay\" line)");
  long v = 0;
  // Position 16 is just past the name and its space. With the bare 15-character name, substr(16)
  // would throw, so the position is clamped to the line's length; the empty string then fails as a
  // version.
  if (!parse_long(r.line.substr(std::min(r.line.size(), sizeof MAGIC)), 0, INT_MAX, &v))
    return fail(r, "the format version is not a number");
  if (v != REPLAY_VERSION) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "replay format version %ld; this runner plays version %d", v,
                  REPLAY_VERSION);
    return fail(r, buf);
  }
  if (!header_line(r, "seed", &rest)) return false;
  if (!parse_long(rest, 0, 4294967295L, &v)) return fail(r, "the seed is not a number 0 .. 4294967295");
  replay.seed = (unsigned)v;
  if (!header_line(r, "mission", &rest)) return false;
  if (rest == "start") {
    replay.kind = REPLAY_START;
  } else if (rest.compare(0, 4, "row ") == 0) {
    if (!parse_long(rest.substr(4), 0, INT_MAX, &v)) return fail(r, "the mission row is not a number");
    replay.kind = REPLAY_ROW;
    replay.row = (int)v;
  } else if (rest.compare(0, 6, "addon ") == 0 && rest.size() > 6) {
    replay.kind = REPLAY_ADDON;
    replay.addon = rest.substr(6);
  } else {
    return fail(r, "expected \"mission start\", \"mission row R\" or \"mission addon NAME\"");
  }
  if (!header_line(r, "files", &rest)) return false;
  if (!parse_digest(rest, &replay.files_digest)) return fail(r, "the files digest is not 16 hex digits");
  if (!header_line(r, "settings", &rest)) return false;
  if (!parse_settings(rest, &replay.settings)) return fail(r, "the settings are not 94 hex digits");
  return true;
}

// Expects w to hold at least two characters, which parse_body checks before the call. pointer_seen
// and key_seen belong to one input line, and since a frame has at most one such line they cover
// the whole frame.
bool parse_change(Reader& r, Replay& replay, int frame, const std::string& w, bool* pointer_seen,
                  bool key_seen[256]) {
  long v = 0;
  if (w[0] == '+' || w[0] == '-') {
    if (!parse_long(w.substr(1), 1, 255, &v)) return fail(r, "a key code is not 1 .. 255");
    if (key_seen[v]) return fail(r, "a key changes twice in one frame");
    key_seen[v] = true;
    replay.keys.push_back({frame, (uint8_t)v, w[0] == '+'});
    return true;
  }
  if (w[0] != '@') return fail(r, "a change is not +KEY, -KEY or @X,Y");
  size_t comma = w.find(',');
  long x = 0, y = 0;
  // For "@320,240" the comma is at 4, so the two pieces are substr(1, 3) = "320" and substr(5) =
  // "240". The npos test must come first, as the other two build on comma.
  if (comma == std::string::npos || !parse_long(w.substr(1, comma - 1), 0, PICTURE_W - 1, &x) ||
      !parse_long(w.substr(comma + 1), 0, PICTURE_H - 1, &y))
    return fail(r, "a pointer is not @X,Y inside the 640 x 480 picture");
  if (*pointer_seen) return fail(r, "two pointers in one frame");
  *pointer_seen = true;
  replay.pointers.push_back({frame, (int)x, (int)y});
  return true;
}

// Succeeds only through the "end" line; running out of text is an error, which is how a file cut
// off between lines is noticed.
bool parse_body(Reader& r, Replay& replay) {
  // One counter for each kind, so that an input line and a digest line may share a frame. Frames
  // begin at 1, so 0 lets the first one through.
  int last_input = 0, last_digest = 0;
  bool have_result = false;
  while (next_line(r)) {
    std::vector<std::string> w = words_of(r.line);
    const std::string& kind = w[0];
    if (kind == "end") {
      long v = 0;
      if (w.size() != 2 || !parse_long(w[1], 0, REPLAY_MAX_FRAMES, &v))
        return fail(r, "expected \"end FRAMES\"");
      replay.frames = (int)v;
      if (!have_result) return fail(r, "no \"result\" line before the end");
      // The frame count is known only here, so this limit can't be checked while the earlier lines
      // are read. A blank line after "end" is also refused just below.
      if (last_input > replay.frames || last_digest > replay.frames)
        return fail(r, "input or digests past the last frame");
      if (next_line(r)) return fail(r, "something follows the \"end\" line");
      return true;
    }
    if (have_result) return fail(r, "only \"end\" may follow the result");
    if (kind == "result") {
      if (r.line.size() < 8) return fail(r, "an empty result");
      // Cut from the raw line, not from the split words, so spaces inside the result are kept.
      // "result " is 7 characters, hence the minimum length of 8.
      replay.result = r.line.substr(7);
      have_result = true;
      continue;
    }
    long frame = 0;
    if (kind != "f" && kind != "d") return fail(r, "expected an \"f\", \"d\", \"result\" or \"end\" line");
    if (w.size() < 2 || !parse_long(w[1], 1, REPLAY_MAX_FRAMES, &frame))
      return fail(r, "the frame is not a number 1 .. 100000000");
    if (w.size() < 3) return fail(r, kind == "f" ? "an input line without changes" : "a digest line without a digest");
    // A reference, so the assignment below moves the counter of the right kind. Frames must
    // strictly rise within a kind, which keeps the vectors in the frame order that playback and
    // format_replay rely on.
    int& last = kind == "f" ? last_input : last_digest;
    if (frame <= last) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "frame %ld is out of order (after frame %d)", frame, last);
      return fail(r, buf);
    }
    last = (int)frame;
    if (kind == "d") {
      uint64_t digest = 0;
      if (w.size() != 3 || !parse_digest(w[2], &digest)) return fail(r, "the digest is not 16 hex digits");
      replay.digests.push_back({(int)frame, digest});
      continue;
    }
    bool pointer_seen = false;
    bool key_seen[256] = {};
    for (size_t i = 2; i < w.size(); ++i) {
      if (w[i].size() < 2) return fail(r, "an empty change");
      if (!parse_change(r, replay, (int)frame, w[i], &pointer_seen, key_seen)) return false;
    }
  }
  ++r.line_number;
  return fail(r, "the file is cut short: no \"end\" line");
}

// Highest digit first and padded with zeros, since the parsers insist on an exact length: 0x0a
// with 2 digits gives "0a".
void append_hex(std::string& out, uint64_t v, int digits) {
  static const char hex[] = "0123456789abcdef";
  for (int i = digits - 1; i >= 0; --i) out += hex[(v >> (4 * i)) & 15];
}

uint64_t digest_file(uint64_t d, const char* path) {
  // The + 1 takes in the closing NUL, which separates the path from what follows. The path is thus
  // part of the digest, and the same contents under another name give another value.
  d = fnv1a(d, path, std::strlen(path) + 1);
  FILE* f = open_game_file(path, "rb");
  // This byte tells a missing file from an empty one. A missing file is no error here, it simply
  // gives its own digest.
  uint8_t present = f ? 1 : 0;
  d = fnv1a(d, &present, 1);
  if (!f) return d;
  uint8_t buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) d = fnv1a(d, buffer, got);
  std::fclose(f);
  return d;
}

// The message file beside a point file: the same name ending in "msg", as the loader finds it.
std::string message_path_of(const std::string& point_path) {
  std::string p = point_path;
  if (p.size() >= 3) p.replace(p.size() - 3, 3, "msg");
  return p;
}

// Hashes the value's bytes as they lie in memory, so T must have no padding, and the result
// depends on the type's size and byte order.
template <typename T>
uint64_t mix(uint64_t d, T value) {
  return fnv1a(d, &value, sizeof value);
}

}  // namespace

uint64_t fnv1a(uint64_t digest, const void* data, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  // Unsigned overflow wraps at 64 bits, as FNV-1a needs. Hashing two blocks in turn gives the same
  // value as hashing them joined, and size 0 returns digest unchanged.
  for (size_t i = 0; i < size; ++i) digest = (digest ^ p[i]) * 1099511628211ull;
  return digest;
}

bool parse_replay(const std::string& text, Replay& replay, std::string& error) {
  replay = Replay();
  Reader r;
  r.text = &text;
  r.error = &error;
  // strtol stops at a NUL, so parse_long would take "12", NUL, "x" for 12. Refusing NULs up front
  // lets the parsers treat each line as a plain C string.
  if (text.find('\0') != std::string::npos) {
    error = "not a replay file (it holds NUL bytes)";
    return false;
  }
  return parse_header(r, replay) && parse_body(r, replay);
}

bool load_replay(const char* path, Replay& replay, std::string& error) {
  FILE* f = std::fopen(path, "rb");
  if (!f) {
    error = std::string(path) + ": cannot be read";
    return false;
  }
  std::string text;
  char buffer[65536];
  size_t got;
  // The size test follows the read, so text can pass the limit by at most one buffer before the
  // loop ends and the file is refused.
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0 && text.size() <= MAX_REPLAY_BYTES)
    text.append(buffer, got);
  std::fclose(f);
  if (text.size() > MAX_REPLAY_BYTES) {
    error = std::string(path) + ": too large for a replay";
    return false;
  }
  if (parse_replay(text, replay, error)) return true;
  error = std::string(path) + ": " + error;
  return false;
}

// Has to stay the exact counterpart of parse_header and parse_body, in line order as well as in
// number formats. The result must be non-empty and free of newlines to be read back.
std::string format_replay(const Replay& replay) {
  std::string out;
  char buf[128];
  std::snprintf(buf, sizeof buf, "%s %d\nseed %u\n", MAGIC, REPLAY_VERSION, replay.seed);
  out += buf;
  if (replay.kind == REPLAY_ROW) {
    std::snprintf(buf, sizeof buf, "mission row %d\n", replay.row);
    out += buf;
  } else if (replay.kind == REPLAY_ADDON) {
    out += "mission addon " + replay.addon + "\n";
  } else {
    out += "mission start\n";
  }
  out += "files ";
  append_hex(out, replay.files_digest, 16);
  out += "\nsettings ";
  const uint8_t* settings = reinterpret_cast<const uint8_t*>(&replay.settings);
  for (size_t i = 0; i < sizeof(ConfigData); ++i) append_hex(out, settings[i], 2);
  out += "\n";
  // Input and digest lines merged in frame order; a frame's input comes before its digest.
  size_t k = 0, p = 0, d = 0;
  // A merge with three cursors. Each pass finds the smallest frame still waiting and writes all
  // that belongs to it, so at least one cursor moves. With keys at 3 and 3, a pointer at 7 and a
  // digest at 7, the lines are "f 3", "f 7" and "d 7". It needs each vector in frame order.
  while (k < replay.keys.size() || p < replay.pointers.size() || d < replay.digests.size()) {
    int frame = INT_MAX;
    if (k < replay.keys.size()) frame = std::min(frame, replay.keys[k].frame);
    if (p < replay.pointers.size()) frame = std::min(frame, replay.pointers[p].frame);
    if (d < replay.digests.size()) frame = std::min(frame, replay.digests[d].frame);
    bool keys_now = k < replay.keys.size() && replay.keys[k].frame == frame;
    bool pointer_now = p < replay.pointers.size() && replay.pointers[p].frame == frame;
    if (keys_now || pointer_now) {
      std::snprintf(buf, sizeof buf, "f %d", frame);
      out += buf;
      for (; k < replay.keys.size() && replay.keys[k].frame == frame; ++k) {
        std::snprintf(buf, sizeof buf, " %c%d", replay.keys[k].down ? '+' : '-', replay.keys[k].vk);
        out += buf;
      }
      // One pointer at most goes on the line. A second one for the same frame would start another
      // "f" line with that frame, which parse_body refuses.
      if (pointer_now) {
        std::snprintf(buf, sizeof buf, " @%d,%d", replay.pointers[p].x, replay.pointers[p].y);
        out += buf;
        ++p;
      }
      out += "\n";
    }
    if (d < replay.digests.size() && replay.digests[d].frame == frame) {
      std::snprintf(buf, sizeof buf, "d %d ", frame);
      out += buf;
      append_hex(out, replay.digests[d].digest, 16);
      out += "\n";
      ++d;
    }
  }
  out += "result " + replay.result + "\n";
  std::snprintf(buf, sizeof buf, "end %d\n", replay.frames);
  out += buf;
  return out;
}

bool save_replay(const char* path, const Replay& replay, std::string& error) {
  std::string text = format_replay(replay);
  // Written beside and renamed into place, so a failed write never leaves half a replay.
  std::string temp = std::string(path) + ".part";
  FILE* f = std::fopen(temp.c_str(), "wb");
  bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // Buffered data may reach the disk only at the close, so a full disk can show up here even after
  // fwrite reported success. The file must also be closed before it is renamed.
  if (f && std::fclose(f) != 0) ok = false;
  if (ok && std::rename(temp.c_str(), path) != 0) ok = false;
  if (!ok) {
    std::remove(temp.c_str());
    error = std::string(path) + ": cannot be written: " + std::strerror(errno);
  }
  return ok;
}

uint64_t mission_files_digest(ReplayMissionKind kind, int row, int addon_index) {
  uint64_t d = FNV_OFFSET;
  if (kind == REPLAY_ADDON) {
    // With no such mission the bare FNV_OFFSET comes back, here and for a row out of range. The
    // order in which the files are hashed is part of the result.
    if (addon_index < 0 || addon_index >= addon_count) return d;
    d = digest_file(d, addon_paths[addon_index]);
    d = digest_file(d, addon_block_path);
    d = digest_file(d, addon_point_path);
    return digest_file(d, message_path_of(addon_point_path).c_str());
  }
  if (kind == REPLAY_START) row = OPENING_ROW;
  if (row < 0 || row >= MISSION_ROWS) return d;
  const MissionEntry& m = missions[row];
  std::string base = std::string(m.dir) + m.point_base;
  d = digest_file(d, (std::string(m.dir) + "temp.bd1").c_str());
  d = digest_file(d, (base + ".pd1").c_str());
  d = digest_file(d, (base + ".msg").c_str());
  return digest_file(d, (base + ".txt").c_str());
}

// Values go in one at a time, the narrower ones widened to int. Adding, dropping or reordering a
// field changes the result, so digests in replays already recorded would no longer match. Floats
// count by their bits: the smallest rounding difference shows.
uint64_t game_state_digest() {
  uint64_t d = FNV_OFFSET;
  // Field by field: the record's padding bytes are not part of the state.
  for (const Human& h : humans) {
    for (float v : {h.x, h.y, h.z, h.yaw, h.tilt, h.pitch, h.kick, h.body_yaw, h.vel_y, h.vel_x,
                    h.vel_z, h.yaw_rate, h.pitch_rate})
      d = mix(d, v);
    for (int v : {(int)h.anim_frame, (int)h.anim_step, (int)h.move_kind, (int)h.state,
                  (int)h.state_timer, (int)h.type, (int)h.team, (int)h.hit_points, (int)h.slot,
                  (int)h.fire_delay, (int)h.spread, (int)h.move_spread, (int)h.weapon[0],
                  (int)h.weapon[1], (int)h.magazine[0], (int)h.magazine[1], (int)h.reserve[0],
                  (int)h.reserve[1], (int)h.control, (int)h.skill, (int)h.route_point,
                  (int)h.hit_from})
      d = mix(d, v);
  }
  for (int v : {player, game_state, mission_result, mission_frames, (int)shots_fired,
                (int)shots_hit, (int)pellet_hits, (int)head_shots, (int)pellet_head_shots,
                (int)kills})
    d = mix(d, v);
  return d;
}

int find_addon_by_name(const std::string& name) {
  for (int i = 0; i < addon_count; ++i)
    if (name == addon_names[i]) return i;
  return -1;
}

// Works on the text and removes the field along with one comma, so the rest stays well formed.
// {"a":1, "frames_last_second":60, "b":2} loses the comma before the field and becomes {"a":1,
// "b":2}. When the field comes first, the comma and spaces after it go instead.
std::string machine_free_result(const std::string& json) {
  const char key[] = "\"frames_last_second\":";
  size_t at = json.find(key);
  if (at == std::string::npos) return json;
  size_t end = at + sizeof key - 1;
  while (end < json.size() && (json[end] == ' ' || json[end] == '-' || std::isdigit((unsigned char)json[end])))
    ++end;
  size_t start = at;
  size_t before = json.find_last_not_of(' ', at == 0 ? 0 : at - 1);
  if (before != std::string::npos && json[before] == ',') {
    start = before;
  } else if (end < json.size() && json[end] == ',') {
    ++end;
    while (end < json.size() && json[end] == ' ') ++end;
  }
  return json.substr(0, start) + json.substr(end);
}

void record_input(ReplayRecorder& rec, int frame, const uint8_t keys[256], int x, int y) {
  for (int vk = 1; vk < 256; ++vk) {
    bool down = (keys[vk] & 0x80) != 0;
    // Compared with the recorder's own copy, which starts with all keys up, so a key already held
    // in the first frame is recorded as going down. Only bit 0x80 counts; the other bits of the
    // snapshot are ignored.
    if (down == ((rec.keys[vk] & 0x80) != 0)) continue;
    rec.keys[vk] = down ? 0x80 : 0;
    rec.replay.keys.push_back({frame, (uint8_t)vk, down});
  }
  // The comparison is with where the last frame left the pointer, not with what it read. If frame
  // 5 reads 330,240 and puts the pointer back to 320,240, then reading 330,240 again in frame 6 is
  // a new entry, while reading 320,240 is none.
  if (x != rec.pointer_x || y != rec.pointer_y) rec.replay.pointers.push_back({frame, x, y});
  rec.pointer_x = x;
  rec.pointer_y = y;
}

void record_after_frame(ReplayRecorder& rec, int frame, int left_x, int left_y) {
  rec.pointer_x = left_x;
  rec.pointer_y = left_y;
  if (frame % REPLAY_DIGEST_PERIOD == 0) rec.replay.digests.push_back({frame, game_state_digest()});
}

void record_end(ReplayRecorder& rec, int frames, const std::string& result) {
  rec.replay.frames = frames;
  // Skipped when the periodic digest already covers the last frame: 250 frames give digests at
  // 100, 200 and 250, but 300 frames give just one at 300. parse_body would refuse a repeated
  // frame, or a frame 0.
  if (frames > 0 && (rec.replay.digests.empty() || rec.replay.digests.back().frame != frames))
    rec.replay.digests.push_back({frames, game_state_digest()});
  rec.replay.result = result;
}

void start_playback(ReplayPlayer& player, const Replay& replay) {
  player = ReplayPlayer();
  // Only the address is kept, so the replay must outlive the player and stay unchanged while it
  // plays.
  player.replay = &replay;
}

void play_input(ReplayPlayer& pl, int frame) {
  const Replay& r = *pl.replay;
  // The <= lets playback catch up if frames were skipped. The cursor only moves forward, so each
  // change is applied once, and asking for an earlier frame again does nothing.
  for (; pl.next_key < r.keys.size() && r.keys[pl.next_key].frame <= frame; ++pl.next_key)
    input_script_key(r.keys[pl.next_key].vk, r.keys[pl.next_key].down);
  for (; pl.next_pointer < r.pointers.size() && r.pointers[pl.next_pointer].frame <= frame;
       ++pl.next_pointer)
    input_script_pointer(r.pointers[pl.next_pointer].x, r.pointers[pl.next_pointer].y);
}

bool check_after_frame(ReplayPlayer& pl, int frame) {
  const Replay& r = *pl.replay;
  bool same = true;
  for (; pl.next_digest < r.digests.size() && r.digests[pl.next_digest].frame <= frame; ++pl.next_digest) {
    // A digest of an earlier frame is passed over, as the state it describes is gone. The frame
    // test comes first, so the whole state is hashed only on frames that have a digest.
    if (r.digests[pl.next_digest].frame != frame || r.digests[pl.next_digest].digest == game_state_digest())
      continue;
    same = false;
    // Keeps the first differing frame. The return value speaks for this frame alone, so a later
    // call can return true while diverged_at stays set.
    if (!pl.diverged_at) pl.diverged_at = frame;
  }
  return same;
}
