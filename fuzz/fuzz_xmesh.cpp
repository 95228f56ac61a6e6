// .x meshes, text, binary and compressed: any bytes through the reader. What it accepts must be
// drawable as it stands: every index names a vertex and every subset lies inside the index list.
#include <cstdlib>

#include "platform/xmesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  XMesh mesh;
  if (!parse_xmesh(data, size, &mesh)) {
    if (!mesh.vertices.empty() || !mesh.indices.empty()) std::abort();  // refused means empty
    return 0;
  }
  if (mesh.vertices.size() > static_cast<size_t>(XMESH_MAX_VERTICES)) std::abort();
  if (mesh.indices.size() % 3 != 0) std::abort();
  for (uint16_t i : mesh.indices)
    if (i >= mesh.vertices.size()) std::abort();
  if (mesh.subset_count < 0 || mesh.subset_count > XMESH_MAX_SUBSETS) std::abort();
  for (int s = 0; s < mesh.subset_count; s++) {
    long first = mesh.subset_first[s], length = mesh.subset_length[s];
    if (first < 0 || length < 0 || first + length > static_cast<long>(mesh.indices.size()))
      std::abort();
  }
  return 0;
}
