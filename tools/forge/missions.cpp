// Maps, point and message files, briefings and the sample add-ons, from content/maps and
// content/addons. Every map folder holds blocks.txt and one .mission file per mission; the output
// folder data/<map>/ gets temp.bd1, the painted block textures and per mission <base>.pd1,
// <base>.msg and the briefing <base>.txt, with the briefing plans in data/briefing/.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "content_checks.h"
#include "forge.h"
#include "map_source.h"
#include "missions_forge.h"
#include "missions_paint.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> sorted_entries(const fs::path& dir, bool want_dirs, const std::string& ext) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    if (want_dirs ? e.is_directory() : (e.is_regular_file() && e.path().extension() == ext))
      out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

uint32_t name_seed(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace

bool read_text_file(const fs::path& path, std::string& out) {
  std::vector<uint8_t> bytes;
  if (!read_file_bytes(path.string(), bytes)) return false;
  out.assign(bytes.begin(), bytes.end());
  return true;
}

bool compile_blocks(const fs::path& source, const fs::path& out_dir, BlockSource& map) {
  std::string text, error;
  if (!read_text_file(source, text)) {
    std::fprintf(stderr, "forge: cannot read %s\n", source.c_str());
    return false;
  }
  if (!parse_block_source(text, map, error)) {
    std::fprintf(stderr, "forge: %s: %s\n", source.c_str(), error.c_str());
    return false;
  }
  std::vector<uint8_t> bytes = write_block_file(map);
  if (!write_file_bytes((out_dir / "temp.bd1").string(), bytes.data(), bytes.size())) {
    std::fprintf(stderr, "forge: cannot write %s\n", (out_dir / "temp.bd1").c_str());
    return false;
  }
  uint32_t seed = name_seed(out_dir.filename().string());
  for (int t = 0; t < SOURCE_TEXTURES; ++t) {
    const TexturePaint& paint = map.paint[t];
    if (paint.pattern.empty()) continue;
    Picture pic;
    if (!paint_texture(paint, seed + static_cast<uint32_t>(t) * 7919u, pic)) {
      std::fprintf(stderr, "forge: %s: texture %d: unknown pattern '%s'\n", source.c_str(), t,
                   paint.pattern.c_str());
      return false;
    }
    if (!write_bmp((out_dir / map.texture_names[t]).string(), pic)) return false;
  }
  return true;
}

bool compile_mission_points(const fs::path& source, PointSource& mission) {
  std::string text, error;
  if (!read_text_file(source, text)) {
    std::fprintf(stderr, "forge: cannot read %s\n", source.c_str());
    return false;
  }
  if (!parse_point_source(text, mission, error)) {
    std::fprintf(stderr, "forge: %s: %s\n", source.c_str(), error.c_str());
    return false;
  }
  if (mission.encoding == "cp932" && !convert_mission_text(mission, error)) {
    std::fprintf(stderr, "forge: %s: %s\n", source.c_str(), error.c_str());
    return false;
  }
  return true;
}

bool report_faults(const fs::path& file, const std::vector<ContentFault>& faults) {
  for (const ContentFault& f : faults)
    std::fprintf(stderr, "forge: %s", describe_faults(file.string(), {f}).c_str());
  return faults.empty();
}

bool write_points_and_messages(const PointSource& mission, const fs::path& pd1) {
  std::vector<uint8_t> bytes = write_point_file(mission);
  fs::path msg = pd1;
  msg.replace_extension(".msg");
  if (!write_file_bytes(pd1.string(), bytes.data(), bytes.size()) ||
      !write_file_text(msg.string(), write_message_file(mission))) {
    std::fprintf(stderr, "forge: cannot write %s\n", pd1.c_str());
    return false;
  }
  return true;
}

// A picture name in a mission: "plan" is the top-down plan forge draws, "routes" the same plan
// with the routes on it, anything else a picture already in data/briefing/.
std::string briefing_picture(const std::string& name, const BlockSource& map,
                             const PointSource& mission, const fs::path& briefing_dir,
                             const std::string& plan_name, bool& ok) {
  if (name != "plan" && name != "routes") return name;
  ok = write_bmp((briefing_dir / (plan_name + ".bmp")).string(),
                 draw_plan(map, mission, name == "routes")) &&
       ok;
  return plan_name;
}

static bool forge_map(const fs::path& map_src, const fs::path& data_dir) {
  std::string map_name = map_src.filename().string();
  fs::path out_dir = data_dir / map_name;
  fs::create_directories(out_dir);
  BlockSource map;
  if (!compile_blocks(map_src / "blocks.txt", out_dir, map)) return false;
  bool ok = report_faults(map_src / "blocks.txt", check_faces_apart(map));
  for (const fs::path& src : sorted_entries(map_src, false, ".mission")) {
    std::string base = src.stem().string();
    PointSource mission;
    if (!compile_mission_points(src, mission)) return false;
    ok = write_points_and_messages(mission, out_dir / (base + ".pd1")) && ok;
    // Demo scenes and the opening have no briefing, and their first picture is the game's camera.
    if (mission.pictures.empty()) continue;
    ok = report_faults(src, check_texts_fit(mission)) && ok;
    ok = report_faults(src, check_player_view(map, mission)) && ok;
    std::string pics[2];
    for (size_t i = 0; i < mission.pictures.size(); ++i)
      pics[i] = briefing_picture(mission.pictures[i], map, mission, data_dir / "briefing",
                                 map_name + "_" + base + (i ? "b" : ""), ok);
    ok = write_file_text((out_dir / (base + ".txt")).string(),
                         write_briefing_file(mission, pics[0], pics[1])) &&
         ok;
  }
  return ok;
}

bool forge_missions(const ForgeContext& ctx) {
  fs::path content = ctx.content_dir, out = ctx.out_dir;
  fs::path data_dir = out / "data";
  std::error_code ec;
  fs::create_directories(data_dir / "briefing", ec);
  if (ec) {
    std::fprintf(stderr, "forge: cannot create %s\n", (data_dir / "briefing").c_str());
    return false;
  }
  // Every map is built even after one fails, so that every fault is told at once.
  bool ok = true;
  for (const fs::path& map_src : sorted_entries(content / "maps", true, ""))
    ok = forge_map(map_src, data_dir) && ok;
  return forge_addons(content / "addons", out) && ok;
}
