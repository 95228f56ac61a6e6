// The content checks forge makes of every map and mission, each shown refusing a small faulty
// source at the right line and passing its nearest sound neighbour: text that runs into the
// briefing prompt or off the panel, a list name under the scroll bar, faces that flicker, a first
// view into a wall. forge itself refuses such a source with its file and line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content_checks.h"
#include "map_source.h"
#include "support/run_command.h"

namespace fs = std::filesystem;

namespace {

// Uses EXPECT because ASSERT cannot stand in a function that returns a value. After a parse error
// the test goes on with whatever was read, already marked as failed.
PointSource points(const std::string& text) {
  PointSource out;
  std::string error;
  EXPECT_TRUE(parse_point_source(text, out, error)) << error;
  return out;
}

BlockSource blocks(const std::string& text) {
  BlockSource out;
  std::string error;
  EXPECT_TRUE(parse_block_source(text, out, error)) << error;
  return out;
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A briefing of `lines` lines, the widest `width` characters; the text starts on line 1.
std::string briefing(int lines, const std::string& widest) {
  std::string text = "brief " + widest + "\n";
  for (int i = 1; i < lines; ++i) text += "brief line " + std::to_string(i) + "\n";
  return text;
}

// For a case without a fault `says` is not looked at; otherwise it is a part of the message that
// tells which check spoke.
struct TextCase {
  const char* what;
  std::string source;
  int fault_line;  // 0: no fault
  const char* says;
};

}  // namespace

TEST(ContentChecks, TextsFitTheBriefingPanelAndTheCaption) {
  // Two bytes, and also two cells wide, so 22 of them fill the 44 cells of the panel exactly and
  // 23 come to 46.
  const std::string kana = "\x82\xa0";  // one full-width character of code page 932
  const TextCase cases[] = {
      {"13 lines fit above the prompt", briefing(13, "title"), 0, ""},
      {"the 14th line runs into the prompt", briefing(14, "title"), 14, "LEFT CLICK TO BEGIN"},
      {"blank lines at the end draw nothing", briefing(13, "title") + "brief\nbrief\n", 0, ""},
      {"44 half-width characters fit the panel", briefing(3, repeat("x", 44)), 0, ""},
      {"45 run past it", briefing(3, repeat("x", 45)), 1, "past the panel"},
      {"22 full-width characters fit", briefing(3, repeat(kana, 22)), 0, ""},
      {"23 are 46 cells wide", briefing(3, repeat(kana, 23)), 1, "46 characters"},
      {"a caption of 71 characters fits the picture", "message " + repeat("m", 71) + "\n", 0, ""},
      {"one of 72 runs off it", "\nmessage " + repeat("m", 72) + "\n", 2, "caption"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ContentFault> faults = check_texts_fit(points(c.source));
    if (!c.fault_line) {
      EXPECT_TRUE(faults.empty()) << describe_faults("x", faults);
      continue;
    }
    // ASSERT, because the lines below read faults[0]. The count of one also shows that a single
    // fault is not told twice.
    ASSERT_EQ(faults.size(), 1u) << describe_faults("x", faults);
    EXPECT_EQ(faults[0].line, c.fault_line);
    EXPECT_NE(faults[0].what.find(c.says), std::string::npos) << faults[0].what;
  }
}

TEST(ContentChecks, ListNamesEndBeforeTheScrollBar) {
  // The second argument is the source line that a fault is to carry; it comes back unchanged, as
  // the 3 below shows.
  EXPECT_TRUE(check_list_name_fits("YAMADERA (JP)", 1).empty());
  EXPECT_TRUE(check_list_name_fits(repeat("n", 16), 1).empty());
  std::vector<ContentFault> faults = check_list_name_fits("MOUNTAIN TEMPLE (JP)", 3);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].line, 3);
  EXPECT_NE(faults[0].what.find("20 characters"), std::string::npos) << faults[0].what;
}

