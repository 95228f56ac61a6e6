// Pictures, meshes and sounds as forge builds them in memory, and the writers that turn them into
// the files the game reads: 24-bit BMP, uncompressed 32-bit DDS, text .x meshes and 16-bit WAV.
// Everything here is deterministic: the same picture gives the same bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A picture of w x h pixels, four floats each (r, g, b, a in 0 .. 1), row 0 at the top.
struct Image {
  int w = 0, h = 0;
  std::vector<float> px;
};

Image make_image(int w, int h, float r, float g, float b, float a = 1.0f);
inline float* pixel(Image& img, int x, int y) { return &img.px[(size_t(y) * img.w + x) * 4]; }
inline const float* pixel(const Image& img, int x, int y) {
  return &img.px[(size_t(y) * img.w + x) * 4];
}

// One model vertex: position and texture coordinate (v = 0 is the top row of the picture).
struct MeshVertex {
  float x, y, z, u, v;
};

// A triangle mesh with one material. Triangles are wound clockwise seen from the side they face,
// which is the winding the game's culling keeps.
struct Mesh {
  std::vector<MeshVertex> verts;
  std::vector<int> tris;  // three vertex indices per triangle
};

// Every file forge writes goes through these; each creates the folders it needs and returns false
// (after a message on stderr) when the file cannot be written. `rel` is relative to the output
// folder given to begin_output, e.g. "data/smoke.dds".
void begin_output(const std::string& out_dir);
bool write_bmp24(const std::string& rel, const Image& img);
bool write_dds_argb(const std::string& rel, const Image& img);
bool write_x_mesh(const std::string& rel, const Mesh& mesh);
bool write_wav16(const std::string& rel, const std::vector<float>& samples, int rate);
bool write_raw(const std::string& rel, const void* data, size_t size);

// A path as the game names it ("./data/x.bmp") as a path relative to the output folder.
std::string pack_path(const char* game_path);

// The relative paths written since begin_output, in the order written.
const std::vector<std::string>& written_files();

// A small seeded generator of our own, so content never depends on the C library's rand.
struct Rng {
  uint32_t state;
};
uint32_t rng_next(Rng& rng);
float rng_unit(Rng& rng);                  // 0 .. 1
float rng_range(Rng& rng, float lo, float hi);

// Smooth value noise in 0 .. 1 on a lattice of period 1, and its sum over octaves.
float value_noise(float x, float y, uint32_t seed);
float fractal_noise(float x, float y, uint32_t seed, int octaves);
