// Point source: characters, weapons, props, routes and objective script steps with labels for
// links, plus the mission's message lines and briefing, compiled to the point and message files.
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "map_source.h"
#include "map_text.h"

namespace {

// Decides what read_value accepts. FIELD_RAW takes -128..127, FIELD_LINK takes the same or an
// @label, and FIELD_BYTE takes up to 255 for a field that is read back as unsigned.
enum FieldUse { FIELD_NONE, FIELD_RAW, FIELD_LINK, FIELD_BYTE };

// One row per point kind the text names: word, kind, key and use of param1 and param2.
struct KindWord {
  const char* word;
  int kind;
  const char* key1;
  FieldUse use1;
  const char* key2;
  FieldUse use2;
};

// clang-format off
constexpr KindWord KIND_WORDS[] = {
  // word             kind  param1                 param2
  {"profile",         0,  "type",    FIELD_RAW,  "team",   FIELD_RAW},
  {"human",           1,  "profile", FIELD_LINK, "route",  FIELD_LINK},
  {"weapon",          2,  "weapon",  FIELD_RAW,  "rounds", FIELD_BYTE},
  {"route",           3,  "action",  FIELD_RAW,  "next",   FIELD_LINK},
  {"article",         5,  "prop",    FIELD_RAW,  "drop",   FIELD_RAW},
  {"human1",          6,  "profile", FIELD_LINK, "route",  FIELD_LINK},
  {"randweapon",      7,  "a",       FIELD_RAW,  "b",      FIELD_RAW},
  {"fork",            8,  "a",       FIELD_LINK, "b",      FIELD_LINK},
  {"success",         10, "p1",      FIELD_RAW,  "next",   FIELD_LINK},
  {"failure",         11, "p1",      FIELD_RAW,  "next",   FIELD_LINK},
  {"wait_killed",     12, "who",     FIELD_LINK, "next",   FIELD_LINK},
  {"wait_arrived",    13, "who",     FIELD_LINK, "next",   FIELD_LINK},
  {"release",         14, "route",   FIELD_LINK, "next",   FIELD_LINK},
  {"wait_destroyed",  15, "prop",    FIELD_LINK, "next",   FIELD_LINK},
  {"wait_delivered",  16, "who",     FIELD_LINK, "next",   FIELD_LINK},
  {"wait_time",       17, "seconds", FIELD_RAW,  "next",   FIELD_LINK},
  {"caption",         18, "line",    FIELD_RAW,  "next",   FIELD_LINK},
  {"join_team",       19, "who",     FIELD_LINK, "next",   FIELD_LINK},
};
// clang-format on

// Route actions by name, in code order (walk 0 .. rush 7).
constexpr const char* ROUTE_ACTIONS[] = {"walk", "run", "watch", "follow",
                                         "hold", "face", "throw", "rush"};
const char* route_action_name(int code) {
  return code >= 0 && code < 8 ? ROUTE_ACTIONS[code] : nullptr;
}
int route_action_code(const std::string& w) {
  for (int c = 0; c < 8; ++c)
    if (w == ROUTE_ACTIONS[c]) return c;
  return -1;
}

// start=0, 1 or 2 on a point gives it the tag at that position, so start=1 means -110.
constexpr int SCRIPT_TAGS[3] = {-100, -110, -120};
constexpr int UNLABELLED_TAG = -1;
// Radians in one degree: a heading of 90 becomes about 1.5708.
constexpr double DEGREE = 0.01745329;

const KindWord* kind_by_word(const std::string& w) {
  for (const KindWord& k : KIND_WORDS)
    if (w == k.word) return &k;
  return nullptr;
}
const KindWord* kind_by_number(int kind) {
  for (const KindWord& k : KIND_WORDS)
    if (k.kind == kind) return &k;
  return nullptr;
}

std::string at_line(int line, const std::string& what) {
  return "line " + std::to_string(line) + ": " + what;
}

// Tags with a fixed use, which take must not hand out to a label: 0 marks the player, -1 a point
// without a label, and the others start scripts.
bool is_reserved_tag(int t) {
  return t == 0 || t == UNLABELLED_TAG || t == SCRIPT_TAGS[0] || t == SCRIPT_TAGS[1] ||
         t == SCRIPT_TAGS[2];
}

// Text after the keyword, one separating blank dropped: message and briefing lines are raw.
std::string rest_of_line(const std::string& line, const std::string& keyword) {
  // The caller has already matched keyword as the first word, so the search finds it. With two
  // blanks after "message", one is dropped and the other stays in the text.
  size_t at = line.find(keyword);
  std::string rest = line.substr(at + keyword.size());
  if (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t')) rest.erase(0, 1);
  return rest;
}

// A parsed point with its unresolved link words, kept until every label is known.
struct PendingPoint {
  SourcePoint p;
  std::string link1, link2;  // "@label" words, "" when the field was a number
};

// For an @label it fills link and leaves field alone; parse_point_source sets the field once the
// tags are known. A number is stored as a signed byte, so rounds=200 becomes -56, and
// write_point_file turns that back into byte 200.
bool read_value(const std::string& key, const std::string& val, FieldUse use, int line,
                int& field, std::string& link, std::string& error) {
  if (use == FIELD_LINK && !val.empty() && val[0] == '@') {
    link = val.substr(1);
    return true;
  }
  int n = 0;
  int lo = -128, hi = use == FIELD_BYTE ? 255 : 127;
  if (!parse_int(val, n) || n < lo || n > hi) {
    error = at_line(line, "'" + key + "' needs a number in " + std::to_string(lo) + ".." +
                              std::to_string(hi) + (use == FIELD_LINK ? " or an @label" : ""));
    return false;
  }
  field = static_cast<int8_t>(n);
  return true;
}

// Expects the kind word, an optional @label, an optional position with heading, then keys and bare
// words. Links and automatic tags stay open here, because a label may be defined further down.
bool read_point_line(const std::vector<std::string>& w, int line, PendingPoint& out,
                     std::string& error) {
  SourcePoint& p = out.p;
  p.line = line;
  const KindWord* kw = kind_by_word(w[0]);
  bool generic = w[0] == "point";
  if (!kw && !generic) {
    error = at_line(line, "unknown word '" + w[0] + "'");
    return false;
  }
  if (kw) p.kind = kw->kind;
  size_t i = 1;
  if (i < w.size() && w[i][0] == '@') p.label = w[i++].substr(1);
  float pos[4] = {0, 0, 0, 0};
  int npos = 0;
  for (; i < w.size() && npos < 4; ++i, ++npos) {
    std::string t = w[i];
    bool radians = npos == 3 && t.size() > 1 && t.back() == 'r';
    if (radians) t.pop_back();
    if (!parse_float(t, pos[npos])) break;
    if (npos == 3 && !radians) pos[3] = static_cast<float>(pos[3] * DEGREE);
  }
  // No position at all is allowed and puts the point at the origin; one or two numbers are
  // refused.
  if (npos != 0 && npos < 3) {
    error = at_line(line, "a position is x y z (and a heading)");
    return false;
  }
  p.x = pos[0], p.y = pos[1], p.z = pos[2], p.yaw = pos[3];
  bool explicit_tag = false;
  for (; i < w.size(); ++i) {
    std::string key = w[i], val;
    size_t eq = key.find('=');
    if (eq != std::string::npos) val = key.substr(eq + 1), key = key.substr(0, eq);
    if (eq == std::string::npos) {
      // Bare words: route actions and flags.
      int code = p.kind == 3 ? route_action_code(key) : -1;
      // "route run" stores 1 in param1. The lookup uses the kind known so far, so on a general
      // point kind=3 has to come before the action word.
      if (code >= 0) {
        p.param1 = code;
      } else if (key == "player") {
        p.tag = 0, explicit_tag = true;
      } else if (key == "drop" && p.kind == 5) {
        p.param2 = 1;
      } else {
        error = at_line(line, "unknown word '" + key + "'");
        return false;
      }
      continue;
    }
    std::string ignored;
    // Read as FIELD_RAW, which never fills the link string, so ignored stays empty.
    if (key == "tag") {
      if (!read_value(key, val, FIELD_RAW, line, p.tag, ignored, error)) return false;
      explicit_tag = true;
    } else if (key == "start") {
      int s = -1;
      if (!parse_int(val, s) || s < 0 || s > 2) {
        error = at_line(line, "start= names script 0, 1 or 2");
        return false;
      }
      p.tag = SCRIPT_TAGS[s], explicit_tag = true;
    } else if (key == "kind" && generic) {
      if (!read_value(key, val, FIELD_RAW, line, p.kind, ignored, error)) return false;
    } else if (key == "p1" || (kw && key == kw->key1)) {
      // The rule follows the kind, not the spelling: p1=@guard works on a human as profile=@guard
      // does. A general point has no row in the table and takes plain numbers.
      FieldUse use = kw ? kw->use1 : FIELD_RAW;
      if (!read_value(key, val, use == FIELD_NONE ? FIELD_RAW : use, line, p.param1, out.link1,
                      error))
        return false;
    } else if (key == "p2" || (kw && key == kw->key2)) {
      FieldUse use = kw ? kw->use2 : FIELD_RAW;
      if (!read_value(key, val, use == FIELD_NONE ? FIELD_RAW : use, line, p.param2, out.link2,
                      error))
        return false;
    } else {
      error = at_line(line, "unknown key '" + key + "'");
      return false;
    }
  }
  // 1000 lies outside the signed byte range that tag= accepts, so it cannot be mistaken for a real
  // tag.
  if (!explicit_tag) p.tag = p.label.empty() ? UNLABELLED_TAG : 1000;  // 1000: assign later
  return true;
}

// Every label gets a tag of its own that nothing else uses, so its point is the first (and only)
// one the game finds for that tag.
bool assign_tags(std::vector<PendingPoint>& pending, std::map<std::string, int>& tag_of,
                 std::string& error) {
  // Tags written in the source are collected first, so that an automatic tag does not clash with
  // one given further down.
  std::set<int> used;
  for (auto& pp : pending)
    if (pp.p.tag != 1000) used.insert(pp.p.tag);
  int next = 1;
  // Hands out 1..127 and then -2 down to -128, skipping used and reserved values, which leaves
  // room for at most 251 labels. If the source uses tag=1, the first label gets 2. The negative
  // search restarts at -2 on each call, so the caller must insert the result into used. 1000 means
  // nothing is left.
  auto take = [&]() {
    while (next <= 127 && (used.count(next) || is_reserved_tag(next))) ++next;
    if (next <= 127) return next++;
    for (int t = -2; t >= -128; --t)
      if (!used.count(t) && !is_reserved_tag(t)) return t;
    return 1000;
  };
  for (auto& pp : pending) {
    if (pp.p.tag == 1000) {
      pp.p.tag = take();
      if (pp.p.tag == 1000) {
        error = at_line(pp.p.line, "no tag left for this label");
        return false;
      }
      used.insert(pp.p.tag);
    }
    // A labelled point with its own tag= keeps that number, and links to the label resolve to it.
    if (!pp.p.label.empty()) {
      if (tag_of.count(pp.p.label)) {
        error = at_line(pp.p.line, "label @" + pp.p.label + " is defined twice");
        return false;
      }
      tag_of[pp.p.label] = pp.p.tag;
    }
  }
  return true;
}

}  // namespace

// A message longer than a line of the message table would run on into the next entry and shift
// every later line; the briefing keeps 799 characters.
bool check_text_limits(const PointSource& src, std::string& error) {
  for (size_t i = 0; i < src.messages.size(); ++i) {
    if (src.messages[i].size() > SOURCE_MESSAGE_CHARS) {
      error = "message " + std::to_string(i) + " is longer than 72 characters";
      return false;
    }
  }
  size_t total = 0;
  // The 2 stands for the line break, which write_briefing_file puts between lines but not after
  // the last; the limit below is raised by 2 to match. Lines of 400 and 397 count as 801 and pass,
  // being 799 when joined.
  for (const std::string& line : src.briefing) total += line.size() + 2;
  if (total > SOURCE_BRIEFING_CHARS + 2) {
    error = "the briefing text is longer than 799 characters";
    return false;
  }
  return true;
}

// Works in three steps: read the lines, give out tags, then replace link words by tags. Splitting
// them lets a point link to a label defined later. On failure out may be partly filled.
bool parse_point_source(const std::string& text, PointSource& out, std::string& error) {
  out = PointSource{};
  std::vector<PendingPoint> pending;
  auto lines = split_lines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    int line = static_cast<int>(i) + 1;
    auto w = split_words(lines[i]);
    if (w.empty()) continue;
    if (w[0] == "message") {
      if (out.messages.size() >= SOURCE_MESSAGE_LINES) {
        error = at_line(line, "more than 16 message lines");
        return false;
      }
      // Taken from the raw line, since the split words have lost their spacing.
      out.messages.push_back(rest_of_line(lines[i], "message"));
      out.message_lines.push_back(line);
    } else if (w[0] == "brief") {
      out.briefing.push_back(rest_of_line(lines[i], "brief"));
      out.briefing_lines.push_back(line);
    } else if (w[0] == "picture") {
      if (w.size() != 2 || out.pictures.size() >= 2) {
        error = at_line(line, "at most two pictures, each one name");
        return false;
      }
      out.pictures.push_back(w[1]);
    } else if (w[0] == "sky") {
      // One digit is required because write_briefing_file stores the sky as a single character.
      if (w.size() != 2 || !parse_int(w[1], out.sky) || out.sky < 0 || out.sky > 9) {
        error = at_line(line, "sky is one digit 0..9");
        return false;
      }
    } else if (w[0] == "encoding") {
      if (w.size() != 2 || w[1] != "cp932") {
        error = at_line(line, "the only encoding is cp932");
        return false;
      }
      out.encoding = w[1];
    } else if (w[0] == "title") {
      // For the reader of the source; the game takes titles from its mission table.
    } else {
      PendingPoint pp;
      if (!read_point_line(w, line, pp, error)) return false;
      pending.push_back(pp);
    }
  }
  if (pending.size() > SOURCE_MAX_POINTS) {
    error = "more than 256 points";
    return false;
  }
  // CP932 text is measured once it is converted (see check_text_limits).
  if (out.encoding.empty() && !check_text_limits(out, error)) return false;
  std::map<std::string, int> tag_of;
  if (!assign_tags(pending, tag_of, error)) return false;
  for (auto& pp : pending) {
    const std::string* links[2] = {&pp.link1, &pp.link2};
    int* fields[2] = {&pp.p.param1, &pp.p.param2};
    for (int k = 0; k < 2; ++k) {
      // An empty link means the field already holds its number or its default.
      if (links[k]->empty()) continue;
      auto it = tag_of.find(*links[k]);
      if (it == tag_of.end()) {
        error = at_line(pp.p.line, "no point is labelled @" + *links[k]);
        return false;
      }
      *fields[k] = it->second;
    }
    out.points.push_back(pp.p);
  }
  return true;
}

