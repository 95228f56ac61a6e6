// The replay file: reading it back exactly, refusing broken files with a reason, and recording
// input so that playing it back through the scripted input gives every frame the same snapshot
// and pointer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "characters/human.h"
#include "flow/missions.h"
#include "platform/input.h"
#include "replay.h"

namespace {

// Checks the replay text format and the recorder and player built on it. The format tests turn a
// Replay into text and back, then feed the parser wrong, cut and damaged texts and look at the
// reason it gives. The recording tests run the real order of a frame: input is recorded or played
// before the frame, the pointer and state digest are handled after it, and the recording is closed
// once at the end. Playback works on the scripted input and the global characters, so tests that
// change these put them back.
const char SETTINGS_HEX[] =
    "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000";

std::string header(const char* mission = "row 3") {
  return std::string("veltrane-replay 1\nseed 7\nmission ") + mission +
         "\nfiles 00000000000000ff\nsettings " + SETTINGS_HEX + "\n";
}

// Fills the fields with values at the ends of their ranges: the largest 32-bit seed, digests that
// need leading zeros to reach 16 digits, a pointer on the last row. Keys, pointers and digests are
// in frame order, as the parser refuses frames that go backwards, and the last digest falls on the
// last frame, 250.
Replay sample_replay() {
  Replay r;
  r.seed = 4294967295u;
  r.kind = REPLAY_ADDON;
  r.addon = "Night raid 2";
  r.files_digest = 0x0123456789abcdefull;
  r.settings.key_forward = 5;
  r.settings.mouse_sensitivity = 50;
  r.settings.reserved[20] = 0xff;
  r.frames = 250;
  r.keys = {{1, 87, true}, {1, 1, true}, {2, 1, false}, {200, 87, false}};
  r.pointers = {{1, 330, 250}, {100, 0, 479}};
  r.digests = {{100, 0xfedcba9876543210ull}, {200, 1}, {250, 0}};
  r.result = "{\"frame\": 250, \"game_state\": 3, \"frames_last_second\": 33}";
  return r;
}

TEST(ReplayFile, FormatsAndReadsBackEveryField) {
  Replay r = sample_replay();
  std::string text = format_replay(r);
  Replay back;
  std::string error;
  ASSERT_TRUE(parse_replay(text, back, error)) << error << "\n" << text;
  EXPECT_EQ(back.seed, r.seed);
  EXPECT_EQ(back.kind, REPLAY_ADDON);
  EXPECT_EQ(back.addon, r.addon);
  EXPECT_EQ(back.files_digest, r.files_digest);
  // Compares the settings as raw bytes, so the reserved byte set in the sample must survive as
  // well as the named fields.
  EXPECT_EQ(0, std::memcmp(&back.settings, &r.settings, sizeof(ConfigData)));
  EXPECT_EQ(back.frames, 250);
  // Fatal on purpose: the loop below indexes both lists by the size of one.
  ASSERT_EQ(back.keys.size(), r.keys.size());
  for (size_t i = 0; i < r.keys.size(); ++i) {
    EXPECT_EQ(back.keys[i].frame, r.keys[i].frame);
    EXPECT_EQ(back.keys[i].vk, r.keys[i].vk);
    EXPECT_EQ(back.keys[i].down, r.keys[i].down);
  }
  ASSERT_EQ(back.pointers.size(), 2u);
  EXPECT_EQ(back.pointers[1].x, 0);
  EXPECT_EQ(back.pointers[1].y, 479);
  ASSERT_EQ(back.digests.size(), 3u);
  EXPECT_EQ(back.digests[0].digest, r.digests[0].digest);
  EXPECT_EQ(back.result, r.result);
  // Formatting what was read must give the same text to the byte, which also covers the fields not
  // compared one by one above.
  EXPECT_EQ(format_replay(back), text);
  // Frame 1's keys and pointer share one line, a frame's input comes before its digest, and a
  // frame without input costs nothing.
  EXPECT_NE(text.find("\nf 1 +87 +1 @330,250\nf 2 -1\nf 100 @0,479\nd 100 fedcba9876543210\n"), std::string::npos)
      << text;
}

// Just one space after "addon" separates the word from the name; the rest belongs to the name. So
// "addon  two  spaces " gives " two  spaces ", with a leading and a trailing space. A row of -1 is
// expected for the kinds that have no row.
TEST(ReplayFile, ReadsEachMissionKindAndWindowsLineEnds) {
  struct Case {
    const char* mission;
    ReplayMissionKind kind;
    int row;
    const char* addon;
  } cases[] = {{"start", REPLAY_START, -1, ""}, {"row 57", REPLAY_ROW, 57, ""},
               {"addon  two  spaces ", REPLAY_ADDON, -1, " two  spaces "}};
  for (const Case& c : cases) {
    // The input sits on frame 3 and the replay ends at frame 3: input on the last frame is still
    // within range.
    std::string text = header(c.mission) + "f 3 +65\nresult {}\nend 3\n";
    Replay r;
    std::string error;
    ASSERT_TRUE(parse_replay(text, r, error)) << c.mission << ": " << error;
    EXPECT_EQ(r.kind, c.kind) << c.mission;
    EXPECT_EQ(r.row, c.row) << c.mission;
    EXPECT_EQ(r.addon, c.addon) << c.mission;
    std::string crlf;
    // Puts a carriage return before each line feed, the line end a Windows editor would save.
    for (char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    EXPECT_TRUE(parse_replay(crlf, r, error)) << c.mission << ": " << error;
  }
}

TEST(ReplayFile, RefusesBrokenFilesSayingWhy) {
  const std::string ok_tail = "f 5 +65\nd 100 0000000000000001\nresult {}\nend 100\n";
  struct Case {
    // A std::string and not a plain pointer, because the last case holds a NUL byte. Its length,
    // 25, is given by hand there, as the literal would otherwise stop at the NUL; editing that
    // text means counting again.
    std::string text;
    const char* error;
  } cases[] = {
      {"", "not a replay file"},
      {"hello\n", "line 1: not a replay file"},
      {"veltrane-replayer 1\n", "not a replay file"},
      {"veltrane-replay 2\n" + header().substr(18), "line 1: replay format version 2; this runner plays version 1"},
      {"veltrane-replay x\n", "line 1: the format version is not a number"},
      {header().substr(0, header().find("files")), "line 4: the file is cut short: no \"files\" line"},
      {header(), "line 6: the file is cut short: no \"end\" line"},
      {header() + ok_tail.substr(0, ok_tail.size() - 8), "line 9: the file is cut short: no \"end\" line"},
      {header() + ok_tail.substr(0, ok_tail.size() - 6), "line 9: only \"end\" may follow the result"},
      {header() + ok_tail.substr(0, ok_tail.size() - 4), "line 9: expected \"end FRAMES\""},
      {header() + ok_tail.substr(0, ok_tail.size() - 2), "line 9: input or digests past the last frame"},
      {header() + "f 5 +65\nf 4 +66\n" + "result {}\nend 9\n", "line 7: frame 4 is out of order (after frame 5)"},
      {header() + "f 5 +65\nf 5 +66\n" + "result {}\nend 9\n", "line 7: frame 5 is out of order"},
      {header() + "d 200 0000000000000001\nd 100 0000000000000001\nresult {}\nend 200\n",
       "line 7: frame 100 is out of order"},
      {header() + "f 0 +65\nresult {}\nend 9\n", "line 6: the frame is not a number"},
      {header() + "f 5\nresult {}\nend 9\n", "line 6: an input line without changes"},
      {header() + "f 5 +0\nresult {}\nend 9\n", "a key code is not 1 .. 255"},
      {header() + "f 5 +256\nresult {}\nend 9\n", "a key code is not 1 .. 255"},
      {header() + "f 5 +W\nresult {}\nend 9\n", "a key code is not 1 .. 255"},
      {header() + "f 5 +65 -65\nresult {}\nend 9\n", "a key changes twice in one frame"},
      {header() + "f 5 @640,0\nresult {}\nend 9\n", "a pointer is not @X,Y inside"},
      {header() + "f 5 @1,-1\nresult {}\nend 9\n", "a pointer is not @X,Y inside"},
      {header() + "f 5 @1,1 @2,2\nresult {}\nend 9\n", "two pointers in one frame"},
      {header() + "f 5 *1\nresult {}\nend 9\n", "a change is not"},
      {header() + "f 50 +65\nresult {}\nend 9\n", "line 8: input or digests past the last frame"},
      {header() + "d 5 00000000000000zz\nresult {}\nend 9\n", "the digest is not 16 hex digits"},
      {header() + "result {}\nend 9\nf 10 +1\n", "line 8: something follows the \"end\" line"},
      {header() + "end 9\n", "no \"result\" line"},
      {header() + "result {}\nf 5 +1\nend 9\n", "only \"end\" may follow the result"},
      {header() + "x 5\nresult {}\nend 9\n", "expected an \"f\", \"d\", \"result\" or \"end\" line"},
      {std::string("veltrane-replay 1\nseed -1\n"), "line 2: the seed is not a number"},
      {std::string("veltrane-replay 1\nseed 1\nmission row x\n"), "the mission row is not a number"},
      {std::string("veltrane-replay 1\nseed 1\nmission lunar\n"), "expected \"mission start\""},
      {std::string("veltrane-replay 1\nseed 1\nmission start\nfiles 12\n"), "the files digest is not 16"},
      {std::string("veltrane-replay 1\nseed 1\nmission start\nfiles 0000000000000000\nsettings 00\n"),
       "the settings are not 94 hex digits"},
      {header() + std::string("f 5 +65\0\nresult {}\nend 9\n", 25), "holds NUL bytes"},
  };
  for (const Case& c : cases) {
    Replay r;
    std::string error;
    EXPECT_FALSE(parse_replay(c.text, r, error)) << c.text;
    // Looks for the expected words anywhere in the message, so a case may leave out the line
    // number or the end of the sentence.
    EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error << "\nwanted: " << c.error
                                                       << "\nfor:\n" << c.text;
  }
}

TEST(ReplayFile, LoadNamesTheFileAndRefusesAMissingOne) {
  Replay r;
  std::string error;
  EXPECT_FALSE(load_replay("/nonexistent/x.replay", r, error));
  EXPECT_NE(error.find("/nonexistent/x.replay: cannot be read"), std::string::npos) << error;
  std::string path = testing::TempDir() + "replay_load_test.replay";
  ASSERT_TRUE(save_replay(path.c_str(), sample_replay(), error)) << error;
  EXPECT_TRUE(load_replay(path.c_str(), r, error)) << error;
  EXPECT_EQ(r.addon, "Night raid 2");
  // The unnamed stream empties the good file, writes the new text and closes at the end of this
  // statement, so the load that follows sees the whole of it.
  std::ofstream(path) << "veltrane-replay 9\n";
  EXPECT_FALSE(load_replay(path.c_str(), r, error));
  // Here the whole message is compared: the path, then the parser's own reason with its line
  // number.
  EXPECT_EQ(error, path + ": line 1: replay format version 9; this runner plays version 1");
  EXPECT_FALSE(save_replay("/nonexistent/dir/x.replay", sample_replay(), error));
  std::remove(path.c_str());
}

// The figure is tried last, in the middle, first and absent, since a different comma has to go
// with it: the one before it when it is last, the one after it when it is first. What is left must
// still be a well-formed object.
TEST(ReplayResult, DropsOnlyTheMachineSpeedFigure) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"{\"a\": 1, \"frames_last_second\": 33}", "{\"a\": 1}"},
      {"{\"a\": 1, \"frames_last_second\": 0, \"b\": 2}", "{\"a\": 1, \"b\": 2}"},
      {"{\"frames_last_second\": 12, \"b\": 2}", "{\"b\": 2}"},
      {"{\"a\": 1}", "{\"a\": 1}"},
  };
  for (const Case& c : cases) EXPECT_EQ(machine_free_result(c.in), c.out) << c.in;
}

