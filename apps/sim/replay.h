// Replays: a played game kept as its input, so it can be played again exactly.
//
// The game's logic is a fixed frame step driven only by the key snapshot, the pointer and the
// seeded random generator, so the seed, the settings, the mission and the input of every frame
// are a complete recording. A replay is a text file of lines:
//
//   veltrane-replay 1            format name and version; always the first line
//   seed S                       the random seed, 0 .. 4294967295
//   mission row R                a built-in mission, list row 0 .. 57
//   mission addon NAME           or an add-on mission, by its listed name (rest of the line)
//   mission start                or the opening screen: the player went through the menus
//   files HEX                    16 hex digits: digest of the mission's files (below)
//   settings HEX                 94 hex digits: the 47 bytes of config.dat the game ran with
//   f FRAME CHANGE...            the input of a frame, only for frames where it changed:
//                                  +VK / -VK    the key or button VK (1 .. 255) went down / up
//                                  @X,Y         the pointer (picture pixels) as the frame read it
//   d FRAME HEX                  digest of the character table and the statistics after FRAME
//   result JSON                  the runner's last line at the end of the recording
//   end FRAMES                   the number of frames played; always the last line
//
// Frames count from 1, the first frame run. "f" and "d" lines come in frame order (an "f" and a
// "d" line may share a frame, each kind at most once per frame), none after FRAMES. A key is up
// and the pointer at the centre (320, 240) until a line says otherwise. Between frames the
// pointer stays where the previous frame left it, so a pointer the game puts back to the centre
// every frame (mouse look) costs a line only when the mouse moved.
//
// Digests are 64-bit FNV-1a. The mission's files are, for a built-in row, its block file, point
// file, message file and briefing text; for an add-on its .mif file, block file, point file and
// message file; for "start" those of the opening scene. A changed mission is only warned about:
// the replay still plays and its digests tell whether it came out the same. The character
// table digest is taken every 100 frames and after the last frame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "shell/settings.h"

constexpr int REPLAY_VERSION = 1;
constexpr int REPLAY_DIGEST_PERIOD = 100;
constexpr int REPLAY_MAX_FRAMES = 100000000;
constexpr int REPLAY_POINTER_X = 320;  // where the pointer starts
constexpr int REPLAY_POINTER_Y = 240;

enum ReplayMissionKind { REPLAY_START, REPLAY_ROW, REPLAY_ADDON };

struct ReplayKey {
  int frame;
  uint8_t vk;
  bool down;
};

struct ReplayPointer {
  int frame;
  int x, y;
};

struct ReplayDigest {
  int frame;
  uint64_t digest;
};

struct Replay {
  unsigned seed = 0;
  ReplayMissionKind kind = REPLAY_START;
  int row = -1;
  std::string addon;  // the add-on's listed name
  uint64_t files_digest = 0;
  ConfigData settings = {};
  int frames = 0;
  std::vector<ReplayKey> keys;          // in frame order
  std::vector<ReplayPointer> pointers;  // in frame order, at most one a frame
  std::vector<ReplayDigest> digests;    // in frame order, at most one a frame
  std::string result;
};

// Reading and writing. parse_replay checks everything that does not need the game folder:
// format, version, fields in range, frames in order, nothing cut off. On failure returns false
// with `error` saying what is wrong and on which line.
bool parse_replay(const std::string& text, Replay& replay, std::string& error);
bool load_replay(const char* path, Replay& replay, std::string& error);
std::string format_replay(const Replay& replay);
bool save_replay(const char* path, const Replay& replay, std::string& error);

// 64-bit FNV-1a, continued from `digest` (start with FNV_OFFSET).
constexpr uint64_t FNV_OFFSET = 14695981039346656037ull;
uint64_t fnv1a(uint64_t digest, const void* data, size_t size);

// Digest of the files of the mission now chosen (call after it has been started, so an add-on's
// .mif has been read); paths are game paths, read through the game's own file lookup.
uint64_t mission_files_digest(ReplayMissionKind kind, int row, int addon_index);

// Digest of every character record, the player index, the game state, the mission result and
// the player's statistics.
uint64_t game_state_digest();

// The add-on list index of the add-on listed as `name`, or -1. Needs the add-ons found.
int find_addon_by_name(const std::string& name);

// The runner's result line without the figures that follow the machine's speed, not the game
// (frames_last_second), so a line recorded in a paced window compares with one played unpaced.
std::string machine_free_result(const std::string& json);

// Recording: frame by frame, what the frame read.
struct ReplayRecorder {
  Replay replay;
  uint8_t keys[256] = {};
  int pointer_x = REPLAY_POINTER_X, pointer_y = REPLAY_POINTER_Y;  // where the frame starts it
};
// The snapshot and pointer the frame `frame` read.
void record_input(ReplayRecorder& recorder, int frame, const uint8_t keys[256], int x, int y);
// After the frame: where it left the pointer, and the digest when one is due.
void record_after_frame(ReplayRecorder& recorder, int frame, int left_x, int left_y);
// After the last frame: the frame count, a final digest and the result line.
void record_end(ReplayRecorder& recorder, int frames, const std::string& result);

// Playback: puts each frame's input in place through the scripted input and checks the digests.
struct ReplayPlayer {
  const Replay* replay = nullptr;
  size_t next_key = 0, next_pointer = 0, next_digest = 0;
  int diverged_at = 0;  // first frame whose digest differed, 0 while all agree
};
void start_playback(ReplayPlayer& player, const Replay& replay);
// Before frame `frame`: its key changes and pointer.
void play_input(ReplayPlayer& player, int frame);
// After frame `frame`: false when a recorded digest of that frame differs (diverged_at is set).
bool check_after_frame(ReplayPlayer& player, int frame);
