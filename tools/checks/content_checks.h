// Checks of a mission's sources for what a player would see go wrong although every file is
// valid: text that runs off its screen, floors that flicker, a first view into a wall. forge runs
// them on every map, mission and add-on it builds and refuses the source on the first fault, with
// its file and line; an add-on checker runs the very same ones on files a modder made.
//
// They work on the map source records (map_source.h), whether parsed from text (lines known) or
// read back from the game's binary files (line 0: the fault names the block or point instead).
// The text room comes from the screens' own layout (render/screen_layout.h).
#pragma once
#include <string>
#include <vector>

#include "map_source.h"

struct ContentFault {
  int line;          // source line; 0 when the source has no lines
  std::string what;  // what is wrong, in a modder's words
};

// A briefing with more lines than fit above the prompt "LEFT CLICK TO BEGIN" and its echo, or a
// line wider than the panel; a caption (message line) wider than the picture. Texts are measured
// as the game draws them: a byte of code page 932 is a half-width character, a double-byte pair
// a full-width one.
std::vector<ContentFault> check_texts_fit(const PointSource& mission);

// An add-on's list name that runs under the mission-select scroll bar.
std::vector<ContentFault> check_list_name_fits(const std::string& name, int line);

// Two visible faces of different blocks that lie in one plane, face the same way and overlap:
// the picture flickers between them, unless both draw the very same picture there (one texture,
// laid on with the same coordinates, as forge lays it on boxes: two walls of a kind run into each
// other). Faces that only touch along an edge are fine, so a floor laid
// as several tiles side by side passes; a room floor laid on the ground's top face in the same
// plane does not (raise it a little, or leave it out and let the ground be the floor). Faces never
// seen are not compared: those on the underside of the map, looking down from its lowest level,
// and those lying wholly on a face of another block that looks back at them (a wall's foot on the
// ground's top).
std::vector<ContentFault> check_faces_apart(const BlockSource& map);

// The player's start (the point tagged 0) with a solid face less than PLAYER_VIEW_CLEARANCE
// straight ahead at eye height: the first picture is a wall.
constexpr float PLAYER_VIEW_CLEARANCE = 60.0f;  // file units (6 world units)
std::vector<ContentFault> check_player_view(const BlockSource& map, const PointSource& mission);

// "FILE: line N: what" (or "FILE: what" without a line), one per fault.
std::string describe_faults(const std::string& file, const std::vector<ContentFault>& faults);
