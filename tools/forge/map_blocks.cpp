// Block source: textures, boxes, ramps and free six-sided blocks, compiled to the block file.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "map_source.h"
#include "map_text.h"

namespace {

// Drawing order of each face's corners, clockwise seen from outside (the game's winding).
constexpr int FACE_ORDER[6][4] = {{3, 2, 1, 0}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                  {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};

constexpr float STEEP_SLOPE_DEGREES = 50.0f;  // characters slide off anything this steep

std::string at_line(int line, const std::string& what) {
  return "line " + std::to_string(line) + ": " + what;
}

// The normal the game derives for a face, zero when its corners give none; a block with a zero
// normal is never solid, so the compiler refuses it.
bool face_has_normal(const SourceBlock& b, int f) {
  // Maps drawing position k of face f to a block corner through FACE_ORDER, so p ends up holding
  // the face in winding order.
  auto corner = [&](int k, float* p) {
    int c = FACE_ORDER[f][k];
    p[0] = b.x[c], p[1] = b.y[c], p[2] = b.z[c];
  };
  float p[4][3];
  for (int k = 0; k < 4; ++k) corner(k, p[k]);
  // Length of the cross product of the edges a to b0 and b1 to c. It is near zero when the edges
  // are parallel or one has no length; edges of 40 and 20 at a right angle give 800.
  auto cross_len = [](const float* a, const float* b0, const float* b1, const float* c) {
    float e1[3] = {b0[0] - a[0], b0[1] - a[1], b0[2] - a[2]};
    float e2[3] = {c[0] - b1[0], c[1] - b1[1], c[2] - b1[2]};
    float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                  e1[0] * e2[1] - e1[1] * e2[0]};
    return std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  };
  // The first try takes the edges 0-1 and 1-2. The fallback at the end takes 1-2 and 2-3, which
  // saves a face whose first three corners lie on one line.
  float n1 = cross_len(p[0], p[1], p[1], p[2]);
  if (n1 > 1e-4f) return true;
  // Two coincident corners count as a proper triangle in the game, so the fallback is not tried.
  bool coincide = false;
  // The comparison is exact and covers corners 0 to 2, the triangle of the first try.
  for (int a = 0; a < 3; ++a)
    for (int c = a + 1; c < 3; ++c)
      if (p[a][0] == p[c][0] && p[a][1] == p[c][1] && p[a][2] == p[c][2]) coincide = true;
  if (coincide) return false;
  return cross_len(p[1], p[2], p[2], p[3]) > 1e-4f;
}

// Texture coordinates from the corner positions: floors and ceilings map x, z; walls map their
// horizontal direction and height, so neighbouring blocks line up.
void auto_uv(SourceBlock& b, float scale) {
  // Coordinates are stored per face and drawing position, so a corner shared by three faces has
  // three entries. With scale 40, a floor corner at x 80, z 20 gets u 2 and v 0.5.
  for (int f = 0; f < 6; ++f) {
    for (int k = 0; k < 4; ++k) {
      int c = FACE_ORDER[f][k];
      float u, v;
      if (f == 0 || f == 1) {
        u = b.x[c] / scale, v = b.z[c] / scale;
      } else if (f == 2 || f == 4) {
        // On a box, faces 2 and 4 lie at low and high z, so x runs along them; faces 3 and 5 lie
        // at high and low x and use z instead.
        u = b.x[c] / scale, v = -b.y[c] / scale;
      } else {
        u = b.z[c] / scale, v = -b.y[c] / scale;
      }
      b.u[4 * f + k] = u;
      b.v[4 * f + k] = v;
    }
  }
}

// Corner k + 4 lies straight below corner k, with 0..3 on top. FACE_ORDER and the ramp code in
// read_box rely on this numbering, so a change here must be made there too.
void box_corners(SourceBlock& b, const float lo[3], const float hi[3]) {
  const float cx[4] = {lo[0], hi[0], hi[0], lo[0]};
  const float cz[4] = {lo[2], lo[2], hi[2], hi[2]};
  for (int k = 0; k < 4; ++k) {
    b.x[k] = b.x[k + 4] = cx[k];
    b.z[k] = b.z[k + 4] = cz[k];
    b.y[k] = hi[1];
    b.y[k + 4] = lo[1];
  }
}

// Face texture keys of box and ramp: a bare number for all faces, or top=, bottom=, side=, f0=..
bool read_face_textures(const std::vector<std::string>& w, size_t from, int line, int tex[6],
                        std::string& key_low, std::string& key_up, std::string& error) {
  for (int f = 0; f < 6; ++f) tex[f] = 0;
  // Words apply from left to right and later ones win: "5 top=2" gives 2 on top and 5 elsewhere,
  // while "top=2 5" gives 5 on every face.
  for (size_t i = from; i < w.size(); ++i) {
    std::string key = w[i], val;
    size_t eq = key.find('=');
    if (eq != std::string::npos) val = key.substr(eq + 1), key = key.substr(0, eq);
    int n = 0;
    if (eq == std::string::npos) {
      if (!parse_int(key, n)) {
        error = at_line(line, "unknown word '" + key + "'");
        return false;
      }
      for (int f = 0; f < 6; ++f) tex[f] = n;
      continue;
    }
    // low and up leave as text before the number check, because up takes a direction such as +z.
    // read_box interprets them for a ramp and ignores them for a box.
    if (key == "low") {
      key_low = val;
      continue;
    }
    if (key == "up") {
      key_up = val;
      continue;
    }
    if (!parse_int(val, n)) {
      error = at_line(line, "'" + key + "' needs a number");
      return false;
    }
    if (key == "top") {
      tex[0] = n;
    } else if (key == "bottom") {
      tex[1] = n;
    } else if (key == "side") {
      for (int f = 2; f < 6; ++f) tex[f] = n;
    } else if (key.size() == 2 && key[0] == 'f' && key[1] >= '0' && key[1] <= '5') {
      tex[key[1] - '0'] = n;
    } else {
      error = at_line(line, "unknown key '" + key + "'");
      return false;
    }
  }
  return true;
}

// Builds a block from two opposite corners. The order matters: box_corners sets the full box, a
// ramp then lowers two top corners, and auto_uv runs after that so the texture follows the final
// heights.
bool read_box(const std::vector<std::string>& w, int line, float uv_scale, bool ramp,
              SourceBlock& b, std::string& error) {
  std::memset(&b, 0, sizeof b);
  float c[6];
  if (w.size() < 7) {
    error = at_line(line, w[0] + " needs x0 y0 z0 x1 y1 z1");
    return false;
  }
  for (int i = 0; i < 6; ++i) {
    if (!parse_float(w[1 + i], c[i])) {
      error = at_line(line, "bad coordinate '" + w[1 + i] + "'");
      return false;
    }
  }
  // The two corners may come either way round: 40 0 0 0 20 40 gives lo 0 0 0 and hi 40 20 40.
  float lo[3] = {std::fmin(c[0], c[3]), std::fmin(c[1], c[4]), std::fmin(c[2], c[5])};
  float hi[3] = {std::fmax(c[0], c[3]), std::fmax(c[1], c[4]), std::fmax(c[2], c[5])};
  if (hi[0] <= lo[0] || hi[1] <= lo[1] || hi[2] <= lo[2]) {
    error = at_line(line, w[0] + " has no volume");
    return false;
  }
  std::string low_text, up_text;
  int tex[6];
  if (!read_face_textures(w, 7, line, tex, low_text, up_text, error)) return false;
  box_corners(b, lo, hi);
  if (ramp) {
    float low = 1;
    if (!low_text.empty() && !parse_float(low_text, low)) {
      error = at_line(line, "bad low=");
      return false;
    }
    // A ramp keeps some thickness at its low end: a face collapsed to a line makes a hollow block.
    if (low < 1 || low >= hi[1] - lo[1]) {
      error = at_line(line, "ramp low= must be at least 1 and below its height");
      return false;
    }
    // Top corners 0..3 sit at (x0,z0), (x1,z0), (x1,z1), (x0,z1).
    bool high[4];
    float run;
    // high marks the two top corners that keep full height, and run is the box length along the
    // climb. For up=+z these are corners 2 and 3, at the high z side.
    if (up_text == "+z") {
      bool h[4] = {false, false, true, true};
      std::memcpy(high, h, sizeof h), run = hi[2] - lo[2];
    } else if (up_text == "-z") {
      bool h[4] = {true, true, false, false};
      std::memcpy(high, h, sizeof h), run = hi[2] - lo[2];
    } else if (up_text == "+x") {
      bool h[4] = {false, true, true, false};
      std::memcpy(high, h, sizeof h), run = hi[0] - lo[0];
    } else if (up_text == "-x") {
      bool h[4] = {true, false, false, true};
      std::memcpy(high, h, sizeof h), run = hi[0] - lo[0];
    } else {
      error = at_line(line, "ramp needs up=+x, -x, +z or -z");
      return false;
    }
    // The rise counts from the top of the low end, not from the bottom. Over a run of 40, a rise
    // of 44 is about 47.7 degrees and passes, while 45 is about 48.4 and is refused.
    float rise = hi[1] - lo[1] - low;
    if (std::atan2(rise, run) * 57.29578f >= STEEP_SLOPE_DEGREES - 2.0f) {
      error = at_line(line, "ramp is too steep to walk (keep it under 48 degrees)");
      return false;
    }
    // The bottom corners 4..7 stay where they are. A ramp from y 0 to 20 with low=1 has top
    // corners at 20 and 1.
    for (int k = 0; k < 4; ++k) b.y[k] = high[k] ? hi[1] : lo[1] + low;
  }
  auto_uv(b, uv_scale);
  for (int f = 0; f < 6; ++f) b.face_texture[f] = tex[f];
  return true;
}

bool read_paint(const std::vector<std::string>& w, int line, TexturePaint& paint,
                std::string& error) {
  if (w.size() <= 3) return true;
  paint.pattern = w[3];
  // -1 marks a second-colour channel that was not given. Input cannot produce it, since the range
  // check refuses negative numbers.
  int c[6] = {128, 128, 128, -1, -1, -1};
  for (size_t i = 4; i < w.size() && i < 10; ++i) {
    if (!parse_int(w[i], c[i - 4]) || c[i - 4] < 0 || c[i - 4] > 255) {
      error = at_line(line, "texture colours are 0..255");
      return false;
    }
  }
  paint.r = c[0], paint.g = c[1], paint.b = c[2];
  // Without a second colour the pattern's dark tone is the first one, darkened.
  paint.r2 = c[3] >= 0 ? c[3] : c[0] / 2;
  // The fallback works per channel: 200 100 50 without a second colour gives 100 50 25.
  paint.g2 = c[4] >= 0 ? c[4] : c[1] / 2;
  paint.b2 = c[5] >= 0 ? c[5] : c[2] / 2;
  return true;
}

// Reads up to the end line. i is shared with the caller: on success it rests on that line, and the
// caller's loop steps past it. Corners and faces the source leaves out stay zero.
bool read_block_body(const std::vector<std::string>& lines, size_t& i, SourceBlock& b,
                     bool& hollow, std::string& error) {
  std::memset(&b, 0, sizeof b);
  int start = static_cast<int>(i) + 1;
  for (++i; i < lines.size(); ++i) {
    auto w = split_words(lines[i]);
    int line = static_cast<int>(i) + 1;
    if (w.empty()) continue;
    if (w[0] == "end") return true;
    // hollow has no index, so it must be handled before the index check below.
    if (w[0] == "hollow") {
      hollow = true;
      continue;
    }
    int n = 0;
    if (w.size() < 2 || !parse_int(w[1], n)) {
      error = at_line(line, "'" + w[0] + "' needs an index");
      return false;
    }
    if (w[0] == "corner" && n >= 0 && n < 8 && w.size() == 5) {
      if (!parse_float(w[2], b.x[n]) || !parse_float(w[3], b.y[n]) || !parse_float(w[4], b.z[n])) {
        error = at_line(line, "bad corner");
        return false;
      }
    } else if (w[0] == "face" && n >= 0 && n < 6 && w.size() == 11) {
      // Pair k of the texture coordinates sits at words 3 + 2k and 4 + 2k, so the last pair uses
      // words 9 and 10. The pairs follow the drawing order of FACE_ORDER.
      bool ok = parse_int(w[2], b.face_texture[n]);
      for (int k = 0; k < 4 && ok; ++k)
        ok = parse_float(w[3 + 2 * k], b.u[4 * n + k]) && parse_float(w[4 + 2 * k], b.v[4 * n + k]);
      if (!ok) {
        error = at_line(line, "bad face");
        return false;
      }
    } else if (w[0] == "reserved" && w.size() == 2) {
      b.reserved = n;
    } else {
      error = at_line(line, "expected corner N x y z, face N tex u0 v0 .. u3 v3, or end");
      return false;
    }
  }
  error = at_line(start, "block without end");
  return false;
}

}  // namespace

