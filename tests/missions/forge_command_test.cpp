// The forge command line over map sources: a broken source stops the pack with its file and line,
// and "forge decompile" prints any block or point file as source that compiles to the same bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "map_source.h"
#include "support/run_command.h"

namespace fs = std::filesystem;

namespace {

// The process id in the name keeps test processes running side by side apart. The destructor
// removes the whole tree, so the next test in this process, which gets the same path, starts from
// an empty folder.
struct Scratch {
  fs::path dir = fs::path(testing::TempDir()) / ("forge_cmd_" + std::to_string(getpid()));
  Scratch() { fs::create_directories(dir); }
  ~Scratch() { fs::remove_all(dir); }
  void write(const std::string& rel, const std::string& text) const {
    fs::create_directories((dir / rel).parent_path());
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // forge is run. Binary mode matters because the same helper writes compiled files.
    std::ofstream(dir / rel, std::ios::binary) << text;
  }
};

const std::string forge = std::string(VELTRANE_BIN_DIR) + "/forge";

}  // namespace

TEST(ForgeCommand, BrokenMapSourceStopsThePackWithItsLine) {
  Scratch s;
  s.write("content/maps/map0/blocks.txt", "texture 0 a.bmp brick 200 0 0\nbox 0 0 0 10 10 10 0\n");
  s.write("content/maps/map0/tr.mission", "profile @p type=0 team=0\nhuman 0 0 0 0 profile=@q\n");
  std::string out;
  int rc = run_command(forge + " --content " + (s.dir / "content").string() + " --out " +
                           (s.dir / "game").string() + " 2>&1",
                       out);
  EXPECT_NE(rc, 0);
  EXPECT_NE(out.find("tr.mission: line 2: no point is labelled @q"), std::string::npos) << out;
}

TEST(ForgeCommand, DecompilesBlockAndPointFilesToSourceThatCompilesBack) {
  Scratch s;
  BlockSource map;
  PointSource points;
  std::string error;
  ASSERT_TRUE(parse_block_source("texture 3 x.bmp\nramp 0 0 0 40 10 20 up=-z low=2 f4=3 f0=12\n", map,
                                 error));
  ASSERT_TRUE(parse_point_source("message hello\nprofile @p type=4 team=1\n"
                                 "human 1 2 3 45 profile=@p route=@r player\n"
                                 "route @r 4 5 6 0 face next=@r\n",
                                 points, error));
  std::vector<uint8_t> bd1 = write_block_file(map), pd1 = write_point_file(points);
  s.write("m/temp.bd1", std::string(bd1.begin(), bd1.end()));
  s.write("m/x.pd1", std::string(pd1.begin(), pd1.end()));
  s.write("m/x.msg", write_message_file(points));

  std::string text;
  ASSERT_EQ(run_command(forge + " decompile " + (s.dir / "m/temp.bd1").string() + " 2>&1", text), 0) << text;
  BlockSource back;
  ASSERT_TRUE(parse_block_source(text, back, error)) << error << "\n" << text;
  EXPECT_EQ(write_block_file(back), bd1);

  ASSERT_EQ(run_command(forge + " decompile " + (s.dir / "m/x.pd1").string() + " 2>&1", text), 0) << text;
  PointSource pback;
  ASSERT_TRUE(parse_point_source(text, pback, error)) << error << "\n" << text;
  EXPECT_EQ(write_point_file(pback), pd1);
  ASSERT_EQ(pback.messages.size(), 1u);
  EXPECT_EQ(pback.messages[0], "hello");

  // A message file is refused as input, and a path that does not exist must also give a nonzero
  // exit status.
  EXPECT_NE(run_command(forge + " decompile " + (s.dir / "m/x.msg").string() + " 2>&1", text), 0);
  EXPECT_NE(run_command(forge + " decompile " + (s.dir / "m/none.bd1").string() + " 2>&1", text), 0);
}
