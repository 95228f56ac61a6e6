// .x meshes, text, binary and compressed: any bytes through the reader. What it accepts must be
// drawable as it stands: every index names a vertex and every subset lies inside the index list;
// what it refuses it must say why.
#include <cstdlib>

#include "platform/refusal.h"
#include "platform/xmesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  XMesh mesh;
  Refusal why;
  if (!parse_xmesh(data, size, &mesh, &why)) {
    if (!mesh.vertices.empty() || !mesh.indices.empty()) std::abort();  // refused means empty
    if (why.text[0] == 0) std::abort();  // and says why
    return 0;
  }
  if (mesh.vertices.size() > static_cast<size_t>(XMESH_MAX_VERTICES)) std::abort();
  if (mesh.indices.size() % 3 != 0) std::abort();
  for (uint16_t i : mesh.indices)
    if (i >= mesh.vertices.size()) std::abort();
  if (mesh.subset_count < 0 || mesh.subset_count > XMESH_MAX_SUBSETS ||
      mesh.subset_first.size() != static_cast<size_t>(mesh.subset_count) ||
      mesh.subset_length.size() != static_cast<size_t>(mesh.subset_count))
    std::abort();
  for (int s = 0; s < mesh.subset_count; s++) {
    long first = mesh.subset_first[s], length = mesh.subset_length[s];
    if (first < 0 || length < 0 || first + length > static_cast<long>(mesh.indices.size()))
      std::abort();
  }
  return 0;
}
