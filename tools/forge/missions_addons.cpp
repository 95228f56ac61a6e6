// The sample add-on missions: each folder under content/addons holds addon.txt (list name, title,
// sky, flags, an optional prop of its own), blocks.txt and mission.mission. forge writes
// addon/<name>.mif and the add-on's files into addon/<name>/, named from the game's folder with
// backslashes as a .mif written on Windows would name them.
#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "map_text.h"
#include "missions_forge.h"
#include "missions_paint.h"

namespace fs = std::filesystem;

namespace {

struct AddonInfo {
  std::string name, title;
  int name_line = 0, title_line = 0, sky_line = 0, flags_line = 0, prop_line = 0;
  int sky = 0, flags = 0;
  bool has_prop = false;
  std::string prop_name;
  int prop_height = 40, prop_durability = 40, prop_lift = 6;
  // Files of the add-on's own for the prop, copied from its source folder ("": forge makes one).
  std::string prop_model, prop_texture, prop_sound;
};

// A file the source names by its name alone, in the source folder: a name with a folder in it
// could copy any file of the machine into the game folder.
bool plain_file_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string::npos;
}

bool parse_addon_info(const std::string& text, AddonInfo& info, std::string& error) {
  int line_no = 0;
  for (const std::string& line : split_lines(text)) {
    ++line_no;
    auto w = split_words(line);
    if (w.empty()) continue;
    auto rest = [&]() {
      std::string r = line.substr(line.find(w[0]) + w[0].size());
      size_t s = r.find_first_not_of(" \t");
      return s == std::string::npos ? std::string() : r.substr(s);
    };
    bool ok = true;
    if (w[0] == "name") {
      info.name = rest();
      info.name_line = line_no;
    } else if (w[0] == "title") {
      info.title = rest();
      info.title_line = line_no;
    } else if (w[0] == "sky") {
      ok = w.size() == 2 && parse_int(w[1], info.sky);
      info.sky_line = line_no;
    } else if (w[0] == "flags") {
      ok = w.size() == 2 && parse_int(w[1], info.flags);
      info.flags_line = line_no;
    } else if (w[0] == "prop" && w.size() >= 2) {
      info.has_prop = true;
      info.prop_name = w[1];
      info.prop_line = line_no;
      ok = plain_file_name(w[1]);
      for (size_t i = 2; i < w.size() && ok; ++i) {
        size_t eq = w[i].find('=');
        std::string key = w[i].substr(0, eq), value = eq == std::string::npos ? "" : w[i].substr(eq + 1);
        std::string* file = key == "model" ? &info.prop_model : key == "texture" ? &info.prop_texture
                            : key == "sound" ? &info.prop_sound : nullptr;
        int v = 0;
        ok = eq != std::string::npos &&
             (file ? plain_file_name(value) : parse_int(value, v));
        if (file) *file = value;
        else if (key == "height") info.prop_height = v;
        else if (key == "durability") info.prop_durability = v;
        else if (key == "lift") info.prop_lift = v;
        else ok = false;
      }
    } else {
      ok = false;
    }
    if (!ok) {
      error = "line " + std::to_string(line_no) +
              ": expected name, title, sky N, flags N or prop NAME [model=FILE] [texture=FILE] "
              "[sound=FILE] [height=H] [durability=D] [lift=L] (FILE: a file of this folder)";
      return false;
    }
  }
  if (info.name.empty() || info.title.empty()) {
    error = "an add-on needs a name and a title";
    return false;
  }
  return true;
}

bool to_cp932(const std::string& in, std::string& out) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::vector<char> src(in.begin(), in.end()), dst(in.size() * 2 + 4);
  char* ip = src.data();
  char* op = dst.data();
  size_t il = src.size(), ol = dst.size();
  bool ok = iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1);
  iconv_close(cd);
  if (ok) out.assign(dst.data(), op);
  return ok;
}

