/*
 * Encodes pictures, meshes and sounds into files, and supplies repeatable random numbers and
 * noise. Each encoder assembles its whole file in memory and passes it to write_raw, which places
 * it under the shared output folder and records its name. begin_output has to come first, because
 * it sets that folder and empties the record. The random functions keep their state in the
 * caller's Rng, while the noise functions depend on nothing but their arguments.
 */
#include "asset_write.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

std::string g_out_dir;
// Relative names of the files written successfully since begin_output, in writing order; a name
// written twice appears twice.
std::vector<std::string> g_written;

// Low byte first, as the binary formats here require; bits above the lowest 16 are dropped.
void put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

uint8_t to_byte(float v) {
  if (!(v > 0.0f)) return 0;  // also catches NaN
  if (v >= 1.0f) return 255;
  // Adding 0.5 rounds to nearest: 0.5 becomes 128.
  return uint8_t(v * 255.0f + 0.5f);
}

// Formats a float so that every platform prints the same digits; -0 is printed as 0.
void put_float(std::string& s, float v) {
  char buf[32];
  // Anything this small would print as zero digits, and a negative one would keep its sign as
  // -0.000000.
  if (std::fabs(v) < 0.0000005f) v = 0.0f;
  std::snprintf(buf, sizeof buf, "%.6f", double(v));
  s += buf;
}

}  // namespace

Image make_image(int w, int h, float r, float g, float b, float a) {
  Image img;
  img.w = w;
  img.h = h;
  // Four floats per pixel in the order r, g, b, a, row after row.
  img.px.resize(size_t(w) * h * 4);
  for (size_t i = 0; i < img.px.size(); i += 4) {
    img.px[i] = r;
    img.px[i + 1] = g;
    img.px[i + 2] = b;
    img.px[i + 3] = a;
  }
  return img;
}

void begin_output(const std::string& out_dir) {
  g_out_dir = out_dir;
  g_written.clear();
}

const std::vector<std::string>& written_files() { return g_written; }

std::string pack_path(const char* game_path) {
  std::string p = game_path;
  // Searching backwards from position 0 tests only the start of the string: "./a/b" becomes "a/b",
  // and "a/./b" is unchanged.
  return p.rfind("./", 0) == 0 ? p.substr(2) : p;
}

bool write_raw(const std::string& rel, const void* data, size_t size) {
  std::filesystem::path path = std::filesystem::path(g_out_dir) / rel;
  std::error_code ec;
  // The error code only keeps this from throwing; a folder that could not be made shows up as a
  // failed fopen.
  std::filesystem::create_directories(path.parent_path(), ec);
  FILE* f = std::fopen(path.string().c_str(), "wb");
  bool ok = f && std::fwrite(data, 1, size, f) == size;
  // Buffered data may reach the disk only on closing, so a failed fclose counts as a failed write.
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok) {
    std::fprintf(stderr, "forge: cannot write %s\n", path.string().c_str());
    return false;
  }
  g_written.push_back(rel);
  return true;
}

bool write_bmp24(const std::string& rel, const Image& img) {
  // BMP rows are padded to a multiple of 4 bytes: width 5 needs 15, so row is 16 and one zero byte
  // is added.
  const uint32_t row = uint32_t((img.w * 3 + 3) & ~3);
  const uint32_t data_size = row * uint32_t(img.h);
  std::vector<uint8_t> b;
  b.reserve(54 + data_size);
  b.push_back('B');
  b.push_back('M');
  // 54 is the 14-byte file header plus the 40-byte info header, and also where the pixels start.
  put32(b, 54 + data_size);
  put32(b, 0);
  put32(b, 54);
  put32(b, 40);  // BITMAPINFOHEADER
  put32(b, uint32_t(img.w));
  put32(b, uint32_t(img.h));  // positive height: rows stored bottom-up
  put16(b, 1);
  put16(b, 24);
  put32(b, 0);  // no compression
  put32(b, data_size);
  put32(b, 2835);  // 72 dpi
  put32(b, 2835);
  put32(b, 0);
  put32(b, 0);
  for (int y = img.h - 1; y >= 0; --y) {
    for (int x = 0; x < img.w; ++x) {
      const float* p = pixel(img, x, y);
      b.push_back(to_byte(p[2]));
      b.push_back(to_byte(p[1]));
      b.push_back(to_byte(p[0]));
    }
    for (uint32_t pad = uint32_t(img.w) * 3; pad < row; ++pad) b.push_back(0);
  }
  return write_raw(rel, b.data(), b.size());
}

bool write_dds_argb(const std::string& rel, const Image& img) {
  std::vector<uint8_t> b;
  b.reserve(128 + size_t(img.w) * img.h * 4);
  put32(b, 0x20534444);  // "DDS "
  put32(b, 124);
  put32(b, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000);  // caps, height, width, pitch, pixel format
  put32(b, uint32_t(img.h));
  put32(b, uint32_t(img.w));
  put32(b, uint32_t(img.w) * 4);
  put32(b, 0);  // depth
  put32(b, 0);  // mipmap count: the loader builds the chain
  for (int i = 0; i < 11; ++i) put32(b, 0);
  put32(b, 32);           // pixel format size
  put32(b, 0x1 | 0x40);   // alpha pixels, RGB
  put32(b, 0);            // no FourCC
  put32(b, 32);
  // Masks for red, green, blue and alpha in a little-endian 32-bit pixel. They must agree with the
  // byte order b, g, r, a pushed below.
  put32(b, 0x00FF0000);
  put32(b, 0x0000FF00);
  put32(b, 0x000000FF);
  put32(b, 0xFF000000);
  put32(b, 0x1000);  // texture
  for (int i = 0; i < 4; ++i) put32(b, 0);
  // Rows go top-down here, unlike in the BMP writer.
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      const float* p = pixel(img, x, y);
      b.push_back(to_byte(p[2]));
      b.push_back(to_byte(p[1]));
      b.push_back(to_byte(p[0]));
      b.push_back(to_byte(p[3]));
    }
  return write_raw(rel, b.data(), b.size());
}

