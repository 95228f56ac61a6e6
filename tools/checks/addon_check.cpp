/*
 * Checks add-ons and turns what it finds into a list of findings, printed as text or JSON.
 * check_command gathers the .mif paths and hands each to check_addon, which changes into the game
 * folder so that relative names resolve there, and changes back afterwards. Inside, the .mif is
 * read line by line into a Mif, and its fields then lead to the prop file, pictures, block file,
 * point file and message file, with each step adding to one Check. The block file has to come
 * before the point file, because the rules about standing on blocks need a loaded map. The current
 * directory and the loaded block map belong to the whole process, so two checks cannot run at the
 * same time.
 */
#include "addon_check.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "message_text.h"
#include "content_checks.h"
#include "flow/briefing.h"
#include "flow/missions.h"
#include "flow/mission_load.h"
#include "objects/articles.h"
#include "platform/audio.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/refusal.h"
#include "platform/xmesh.h"
#include "shell/messages.h"
#include "state/map_points.h"
#include "world/block_map.h"

namespace fs = std::filesystem;

namespace {

// Sizes as the game's loaders have them.
constexpr size_t MAX_PICTURE_FILE = 64u << 20;  // the texture loader's limit
// These sizes are whole buffers, terminator included, so a line keeps at most size - 1 characters.
// They decide where an overlong line is split, and so which field its remainder lands in.
constexpr int MIF_LINE_SIZE = 256;              // the .mif's own lines and the prop file's
constexpr int MIF_FIELD_SIZE = ADDON_FIELD_SIZE;  // title, block and point file lines
constexpr int MIF_FIRST_TEXT_LINE = 10;
constexpr int PROP_LINES = 6;
// Used only in the wording of a message; whether a sky exists is decided by looking for its file.
constexpr int SKY_PICTURES = 5;
// The texture names are followed by a 16-bit count, which therefore sits at BLOCK_HEADER - 2,
// where check_records reads it.
constexpr int BLOCK_HEADER = BLOCK_TEXTURES * BLOCK_TEXTURE_NAME_SIZE + 2;

// Passed by reference through all the checks. Findings stay in the order they were added, and
// nothing is removed or merged.
struct Check {
  std::string game;  // the game folder as given, to name the files in it
  std::vector<Finding> out;

  void add(RuleSeverity s, const std::string& file, int line, const std::string& what) {
    // The two -1 values stand for no point and no block; findings_json leaves negative ones out.
    // Findings about a point or block are pushed to out directly instead.
    out.push_back({s, file, line, -1, -1, what});
  }
  // A file of the game folder by the path resolve_game_path gave.
  std::string shown(const std::string& resolved) const {
    // Checks run inside the game folder, so a relative path needs the folder put back to make
    // sense to the user: with game "g", "./addon/a.bmp" becomes "g/addon/a.bmp". Absolute paths,
    // and all paths when game is ".", need no prefix.
    fs::path p = fs::path(resolved).lexically_normal();
    if (p.is_absolute() || game == ".") return p.string();
    return (fs::path(game) / p).lexically_normal().string();
  }
};

// A file a line names, found as the game finds it.
struct Found {
  // False with a non-empty resolved means the path leads to something other than a regular file,
  // such as a folder. check_listing depends on that difference.
  bool exists = false;
  std::string resolved;  // the path the game opens
};

std::string forward(const std::string& path) {
  std::string p = path;
  std::replace(p.begin(), p.end(), '\\', '/');
  return p;
}

// The result is relative to the current directory, so it holds only while the check is inside the
// game folder. A path that does not resolve gives exists false and an empty resolved.
Found find(const std::string& game_path) {
  Found f;
  char resolved[1024];
  if (!resolve_game_path(game_path.c_str(), resolved, sizeof resolved)) return f;
  f.exists = fs::is_regular_file(resolved);
  f.resolved = resolved;
  return f;
}

// One line as the game reads it with a buffer of `size`: the line feed removed. `cut` when the
// line was longer than the buffer: the game then takes the rest as the next line.
struct TextLine {
  // line is where the text starts in the file, and read stays false once the file has ended, which
  // tells a missing line from an empty one.
  std::string text;
  int line = 0;
  bool read = false;
  bool cut = false;
};

TextLine read_line(FILE* f, int size, int& physical) {
  std::vector<char> buf(static_cast<size_t>(size));
  TextLine t;
  t.line = physical;
  if (!read_text_line(buf.data(), size, f)) return t;
  t.read = true;
  size_t n = std::strlen(buf.data());
  if (n > 0 && buf[n - 1] == '\n') {
    buf[n - 1] = 0;
    ++physical;
  } else {
    // Without a line feed, either the file ended or the buffer filled up. Looking one character
    // ahead tells them apart, and putting it back leaves the remainder for the next call. A line
    // feed that no longer fitted also counts as a remainder and would be read as an empty line.
    int c = std::getc(f);
    if (c != EOF) std::ungetc(c, f), t.cut = true;
  }
  t.text = buf.data();
  return t;
}

// Accepts blanks, one optional sign, digits and blanks again: " -3 " passes, while "", "-" and
// "3x" fail. The size of the number is not looked at.
bool is_number(const std::string& s) {
  size_t i = s.find_first_not_of(" \t");
  if (i != std::string::npos && (s[i] == '-' || s[i] == '+')) ++i;
  // The cast matters because isdigit is undefined for negative char values, which bytes above 127
  // can be.
  if (i == std::string::npos || i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i])))
    return false;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  return s.find_first_not_of(" \t", i) == std::string::npos;
}