// What one frame of the game reads, and where it leaves the pointer.
struct FrameInput {
  int down[3];    // keys held, 0 for none
  int x, y;       // the pointer as read
  // Where the frame leaves the pointer. When the next frame reads this same position, nothing
  // needs recording for it.
  int left_x, left_y;
};

TEST(ReplayRecording, PlaybackGivesEveryFrameTheSameSnapshotAndPointer) {
  // Mouse look (the pointer put back every frame), a still mouse, a menu pointer left where it
  // is, keys held over several frames, a tap of one frame, the left button.
  const FrameInput frames[] = {
      {{0, 0, 0}, 320, 240, 320, 240},    {{87, 0, 0}, 333, 236, 320, 240},
      {{87, 0, 0}, 320, 240, 320, 240},   {{87, 1, 0}, 100, 479, 320, 240},
      {{1, 0, 0}, 320, 240, 320, 240},    {{0, 0, 0}, 50, 60, 50, 60},
      {{160, 16, 0}, 50, 60, 50, 60},     {{0, 0, 0}, 51, 60, 51, 60},
      {{32, 0, 0}, 51, 60, 320, 240},     {{0, 0, 0}, 0, 0, 320, 240},
  };
  const int count = sizeof frames / sizeof frames[0];
  ReplayRecorder rec;
  for (int f = 1; f <= count; ++f) {
    // Cleared for each frame, so a key missing from the row counts as released. The high bit,
    // 0x80, marks a key as held.
    uint8_t keys[256] = {};
    for (int vk : frames[f - 1].down)
      if (vk) keys[vk] = 0x80;
    // Input is recorded before the frame and the pointer's resting place after it. Frame 2 reads
    // 333,236 and leaves 320,240; frame 3 then reads 320,240, which is no change.
    record_input(rec, f, keys, frames[f - 1].x, frames[f - 1].y);
    record_after_frame(rec, f, frames[f - 1].left_x, frames[f - 1].left_y);
  }
  record_end(rec, count, "{}");
  Replay r;
  std::string error;
  // Goes through the text form, so the playback below runs on what a file would hold and not on
  // the recorder's own lists.
  ASSERT_TRUE(parse_replay(format_replay(rec.replay), r, error)) << error;
  // Only changes are kept: frame 3 (same keys, pointer where the last frame left it) has none.
  for (const ReplayKey& k : r.keys) EXPECT_NE(k.frame, 3);
  for (const ReplayPointer& p : r.pointers) EXPECT_NE(p.frame, 3);

  // Input now comes from the script until it is switched off at the end. The one fatal check of
  // this test stands before this line, so a failure cannot return early and leave script mode on
  // for later tests.
  input_use_script(true);
  ReplayPlayer pl;
  start_playback(pl, r);
  for (int f = 1; f <= count; ++f) {
    play_input(pl, f);
    uint8_t keys[256];
    input_read_keys(keys);
    // Starts at 1 because 0 stands for "no key" in the rows above.
    for (int vk = 1; vk < 256; ++vk) {
      bool want = false;
      for (int d : frames[f - 1].down) want = want || d == vk;
      EXPECT_EQ((keys[vk] & 0x80) != 0, want) << "frame " << f << " key " << vk;
    }
    int x, y;
    input_get_cursor(&x, &y);
    EXPECT_EQ(x, frames[f - 1].x) << "frame " << f;
    EXPECT_EQ(y, frames[f - 1].y) << "frame " << f;
    // Stands in for the game moving the pointer. Without it the frames that have no recorded
    // pointer would read the position of an earlier frame.
    input_set_cursor(frames[f - 1].left_x, frames[f - 1].left_y);
    EXPECT_TRUE(check_after_frame(pl, f)) << "frame " << f;
  }
  input_use_script(false);
}

