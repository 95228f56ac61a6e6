// The one translation unit that compiles stb_image, limited to the forms and the picture size the
// game reads. It stands alone so that the sanitizer builds can treat stb's code apart from ours
// (see CMakeLists.txt).
//
// Every block stb allocates is cleared before stb sees it. stb reads some memory it never wrote:
// a progressive JPEG whose later scans are missing (a download cut short, a broken file) is
// finished from coefficient buffers the missing scans would have filled. Cleared, they hold the
// zeros those scans leave out, so the picture is what the scans it has describe, the same on
// every run, and never whatever memory held before.
#include <cstdlib>
#include <cstring>

#include "platform/image.h"

namespace {

void* cleared_malloc(size_t size) { return calloc(1, size); }

void* cleared_realloc(void* old, size_t old_size, size_t size) {
  void* p = realloc(old, size);
  if (p && size > old_size) memset(static_cast<uint8_t*>(p) + old_size, 0, size - old_size);
  return p;
}

}  // namespace

#define STBI_MALLOC(size) cleared_malloc(size)
#define STBI_REALLOC(p, size) realloc(p, size)
#define STBI_REALLOC_SIZED(p, old_size, size) cleared_realloc(p, old_size, size)
#define STBI_FREE(p) free(p)
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_MAX_DIMENSIONS IMAGE_MAX_SIDE
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop
