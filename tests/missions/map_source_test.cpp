// The map source format: every source in content/ compiles, decompiles and compiles back to the
// same bytes; faults in a source are reported with their line; the binary readers take any file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "map_source.h"

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// ext is compared with both the extension and the whole file name: .mission matches by extension,
// blocks.txt by name, since its extension is only .txt.
std::vector<fs::path> sources(const std::string& ext) {
  std::vector<fs::path> out;
  for (const char* top : {"maps", "addons"})
    for (const auto& e : fs::recursive_directory_iterator(fs::path(VELTRANE_SOURCE_DIR) / "content" / top))
      if (e.path().extension() == ext || e.path().filename() == ext) out.push_back(e.path());
  return out;
}

}  // namespace

TEST(MapSource, EveryBlockSourceRoundTrips) {
  auto files = sources("blocks.txt");
  // If the walk found no files the loop would pass without testing anything, so a least count is
  // required first.
  ASSERT_GE(files.size(), 17u);
  for (const fs::path& p : files) {
    BlockSource a, b, c;
    std::string error;
    ASSERT_TRUE(parse_block_source(slurp(p), a, error)) << p << ": " << error;
    // The chain is source a, bytes, b, text, c, bytes. Comparing the two byte strings at the end
    // leaves the wording of the source free to differ.
    std::vector<uint8_t> bytes = write_block_file(a);
    ASSERT_TRUE(read_block_file(bytes, b, error)) << p;
    std::string text = decompile_blocks(b);
    ASSERT_TRUE(parse_block_source(text, c, error)) << p << ": " << error;
    EXPECT_EQ(write_block_file(c), bytes) << p;
    // Stricter than the parser, which accepts 160 blocks and refuses the 161st: sources in
    // content/ must stay below the limit.
    EXPECT_LT(a.blocks.size(), 160u) << p;
    int textures = 0;
    for (const std::string& n : a.texture_names) textures += !n.empty();
    EXPECT_LT(textures, 10) << p;
  }
}

TEST(MapSource, EveryPointSourceRoundTripsWithItsMessages) {
  auto files = sources(".mission");
  ASSERT_GE(files.size(), 65u);
  for (const fs::path& p : files) {
    PointSource a, b, c;
    std::string error;
    ASSERT_TRUE(parse_point_source(slurp(p), a, error)) << p << ": " << error;
    EXPECT_LT(a.points.size(), 256u) << p;
    std::vector<uint8_t> bytes = write_point_file(a);
    ASSERT_TRUE(read_point_bytes(bytes, b, error)) << p;
    read_message_text(write_message_file(a), b);
    std::string text = decompile_points(b);
    ASSERT_TRUE(parse_point_source(text, c, error)) << p << ": " << error;
    EXPECT_EQ(write_point_file(c), bytes) << p;
    EXPECT_EQ(c.messages, a.messages) << p;
  }
}

TEST(MapSource, BoxCornersFacesAndRampsFollowTheBlockLayout) {
  BlockSource m;
  std::string error;
  ASSERT_TRUE(parse_block_source("texture 2 a.bmp brick 200 10 10\n"
                                 "box 0 0 0  10 10 10  top=1 side=2 bottom=3\n"
                                 "ramp 0 0 0  40 11 10  up=+x low=1 4\n",
                                 m, error))
      << error;
  ASSERT_EQ(m.blocks.size(), 2u);
  const SourceBlock& box = m.blocks[0];
  // Corners 0..3 on top, 4..7 below, both starting at (x0, z0) and running x then z.
  const float want_x[8] = {0, 10, 10, 0, 0, 10, 10, 0}, want_y[8] = {10, 10, 10, 10, 0, 0, 0, 0},
              want_z[8] = {0, 0, 10, 10, 0, 0, 10, 10};
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(box.x[c], want_x[c]) << c;
    EXPECT_EQ(box.y[c], want_y[c]) << c;
    EXPECT_EQ(box.z[c], want_z[c]) << c;
  }
  // Face 0 is the top, face 1 the bottom and 2 to 5 the sides, so top=1 side=2 bottom=3 becomes 1,
  // 3, 2, 2, 2, 2.
  const int want_tex[6] = {1, 3, 2, 2, 2, 2};
  for (int f = 0; f < 6; ++f) EXPECT_EQ(box.face_texture[f], want_tex[f]) << f;
  EXPECT_EQ(m.paint[2].pattern, "brick");
  const SourceBlock& ramp = m.blocks[1];
  // Rising toward +x: the top corners at x1 are high, those at x0 keep the low thickness.
  EXPECT_EQ(ramp.y[0], 1);
  // Corners 0 and 3 lie at x0, where the top is low = 1 above the base at 0. Corners 1 and 2 lie
  // at x1, at the full height 11.
  EXPECT_EQ(ramp.y[3], 1);
  EXPECT_EQ(ramp.y[1], 11);
  EXPECT_EQ(ramp.y[2], 11);
}