// After a 16-bit count, a point takes 20 bytes: four floats and four signed bytes.
// read_point_bytes relies on the same order. Labels are not stored, just the tags they resolved
// to.
std::vector<uint8_t> write_point_file(const PointSource& src) {
  std::vector<uint8_t> out;
  put_u16(out, static_cast<uint16_t>(src.points.size()));
  for (const SourcePoint& p : src.points) {
    put_f32(out, p.x);
    put_f32(out, p.y);
    put_f32(out, p.z);
    put_f32(out, p.yaw);
    const int bytes[4] = {p.kind, p.param1, p.param2, p.tag};
    for (int b : bytes) out.push_back(static_cast<uint8_t>(static_cast<int8_t>(b)));
  }
  return out;
}

// Cuts the count down to the limit and to the complete records present: 50 bytes after the count
// hold two points, even if the count says 5.
bool read_point_bytes(const std::vector<uint8_t>& bytes, PointSource& out, std::string& error) {
  out = PointSource{};
  if (bytes.size() < 2) {
    error = "shorter than the point count";
    return false;
  }
  int count = static_cast<int16_t>(get_u16(bytes.data()));
  if (count < 0) count = 0;
  if (count > SOURCE_MAX_POINTS) count = SOURCE_MAX_POINTS;
  size_t whole = (bytes.size() - 2) / POINT_RECORD_BYTES;
  if (static_cast<size_t>(count) > whole) count = static_cast<int>(whole);
  for (int i = 0; i < count; ++i) {
    const uint8_t* r = &bytes[2 + static_cast<size_t>(i) * POINT_RECORD_BYTES];
    SourcePoint p;
    p.x = get_f32(r), p.y = get_f32(r + 4), p.z = get_f32(r + 8), p.yaw = get_f32(r + 12);
    // The bytes are read as signed, so that 156 comes back as the script tag -100.
    p.kind = static_cast<int8_t>(r[16]);
    p.param1 = static_cast<int8_t>(r[17]);
    p.param2 = static_cast<int8_t>(r[18]);
    p.tag = static_cast<int8_t>(r[19]);
    out.points.push_back(p);
  }
  return true;
}