// Judges the text alone and does not touch the disk. Any ".." part counts, even one in the middle
// of the path.
bool leaves_game_folder(const std::string& path) {
  std::string p = forward(path);
  if (!p.empty() && p[0] == '/') return true;
  // Compares whole path parts, so a file name that merely contains two dots, such as "a..b.bmp",
  // is not taken for a step upwards.
  for (const auto& part : fs::path(p))
    if (part == "..") return true;
  return false;
}

// The values index KIND_WORD, so both lists must keep the same order.
enum FileKind { PICTURE, MODEL, SOUND };
const char* const KIND_WORD[] = {"picture", "model", "sound"};

// Whether the reader of its kind takes the file, with its reason when it does not.
bool readable(const std::string& path, FileKind kind, std::string& reason) {
  // reason is set on success too, to the fallback text, so callers must look at the result before
  // using it.
  Refusal why;
  std::vector<uint8_t> bytes;
  bool ok = false;
  if (kind == SOUND) {
    ok = audio_check_wav(path.c_str(), &why);
  } else if (kind == PICTURE) {
    DecodedImage image;
    // The && keeps the decoder from running on bytes that were not read; why then holds the reason
    // of whichever step failed.
    ok = read_game_file(path.c_str(), &bytes, MAX_PICTURE_FILE, &why) &&
         decode_image(bytes.data(), bytes.size(), &image, &why);
  } else {
    XMesh mesh;
    ok = read_game_file(path.c_str(), &bytes, XMESH_MAX_FILE, &why) &&
         parse_xmesh(bytes.data(), bytes.size(), &mesh, &why);
  }
  reason = why.text[0] ? why.text : "the file cannot be read";
  return ok;
}

// A file named on `line` of `naming` (0: the file as a whole), found as the game finds it.
// Returns the path the game opens, "" when it is missing. `role` says what it is for, `broken`
// what a player meets when it is missing.
std::string locate(Check& c, const std::string& naming, int line, const std::string& path,
                   const std::string& role, const char* broken, RuleSeverity severity) {
  // An empty line gets its own wording and must be caught before the lookup, since there is no
  // path to put in the message.
  if (path.empty()) {
    c.add(severity, naming, line, role + ": the line names no file: " + broken);
    return "";
  }
  if (leaves_game_folder(path))
    c.add(RULE_WARNING, naming, line,
          role + " " + path + " lies outside the game folder: keep an add-on's files under addon\\");
  // A path outside the game folder has only earned a warning by now. The search goes on, so the
  // same file can also be reported as missing.
  Found f = find(path);
  if (!f.exists) {
    c.add(severity, naming, line, role + " " + path + " is missing: " + broken);
    return "";
  }
  // Backslashes are turned round first, so that the two kinds of slash do not count as a
  // difference in spelling.
  if (forward(path) != f.resolved)
    c.add(RULE_WARNING, naming, line,
          role + " " + path + " is found as " + c.shown(f.resolved) +
              " only by ignoring letter case; name it as the file is named");
  return f.resolved;
}

// As locate, and then the file must be taken by the game's reader of its kind.
std::string check_named(Check& c, const std::string& naming, int line, const std::string& path,
                        const std::string& role, FileKind kind, const char* broken,
                        RuleSeverity severity = RULE_ERROR) {
  // An empty result has already been reported by locate, so the reader is skipped and one fault
  // gives one finding. A file that exists but is refused is still returned, which lets the caller
  // list it among the add-on's files.
  std::string resolved = locate(c, naming, line, path, role, broken, severity);
  std::string reason;
  if (!resolved.empty() && !readable(resolved, kind, reason))
    c.add(severity, c.shown(resolved), 0,
          message_text("the %s reader refuses it: %s (%s of %s%s: %s)", KIND_WORD[kind], reason.c_str(),
                 role.c_str(), naming.c_str(), line ? message_text(":%d", line).c_str() : "", broken));
  return resolved;
}

// --- the .mif -------------------------------------------------------------------------------