bool parse_block_source(const std::string& text, BlockSource& out, std::string& error) {
  out = BlockSource{};
  // Applies to the box and ramp lines that follow, until another uvscale line changes it. Free
  // blocks state their own coordinates.
  float uv_scale = 40;
  auto lines = split_lines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    auto w = split_words(lines[i]);
    int line = static_cast<int>(i) + 1;
    if (w.empty()) continue;
    SourceBlock b;
    bool hollow = false;
    if (w[0] == "texture") {
      int n = -1;
      if (w.size() < 3 || !parse_int(w[1], n) || n < 0 || n >= SOURCE_TEXTURES) {
        error = at_line(line, "texture needs an index 0..9 and a file name");
        return false;
      }
      if (w[2].size() >= SOURCE_TEXTURE_NAME) {
        error = at_line(line, "texture names have at most 30 characters");
        return false;
      }
      // A repeated index replaces the earlier name, but the earlier paint stays unless the new
      // line also gives a pattern.
      out.texture_names[n] = w[2];
      if (!read_paint(w, line, out.paint[n], error)) return false;
      continue;
    }
    if (w[0] == "uvscale") {
      if (w.size() != 2 || !parse_float(w[1], uv_scale) || uv_scale <= 0) {
        error = at_line(line, "uvscale needs a positive number");
        return false;
      }
      continue;
    }
    if (w[0] == "box" || w[0] == "ramp") {
      if (!read_box(w, line, uv_scale, w[0] == "ramp", b, error)) return false;
    } else if (w[0] == "block") {
      // This moves i to the end line. line was taken before, so later errors and b.line still
      // point at the opening line.
      if (!read_block_body(lines, i, b, hollow, error)) return false;
    } else {
      error = at_line(line, "unknown word '" + w[0] + "'");
      return false;
    }
    for (int f = 0; f < 6 && !hollow; ++f) {
      if (!face_has_normal(b, f)) {
        error = at_line(line, "face " + std::to_string(f) +
                                  " collapses to a line, so the block is not solid (say 'hollow' "
                                  "in a block to keep it)");
        return false;
      }
    }
    if (out.blocks.size() >= SOURCE_MAX_BLOCKS) {
      error = at_line(line, "more than 160 blocks");
      return false;
    }
    b.line = line;
    out.blocks.push_back(b);
  }
  return true;
}