// Of 250 frames, 100 and 200 are multiples of a hundred; the digest of 250 comes from closing the
// recording.
TEST(ReplayRecording, DigestsEveryHundredFramesAndAtTheEndCatchADivergence) {
  reset_humans();
  ReplayRecorder rec;
  uint8_t keys[256] = {};
  for (int f = 1; f <= 250; ++f) {
    record_input(rec, f, keys, 320, 240);
    record_after_frame(rec, f, 320, 240);
  }
  record_end(rec, 250, "{}");
  ASSERT_EQ(rec.replay.digests.size(), 3u);
  EXPECT_EQ(rec.replay.digests[0].frame, 100);
  EXPECT_EQ(rec.replay.digests[1].frame, 200);
  EXPECT_EQ(rec.replay.digests[2].frame, 250);

  ReplayPlayer pl;
  start_playback(pl, rec.replay);
  for (int f = 1; f <= 150; ++f) EXPECT_TRUE(check_after_frame(pl, f));
  // Changed after frame 150, so the digest of frame 100 has already matched and the next one to be
  // compared is that of frame 200.
  humans[5].hit_points -= 1;  // one point of one character is enough
  for (int f = 151; f <= 250; ++f) check_after_frame(pl, f);
  // The digest of frame 250 is off too, as the point is still missing, but the first divergent
  // frame is the one that must be kept.
  EXPECT_EQ(pl.diverged_at, 200);
  // The characters are global, so the point is given back for the tests that follow.
  humans[5].hit_points += 1;
}