// A drum: a 16-sided cylinder 1.6 tall and 1.2 across, centred on its origin (the game sets
// props down `height` above the floor and draws them at half size).
std::string drum_model(const std::string& texture) {
  constexpr int SIDES = 16;
  const float radius = 0.6f, half = 0.8f;
  std::vector<float> pos, uv, nrm;
  std::vector<std::vector<int>> faces;
  auto vertex = [&](float x, float y, float z, float u, float v, float nx, float ny, float nz) {
    for (float f : {x, y, z}) pos.push_back(f);
    for (float f : {u, v}) uv.push_back(f);
    for (float f : {nx, ny, nz}) nrm.push_back(f);
    return static_cast<int>(pos.size() / 3 - 1);
  };
  for (int i = 0; i < SIDES; ++i) {
    float a0 = 6.2831853f * i / SIDES, a1 = 6.2831853f * (i + 1) / SIDES;
    float u0 = static_cast<float>(i) / SIDES, u1 = static_cast<float>(i + 1) / SIDES;
    float c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
    int a = vertex(radius * c0, half, radius * s0, u0, 0, c0, 0, s0);
    int b = vertex(radius * c1, half, radius * s1, u1, 0, c1, 0, s1);
    int c = vertex(radius * c1, -half, radius * s1, u1, 1, c1, 0, s1);
    int d = vertex(radius * c0, -half, radius * s0, u0, 1, c0, 0, s0);
    faces.push_back({a, b, c});
    faces.push_back({a, c, d});
    int top = vertex(0, half, 0, 0.5f, 0.5f, 0, 1, 0);
    int t0 = vertex(radius * c0, half, radius * s0, 0.5f + 0.5f * c0, 0.5f + 0.5f * s0, 0, 1, 0);
    int t1 = vertex(radius * c1, half, radius * s1, 0.5f + 0.5f * c1, 0.5f + 0.5f * s1, 0, 1, 0);
    faces.push_back({top, t1, t0});
    int bot = vertex(0, -half, 0, 0.5f, 0.5f, 0, -1, 0);
    int b0 = vertex(radius * c0, -half, radius * s0, 0.5f + 0.5f * c0, 0.5f + 0.5f * s0, 0, -1, 0);
    int b1 = vertex(radius * c1, -half, radius * s1, 0.5f + 0.5f * c1, 0.5f + 0.5f * s1, 0, -1, 0);
    faces.push_back({bot, b0, b1});
  }
  size_t nv = pos.size() / 3;
  char buf[160];
  std::string s = "xof 0303txt 0032\n\nMesh drum {\n " + std::to_string(nv) + ";\n";
  auto list3 = [&](const std::vector<float>& v, size_t i, bool last) {
    std::snprintf(buf, sizeof buf, " %.6f;%.6f;%.6f;%s\n", v[3 * i], v[3 * i + 1], v[3 * i + 2],
                  last ? ";" : ",");
    return std::string(buf);
  };
  for (size_t i = 0; i < nv; ++i) s += list3(pos, i, i + 1 == nv);
  auto face_list = [&]() {
    std::string f = " " + std::to_string(faces.size()) + ";\n";
    for (size_t i = 0; i < faces.size(); ++i)
      f += " 3;" + std::to_string(faces[i][0]) + "," + std::to_string(faces[i][1]) + "," +
           std::to_string(faces[i][2]) + ";" + (i + 1 == faces.size() ? ";\n" : ",\n");
    return f;
  };
  s += face_list();
  s += " MeshNormals {\n " + std::to_string(nv) + ";\n";
  for (size_t i = 0; i < nv; ++i) s += list3(nrm, i, i + 1 == nv);
  s += face_list() + " }\n";
  s += " MeshTextureCoords {\n " + std::to_string(nv) + ";\n";
  for (size_t i = 0; i < nv; ++i) {
    std::snprintf(buf, sizeof buf, " %.6f;%.6f;%s\n", uv[2 * i], uv[2 * i + 1],
                  i + 1 == nv ? ";" : ",");
    s += buf;
  }
  s += " }\n";
  s += " MeshMaterialList {\n 1;\n " + std::to_string(faces.size()) + ";\n";
  for (size_t i = 0; i < faces.size(); ++i) s += i + 1 == faces.size() ? " 0;;\n" : " 0,\n";
  s += "  Material {\n   1.000000;1.000000;1.000000;1.000000;;\n   0.000000;\n"
       "   0.000000;0.000000;0.000000;;\n   0.000000;0.000000;0.000000;;\n"
       "   TextureFilename {\n    \"" + texture + "\";\n   }\n  }\n }\n}\n";
  return s;
}

// A hollow metal knock: a few inharmonic partials dying away, 22050 Hz mono 16-bit.
std::vector<uint8_t> drum_sound() {
  constexpr int RATE = 22050, FRAMES = RATE * 2 / 5;
  std::vector<uint8_t> w;
  w.reserve(44 + FRAMES * 2);
  auto tag = [&](const char* t) { w.insert(w.end(), t, t + 4); };
  tag("RIFF");
  put_u32(w, 36 + FRAMES * 2);
  tag("WAVE");
  tag("fmt ");
  put_u32(w, 16);
  put_u16(w, 1);
  put_u16(w, 1);
  put_u32(w, RATE);
  put_u32(w, RATE * 2);
  put_u16(w, 2);
  put_u16(w, 16);
  tag("data");
  put_u32(w, FRAMES * 2);
  const float partials[4][2] = {{180, 1.0f}, {437, 0.6f}, {781, 0.35f}, {1290, 0.2f}};
  for (int i = 0; i < FRAMES; ++i) {
    float t = static_cast<float>(i) / RATE, v = 0;
    for (const auto& p : partials) v += p[1] * std::sin(6.2831853f * p[0] * t) * std::exp(-t * (6 + p[0] / 200));
    int s = static_cast<int>(std::clamp(v * 0.45f, -1.0f, 1.0f) * 32000);
    put_u16(w, static_cast<uint16_t>(static_cast<int16_t>(s)));
  }
  return w;
}

