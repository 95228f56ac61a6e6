// A reader for DirectX .x mesh files: text ("txt "), binary ("bin ") and their zlib-compressed
// forms ("tzip", "bzip"), 32- or 64-bit floats. Every mesh of the file is gathered into one, with
// the frame transforms applied, as the game's models were loaded. The vertex order of the file is
// kept (the in-between poses blend vertex by vertex), and the faces are grouped into one subset
// per material, in material order. Faces with more than three corners become fans.
//
// Add-on props bring their own models, so this reader is outside input: every count is checked
// against what the file holds, and a file that is truncated, lies about a count, or indexes past a
// table is refused as a whole.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int XMESH_MAX_VERTICES = 65535;  // the models are drawn with 16-bit indices
constexpr int XMESH_MAX_TRIANGLES = 1 << 20;
constexpr int XMESH_MAX_SUBSETS = 32;
constexpr size_t XMESH_MAX_FILE = 32u << 20;  // also the limit of a decompressed file

struct XMeshVertex {
  float x, y, z, u, v;
};

struct XMesh {
  std::vector<XMeshVertex> vertices;
  std::vector<uint16_t> indices;  // triangles, grouped by subset
  int subset_count = 0;
  int subset_first[XMESH_MAX_SUBSETS] = {};  // first index of each subset
  int subset_length[XMESH_MAX_SUBSETS] = {};  // number of indices of each subset
};

// Parses a whole .x file held in memory. False (and `out` empty) when it holds no usable mesh.
bool parse_xmesh(const uint8_t* data, size_t size, XMesh* out);
