// forge --content DIR --out DIR
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "forge.h"

int main(int argc, char** argv) {
  ForgeContext ctx{"content", "build/game"};
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--content") && i + 1 < argc) {
      ctx.content_dir = argv[++i];
    } else if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
      ctx.out_dir = argv[++i];
    } else {
      std::fprintf(stderr, "usage: forge [--content DIR] [--out DIR]\n");
      return 2;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(ctx.out_dir, ec);
  if (ec) {
    std::fprintf(stderr, "forge: cannot create %s: %s\n", ctx.out_dir.c_str(), ec.message().c_str());
    return 1;
  }
  if (!forge_assets(ctx)) return 1;
  if (!forge_missions(ctx)) return 1;
  return 0;
}
