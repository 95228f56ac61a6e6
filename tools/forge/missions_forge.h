// The pieces of forge_missions shared by the built-in maps and the sample add-ons.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "content_checks.h"
#include "map_source.h"

bool read_text_file(const std::filesystem::path& path, std::string& out);
// blocks.txt -> out_dir/temp.bd1 and the painted textures beside it.
bool compile_blocks(const std::filesystem::path& source, const std::filesystem::path& out_dir,
                    BlockSource& map);
// A .mission file, its text converted when it asks for cp932.
bool compile_mission_points(const std::filesystem::path& source, PointSource& mission);
// Prints every fault as "forge: FILE: line N: what"; true when there is none.
bool report_faults(const std::filesystem::path& file, const std::vector<ContentFault>& faults);
// pd1 and the .msg beside it.
bool write_points_and_messages(const PointSource& mission, const std::filesystem::path& pd1);
// UTF-8 briefing and message lines to CP932.
bool convert_mission_text(PointSource& mission, std::string& error);
// content/addons/<name>/ -> out/addon/<name>.mif and out/addon/<name>/.
bool forge_addons(const std::filesystem::path& addons_src, const std::filesystem::path& out);

// Where the files of one add-on were made from, so that what is said of a built file can name
// the source line it came from: the lines of addon.txt, of each block, point, message and
// briefing line, and the files copied from the source folder (by their name in both).
struct AddonSourceLines {
  std::filesystem::path src;
  int name_line = 0, title_line = 0, sky_line = 0, flags_line = 0, prop_line = 0;
  std::vector<int> block_lines, point_lines, message_lines, briefing_lines;
  std::map<std::string, std::string> copied;
};
// One source folder SRC -> addon_out/<SRC's name>.mif and addon_out/<SRC's name>/; fills `lines`
// when given.
bool forge_addon(const std::filesystem::path& src, const std::filesystem::path& addon_out,
                 AddonSourceLines* lines);
