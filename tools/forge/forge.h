// forge writes the whole content pack (data/, addon/ and a default config.dat) from content/.
// The same inputs always give byte-identical files.
#pragma once
#include <string>

struct ForgeContext {
  std::string content_dir;  // the sources under content/
  std::string out_dir;      // the playable folder, e.g. build/game
};

// Models, textures, the glyph sheet, sounds and config.dat.
bool forge_assets(const ForgeContext& ctx);
// Maps, point and message files, briefings and the sample add-ons.
bool forge_missions(const ForgeContext& ctx);
// forge addon SOURCE_FOLDER [--out GAME_FOLDER]: one add-on built into a game folder, then
// checked; exit code 0 when it was built without errors and is in place.
int addon_command(int argc, char** argv);
// The desktop icon, as DIR/SIZExSIZE/veltrane.png for each size the desktops use.
bool forge_icons(const std::string& out_dir);
