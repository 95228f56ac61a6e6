// The add-on checker on a small sound add-on spoiled in one way at a time: each case must report
// exactly its lines, errors told from warnings, and the sound add-on nothing. Then the command
// itself (exit codes, --json, forge check) and every sample add-on of the content pack, which must
// report nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "addon_check.h"
#include "map_source.h"
#include "pack_fixture.h"
#include "support/test_files.h"
#include "support/run_command.h"

namespace fs = std::filesystem;

namespace {

// The add-on "t", as text where it is text: a floor with a wall at its east side, the player
// looking north, an opponent, the add-on's prop and a script that wins when it is knocked over.
struct Addon {
  std::vector<std::string> mif = {
      "TEST",
      "TEST destroy",
      "addon\\t\\temp.bd1",
      "addon\\t\\t.pd1",
      "0",
      "0",
      "addon\\t\\prop.txt",
      "addon\\t\\plan.bmp",
      "!",
      "Knock over the box.",
  };
  // Blocks are numbered from 0 in the reports: the floor is block 0 with its top at y=0, the wall
  // is block 1 and fills x 60 to 80 and z -20 to 20. The cases that place people in or before the
  // wall rest on these numbers.
  std::string blocks =
      "texture 0 floor.bmp\n"
      "box -100 -10 -100  100 0 100  0\n"
      "box 60 0 -20  80 30 20  0\n";
  // The reports number the points from 0 in this order, and the message line takes no number: @p0
  // is 0, @me is 3, @foe is 5, @box is 6 and the script steps @s, @w and @win are 7, 8 and 9. A
  // line put in or moved here shifts the numbers in the expected reports.
  std::string points =
      "message Knock over the box.\n"
      "profile @p0 type=0 team=0\n"
      "profile @p1 type=3 team=1\n"
      "route @r0 -50 1 0 0 hold next=@r0\n"
      "human @me -50 1 0 0 profile=@p0 route=@r0 player\n"
      "route @r1 40 1 60 0 hold next=@r1\n"
      "human @foe 40 1 60 0 profile=@p1 route=@r1\n"
      "article @box 0 1 -50 0 prop=12 drop\n"
      "caption @s line=0 next=@w start=0\n"
      "wait_destroyed @w prop=@box next=@win\n"
      "success @win\n";
  std::vector<std::string> prop = {"addon\\t\\box.x", "addon\\t\\box.bmp", "30",
                                   "20",            "addon\\t\\knock.wav", "6"};
  // The content "-" means that the file is removed. The entries are applied after the sound files
  // are written, so they win over them.
  std::map<std::string, std::string> files;  // further files by path, and replacements

