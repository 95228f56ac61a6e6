// A reader for DirectX .x mesh files: text ("txt "), binary ("bin ") and their zlib-compressed
// forms ("tzip", "bzip"), 32- or 64-bit floats. Every mesh of the file is gathered into one, with
// the frame transforms applied, as the game's models were loaded. The vertex order of the file is
// kept (the in-between poses blend vertex by vertex), and the faces are grouped into one subset
// per material, in material order. Faces with more than three corners become fans.
//
// Add-on props bring their own models, so this reader is outside input: every count is checked
// against what the file holds, and a file that is truncated, lies about a count, or indexes past a
// table is refused as a whole, with the reason (and, in text files, the line) in the Refusal.
//
// A model has as many subsets as its meshes have materials, up to XMESH_MAX_SUBSETS in all: the
// subset tables cost 8 bytes a material, so at most 512 KB however the file lies; a material count
// above that is refused.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct Refusal;

constexpr int XMESH_MAX_VERTICES = 65535;  // the models are drawn with 16-bit indices
constexpr int XMESH_MAX_TRIANGLES = 1 << 20;
constexpr int XMESH_MAX_SUBSETS = 1 << 16;
constexpr size_t XMESH_MAX_FILE = 32u << 20;  // also the limit of a decompressed file

struct XMeshVertex {
  float x, y, z, u, v;
};

struct XMesh {
  std::vector<XMeshVertex> vertices;
  std::vector<uint16_t> indices;  // triangles, grouped by subset
  int subset_count = 0;
  std::vector<int> subset_first;   // first index of each subset
  std::vector<int> subset_length;  // number of indices of each subset
};

// Parses a whole .x file held in memory. False (and `out` empty, the reason in `why` when given)
// when it holds no usable mesh.
bool parse_xmesh(const uint8_t* data, size_t size, XMesh* out, Refusal* why = nullptr);
