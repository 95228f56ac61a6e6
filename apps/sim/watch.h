// Watching an add-on's source folder while the runner plays the add-on: whenever a file of the
// source changes, forge builds the add-on again into the game folder and checks it (it prints the
// check's findings on the source lines), and the runner starts the mission again. forge keeps the
// last good build installed when the new one has errors, so the mission plays on unchanged.
//
// A change is seen by the names, sizes and modification times of the source's files, looked at
// a few times a second of real time (not of the game's clock, which an unpaced run runs fast).
#pragma once
#include <chrono>
#include <string>

struct AddonWatch {
  std::string folder;  // where the runner was started: forge runs there, so its messages name
                       // the source files as the modder named the folder
  std::string source;  // the source folder, as given (from `folder`)
  std::string game;    // the game folder forge builds into, as given (from `folder`)
  std::string forge;   // the forge program
  std::string stamp;   // what the source's files looked like at the last build
  std::chrono::steady_clock::time_point next_look;
};

// The source folder's files (`folder` absolute, or from the current folder), one line each:
// relative name, size, modification time. Files whose names start with a dot (an editor's swap
// and backup files) are left out.
std::string source_stamp(const std::string& folder);

// The forge program beside the running program, or "" when there is none.
std::string forge_beside_program();

// "NAME.mif": the file forge makes in the game's addon folder from this source folder.
std::string watched_mif_name(const std::string& source);

// Runs `forge addon SOURCE --out GAME`, its output going to standard error, and takes the stamp.
// True when forge built and installed the add-on (exit code 0).
bool rebuild_addon(AddonWatch& w);

// True when, at a time for looking, the source's files differ from those of the last build.
bool source_changed(AddonWatch& w);