TEST(MapSource, FaultsAreReportedWithTheirLine) {
  // blocks chooses the parser, and message is a part of the expected error. An empty message turns
  // the case round: the text must parse.
  struct Case {
    const char* text;
    bool blocks;
    const char* message;
  } cases[] = {
      {"box 0 0 0 10 10 10 1\nbox 0 0 0 0 10 10 1\n", true, "line 2: box has no volume"},
      {"ramp 0 0 0 10 20 10 up=+x low=1 1\n", true, "too steep"},
      {"ramp 0 0 0 40 10 10 up=+x low=0 1\n", true, "low= must be at least 1"},
      {"ramp 0 0 0 40 10 10 up=sideways 1\n", true, "up=+x, -x, +z or -z"},
      {"texture 10 x.bmp\n", true, "line 1: texture needs an index 0..9"},
      {"texture 0 a_name_that_is_much_longer_than_thirty.bmp\n", true, "at most 30"},
      {"texture 0 x.bmp plaid\n", true, ""},  // an unknown pattern is forge's to refuse, not the parser's
      {"block\n corner 0 1 2 3\n", true, "line 1: block without end"},
      {"block\nend\n", true, "line 1: face 0 collapses"},
      {"\n\nwall 1 2 3\n", true, "line 3: unknown word 'wall'"},
      {"human 0 0 0 0 profile=@nobody\n", false, "line 1: no point is labelled @nobody"},
      {"profile @a type=1 team=1\nprofile @a type=2 team=1\n", false, "line 2: label @a is defined twice"},
      {"weapon 0 0 0 0 weapon=200\n", false, "'weapon' needs a number in -128..127"},
      {"weapon 0 0 0 0 rounds=256\n", false, "'rounds' needs a number in -128..255"},
      {"route 0 0 0 0 stroll next=1\n", false, "unknown word 'stroll'"},
      {"sky 12\n", false, "line 1: sky is one digit"},
      {"route 1 2 walk\n", false, "x y z"},
      {"caption start=3 line=0\n", false, "start= names script 0, 1 or 2"},
      {"message 0123456789012345678901234567890123456789012345678901234567890123456789012\n", false,
       "message 0 is longer than 72"},
  };
  for (const Case& c : cases) {
    std::string error;
    bool ok;
    if (c.blocks) {
      BlockSource m;
      ok = parse_block_source(c.text, m, error);
    } else {
      PointSource m;
      ok = parse_point_source(c.text, m, error);
    }
    if (!*c.message) {
      EXPECT_TRUE(ok) << c.text << error;
      continue;
    }
    EXPECT_FALSE(ok) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " gave: " << error;
  }
  std::string many;
  for (int i = 0; i < 161; ++i) many += "box 0 " + std::to_string(i) + " 0 1 " + std::to_string(i + 1) + " 1 0\n";
  BlockSource m;
  std::string error;
  EXPECT_FALSE(parse_block_source(many, m, error));
  EXPECT_NE(error.find("line 161: more than 160 blocks"), std::string::npos) << error;
  std::string msgs;
  for (int i = 0; i < 17; ++i) msgs += "message line " + std::to_string(i) + "\n";
  PointSource pm;
  EXPECT_FALSE(parse_point_source(msgs, pm, error));
  EXPECT_NE(error.find("line 17"), std::string::npos) << error;
}

TEST(MapSource, LabelsGetTagsOfTheirOwnAndLinksResolveToThem) {
  PointSource m;
  std::string error;
  ASSERT_TRUE(parse_point_source("profile @p type=3 team=1\n"
                                 "point 0 0 0 kind=0 tag=1\n"  // takes tag 1: labels must avoid it
                                 "human @me 0 0 0 90 profile=@p route=@r player\n"
                                 "route @r 5 0 5 0 watch next=@r\n"
                                 "weapon 1 1 1 0 weapon=7 rounds=200\n"
                                 "caption @s line=0 next=@t start=1\n"
                                 "wait_killed @t who=@me next=@s\n"
                                 "route 0 0 0 1.5r rush next=-7\n",
                                 m, error))
      << error;
  ASSERT_EQ(m.points.size(), 8u);
  const SourcePoint &profile = m.points[0], &human = m.points[2], &route = m.points[3];
  std::set<int> tags;
  // The cast gives the braced list one element type, since m.points[6] is not const while the
  // references are.
  for (const SourcePoint* p : {&profile, &route, static_cast<const SourcePoint*>(&m.points[6])}) {
    EXPECT_TRUE(tags.insert(p->tag).second) << "tag " << p->tag << " given twice";
    // A tag handed out for a label may not collide with one already in use: 1 is taken by the
    // point above, 0 goes to the player, -1 marks unlabelled points and -110 the caption with
    // start=1.
    for (int reserved : {0, 1, -1, -100, -110, -120}) EXPECT_NE(p->tag, reserved);
  }
  // The label @me does not earn a tag of its own: the player keeps 0, and who=@me resolves to it.
  EXPECT_EQ(human.tag, 0);
  EXPECT_EQ(human.kind, 1);
  EXPECT_EQ(human.param1, profile.tag);
  EXPECT_EQ(human.param2, route.tag);
  // A plain angle is in degrees and stored in radians, 90 becoming about 1.5708. The r suffix on
  // the last route means the number is already in radians.
  EXPECT_FLOAT_EQ(human.yaw, 90 * 0.01745329f);
  EXPECT_EQ(route.param1, 2);  // watch
  EXPECT_EQ(route.param2, route.tag);
  // 200 does not fit a signed byte and is held as 200 - 256 = -56.
  EXPECT_EQ(m.points[4].param2, static_cast<int8_t>(200));  // rounds are stored as a byte
  EXPECT_EQ(m.points[4].tag, -1);                           // unlabelled points share tag -1
  // start=1 decides the tag even though the point also has the label @s.
  EXPECT_EQ(m.points[5].tag, -110);
  EXPECT_EQ(m.points[5].kind, 18);
  EXPECT_EQ(m.points[6].param1, 0);  // the player point
  EXPECT_EQ(m.points[7].param1, 7);
  EXPECT_EQ(m.points[7].param2, -7);  // a number is stored as written
  EXPECT_FLOAT_EQ(m.points[7].yaw, 1.5f);
}