TEST(ContentChecks, FacesOfDifferentBlocksMustNotShareAPlaneWhereTheyOverlap) {
  const std::string ground = "texture 0 a.bmp\ntexture 1 b.bmp\nbox -100 -10 -100 100 0 100 0\n";
  // A fault needs faces of two blocks in one plane, overlapping, with different textures. The
  // tiles only touch at x=0. The box on the ground has its underside in the plane y=0, facing the
  // other way. The two walls overlap from x=0 to 10, and are refused only when their textures
  // differ, at the line of the later one.
  const struct {
    const char* what;
    std::string blocks;
    int fault_line;
  } cases[] = {
      {"ground laid as two tiles side by side",
       "texture 0 a.bmp\nbox -100 -10 -100 0 0 100 0\nbox 0 -10 -100 100 0 100 0\n", 0},
      {"a floor in the plane of the ground's top", ground + "box -50 -2 -50 50 0 50 1\n", 4},
      {"the same floor laid a unit above it", ground + "box -50 0 -50 50 1 50 1\n", 0},
      {"a box standing on the ground", ground + "box -10 0 -10 10 20 10 1\n", 0},
      {"two walls of one texture run into each other",
       ground + "box -50 0 0 10 30 4 0\nbox 0 0 0 50 30 4 0\n", 0},
      {"two walls of different textures overlapping",
       ground + "box -50 0 0 10 30 4 0\nbox 0 0 0 50 30 4 1\n", 5},
      {"an invisible face does not flicker", ground + "box -50 -2 -50 50 0 50 top=12 side=1 bottom=1\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ContentFault> faults = check_faces_apart(blocks(c.blocks));
    if (!c.fault_line) {
      EXPECT_TRUE(faults.empty()) << describe_faults("blocks.txt", faults);
      continue;
    }
    // Does not ask for exactly one fault: the two walls share several planes, such as z=0, z=4 and
    // y=30, so a pair of blocks can clash in more than one. Only the first fault is compared.
    ASSERT_FALSE(faults.empty());
    EXPECT_EQ(faults[0].line, c.fault_line) << describe_faults("blocks.txt", faults);
    EXPECT_NE(faults[0].what.find("flickers"), std::string::npos);
  }
}

TEST(ContentChecks, ThePlayerStartsWithSixUnitsClearAhead) {
  // The wall's near face is at z=50 and it spans x -20 to 20. The labels below count in tens of
  // these source units: from z=0 the wall is 50 ahead and refused, from z=-20 it is 70 ahead and
  // passes.
  const std::string map = "texture 0 a.bmp\nbox -100 -10 -100 100 0 100 0\nbox -20 0 50 20 30 54 0\n";
  // The start at x=30 with yaw 0.1r drifts about 5 units sideways over the 50 to the wall, so it
  // crosses z=50 at x=25 or beyond, past the wall's end at x=20.
  const struct {
    const char* what;
    std::string start;
    bool faulty;
  } cases[] = {
      {"a wall 5 units ahead", "human 0 1 0 0 profile=@p player\n", true},
      {"the same wall behind", "human 0 1 0 180 profile=@p player\n", false},
      {"the wall 7 units ahead", "human 0 1 -20 0 profile=@p player\n", false},
      {"a yaw in radians past the wall's end", "human 30 1 0 0.1r profile=@p player\n", false},
      {"not the player", "human 0 1 0 0 profile=@p\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PointSource p = points("profile @p type=0 team=0\n" + c.start);
    std::vector<ContentFault> faults = check_player_view(blocks(map), p);
    if (!c.faulty) {
      EXPECT_TRUE(faults.empty()) << describe_faults("x.mission", faults);
      continue;
    }
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].line, 2);
    EXPECT_NE(faults[0].what.find("50 units ahead"), std::string::npos) << faults[0].what;
  }
  // A block whose face collapses to a line is never solid in the game: no wall at all.
  BlockSource hollow = blocks("texture 0 a.bmp\nblock\n"
                              "corner 0 -20 30 50\ncorner 1 20 30 50\ncorner 2 20 30 50\ncorner 3 -20 30 50\n"
                              "corner 4 -20 0 50\ncorner 5 20 0 50\ncorner 6 20 0 50\ncorner 7 -20 0 50\n"
                              "hollow\nend\n");
  // The start is that of the first case, which was refused with a wall at the same distance, so
  // only the shape of the block differs. Its corners all lie at z=50 and coincide in pairs, 1 with
  // 2 and 0 with 3.
  EXPECT_TRUE(check_player_view(hollow, points("profile @p type=0 team=0\nhuman 0 1 0 0 profile=@p player\n")).empty());
}

TEST(ContentChecks, ForgeRefusesAFaultySourceWithItsFileAndLine) {
  fs::path dir = fs::path(testing::TempDir()) / ("checks_" + std::to_string(getpid()));
  fs::create_directories(dir / "content/maps/map0");
  std::ofstream(dir / "content/maps/map0/blocks.txt")
      << "texture 0 a.bmp brick 200 0 0\ntexture 1 b.bmp tiles 200 200 200\n"
         "box -100 -10 -100 100 0 100 0\nbox -50 -2 -50 50 0 50 1  # floor on the ground\n";
  // The player looks away to the south over open ground, so the mission adds no fault of its own
  // view.
  std::ofstream(dir / "content/maps/map0/tr.mission")
      << "picture plan\nsky 1\nbrief TRAINING\n\nprofile @p type=0 team=0\n"
         "human 0 1 -40 180 profile=@p player\n";
  // Standard error is joined to the output, so the message is found in `out` whichever stream
  // forge writes it to.
  std::string cmd = std::string(VELTRANE_BIN_DIR) + "/forge --content " + (dir / "content").string() +
                    " --out " + (dir / "game").string() + " 2>&1";
  std::string out;
  const int code = run_command(cmd, out);
  // Removed before the expectations, so a failure leaves nothing behind; `code` and `out` already
  // hold what they need.
  fs::remove_all(dir);
  EXPECT_NE(code, 0);
  // Looks for the end of the path only, since the folder before it changes with each process.
  EXPECT_NE(out.find("map0/blocks.txt: line 4: the top face lies in the plane"), std::string::npos) << out;
}