struct Mif {
  // Each is kept as a TextLine rather than a plain string, so that later checks can name the line
  // even after an overlong one has shifted the fields.
  TextLine name, title, blocks, points, sky, flags, prop, picture[2];
  // Held in a PointSource so that check_texts_fit can judge the briefing in the same way as the
  // messages.
  PointSource briefing;  // its text lines, with their lines in the .mif
  bool complete = false;
};

void note_cut(Check& c, const std::string& mif, const TextLine& t, int size) {
  if (t.cut)
    c.add(RULE_ERROR, mif, t.line,
          message_text("this line is longer than the %d characters the game reads: the rest is taken "
                 "as the next line, and every line after it moves down one",
                 size - 1));
}

// Reads the lines in the order, and with the buffers, that the briefing reads them.
Mif read_mif(Check& c, const std::string& shown, FILE* f) {
  // The loop below pairs fields with sizes by index, so a line added to one array needs its size
  // at the same place in the other.
  Mif m;
  int physical = 1;
  TextLine* fields[] = {&m.name, &m.title, &m.blocks, &m.points, &m.sky,
                        &m.flags, &m.prop, &m.picture[0], &m.picture[1]};
  const int sizes[] = {MIF_LINE_SIZE, MIF_FIELD_SIZE, MIF_FIELD_SIZE, MIF_FIELD_SIZE, MIF_LINE_SIZE,
                       MIF_LINE_SIZE, MIF_LINE_SIZE, MIF_LINE_SIZE, MIF_LINE_SIZE};
  for (int i = 0; i < 9; ++i) {
    *fields[i] = read_line(f, sizes[i], physical);
    // Reading carries on after a cut line, so the following fields receive the shifted text just
    // as the finding describes, and may cause further findings of their own.
    note_cut(c, shown, *fields[i], sizes[i]);
  }
  // Lines are read in sequence, so if the ninth was read, the eight before it were too.
  m.complete = m.picture[1].read;
  if (!m.complete) {
    c.add(RULE_ERROR, shown, 0,
          message_text("the file ends after line %d: a .mif has nine lines (list name, title, block "
                 "file, point file, sky, flags, prop file or !, first picture, second picture or "
                 "!) before the briefing text",
                 physical - 1));
    return m;
  }
  char text[BRIEFING_TEXT_SIZE] = "";
  size_t len = 0;
  // Each line is appended with its line feed, and the space left shrinks by its length. The loop
  // ends when only the byte for the terminator is left or when the file ends.
  while (len < BRIEFING_TEXT_SIZE - 1 &&
         read_text_line(text + len, static_cast<int>(BRIEFING_TEXT_SIZE - len), f))
    len += std::strlen(text + len);
  // The loop above can stop because the buffer is full or because the file is done; one more
  // character proves the first. It need not be put back, as nothing reads the file after this.
  int extra = std::getc(f);
  if (extra != EOF)
    c.add(RULE_ERROR, shown, 0,
          message_text("the briefing text is longer than the %d characters the game keeps: the rest is "
                 "never shown",
                 BRIEFING_TEXT_SIZE - 1));
  std::string all(text, len);
  // The loop over the text did not move physical, so this is the line after the second picture: 10
  // when no line was cut.
  int line = physical;
  for (size_t start = 0; start < all.size(); ++line) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    m.briefing.briefing.push_back(all.substr(start, end - start));
    m.briefing.briefing_lines.push_back(line);
    start = end + 1;
  }
  return m;
}

void check_number(Check& c, const std::string& file, const TextLine& t, const char* what) {
  // Only a warning, since atoi still yields a value: "3x" is used as 3, and an empty line as 0.
  if (!is_number(t.text))
    c.add(RULE_WARNING, file, t.line,
          message_text("%s \"%s\" is not a number: the game reads it as %d", what, t.text.c_str(),
                 std::atoi(t.text.c_str())));
}

// The game splits block and point file paths at their last backslash only.
bool has_folder(Check& c, const std::string& mif, const TextLine& t, const char* what) {
  // Forward slashes do not help here, so "addon/a/b" is reported even though it has folders.
  if (t.text.find('\\') != std::string::npos) return true;
  c.add(RULE_ERROR, mif, t.line,
        message_text("the %s path has no backslash: the game splits it at its last \\ and opens \\%s, "
               "at the root of the file system; write it as addon\\FOLDER\\FILE",
               what, t.text.c_str()));
  return false;
}

// Call it only once has_folder has accepted the line, since the path is split at a backslash and
// joined again with one.
std::string game_path_of(const std::string& mif_path) {
  char dir[ADDON_FIELD_SIZE + 1], name[ADDON_FIELD_SIZE];
  split_path(mif_path.c_str(), dir, name, ADDON_FIELD_SIZE);
  return std::string(dir) + "\\" + name;
}