TEST(MapSource, ReadersTakeShortAndCorruptFiles) {
  std::string error;
  // Block files: a count beyond the records, a negative count, more than 160, a bare header.
  std::vector<uint8_t> header(310, 0), two_blocks = header;
  // Nine characters without a terminator; the zeros already in the header end the name.
  std::memcpy(header.data(), "brick.bmp", 9);
  // count is what the file claims, records what it really holds. The result is the smaller of the
  // two, held within 0 and 160.
  struct Case {
    int16_t count;
    int records;
    size_t expect;
  } cases[] = {{5, 2, 2}, {-3, 2, 0}, {200, 170, 160}, {0, 0, 0}, {1, 0, 0}};
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = header;
    bytes.push_back(static_cast<uint8_t>(c.count));
    // Low byte first. Going through uint16_t gives the two's complement pattern, so -3 is stored
    // as FD FF.
    bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(c.count) >> 8));
    // Blocks take 316 bytes each. The 100 extra bytes are less than one record and must not count
    // as a block.
    bytes.resize(bytes.size() + c.records * 316 + 100, 0x41);
    BlockSource m;
    ASSERT_TRUE(read_block_file(bytes, m, error));
    EXPECT_EQ(m.blocks.size(), c.expect) << c.count;
    EXPECT_EQ(m.texture_names[0], "brick.bmp");
    // Whatever was read decompiles to text that compiles again.
    BlockSource again;
    EXPECT_TRUE(parse_block_source(decompile_blocks(m), again, error)) << error;
  }
  BlockSource m;
  // The names alone take 310 bytes and the count two more, so 100 bytes cannot be a block file.
  EXPECT_FALSE(read_block_file(std::vector<uint8_t>(100, 0), m, error));
  // A name field without its NUL is cut to 30 characters.
  std::vector<uint8_t> full(312, 'x');
  full[310] = full[311] = 0;
  ASSERT_TRUE(read_block_file(full, m, error));
  EXPECT_EQ(m.texture_names[9].size(), 30u);

  // Point files: count beyond the records, negative, above 256, a single byte.
  struct PointCase {
    int16_t count;
    int records;
    size_t expect;
  } pcases[] = {{4, 1, 1}, {-1, 3, 0}, {300, 300, 256}};
  for (const PointCase& c : pcases) {
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(c.count),
                                  static_cast<uint8_t>(static_cast<uint16_t>(c.count) >> 8)};
    // Points take 20 bytes each, after a two-byte count. Seven bytes of an incomplete record
    // follow and must be ignored.
    bytes.resize(2 + c.records * 20 + 7, 0x90);
    PointSource p, again;
    ASSERT_TRUE(read_point_bytes(bytes, p, error));
    EXPECT_EQ(p.points.size(), c.expect) << c.count;
    EXPECT_TRUE(parse_point_source(decompile_points(p), again, error)) << error;
    // The input bytes cannot serve for comparison, as they hold a false count and loose bytes at
    // the end, so both sides are written anew.
    EXPECT_EQ(write_point_file(again), write_point_file(p));
  }
  PointSource p;
  EXPECT_FALSE(read_point_bytes({7}, p, error));
}

TEST(MapSource, BriefingFileHasPicturesSkyDigitAndCrLfLines) {
  PointSource m;
  std::string error;
  ASSERT_TRUE(parse_point_source("sky 3\nbrief FIRST\nbrief\nbrief last line\n", m, error));
  // With no second picture its line holds an exclamation mark. The bare brief gives an empty line,
  // and no line break follows the last line.
  EXPECT_EQ(write_briefing_file(m, "map1_ext", ""), "map1_ext\r\n!\r\n3\r\nFIRST\r\n\r\nlast line");
  EXPECT_EQ(write_briefing_file(m, "a", "b").substr(0, 8), "a\r\nb\r\n3\r");
}
