// What a mission's points and blocks must be for it to play as its maker meant: values the game's
// tables have rows for, links that name points of the right kind, scripts that start, go on and
// end, a player and somebody against them, characters standing in free space on a floor, faces
// with a picture. The content pack's mission tests hold every built-in mission and sample add-on
// to them, and the add-on checker holds any add-on to them, so both judge by the same rules.
//
// The points are the records of the point file as it holds them (tags and links as written,
// map_source.h); links are followed as mission loading resolves them, with the game's own table
// of which fields are links. The messages are the lines of the message file as the game reads
// them. The blocks are the game's own block tables, loaded by load_block_map, so a point is
// inside a block or over a floor exactly when the game's collision queries say so. Positions in
// the messages are file units, as the map text writes them.
#pragma once
#include <string>
#include <vector>

#include "map_source.h"

enum RuleSeverity {
  RULE_WARNING,  // probably a mistake, but the mission plays as the files say
  RULE_ERROR,    // the player meets something broken: a missing thing, a mission that cannot end
};

struct RuleFault {
  RuleSeverity severity;
  int point;  // index of the point record it is about, -1 for none
  int block;  // index of the block it is about, -1 for none
  std::string what;
};

// Kinds, weapons, props, character types, route actions and message lines the game has.
std::vector<RuleFault> check_point_values(const PointSource& mission);
// Every link names a point (by its tag) of the kind the field needs.
std::vector<RuleFault> check_point_links(const PointSource& mission);
// Script starts that are steps, steps that some start leads to, waits the mission can meet, and
// scripts that come to an end.
std::vector<RuleFault> check_scripts(const PointSource& mission);
// A player and somebody of another side (a scene without a player: two sides), and no more
// characters, props and weapons than the game's tables hold.
std::vector<RuleFault> check_sides(const PointSource& mission, bool needs_player);
// Characters, weapons and route points in free space over a floor of the loaded block map.
std::vector<RuleFault> check_points_stand(const PointSource& mission);
// Faces of the loaded block map that show no picture or give no normal.
std::vector<RuleFault> check_block_faces();
// Every rule above, in that order.
std::vector<RuleFault> check_mission_rules(const PointSource& mission, bool needs_player);

// "point 12 (human at -235 1 -235)": how a message names a point of the file.
std::string describe_point(const PointSource& mission, int index);
// "error: point 12 (human at -235 1 -235): stands inside block 3", one line.
std::string describe_rule_fault(const PointSource& mission, const RuleFault& f);

// The point file at `path`, a path as the game names it (found as the game finds it), and the
// message file beside it, read by the game's own reader (which refills the message lines). False
// with `error` set when the point file cannot be read.
bool read_mission_points(const char* path, PointSource& out, std::string& error);