void check_scalars(Check& c, const std::string& mif, const Mif& m) {
  for (const ContentFault& f : check_list_name_fits(m.name.text, m.name.line))
    c.add(RULE_ERROR, mif, f.line, f.what);
  if (m.name.text.empty())
    c.add(RULE_ERROR, mif, m.name.line, "the list name is empty: the add-on's row shows nothing");
  if (m.title.text.empty()) c.add(RULE_WARNING, mif, m.title.line, "the title is empty");
  check_number(c, mif, m.sky, "the sky number");
  int sky = std::atoi(m.sky.text.c_str());
  // Text that is not a number also ends up as 0, so it gets the warning above and no search for a
  // picture.
  if (sky != 0) {
    // The message prints the path from its third character on, to leave out the leading "./".
    std::string path = message_text("./data/sky/sky%d.bmp", sky);
    if (!find(path).exists)
      c.add(RULE_ERROR, mif, m.sky.line,
            message_text("sky %d: there is no %s (the skies are 1 .. %d, 0 for none)", sky,
                   path.c_str() + 2, SKY_PICTURES));
  }
  check_number(c, mif, m.flags, "the flags");
  int flags = std::atoi(m.flags.text.c_str());
  // Masks away the two known bits and objects to what is left: 3 gives 0 and passes, while 6 gives
  // 4 and is reported.
  if (flags & ~3)
    c.add(RULE_WARNING, mif, m.flags.line,
          message_text("flags %d: only 1 (extra probes for low obstacles) and 2 (a dark mission) mean "
                 "something",
                 flags));
}

// --- the prop definition file ---------------------------------------------------------------

// A number of the prop file, as the game keeps it: its low 8 bits, signed.
int check_prop_number(Check& c, const std::string& file, const TextLine& t, const char* what) {
  // Returns the value after narrowing, so the callers' tests for "not above 0" see what is really
  // used. A height of 200 becomes -56 and gives both this function's warning and the caller's
  // error; 300 becomes 44 and gives only the warning.
  check_number(c, file, t, what);
  int v = std::atoi(t.text.c_str());
  int8_t used = static_cast<int8_t>(v & 0xFF);
  if (v != used)
    c.add(RULE_WARNING, file, t.line,
          message_text("%s %d is kept in a byte: the game uses %d", what, v, used));
  return used;
}

void check_prop(Check& c, const std::string& mif, const TextLine& line, AddonFiles& files) {
  // Uses locate rather than check_named because the prop file is plain text with no picture, model
  // or sound reader to ask.
  files.prop = locate(c, mif, line.line, line.text, "the prop file",
                      "the add-on's own prop is invisible", RULE_ERROR);
  if (files.prop.empty()) return;
  std::string prop = c.shown(files.prop);
  FILE* in = open_game_file(line.text.c_str(), "r");
  if (!in) return;
  // Counts lines in the prop file from 1, apart from the .mif's own count.
  int physical = 1;
  TextLine l[PROP_LINES];
  for (TextLine& t : l) {
    // All six reads are made even after the end of the file; those beyond it come back with read
    // false and not cut, so note_cut stays silent.
    t = read_line(in, MIF_LINE_SIZE, physical);
    note_cut(c, prop, t, MIF_LINE_SIZE);
  }
  std::fclose(in);
  int lines = 0;
  while (lines < PROP_LINES && l[lines].read) ++lines;
  if (lines < PROP_LINES)
    c.add(RULE_ERROR, prop, 0,
          message_text("the file ends after line %d: a prop file has six lines (model, texture, "
                 "height, durability, sound, lift), and the game keeps the last add-on's values "
                 "for the missing ones",
                 lines));
  // The tests of read keep a missing line from being reported a second time as an empty name or a
  // value of 0.
  if (l[0].read)
    files.model = check_named(c, prop, 1, l[0].text, "the model", MODEL, "the prop is invisible");
  if (l[1].read)
    files.texture = check_named(c, prop, 2, l[1].text, "the texture", PICTURE,
                                "the prop is drawn without a picture");
  if (l[2].read && check_prop_number(c, prop, l[2], "the height") <= 0)
    c.add(RULE_ERROR, prop, l[2].line,
          "the height is not above 0: bullets hit a prop within its height of its middle, so "
          "this one cannot be shot");
  if (l[3].read && check_prop_number(c, prop, l[3], "the durability") <= 0)
    c.add(RULE_ERROR, prop, l[3].line,
          "the durability is not above 0: the prop is gone, or falls over, as soon as it is "
          "placed");
  if (l[4].read)
    files.sound = check_named(c, prop, 5, l[4].text, "the sound", SOUND, "the prop makes no sound");
  if (l[5].read) check_prop_number(c, prop, l[5], "the lift");
}

// --- the block and point files --------------------------------------------------------------

bool read_whole(const std::string& resolved, std::vector<uint8_t>& bytes) {
  return read_game_file(resolved.c_str(), &bytes, 16u << 20);
}