  // Ends the last line with a newline too, so no written file stops in the middle of a line.
  static std::string text(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
  }
};

std::string bytes(const test_files::Bytes& b) { return std::string(b.begin(), b.end()); }

// A flat square of four corners made of two triangles. Its first 60 characters end among the
// corners, after the brace of Mesh has opened, which is what the case of the model cut short
// needs.
std::string model_text() {
  return "xof 0303txt 0032\nMesh {\n 4;\n -0.5;0;-0.5;, 0.5;0;-0.5;, 0.5;0;0.5;, -0.5;0;0.5;;\n"
         " 2;\n 3;0,1,2;, 3;0,2,3;;\n}\n";
}

// A mono 8-bit WAV of `samples` samples, the data chunk's length as `data_length`.
std::string wav(int samples, uint32_t data_length) {
  test_files::Bytes w;
  // The sizes in the header follow from `samples` except the length of the data chunk, so a
  // `data_length` above `samples` spoils that one field and nothing else.
  w.insert(w.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size counts what follows it: 4 bytes for WAVE, 24 for the fmt chunk, 8 for the data
  // chunk's header and then the samples, so 36 + samples.
  test_files::put32(w, 36 + samples);
  w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  test_files::put32(w, 16);
  test_files::put16(w, 1);
  test_files::put16(w, 1);
  test_files::put32(w, 11025);
  // Bytes per second equal samples per second here, since a mono 8-bit sample is one byte.
  test_files::put32(w, 11025);
  test_files::put16(w, 1);
  test_files::put16(w, 8);
  w.insert(w.end(), {'d', 'a', 't', 'a'});
  test_files::put32(w, data_length);
  // 8-bit WAV samples are unsigned with silence at 128; this is a sawtooth from 128 to 188 that
  // repeats every 16 samples.
  for (int i = 0; i < samples; ++i) w.push_back(static_cast<uint8_t>(128 + (i % 16) * 4));
  return bytes(w);
}

// A scratch game folder, the current folder while it lives.
struct GameFolder {
  // Initialised before the constructor's body changes the current folder, so it holds the folder
  // to go back to.
  fs::path old_dir = fs::current_path();
  // The process id keeps test programs that run at the same time apart. Within one process the
  // name is the same each time, so two of these must not live at once.
  fs::path dir = fs::path(testing::TempDir()) / ("addon_check_" + std::to_string(getpid()));
  GameFolder() {
    // Clears what an earlier run with the same process id may have left, since a stray file could
    // hide a missing one.
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::current_path(dir);
  }
  ~GameFolder() {
    // Leaves the folder before removing it, so that the process is not left in a current folder
    // that no longer exists.
    fs::current_path(old_dir);
    fs::remove_all(dir);
  }
  void write(const std::string& path, const std::string& content) const {
    fs::create_directories((dir / path).parent_path());
    // The stream is a temporary that closes at the end of this statement, so the content is on
    // disk before the next step reads or removes the file.
    std::ofstream(dir / path, std::ios::binary) << content;
  }
  // Builds the binary block, point and message files from the source texts, then writes the rest
  // of the add-on around them. It returns void because ASSERT_TRUE needs that; a failed assertion
  // leaves this function, but its caller goes on.
  void install(const Addon& a) const {
    BlockSource map;
    PointSource points;
    std::string error;
    ASSERT_TRUE(parse_block_source(a.blocks, map, error)) << error;
    ASSERT_TRUE(parse_point_source(a.points, points, error)) << error;
    // The spoiled texts must still parse: a fault that the parser refuses cannot be tested through
    // `blocks` or `points` and has to go in through `files`.
    std::vector<uint8_t> bd1 = write_block_file(map), pd1 = write_point_file(points);
    write("addon/t.mif", Addon::text(a.mif));
    write("addon/t/temp.bd1", std::string(bd1.begin(), bd1.end()));
    write("addon/t/t.pd1", std::string(pd1.begin(), pd1.end()));
    write("addon/t/t.msg", write_message_file(points));
    write("addon/t/prop.txt", Addon::text(a.prop));
    write("addon/t/floor.bmp", bytes(test_files::solid_bmp(8, 8, 90, 90, 90)));
    write("addon/t/plan.bmp", bytes(test_files::solid_bmp(8, 8, 20, 60, 20)));
    write("addon/t/box.bmp", bytes(test_files::solid_bmp(8, 8, 160, 120, 60)));
    write("addon/t/box.x", model_text());
    write("addon/t/knock.wav", wav(400, 400));
    // Comes last, so that an entry can replace or remove a file written above. With
    // "addon/t/temp.bd1" set to "-", the block file is first written and then deleted.
    for (const auto& [path, content] : a.files) {
      if (content == "-")
        fs::remove(dir / path);
      else
        write(path, content);
    }
  }
};

// The scratch folder is the current one, so "." and a relative .mif path give reports with short
// paths such as addon/t.mif:3, which the cases can spell out. The report text is made before
// `game` is destroyed.
std::string check(const Addon& a) {
  GameFolder game;
  game.install(a);
  return findings_text(check_addon(".", "addon/t.mif"));
}

// One way of spoiling the add-on: `what` labels a failure, `spoil` changes a fresh Addon, and
// `report` is the whole expected text, line ends included, empty where nothing may be found.
struct Case {
  const char* what;
  std::function<void(Addon&)> spoil;
  std::string report;
};

// Changes the first match only. A text that is not found fails the test, so a later edit of the
// add-on cannot leave a case unspoiled without notice.
void replace(std::string& s, const std::string& from, const std::string& to) {
  size_t at = s.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  s.replace(at, from.size(), to);
}

}  // namespace

TEST(AddonCheck, EachSpoiledAddonReportsExactlyItsLines) {
  const Case cases[] = {
      {"the sound add-on", [](Addon&) {}, ""},
      {"a block file that is missing", [](Addon& a) { a.files["addon/t/temp.bd1"] = "-"; },
       "addon/t.mif:3: error: the block file addon\\t\\temp.bd1 is missing: the game stops with "
       "\"block data open failed\"\n"},
      {"a point file path without a backslash", [](Addon& a) { a.mif[3] = "addon/t/t.pd1"; },
       "addon/t.mif:4: error: the point file path has no backslash: the game splits it at its "
       "last \\ and opens \\addon/t/t.pd1, at the root of the file system; write it as "
       "addon\\FOLDER\\FILE\n"},
      {"a picture found only by ignoring letter case", [](Addon& a) { a.mif[7] = "addon\\T\\Plan.BMP"; },
       "addon/t.mif:8: warning: the first briefing picture addon\\T\\Plan.BMP is found as "
       "addon/t/plan.bmp only by ignoring letter case; name it as the file is named\n"},
      {"a second picture that is missing", [](Addon& a) { a.mif[8] = "addon\\t\\plan2.bmp"; },
       "addon/t.mif:9: error: the second briefing picture addon\\t\\plan2.bmp is missing: the "
       "briefing shows an empty frame\n"},
      {"a texture that is a JPEG in disguise",
       [](Addon& a) { a.files["addon/t/box.bmp"] = "\xff\xd8\xff\xe0 not really"; },
       "addon/t/box.bmp: error: the picture reader refuses it: broken JPEG: unknown image type (the texture of "
       "addon/t/prop.txt:2: the prop is drawn without a picture)\n"},
      {"a model cut short", [](Addon& a) { a.files["addon/t/box.x"] = model_text().substr(0, 60); },
       "addon/t/box.x: error: the model reader refuses it: the file ends inside an object: a '}' is missing "
       "(the model of addon/t/prop.txt:1: the prop is invisible)\n"},
      {"a sound whose samples run past its end",
       [](Addon& a) { a.files["addon/t/knock.wav"] = wav(400, 4000); },
       "addon/t/knock.wav: error: the sound reader refuses it: WAV chunk 'data' of 4000 bytes "
       "runs past the end of the file (the sound of addon/t/prop.txt:5: the prop makes no "
       "sound)\n"},
      {"a block texture that is missing", [](Addon& a) { a.files["addon/t/floor.bmp"] = "-"; },
       "addon/t/temp.bd1: error: texture 0 addon\\t\\floor.bmp is missing: the faces that show it "
       "are drawn white\n"},
      {"a face showing a texture with no file",
       [](Addon& a) { replace(a.blocks, "20  0\n", "20  top=0 bottom=0 side=4\n"); },
       "addon/t/temp.bd1: error: face 2 of block 1 shows texture 4, which the block file names no "
       "file for: it is drawn white\n"},
      {"a prop file cut short, its durability 0",
       [](Addon& a) { a.prop = {a.prop[0], a.prop[1], "30", "0"}; },
       "addon/t/prop.txt: error: the file ends after line 4: a prop file has six lines (model, "
       "texture, height, durability, sound, lift), and the game keeps the last add-on's values "
       "for the missing ones\n"
       "addon/t/prop.txt:4: error: the durability is not above 0: the prop is gone, or falls "
       "over, as soon as it is placed\n"},
      {"the add-on's prop with no prop file", [](Addon& a) { a.mif[6] = "!"; },
       "addon/t/t.pd1: error: point 6 (article at 0 1 -50): places the add-on's own prop "
       "(prop=12), but the .mif names no prop file (line 7 is !): it is invisible\n"},
      {"a .mif without its picture lines", [](Addon& a) { a.mif.resize(7); },
       "addon/t.mif: error: the file ends after line 7: a .mif has nine lines (list name, title, "
       "block file, point file, sky, flags, prop file or !, first picture, second picture or !) "
       "before the briefing text\n"},
      {"a list name and a briefing line too wide, a sky that is no number",
       [](Addon& a) {
         // 19 characters, where 16 fit. The three faults sit on different lines, so the case also
         // fixes the order of the report: by line number.
         a.mif[0] = "A NAME FOR THE LIST";
         a.mif[4] = "two";
         a.mif.push_back("This line of the briefing is far too wide for the panel.");
       },
       "addon/t.mif:1: error: the list name is 19 characters long and runs under the scroll bar: "
       "16 fit\n"
       "addon/t.mif:5: warning: the sky number \"two\" is not a number: the game reads it as 0\n"
       "addon/t.mif:11: error: this briefing line is 56 characters wide and runs past the panel: "
       "44 fit (a full-width character counts two)\n"},
      {"a block count past the table",
       [](Addon& a) {
         BlockSource map;
         std::string error;
         ASSERT_TRUE(parse_block_source(a.blocks, map, error)) << error;
         std::vector<uint8_t> b = write_block_file(map);
         // Overwrites the byte that holds the count of blocks, 2, with 200. Two findings follow:
         // 200 is cut to the table's 160, and those 160 are then compared with the 2 blocks that
         // the file really holds.
         b[310] = 200;
         // Goes in through `files` because install() would otherwise write a block file with the
         // right count.
         a.files["addon/t/temp.bd1"] = std::string(b.begin(), b.end());
       },
       "addon/t/temp.bd1: error: the count of blocks is 200: the game reads the first 160\n"
       "addon/t/temp.bd1: error: the count says 160 blocks but the file holds 2 whole ones: the "
       "game reads 2\n"},
      {"a link of the wrong kind", [](Addon& a) { replace(a.points, "prop=@box next", "prop=@foe next"); },
       "addon/t/t.pd1: error: point 8 (wait_destroyed at 0 0 0): prop= names point 5 (human at 40 "
       "1 60), which is not an article point\n"},
      {"a script nobody starts", [](Addon& a) { replace(a.points, " start=0", ""); },
       "addon/t/t.pd1: error: point 7 (caption at 0 0 0): this step is never reached: no script's "
       "start (start=0, 1 or 2) leads to it\n"
       "addon/t/t.pd1: error: point 8 (wait_destroyed at 0 0 0): this step is never reached: no "
       "script's start (start=0, 1 or 2) leads to it\n"
       "addon/t/t.pd1: error: point 9 (success at 0 0 0): this step is never reached: no "
       "script's start (start=0, 1 or 2) leads to it\n"},
      {"a script that waits for the player's death",
       [](Addon& a) { replace(a.points, "wait_destroyed @w prop=@box", "wait_killed @w who=@me"); },
       "addon/t/t.pd1: error: point 8 (wait_killed at 0 0 0): waits for the player to be killed: "
       "the mission is lost first, so the script never goes on\n"},
      {"a caption of a line the message file lacks",
       [](Addon& a) { replace(a.points, "caption @s line=0", "caption @s line=3"); },
       "addon/t/t.pd1: error: point 7 (caption at 0 0 0): line=3: the message file has no such "
       "line, so the caption shows nothing\n"},
      {"an opponent inside the wall",
       [](Addon& a) { replace(a.points, "human @foe 40 1 60", "human @foe 70 1 0"); },
       "addon/t/t.pd1: error: point 5 (human at 70 1 0): stands inside block 1\n"},
      {"an opponent over nothing",
       [](Addon& a) { replace(a.points, "human @foe 40 1 60", "human @foe 400 1 60"); },
       "addon/t/t.pd1: error: point 5 (human at 400 1 60): stands over nothing: there is no floor "
       "below it\n"},
      {"no player", [](Addon& a) { replace(a.points, "route=@r0 player", "route=@r0"); },
       "addon/t/t.pd1: error: no player: no human point is marked player (tag 0)\n"},
      {"nobody against the player", [](Addon& a) { replace(a.points, "type=3 team=1", "type=3 team=0"); },
       "addon/t/t.pd1: error: nobody stands against the player: every character is on the "
       "player's side (team 0), so the mission is won at once\n"},
      {"a start facing the wall",
       [](Addon& a) {
         // At x=20 with yaw 90 the player looks along +x to the wall's face at x=60: 60 - 20 = 40
         // units, less than the 60 to keep clear. His z of 0 lies within the wall's -20 to 20.
         replace(a.points, "human @me -50 1 0 0", "human @me 20 1 0 90");
       },
       "addon/t/t.pd1: error: point 3 (human at 20 1 0): the player starts facing a solid face "
       "40 units ahead at eye height (block 1); keep 60 clear\n"},
  };
  for (const Case& c : cases) {
    // A new Addon for each case keeps one case's damage out of the next.
    Addon a;
    c.spoil(a);
    // Compares the whole text, so an extra finding fails a case just as a missing one does. EXPECT
    // lets the remaining cases run after a failure.
    EXPECT_EQ(check(a), c.report) << c.what;
  }
}

TEST(AddonCheck, CommandExitsByErrorsAndSpeaksJson) {
  GameFolder game;
  Addon a;
  a.mif[0] = "A NAME FOR THE LIST";  // an error
  a.mif[5] = "4";                    // a warning
  game.install(a);
  // It names the same files under addon\t as the first one, so it needs no folder of its own.
  game.write("addon/u.mif", Addon::text(Addon().mif));  // the sound one, under another name
  const std::string check = std::string(VELTRANE_BIN_DIR) + "/veltrane-check --dir " +
                            game.dir.string();
  std::string out;
  // A named .mif is checked alone: the faults of t.mif beside it touch neither the exit code nor
  // the output.
  EXPECT_EQ(run_command(check + " " + (game.dir / "addon/u.mif").string() + " 2>/dev/null", out), 0);
  EXPECT_EQ(out, "");
  EXPECT_EQ(run_command(check + " 2>/dev/null", out), 1);  // every add-on of the folder
  std::string t = (game.dir / "addon/t.mif").string();
  // Only the lines of t.mif appear, since u.mif has none. The paths start with the folder given to
  // --dir.
  EXPECT_EQ(out, t + ":1: error: the list name is 19 characters long and runs under the scroll "
                     "bar: 16 fit\n" +
                     t + ":6: warning: flags 4: only 1 (extra probes for low obstacles) and 2 (a "
                     "dark mission) mean something\n");
  // Carries the same two findings as the plain text, preceded by the counts. The exit code still
  // follows the errors.
  EXPECT_EQ(run_command(check + " --json " + t, out), 1);
  EXPECT_EQ(out, "{\"errors\": 1, \"warnings\": 1, \"findings\": [{\"file\": \"" + t +
                     "\", \"line\": 1, \"severity\": \"error\", \"message\": \"the list name is 19 "
                     "characters long and runs under the scroll bar: 16 fit\"}, {\"file\": \"" + t +
                     "\", \"line\": 6, \"severity\": \"warning\", \"message\": \"flags 4: only 1 "
                     "(extra probes for low obstacles) and 2 (a dark mission) mean something\"}]}\n");
  std::string forge_out;
  EXPECT_EQ(run_command(std::string(VELTRANE_BIN_DIR) + "/forge check --dir " + game.dir.string() + " " +
                    t + " --json",
                forge_out),
            1);
  // forge check must give the same JSON byte for byte, though its options come in another order,
  // with --json last.
  EXPECT_EQ(forge_out, out);
  // Exit code 2 tells a command that could not do its work, for an unknown option or a missing
  // folder, from 1, which means that errors were found in an add-on.
  EXPECT_EQ(run_command(check + " --bogus 2>/dev/null", out), 2);
  EXPECT_EQ(run_command(std::string(VELTRANE_BIN_DIR) + "/veltrane-check --dir /no/such/folder 2>/dev/null",
                out),
            2);
}

TEST(AddonCheck, EverySampleAddonReportsNothing) {
  const std::string& pack = missions_test::pack();
  int checked = 0;
  for (const auto& e : fs::directory_iterator(fs::path(pack) / "addon")) {
    // The add-ons' own folders lie beside the .mif files and are passed over.
    if (e.path().extension() != ".mif") continue;
    ++checked;
    EXPECT_EQ(findings_text(check_addon(pack, e.path().string())), "") << e.path();
  }
  // Without this floor, a pack with no .mif files would pass, as the loop would have nothing to
  // compare.
  EXPECT_GE(checked, 6);
}
