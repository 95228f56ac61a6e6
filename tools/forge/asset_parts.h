// The pieces of the asset half of forge, each writing its files under the output folder set with
// begin_output. Each returns false when a file could not be written.
#pragma once

bool forge_character_models();
bool forge_object_models();
bool forge_pictures();   // effects, scope, title, sky pictures, weapon and article pictures
bool forge_skins();
bool forge_glyph_sheet();
bool forge_sounds();
bool forge_config();