// The low byte comes first and the result is signed, so FF FF is -1 and A0 00 is 160. The caller
// must make sure that both bytes exist.
int16_t count_at(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// The count and the records a file of `header` bytes, then `record`-byte records up to `most`,
// holds; the game reads as many whole records as the count says and there are.
void check_records(Check& c, const std::string& file, const std::vector<uint8_t>& bytes,
                   size_t header, size_t record, int most, const char* things) {
  // Must come first: without the whole head, count_at would read past the end and the subtraction
  // for whole would wrap round to a huge number.
  if (bytes.size() < header) {
    c.add(RULE_ERROR, file, 0,
          message_text("the file is %zu bytes, shorter than its %zu-byte head with the count of %s",
                 bytes.size(), header, things));
    return;
  }
  int count = count_at(bytes, header - 2);
  size_t whole = (bytes.size() - header) / record;
  // The count is clamped before the cast, because a negative one would turn into a huge size_t.
  size_t wanted = static_cast<size_t>(std::clamp(count, 0, most));
  if (count < 0)
    c.add(RULE_ERROR, file, 0, message_text("the count of %s is %d: the game reads none", things, count));
  else if (count == 0)
    c.add(RULE_ERROR, file, 0, message_text("the file holds no %s", things));
  else if (count > most)
    c.add(RULE_ERROR, file, 0,
          message_text("the count of %s is %d: the game reads the first %d", things, count, most));
  // Separate from the tests on the count, so both can fire: with a limit of 160, a count of 300
  // and 100 whole records, one error names the limit and another says that 160 were wanted and 100
  // are there. Bytes left over are measured against the count as written, so records above the
  // limit are not reported again as surplus.
  if (whole < wanted)
    c.add(RULE_ERROR, file, 0,
          message_text("the count says %zu %s but the file holds %zu whole ones: the game reads %zu",
                 wanted, things, whole, whole));
  else if (count >= 0 && bytes.size() > header + static_cast<size_t>(count) * record)
    c.add(RULE_WARNING, file, 0,
          message_text("%zu byte(s) after the last of the %d %s are never read",
                 bytes.size() - header - static_cast<size_t>(count) * record, count, things));
}

// Looks at the globals of the block map, so it answers for whichever map was loaded last;
// check_blocks calls it only after load_block_map has succeeded.
bool texture_shown(int t) {
  for (int b = 0; b < block_count; ++b)
    for (int f = 0; f < 6; ++f)
      if (blocks[b].face_texture[f] == t) return true;
  return false;
}

// Loads the block file with the game's loader; checks its texture names and pictures.
bool check_blocks(Check& c, const std::string& mif, const TextLine& line, const std::string& path,
                  BlockSource& map, AddonFiles& files) {
  files.blocks = locate(c, mif, line.line, path, "the block file",
                        "the game stops with \"block data open failed\"", RULE_ERROR);
  if (files.blocks.empty()) return false;
  std::string shown = c.shown(files.blocks);
  std::vector<uint8_t> bytes;
  if (!read_whole(files.blocks, bytes)) {
    c.add(RULE_ERROR, shown, 0, "the block file cannot be read");
    return false;
  }
  check_records(c, shown, bytes, BLOCK_HEADER, BLOCK_RECORD_BYTES, MAX_BLOCKS, "blocks");
  std::string error;
  // The file is read into two places: map is handed on for the check of the player's view, while
  // load_block_map below fills the globals that texture_shown and the texture loop read.
  read_block_file(bytes, map, error);
  char dir[ADDON_FIELD_SIZE + 2], name[ADDON_FIELD_SIZE];
  split_path(line.text.c_str(), dir, name, ADDON_FIELD_SIZE);
  // The folder is joined directly to a name, both in the loader and for each texture below, so it
  // must end in a separator. The array is one byte longer than the one in game_path_of to hold it.
  std::strcat(dir, "\\");
  if (!load_block_map(dir, name)) return false;
  for (int t = 0; t < BLOCK_TEXTURES; ++t) {
    // The size test guards the memchr, since a short file may not contain the whole name table.
    // Finding no zero byte means that the name fills its slot with no terminator.
    if (bytes.size() >= BLOCK_HEADER &&
        std::memchr(&bytes[t * BLOCK_TEXTURE_NAME_SIZE], 0, BLOCK_TEXTURE_NAME_SIZE) == nullptr)
      c.add(RULE_ERROR, shown, 0,
            message_text("the name of texture %d fills all %d bytes with no end: the game cuts it to "
                   "\"%s\"",
                   t, BLOCK_TEXTURE_NAME_SIZE, block_texture_names[t]));
    if (block_texture_names[t][0] == 0) continue;
    // A texture that no face shows cannot spoil the picture, so a fault in its file is lowered to
    // a warning.
    bool used = texture_shown(t);
    std::string texture = std::string(dir) + block_texture_names[t];
    std::string role = message_text("texture %d", t);
    check_named(c, shown, 0, texture, role, PICTURE, "the faces that show it are drawn white",
                used ? RULE_ERROR : RULE_WARNING);
  }
  return true;
}

// Each message line as the game reads it (16 lines of up to 72 characters).
void check_messages(Check& c, const std::string& point_path, PointSource& texts, AddonFiles& files) {
  std::string msg = point_path;
  // Swaps the last three characters whatever they are, so the message file shares the folder and
  // base name of the point file: "addon\a\b.xyz" leads to "addon\a\b.msg".
  if (msg.size() >= 3) msg.replace(msg.size() - 3, 3, "msg");
  Found f = find(msg);
  if (!f.exists) return;  // a mission without messages is normal; the captions say if it is not
  files.messages = f.resolved;
  std::string shown = c.shown(f.resolved);
  FILE* in = open_game_file(msg.c_str(), "r");
  if (!in) return;
  int physical = 1;
  for (int i = 0; i < MESSAGE_LINE_COUNT; ++i) {
    TextLine t = read_line(in, MESSAGE_LINE_SIZE, physical);
    if (!t.read) break;
    note_cut(c, shown, t, MESSAGE_LINE_SIZE);
    texts.messages.push_back(t.text);
    texts.message_lines.push_back(t.line);
  }
  // After a file with too few lines this is EOF as well, so only real surplus is reported.
  // physical then already stands at the first line that was not read.
  int more = std::getc(in);
  std::fclose(in);
  if (more != EOF)
    c.add(RULE_WARNING, shown, physical,
          message_text("the game reads %d message lines: this line and those after it are never shown",
                 MESSAGE_LINE_COUNT));
}

void add_rule_faults(Check& c, const std::string& points, const std::string& blocks,
                     const PointSource& mission, const std::vector<RuleFault>& faults) {
  for (const RuleFault& f : faults) {
    // A fault belongs to the block file only when it names a block and no point. One that names
    // both is listed under the point file, with the block index kept beside it. The line is 0,
    // because these are records rather than text lines.
    bool on_block = f.point < 0 && f.block >= 0;
    std::string what = f.point >= 0 ? describe_point(mission, f.point) + ": " + f.what : f.what;
    c.out.push_back({f.severity, on_block ? blocks : points, 0, f.point, f.block, what});
  }
}

// map is null when the block file was missing or refused. The points are still checked then, with
// fewer rules.
void check_points(Check& c, const std::string& mif, const Mif& m, const std::string& path,
                  const BlockSource* map, bool has_prop, AddonFiles& files) {
  files.points = locate(c, mif, m.points.line, path, "the point file",
                        "the game stops with \"point data open failed\"", RULE_ERROR);
  if (files.points.empty()) return;
  std::string shown = c.shown(files.points);
  std::vector<uint8_t> bytes;
  if (!read_whole(files.points, bytes)) {
    c.add(RULE_ERROR, shown, 0, "the point file cannot be read");
    return;
  }
  check_records(c, shown, bytes, 2, POINT_RECORD_BYTES, SOURCE_MAX_POINTS, "points");
  PointSource mission;
  std::string error;
  if (!read_mission_points(path.c_str(), mission, error)) return;
  PointSource texts;
  check_messages(c, path, texts, files);
  for (const ContentFault& fault : check_texts_fit(texts))
    c.add(RULE_ERROR, c.shown(files.messages), fault.line, fault.what);
  std::string blocks = map ? c.shown(files.blocks) : shown;
  // Without the block map nothing can stand on it: the rules that need none.
  std::vector<RuleFault> faults = check_point_values(mission);
  // With a map the full set of rules replaces the faults gathered so far; without one, three
  // further groups are added to them.
  if (map) {
    faults = check_mission_rules(mission, true);
  } else {
    for (auto& more : {check_point_links(mission), check_scripts(mission),
                       check_sides(mission, true)})
      faults.insert(faults.end(), more.begin(), more.end());
  }
  // Needs to know about the .mif as well as the points, so it stands here and not among the rules,
  // which see only the mission.
  for (size_t i = 0; i < mission.points.size(); ++i)
    if (!has_prop && mission.points[i].kind == POINT_ARTICLE &&
        mission.points[i].param1 == ARTICLE_ADDON_KIND)
      faults.push_back({RULE_ERROR, static_cast<int>(i), -1,
                        "places the add-on's own prop (prop=12), but the .mif names no prop file "
                        "(line 7 is !): it is invisible"});
  add_rule_faults(c, shown, blocks, mission, faults);
  if (!map) return;
  // The player's view: the points' lines stand for their indices.
  PointSource numbered = mission;
  for (size_t i = 0; i < numbered.points.size(); ++i) numbered.points[i].line = static_cast<int>(i) + 1;
  for (const ContentFault& fault : check_player_view(*map, numbered))
    c.out.push_back({RULE_ERROR, shown, 0, fault.line - 1,
                     -1, describe_point(mission, fault.line - 1) + ": " + fault.what});
}

// --- where the .mif lies ----------------------------------------------------------------------

void check_listing(Check& c, const std::string& shown, const fs::path& mif) {
  std::string name = mif.filename().string();
  std::string ext = name.size() >= 4 ? name.substr(name.size() - 4) : "";
  // Letter case is evened out, so "TEST.MIF" passes. A name shorter than four characters leaves
  // ext empty and fails.
  for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (ext != ".mif")
    c.add(RULE_ERROR, shown, 0, "the game lists only files whose names end in .mif");
  // The prefix takes 8 characters and the terminator one more, hence >= rather than >.
  if (std::strlen(".\\addon\\") + name.size() >= ADDON_PATH_SIZE)
    c.add(RULE_ERROR, shown, 0,
          message_text("the file name is %zu characters long: the game leaves out add-ons whose name "
                 "is longer than %zu",
                 name.size(), ADDON_PATH_SIZE - 1 - std::strlen(".\\addon\\")));
  Found folder = find(".\\addon");
  std::error_code ec;
  // Tests resolved and not exists, because exists is true only for regular files. equivalent
  // compares the folders themselves, so a link or another spelling of the same folder still
  // counts; if it fails, ec takes the error and the warning is given.
  if (!folder.resolved.empty() &&
      fs::equivalent(fs::absolute(folder.resolved), mif.parent_path(), ec))
    return;
  c.add(RULE_WARNING, shown, 0,
        "the game lists only the add-ons in the addon folder of its game folder (" +
            c.shown("addon") + "); this one is checked there, but not listed");
}

// The whole check, in the game folder.
void check_in_game_folder(Check& c, const std::string& shown, const fs::path& mif,
                          AddonFiles& files) {
  // Comes before the file is opened, so faults in its name or place are reported even when it
  // cannot be read.
  check_listing(c, shown, mif);
  FILE* f = std::fopen(mif.c_str(), "r");
  if (!f) {
    c.add(RULE_ERROR, shown, 0, "cannot be opened");
    return;
  }
  Mif m = read_mif(c, shown, f);
  std::fclose(f);
  // An incomplete .mif has been reported already, and checking its empty fields would only pile
  // further findings on the same cause.
  if (!m.complete) return;
  check_scalars(c, shown, m);
  // Only a leading ! means that there is no prop. An empty line counts as a prop line, and locate
  // reports it as naming no file.
  bool has_prop = m.prop.text[0] != '!';
  if (has_prop) check_prop(c, shown, m.prop, files);
  if (m.picture[0].text[0] == '!')
    c.add(RULE_ERROR, shown, m.picture[0].line,
          "the first briefing picture cannot be left out with !: the briefing shows an empty "
          "frame");
  else
    files.pictures[0] = check_named(c, shown, m.picture[0].line, m.picture[0].text,
                                    "the first briefing picture", PICTURE,
                                    "the briefing shows an empty frame");
  if (m.picture[1].text[0] != '!')
    files.pictures[1] = check_named(c, shown, m.picture[1].line, m.picture[1].text,
                                    "the second briefing picture", PICTURE,
                                    "the briefing shows an empty frame");
  for (const ContentFault& fault : check_texts_fit(m.briefing))
    c.add(RULE_ERROR, shown, fault.line, fault.what);
  BlockSource map;
  // The && also protects game_path_of, which is not called for a path without a backslash. blocks
  // is true only if the map was really loaded, and it decides whether check_points receives one.
  bool blocks = has_folder(c, shown, m.blocks, "block file") &&
                check_blocks(c, shown, m.blocks, game_path_of(m.blocks.text), map, files);
  if (has_folder(c, shown, m.points, "point file"))
    check_points(c, shown, m, game_path_of(m.points.text), blocks ? &map : nullptr, has_prop,
                 files);
}

std::string json_text(const std::string& s) {
  std::string out = "\"";
  // Read as unsigned char so that bytes above 127 are not taken for control characters; they pass
  // through unchanged, which keeps UTF-8 text whole.
  for (unsigned char ch : s) {
    // Game paths are full of backslashes, so each is doubled: addon\a becomes addon\\a.
    if (ch == '"' || ch == '\\') out += '\\', out += static_cast<char>(ch);
    else if (ch == '\n') out += "\\n";
    else if (ch < 0x20) out += message_text("\\u%04x", ch);
    else out += static_cast<char>(ch);
  }
  return out + "\"";
}

}  // namespace