// The game folder layout of mission row 0, in a folder of its own.
class MissionFiles : public testing::Test {
 protected:
  // Builds the folder from scratch, clearing what a broken run may have left, and then makes it
  // the working directory: the digest function is given no folder and finds the mission's files
  // relative to the current one.
  void SetUp() override {
    old_dir = std::filesystem::current_path();
    dir = std::filesystem::path(testing::TempDir()) / "replay_mission_files";
    std::filesystem::remove_all(dir);
    const MissionEntry& m = missions[0];
    base = dir / (std::string(m.dir) + m.point_base);
    std::filesystem::create_directories(base.parent_path());
    for (const char* ext : {".pd1", ".msg", ".txt"}) write(base.string() + ext, "x");
    write((base.parent_path() / "temp.bd1").string(), "blocks");
    std::filesystem::current_path(dir);
  }
  void TearDown() override {
    // Leaves the folder before deleting it; some systems refuse to remove a directory that is in
    // use as the working directory.
    std::filesystem::current_path(old_dir);
    std::filesystem::remove_all(dir);
  }
  // The stream lives for this one statement, so the file is written and closed by the time the
  // function returns and a digest can be taken at once.
  static void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
  std::filesystem::path old_dir, dir, base;
};

TEST_F(MissionFiles, DigestFollowsEveryFileOfTheMission) {
  uint64_t first = mission_files_digest(REPLAY_ROW, 0, -1);
  EXPECT_EQ(mission_files_digest(REPLAY_ROW, 0, -1), first);
  EXPECT_NE(mission_files_digest(REPLAY_ROW, 1, -1), first);
  for (const char* ext : {".pd1", ".msg", ".txt"}) {
    write(base.string() + ext, "y");
    EXPECT_NE(mission_files_digest(REPLAY_ROW, 0, -1), first) << ext;
    // Put back before the next file is changed, so each difference is due to one file alone.
    write(base.string() + ext, "x");
  }
  // The same length as "blocks", so only a digest of the contents can notice it, not one of the
  // sizes.
  write((base.parent_path() / "temp.bd1").string(), "blockz");
  EXPECT_NE(mission_files_digest(REPLAY_ROW, 0, -1), first);
  write((base.parent_path() / "temp.bd1").string(), "blocks");
  EXPECT_EQ(mission_files_digest(REPLAY_ROW, 0, -1), first);
  // A missing file differs from an empty one.
  write(base.string() + ".msg", "");
  uint64_t empty = mission_files_digest(REPLAY_ROW, 0, -1);
  std::filesystem::remove(base.string() + ".msg");
  EXPECT_NE(mission_files_digest(REPLAY_ROW, 0, -1), empty);
}

}  // namespace