// After the names and a 16-bit count, a block takes 79 values of four bytes, 316 in total: 24 for
// position, 48 for texture coordinates, 6 face textures and the reserved word. read_block_file
// depends on this order.
std::vector<uint8_t> write_block_file(const BlockSource& src) {
  std::vector<uint8_t> out;
  for (int t = 0; t < SOURCE_TEXTURES; ++t) {
    char name[SOURCE_TEXTURE_NAME] = {};
    std::strncpy(name, src.texture_names[t].c_str(), SOURCE_TEXTURE_NAME - 1);
    out.insert(out.end(), name, name + SOURCE_TEXTURE_NAME);
  }
  put_u16(out, static_cast<uint16_t>(src.blocks.size()));
  for (const SourceBlock& b : src.blocks) {
    for (float f : b.x) put_f32(out, f);
    for (float f : b.y) put_f32(out, f);
    for (float f : b.z) put_f32(out, f);
    for (float f : b.u) put_f32(out, f);
    for (float f : b.v) put_f32(out, f);
    for (int32_t t : b.face_texture) put_u32(out, static_cast<uint32_t>(t));
    put_u32(out, static_cast<uint32_t>(b.reserved));
  }
  return out;
}

// Tolerates a count that disagrees with the file length and ignores leftover bytes; a file shorter
// than the header is the one error.
bool read_block_file(const std::vector<uint8_t>& bytes, BlockSource& out, std::string& error) {
  out = BlockSource{};
  constexpr size_t header = SOURCE_TEXTURES * SOURCE_TEXTURE_NAME + 2;
  if (bytes.size() < header) {
    error = "shorter than the block file header";
    return false;
  }
  for (int t = 0; t < SOURCE_TEXTURES; ++t) {
    const char* name = reinterpret_cast<const char*>(&bytes[t * SOURCE_TEXTURE_NAME]);
    out.texture_names[t] = std::string(name, strnlen(name, SOURCE_TEXTURE_NAME - 1));
  }
  // The count is signed, so 0xFFFF reads as -1 and becomes 0.
  int count = static_cast<int16_t>(get_u16(&bytes[header - 2]));
  if (count < 0) count = 0;
  if (count > SOURCE_MAX_BLOCKS) count = SOURCE_MAX_BLOCKS;
  // Counts complete records, so that a cut-off last block is dropped instead of read past the end.
  size_t whole = (bytes.size() - header) / BLOCK_RECORD_BYTES;
  if (static_cast<size_t>(count) > whole) count = static_cast<int>(whole);
  for (int i = 0; i < count; ++i) {
    const uint8_t* p = &bytes[header + static_cast<size_t>(i) * BLOCK_RECORD_BYTES];
    SourceBlock b{};
    float* fields[5] = {b.x, b.y, b.z, b.u, b.v};
    int sizes[5] = {8, 8, 8, 24, 24};
    for (int f = 0; f < 5; ++f)
      for (int k = 0; k < sizes[f]; ++k, p += 4) fields[f][k] = get_f32(p);
    for (int f = 0; f < 6; ++f, p += 4) b.face_texture[f] = static_cast<int32_t>(get_u32(p));
    b.reserved = static_cast<int32_t>(get_u32(p));
    out.blocks.push_back(b);
  }
  return true;
}

