// The asset half of forge: models, pictures, skins, the glyph sheet, sounds and the default
// settings file, all made here from code (content/ holds no asset sources).
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "asset_parts.h"
#include "asset_write.h"
#include "forge.h"
#include "characters/tables.h"
#include "resources/device_slots.h"
#include "shell/settings.h"
#include "sound/sound.h"

namespace {

// Every file the game's own tables name must have been written; a name the tables gain without a
// maker here stops the build instead of leaving a hole in the pack.
bool check_tables_covered() {
  std::set<std::string> done(written_files().begin(), written_files().end());
  std::vector<const char*> wanted;
  for (const char* p : FIXED_TEXTURE_PATHS) if (p) wanted.push_back(p);
  for (const char* p : FIXED_MODEL_PATHS) if (p) wanted.push_back(p);
  for (const char* p : sound_files) wanted.push_back(p);
  for (int i = 0; i < SKIN_COUNT; ++i) wanted.push_back(skin_texture_path(i));
  wanted.push_back("./data/char.dds");
  bool ok = true;
  for (const char* p : wanted)
    if (!done.count(pack_path(p))) {
      std::fprintf(stderr, "forge: nothing makes %s\n", p);
      ok = false;
    }
  return ok;
}

}  // namespace

// The bindings a fresh install starts with are the game's own defaults, kept in one place.
bool forge_config() {
  ConfigData c;
  default_settings(c);
  return write_raw("config.dat", &c, sizeof c);
}

bool forge_assets(const ForgeContext& ctx) {
  begin_output(ctx.out_dir);
  bool ok = true;
  ok = ok && forge_config();
  ok = ok && forge_character_models();
  ok = ok && forge_object_models();
  ok = ok && forge_skins();
  ok = ok && forge_pictures();
  ok = ok && forge_glyph_sheet();
  ok = ok && forge_sounds();
  ok = ok && check_tables_covered();
  return ok;
}
