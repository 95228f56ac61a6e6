// The add-on checker (veltrane-check, forge check): reads an add-on's .mif and every file it names
// the way the game reads them, in a game folder, and reports each problem a player would meet as
// "FILE:LINE: error: what" (or "FILE: error: what" for a binary file, whose messages name the
// point or block). Errors are what a player sees broken (a file missing or refused by its reader,
// a value the game has no row for, a script that cannot end, nobody to fight, text off the
// screen); warnings are what is probably a mistake although the mission plays as the files say.
//
// The rules on points, links, scripts, sides and blocks are the content pack's own
// (mission_rules.h, content_checks.h); the pictures, models and sounds go through the game's
// readers, which say why they refuse a file.
#pragma once
#include <string>
#include <vector>

#include "mission_rules.h"

struct Finding {
  RuleSeverity severity;
  std::string file;  // as the modder reaches it: the .mif as given, the others inside the game folder
  int line;          // line of a text file, 0 for a binary file or the file as a whole
  int point;         // the point of a point file it is about, -1 for none
  int block;         // the block it is about (of a block file, or the one a point stands in), -1 for none
  std::string what;
};

// The files a check of one add-on looked at, as game paths resolved in the game folder ("" when
// the add-on names none or it is missing), so a builder can tell findings on its own files apart.
struct AddonFiles {
  std::string blocks, points, messages, prop, model, texture, sound, pictures[2];
};

// Checks the add-on described by `mif` (a path from the current folder) as the game running in
// `game_dir` would load it. The current folder is the same again afterwards.
std::vector<Finding> check_addon(const std::string& game_dir, const std::string& mif,
                                 AddonFiles* files = nullptr);

// "FILE:LINE: error: what" lines, one per finding; the findings as one JSON object.
std::string findings_text(const std::vector<Finding>& findings);
std::string findings_json(const std::vector<Finding>& findings);
int count_errors(const std::vector<Finding>& findings);

// The command: PROGRAM [--dir GAME] [--json] [FILE.mif ...]; with no FILE every add-on in the
// game folder's addon/. Exit code 0 without errors (warnings allowed), 1 with errors, 2 when the
// command line or the game folder is wrong.
int check_command(int argc, char** argv, const char* program);