// Writes free blocks throughout, because the file does not record which ones began as a box or
// ramp. Texture paint is not stored in it either, so none is printed.
std::string decompile_blocks(const BlockSource& src) {
  std::string s = "# block file: corners in file units (10 per world unit)\n";
  for (int t = 0; t < SOURCE_TEXTURES; ++t)
    if (!src.texture_names[t].empty())
      s += "texture " + std::to_string(t) + " " + src.texture_names[t] + "\n";
  for (size_t i = 0; i < src.blocks.size(); ++i) {
    const SourceBlock& b = src.blocks[i];
    s += "\nblock  # " + std::to_string(i) + "\n";
    for (int c = 0; c < 8; ++c)
      s += "  corner " + std::to_string(c) + " " + float_text(b.x[c]) + " " + float_text(b.y[c]) +
           " " + float_text(b.z[c]) + "\n";
    for (int f = 0; f < 6; ++f) {
      s += "  face " + std::to_string(f) + " " + std::to_string(b.face_texture[f]);
      for (int k = 0; k < 4; ++k)
        s += " " + float_text(b.u[4 * f + k]) + " " + float_text(b.v[4 * f + k]);
      s += "\n";
    }
    if (b.reserved) s += "  reserved " + std::to_string(b.reserved) + "\n";
    bool hollow = false;
    // This is the compiler's own test, so a block that parse_block_source would refuse is printed
    // with the word that lets it through.
    for (int f = 0; f < 6; ++f) hollow = hollow || !face_has_normal(b, f);
    if (hollow) s += "  hollow  # a face collapses to a line: the game never finds it solid\n";
    s += "end\n";
  }
  return s;
}