std::string write_message_file(const PointSource& src) {
  std::string s;
  for (const std::string& m : src.messages) s += m + "\n";
  return s;
}

// Replaces any messages already in out, and silently drops lines beyond the table's size.
void read_message_text(const std::string& text, PointSource& out) {
  out.messages.clear();
  for (const std::string& line : split_lines(text)) {
    if (out.messages.size() >= SOURCE_MESSAGE_LINES) break;
    out.messages.push_back(line);
  }
}

// Writes the two picture names, the sky digit and the text, with "!" in place of a missing second
// picture. The names come from the arguments, not from src.pictures.
std::string write_briefing_file(const PointSource& src, const std::string& picture1,
                                const std::string& picture2) {
  std::string s = picture1 + "\r\n" + (picture2.empty() ? "!" : picture2) + "\r\n";
  s += static_cast<char>('0' + src.sky);
  s += "\r\n";
  for (size_t i = 0; i < src.briefing.size(); ++i) {
    if (i) s += "\r\n";
    s += src.briefing[i];
  }
  return s;
}

// Links are printed as plain tag numbers and every point gets an explicit tag=, so compiling the
// text again assigns no new tags and the links still match.
std::string decompile_points(const PointSource& src) {
  std::string s = "# point file: positions in file units, headings in radians (r)\n";
  for (const std::string& m : src.messages) s += "message " + m + "\n";
  if (!src.messages.empty()) s += "\n";
  for (const SourcePoint& p : src.points) {
    const KindWord* kw = kind_by_number(p.kind);
    s += kw ? kw->word : "point";
    s += " " + float_text(p.x) + " " + float_text(p.y) + " " + float_text(p.z) + " " +
         float_text(p.yaw) + "r";
    if (!kw) {
      s += " kind=" + std::to_string(p.kind) + " p1=" + std::to_string(p.param1) +
           " p2=" + std::to_string(p.param2);
    } else {
      // An action code outside 0..7 has no word and is printed as action=N, which read_point_line
      // also accepts.
      const char* action = p.kind == 3 ? route_action_name(p.param1) : nullptr;
      if (action)
        s += std::string(" ") + action;
      else
        s += std::string(" ") + kw->key1 + "=" + std::to_string(p.param1);
      // Undoes the signed storage, so -56 prints as 200 again.
      int v2 = kw->use2 == FIELD_BYTE ? static_cast<uint8_t>(p.param2) : p.param2;
      s += std::string(" ") + kw->key2 + "=" + std::to_string(v2);
    }
    s += " tag=" + std::to_string(p.tag) + "\n";
  }
  return s;
}

// Returns null for a kind without a row in the table, such as 4 or 9, so callers must check.
const char* point_kind_word(int kind) {
  const KindWord* kw = kind_by_number(kind);
  return kw ? kw->word : nullptr;
}

const char* route_action_word(int code) { return route_action_name(code); }