// The drum's paint: red metal with two pale bands round it.
Picture drum_texture() {
  Picture tex;
  TexturePaint paint;
  paint.pattern = "metal";
  paint.r = 190, paint.g = 60, paint.b = 30, paint.r2 = 90, paint.g2 = 25, paint.b2 = 10;
  paint_texture(paint, 4242, tex);
  for (int y : {30, 31, 32, 33, 94, 95, 96, 97})
    for (int x = 0; x < tex.width; ++x)
      for (int c = 0; c < 3; ++c) tex.rgb[(y * tex.width + x) * 3 + c] = 200;
  return tex;
}

// Copies a file of the source folder into the add-on's folder, byte for byte.
bool copy_own_file(const fs::path& src, const std::string& name, const fs::path& dir,
                   const fs::path& naming) {
  std::vector<uint8_t> bytes;
  if (!read_file_bytes((src / name).string(), bytes)) {
    std::fprintf(stderr, "forge: %s: names %s, which is not in %s\n", naming.c_str(), name.c_str(),
                 src.c_str());
    return false;
  }
  return write_file_bytes((dir / name).string(), bytes.data(), bytes.size());
}

// The prop's model, texture and sound: the add-on's own files where addon.txt names them, else
// forge's drum.
bool write_prop(const AddonInfo& info, const fs::path& src, const fs::path& dir,
                const std::string& game_dir) {
  const fs::path naming = src / "addon.txt";
  const std::string& n = info.prop_name;
  std::string model = info.prop_model.empty() ? n + ".x" : info.prop_model;
  std::string texture = info.prop_texture.empty() ? n + ".bmp" : info.prop_texture;
  std::string sound = info.prop_sound.empty() ? n + ".wav" : info.prop_sound;
  std::string def = game_dir + model + "\n" + game_dir + texture + "\n" +
                    std::to_string(info.prop_height) + "\n" + std::to_string(info.prop_durability) +
                    "\n" + game_dir + sound + "\n" + std::to_string(info.prop_lift) + "\n";
  bool ok = write_file_text((dir / "prop.txt").string(), def);
  ok = ok && (info.prop_model.empty() ? write_file_text((dir / model).string(), drum_model(texture))
                                      : copy_own_file(src, model, dir, naming));
  ok = ok && (info.prop_texture.empty() ? write_bmp((dir / texture).string(), drum_texture())
                                        : copy_own_file(src, texture, dir, naming));
  std::vector<uint8_t> wav = info.prop_sound.empty() ? drum_sound() : std::vector<uint8_t>();
  ok = ok && (info.prop_sound.empty() ? write_file_bytes((dir / sound).string(), wav.data(), wav.size())
                                      : copy_own_file(src, sound, dir, naming));
  return ok;
}

}  // namespace

// Files of the add-on's own that the source names: the prop's, the briefing pictures that forge
// does not draw and the block textures it does not paint. Each is copied under its own name,
// which must not be one forge writes itself.
struct OwnFiles {
  const fs::path& src;
  const fs::path& dir;
  std::set<std::string> written;  // names in the add-on folder, letters folded

  static std::string folded(std::string n) {
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return n;
  }
  bool claim(const std::string& name, const fs::path& naming) {
    if (written.insert(folded(name)).second) return true;
    std::fprintf(stderr, "forge: %s: two files of the add-on would be called %s\n", naming.c_str(),
                 name.c_str());
    return false;
  }
};

bool copy_unpainted_textures(const BlockSource& map, OwnFiles& own, AddonSourceLines* lines) {
  for (int t = 0; t < SOURCE_TEXTURES; ++t) {
    const std::string& n = map.texture_names[t];
    if (n.empty() || !map.paint[t].pattern.empty()) {
      if (!n.empty()) own.written.insert(OwnFiles::folded(n));
      continue;
    }
    std::error_code ec;
    if (!plain_file_name(n) || !fs::is_regular_file(own.src / n, ec)) continue;  // the check tells
    if (!own.claim(n, own.src / "blocks.txt") ||
        !copy_own_file(own.src, n, own.dir, own.src / "blocks.txt"))
      return false;
    if (lines) lines->copied[n] = n;
  }
  return true;
}