std::vector<Finding> check_addon(const std::string& game_dir, const std::string& mif,
                                 AddonFiles* files) {
  Check c;
  c.game = game_dir;
  AddonFiles own;
  // Callers that do not want the list of files may pass null. A list that is passed is emptied
  // first, so nothing from an earlier add-on remains, even if the game folder cannot be entered.
  AddonFiles& seen = files ? *files : own;
  seen = AddonFiles{};
  std::error_code ec;
  // Must be worked out before chdir, because the caller's path is relative to the folder the
  // program was started in. The folder to return to is saved here for the same reason.
  fs::path mif_path = fs::absolute(mif, ec);
  fs::path back = fs::current_path(ec);
  if (chdir(game_dir.c_str()) != 0) {
    c.add(RULE_ERROR, game_dir, 0, "the game folder cannot be entered");
    return c.out;
  }
  begin_refusal_reports();
  check_in_game_folder(c, mif, mif_path, seen);
  // The caller's other relative paths, such as the next add-on and the game folder itself, depend
  // on this return.
  if (chdir(back.c_str()) != 0) c.add(RULE_ERROR, back.string(), 0, "cannot return to this folder");
  return c.out;
}

std::string findings_text(const std::vector<Finding>& findings) {
  std::string out;
  for (const Finding& f : findings)
    out += f.file + (f.line ? ":" + std::to_string(f.line) : "") + ": " +
           (f.severity == RULE_ERROR ? "error: " : "warning: ") + f.what + "\n";
  return out;
}