namespace {

// Cut and damaged copies of a good file: each is read or refused with a line number, and what is
// read stays inside the ranges playback relies on.
TEST(ReplayFile, DamagedCopiesAreReadOrRefusedNeverMisread) {
  const std::string good = format_replay(sample_replay());
  // Mostly characters that mean something in the format, so that damage often gives a line that is
  // nearly right and gets past the first checks.
  const char noise[] = {'0', '9', 'f', ' ', '\n', '-', '+', '@', ',', 'z', '\r', 'd'};
  unsigned state = 12345;
  // A small generator with a fixed start, so each run damages the copies in the same way and a
  // failure can be repeated. The comma first stores the new state and then returns 15 of its upper
  // bits.
  auto next = [&]() { return state = state * 1103515245u + 12345u, (state >> 16) & 0x7fff; };
  for (int round = 0; round < 3000; ++round) {
    std::string text = good;
    // The first rounds cut the text at each length from 0 up to one short of the whole; the
    // remaining rounds, up to 3000, overwrite three characters at random places, which keeps the
    // length.
    if (round < (int)good.size()) {
      text.resize(round);  // every cut
    } else {
      for (int k = 0; k < 3; ++k) text[next() % text.size()] = noise[next() % sizeof noise];
    }
    Replay r;
    std::string error;
    if (!parse_replay(text, r, error)) {
      // Even the empty text of round 0 must be refused with a line number in front.
      EXPECT_EQ(error.compare(0, 5, "line "), 0) << error;
      continue;
    }
    int last = 0;
    for (const ReplayKey& k : r.keys) {
      // Equal frames are allowed, since several keys may change in one frame; going backwards is
      // not.
      EXPECT_GE(k.frame, last);
      EXPECT_LE(k.frame, r.frames);
      EXPECT_GE(k.vk, 1);
      last = k.frame;
    }
    for (const ReplayPointer& p : r.pointers) {
      EXPECT_TRUE(p.x >= 0 && p.x < 640 && p.y >= 0 && p.y < 480) << text;
      EXPECT_LE(p.frame, r.frames);
    }
    for (const ReplayDigest& d : r.digests) EXPECT_LE(d.frame, r.frames);
  }
}

}  // namespace
