// forge [--content DIR] [--out DIR]   writes the content pack
// forge decompile FILE                 prints a block (.bd1) or point (.pd1) file as map source
// forge icons DIR                      writes the desktop icon at every size into DIR
// forge addon SOURCE_FOLDER [--out GAME]  builds one add-on into GAME and checks it
// forge check [--dir GAME] [--json] [FILE.mif ...]  checks add-ons (veltrane-check)
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "addon_check.h"
#include "forge.h"
#include "map_source.h"

int main(int argc, char** argv) {
  if (argc == 3 && !std::strcmp(argv[1], "decompile")) return decompile_command(argv[2]);
  if (argc == 3 && !std::strcmp(argv[1], "icons")) return forge_icons(argv[2]) ? 0 : 1;
  if (argc >= 2 && !std::strcmp(argv[1], "addon")) return addon_command(argc - 1, argv + 1);
  if (argc >= 2 && !std::strcmp(argv[1], "check")) return check_command(argc - 1, argv + 1, "forge check");
  ForgeContext ctx{"content", "build/game"};
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--content") && i + 1 < argc) {
      ctx.content_dir = argv[++i];
    } else if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
      ctx.out_dir = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: forge [--content DIR] [--out DIR]\n"
                   "       forge decompile FILE\n"
                   "       forge icons DIR\n"
                   "       forge addon SOURCE_FOLDER [--out GAME_FOLDER]\n"
                   "       forge check [--dir GAME_FOLDER] [--json] [FILE.mif ...]\n");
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
