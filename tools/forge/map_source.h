// The map source format: readable text for block files (temp.bd1) and point files (.pd1 with the
// .msg beside it and the briefing text), the compilers that turn it into the game's binary files
// and the decompilers that turn any such file back into text. content/README.md documents the
// format for modders. Coordinates in the text are file units (10 per world unit), exactly as the
// binary files store them, so that a decompiled file compiles back to the same bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int SOURCE_MAX_BLOCKS = 160;
constexpr int SOURCE_TEXTURES = 10;
constexpr int SOURCE_TEXTURE_NAME = 31;  // bytes per name field, NUL included
constexpr int BLOCK_RECORD_BYTES = 316;
constexpr int SOURCE_MAX_POINTS = 256;
constexpr int POINT_RECORD_BYTES = 20;
constexpr int SOURCE_MESSAGE_LINES = 16;
constexpr int SOURCE_MESSAGE_CHARS = 72;
constexpr int SOURCE_BRIEFING_CHARS = 799;

// One block as the file stores it: corners, per-face texture coordinates and textures.
struct SourceBlock {
  float x[8], y[8], z[8];
  float u[24], v[24];
  int32_t face_texture[6];
  int32_t reserved;
  int line;  // source line, for messages; 0 when read from a block file (not stored)
};

// A procedural texture that forge paints for a map (the pattern and two colours).
struct TexturePaint {
  std::string pattern;  // "" when the file is supplied by hand
  int r = 128, g = 128, b = 128;
  int r2 = 64, g2 = 64, b2 = 64;
};

struct BlockSource {
  std::string texture_names[SOURCE_TEXTURES];
  TexturePaint paint[SOURCE_TEXTURES];
  std::vector<SourceBlock> blocks;
};

struct SourcePoint {
  float x = 0, y = 0, z = 0, yaw = 0;  // file units; yaw in radians
  int kind = 0, param1 = 0, param2 = 0, tag = -1;
  std::string label;  // "" when the text gave none
  int line = 0;       // source line, for messages
};

struct PointSource {
  std::vector<SourcePoint> points;
  std::vector<std::string> messages;  // up to 16 lines, bytes as stored in the .msg
  // Briefing (built-in missions): picture names ("plan" = drawn by forge), sky digit, text lines.
  std::vector<std::string> pictures;
  int sky = 0;
  std::vector<std::string> briefing;
  std::string encoding;
  // Source lines of each briefing and message line, for messages; empty when read from files.
  std::vector<int> briefing_lines, message_lines;  // "cp932": the text lines are UTF-8 in the source, CP932 in the files
};

// Parsing: false with `error` set to "line N: ..." on the first fault.
bool parse_block_source(const std::string& text, BlockSource& out, std::string& error);
bool parse_point_source(const std::string& text, PointSource& out, std::string& error);

// Messages of at most 72 characters, a briefing of at most 799.
bool check_text_limits(const PointSource& src, std::string& error);

// Binary files. The readers accept anything: short files, bad counts and garbage are read as far
// as whole records go, so that any add-on's file can be decompiled.
std::vector<uint8_t> write_block_file(const BlockSource& src);
bool read_block_file(const std::vector<uint8_t>& bytes, BlockSource& out, std::string& error);
std::vector<uint8_t> write_point_file(const PointSource& src);
bool read_point_bytes(const std::vector<uint8_t>& bytes, PointSource& out, std::string& error);
// Message file: one line each, LF endings.
std::string write_message_file(const PointSource& src);
void read_message_text(const std::string& text, PointSource& out);
// Built-in briefing text: picture 1, picture 2 or "!", the sky digit, then the text; CR LF ends.
std::string write_briefing_file(const PointSource& src, const std::string& picture1,
                                const std::string& picture2);

// Text of a block or point file that parses back to the same bytes.
std::string decompile_blocks(const BlockSource& src);
std::string decompile_points(const PointSource& src);

// Whole-file helpers.
bool read_file_bytes(const std::string& path, std::vector<uint8_t>& out);
bool write_file_bytes(const std::string& path, const void* data, size_t size);
bool write_file_text(const std::string& path, const std::string& text);

// The words of the text for a point kind and a route action code, nullptr for a number the text
// has no word for; messages about points use them, so a modder reads the words they wrote.
const char* point_kind_word(int kind);
const char* route_action_word(int code);

// Decompiles FILE (.bd1 or .pd1; a .msg beside a .pd1 is included) to standard output.
int decompile_command(const std::string& path);
