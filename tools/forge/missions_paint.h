// Pictures forge paints for the missions: procedural block textures and top-down briefing plans.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "map_source.h"

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // top row first, 3 bytes per pixel
};

// 24-bit uncompressed BMP.
bool write_bmp(const std::string& path, const Picture& pic);
// Patterns: brick, concrete, snow, sand, metal, tiles, wood, grass, asphalt, plaster, rock, panel,
// crate, stone. False for an unknown pattern. `seed` varies the noise between maps.
bool paint_texture(const TexturePaint& paint, uint32_t seed, Picture& out);
bool is_known_pattern(const std::string& pattern);
// The map seen from above with its characters and the objective marked (256 x 256); with
// `routes`, the routes too: the player's in light blue, everybody else's in orange.
Picture draw_plan(const BlockSource& map, const PointSource& mission, bool routes = false);