bool forge_addon(const fs::path& src, const fs::path& addon_out, AddonSourceLines* lines) {
  std::string name = src.filename().string();
  fs::path dir = addon_out / name;
  fs::create_directories(dir);
  std::string info_text, error;
  AddonInfo info;
  if (!read_text_file(src / "addon.txt", info_text) || !parse_addon_info(info_text, info, error)) {
    std::fprintf(stderr, "forge: %s: %s\n", (src / "addon.txt").c_str(),
                 error.empty() ? "cannot read" : error.c_str());
    return false;
  }
  BlockSource map;
  PointSource mission;
  if (!compile_blocks(src / "blocks.txt", dir, map) ||
      !compile_mission_points(src / "mission.mission", mission) ||
      !write_points_and_messages(mission, dir / (name + ".pd1")))
    return false;
  bool fits = report_faults(src / "addon.txt", check_list_name_fits(info.name, info.name_line));
  fits = report_faults(src / "blocks.txt", check_faces_apart(map)) && fits;
  fits = report_faults(src / "mission.mission", check_texts_fit(mission)) && fits;
  fits = report_faults(src / "mission.mission", check_player_view(map, mission)) && fits;
  if (!fits) return false;
  if (lines) {
    *lines = AddonSourceLines{};
    lines->src = src;
    lines->name_line = info.name_line, lines->title_line = info.title_line;
    lines->sky_line = info.sky_line, lines->flags_line = info.flags_line;
    lines->prop_line = info.prop_line;
    for (const SourceBlock& b : map.blocks) lines->block_lines.push_back(b.line);
    for (const SourcePoint& p : mission.points) lines->point_lines.push_back(p.line);
    lines->message_lines = mission.message_lines;
    lines->briefing_lines = mission.briefing_lines;
  }
  OwnFiles own{src, dir, {"temp.bd1", OwnFiles::folded(name + ".pd1"),
                          OwnFiles::folded(name + ".msg"), "prop.txt", "plan.bmp", "plan2.bmp"}};
  if (!copy_unpainted_textures(map, own, lines)) return false;
  // Paths as the game opens them, relative to its own folder, with Windows separators.
  std::string game_dir = "addon\\" + name + "\\";
  if (info.has_prop) {
    for (const std::string* f : {&info.prop_model, &info.prop_texture, &info.prop_sound})
      if (!f->empty() && !own.claim(*f, src / "addon.txt")) return false;
    if (!write_prop(info, src, dir, game_dir)) return false;
    for (const std::string* f : {&info.prop_model, &info.prop_texture, &info.prop_sound})
      if (lines && !f->empty()) lines->copied[*f] = *f;
  }
  std::string pics[2];
  for (size_t i = 0; i < mission.pictures.size(); ++i) {
    const std::string& pic = mission.pictures[i];
    bool drawn = pic == "plan" || pic == "routes";
    std::string file = drawn ? (i ? "plan2.bmp" : "plan.bmp") : pic;
    if (drawn && !write_bmp((dir / file).string(), draw_plan(map, mission, pic == "routes")))
      return false;
    if (!drawn) {
      if (!plain_file_name(pic)) {
        std::fprintf(stderr, "forge: %s: picture %s: name a file of the add-on's folder\n",
                     (src / "mission.mission").c_str(), pic.c_str());
        return false;
      }
      if (!own.claim(pic, src / "mission.mission") ||
          !copy_own_file(src, pic, dir, src / "mission.mission"))
        return false;
      if (lines) lines->copied[pic] = pic;
    }
    pics[i] = game_dir + file;
  }
  std::string mif = info.name + "\n" + info.title + "\n" + game_dir + "temp.bd1\n" + game_dir +
                    name + ".pd1\n" + std::to_string(info.sky) + "\n" +
                    std::to_string(info.flags) + "\n" +
                    (info.has_prop ? game_dir + "prop.txt" : std::string("!")) + "\n" +
                    (pics[0].empty() ? "!" : pics[0]) + "\n" +
                    (pics[1].empty() ? "!" : pics[1]) + "\n";
  for (const std::string& line : mission.briefing) mif += line + "\n";
  return write_file_text((addon_out / (name + ".mif")).string(), mif);
}

bool convert_mission_text(PointSource& mission, std::string& error) {
  for (auto* lines : {&mission.briefing, &mission.messages})
    for (std::string& line : *lines)
      if (!to_cp932(line, line)) {
        error = "text cannot be written as CP932: " + line;
        return false;
      }
  return check_text_limits(mission, error);
}

bool forge_addons(const fs::path& addons_src, const fs::path& out) {
  std::error_code ec;
  if (!fs::is_directory(addons_src, ec)) return true;
  fs::path addon_out = out / "addon";
  fs::create_directories(addon_out, ec);
  std::vector<fs::path> dirs;
  for (const auto& e : fs::directory_iterator(addons_src, ec))
    if (e.is_directory()) dirs.push_back(e.path());
  std::sort(dirs.begin(), dirs.end());
  bool ok = true;
  for (const fs::path& d : dirs) ok = forge_addon(d, addon_out, nullptr) && ok;
  return ok;
}