std::string findings_json(const std::vector<Finding>& findings) {
  std::string out = "{\"errors\": " + std::to_string(count_errors(findings)) +
                    ", \"warnings\": " +
                    std::to_string(findings.size() - static_cast<size_t>(count_errors(findings))) +
                    ", \"findings\": [";
  for (size_t i = 0; i < findings.size(); ++i) {
    const Finding& f = findings[i];
    out += i ? ", " : "";
    out += "{\"file\": " + json_text(f.file) + ", \"line\": " + std::to_string(f.line) +
           ", \"severity\": \"" + (f.severity == RULE_ERROR ? "error" : "warning") + "\"";
    // Indices start at 0, so the test is >= 0; a plain truth test would lose the first point.
    if (f.point >= 0) out += ", \"point\": " + std::to_string(f.point);
    if (f.block >= 0) out += ", \"block\": " + std::to_string(f.block);
    out += ", \"message\": " + json_text(f.what) + "}";
  }
  return out + "]}\n";
}

int count_errors(const std::vector<Finding>& findings) {
  return static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                        [](const Finding& f) { return f.severity == RULE_ERROR; }));
}

// Returns 0 when there are no errors, even if there are warnings, 1 when at least one error was
// found, and 2 for bad arguments or a game folder that is not there.
int check_command(int argc, char** argv, const char* program) {
  std::string game = ".";
  bool json = false;
  std::vector<std::string> mifs;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // A --dir with nothing after it falls through to the test for a leading dash and prints the
    // usage.
    if (a == "--dir" && i + 1 < argc) {
      game = argv[++i];
    } else if (a == "--json") {
      json = true;
    } else if (a.empty() || a[0] == '-') {
      std::fprintf(stderr, "usage: %s [--dir GAME_FOLDER] [--json] [FILE.mif ...]\n", program);
      return 2;
    } else {
      mifs.push_back(a);
    }
  }
  std::error_code ec;
  if (!fs::is_directory(game, ec)) {
    std::fprintf(stderr, "%s: %s is no folder\n", program, game.c_str());
    return 2;
  }
  // Every add-on the game would list, when none is named.
  if (mifs.empty()) {
    fs::path addon = fs::path(game) / "addon";
    // With ec given, a missing addon folder yields an empty range instead of an exception; the run
    // then reports nothing and returns 0.
    for (const auto& e : fs::directory_iterator(addon, ec)) {
      std::string n = e.path().filename().string();
      std::string ext = n.size() >= 4 ? n.substr(n.size() - 4) : "";
      for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      // The game folder stays in the path, because check_addon resolves it from the starting
      // folder and not from inside the game.
      if (ext == ".mif" && !e.is_directory(ec)) mifs.push_back((addon / n).lexically_normal().string());
    }
    // Directories are listed in no fixed order, so sorting keeps reports the same from run to run.
    std::sort(mifs.begin(), mifs.end());
  }
  // The checks decode sounds for the silent dummy device, never the machine's sound card.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  dialog_use_stderr_only(true);
  std::vector<Finding> all;
  for (const std::string& mif : mifs) {
    std::vector<Finding> found = check_addon(game, mif);
    all.insert(all.end(), found.begin(), found.end());
  }
  std::string report = json ? findings_json(all) : findings_text(all);
  std::fputs(report.c_str(), stdout);
  int errors = count_errors(all);
  // The summary goes to stderr, so stdout carries nothing but the findings, and with --json stdout
  // stays a single JSON object.
  if (!json && !all.empty())
    std::fprintf(stderr, "%s: %d error%s, %d warning%s\n", program, errors, errors == 1 ? "" : "s",
                 static_cast<int>(all.size()) - errors, all.size() - errors == 1 ? "" : "s");
  return errors ? 1 : 0;
}