// Writes a text-format X file with positions, triangles, texture coordinates and one white
// material. Normals are not written.
bool write_x_mesh(const std::string& rel, const Mesh& mesh) {
  std::string s;
  const size_t nv = mesh.verts.size(), nf = mesh.tris.size() / 3;
  s.reserve(64 + nv * 80);
  s += "xof 0303txt 0032\n\nMesh {\n ";
  s += std::to_string(nv) + ";\n";
  for (size_t i = 0; i < nv; ++i) {
    const MeshVertex& v = mesh.verts[i];
    s += " ";
    put_float(s, v.x);
    s += ";";
    put_float(s, v.y);
    s += ";";
    put_float(s, v.z);
    // Items are separated by ";," and the last closes the list with ";;", so the final element
    // needs its own ending.
    s += i + 1 < nv ? ";,\n" : ";;\n";
  }
  s += " " + std::to_string(nf) + ";\n";
  for (size_t i = 0; i < nf; ++i) {
    s += " 3;" + std::to_string(mesh.tris[i * 3]) + "," + std::to_string(mesh.tris[i * 3 + 1]) +
         "," + std::to_string(mesh.tris[i * 3 + 2]);
    s += i + 1 < nf ? ";,\n" : ";;\n";
  }
  s += "\n MeshTextureCoords {\n  " + std::to_string(nv) + ";\n";
  for (size_t i = 0; i < nv; ++i) {
    s += "  ";
    put_float(s, mesh.verts[i].u);
    s += ";";
    put_float(s, mesh.verts[i].v);
    s += i + 1 < nv ? ";,\n" : ";;\n";
  }
  s += " }\n\n MeshMaterialList {\n  1;\n  " + std::to_string(nf) + ";\n";
  // Each face names material 0, the single one defined next.
  for (size_t i = 0; i < nf; ++i) s += i + 1 < nf ? "  0,\n" : "  0;\n";
  s += "  Material {\n   1.000000;1.000000;1.000000;1.000000;;\n   0.000000;\n"
       "   0.000000;0.000000;0.000000;;\n   0.000000;0.000000;0.000000;;\n  }\n }\n}\n";
  return write_raw(rel, s.data(), s.size());
}

bool write_wav16(const std::string& rel, const std::vector<float>& samples, int rate) {
  const uint32_t data_size = uint32_t(samples.size() * 2);
  std::vector<uint8_t> b;
  b.reserve(44 + data_size);
  put32(b, 0x46464952);  // "RIFF"
  // The RIFF size leaves out its own 8 leading bytes: 44 - 8 = 36 plus the samples.
  put32(b, 36 + data_size);
  put32(b, 0x45564157);  // "WAVE"
  put32(b, 0x20746d66);  // "fmt "
  put32(b, 16);
  put16(b, 1);  // PCM
  put16(b, 1);  // mono
  put32(b, uint32_t(rate));
  put32(b, uint32_t(rate) * 2);
  put16(b, 2);
  put16(b, 16);
  put32(b, 0x61746164);  // "data"
  put32(b, data_size);
  for (float v : samples) {
    // Clamping comes before scaling so loud samples flatten instead of wrapping to the opposite
    // sign. -1 maps to -32767 and 0.5 to 16384.
    float c = v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v);
    int q = int(std::lround(c * 32767.0f));
    put16(b, uint32_t(uint16_t(int16_t(q))));
  }
  return write_raw(rel, b.data(), b.size());
}

uint32_t rng_next(Rng& rng) {
  // xorshift32; a zero state would stay zero, so it is replaced once.
  uint32_t x = rng.state ? rng.state : 0x9E3779B9u;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  rng.state = x;
  return x;
}

// Uses the upper 24 bits, which a float holds exactly, so the result stays from 0 to just below 1.
float rng_unit(Rng& rng) { return float(rng_next(rng) >> 8) * (1.0f / 16777216.0f); }

float rng_range(Rng& rng, float lo, float hi) { return lo + (hi - lo) * rng_unit(rng); }

namespace {

// Hashes a grid point to a fixed value from 0 to below 1. Converting to unsigned lets negative
// coordinates and overflowing products wrap in a defined way.
float lattice(int x, int y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return float(h >> 8) * (1.0f / 16777216.0f);
}

float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

float value_noise(float x, float y, uint32_t seed) {
  // floor, not a plain cast, keeps cells even across zero: x = -0.3 lies in cell -1 at fraction
  // 0.7.
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = int(fx), iy = int(fy);
  const float tx = smooth(x - fx), ty = smooth(y - fy);
  const float a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
  const float c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
  const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

// Each octave doubles the frequency, halves the weight and shifts the seed so the layers differ.
// Three octaves weigh 0.5 + 0.25 + 0.125 = 0.875, and dividing by that restores the 0 to 1 range.
// `octaves` must be at least 1, or the division is 0 / 0.
float fractal_noise(float x, float y, uint32_t seed, int octaves) {
  float sum = 0.0f, amp = 0.5f, norm = 0.0f;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * value_noise(x, y, seed + uint32_t(i) * 7919u);
    norm += amp;
    x *= 2.0f;
    y *= 2.0f;
    amp *= 0.5f;
  }
  return sum / norm;
}
