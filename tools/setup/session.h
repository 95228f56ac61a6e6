// What the setup program edits: config.dat and veltrane.ini as they were read, and the copies the
// player changes. Nothing reaches the disk until save_session; cancelling simply drops the copies,
// so both files stay byte for byte as they were.
//
// A setting is named by a Setting: a config.dat field (by its place in config_fields) or an
// option (by its row in the option table). The controls of the window edit settings only through
// the functions below, so the two files look alike to them.
#pragma once
#include <string>
#include <vector>

#include "settings_files.h"

struct SetupSession {
  SettingsPaths paths;
  std::string config_name, options_name;  // the files' own names, as the window shows them
  ConfigData config;        // being edited
  ConfigData config_read;   // as read (zeros where a short file ended)
  long config_size;         // the file's length; -1 when there is none
  const OptionTable* table;
  std::vector<unsigned char> values;  // the option record being edited
  std::string options_text;                // veltrane.ini as read
  std::vector<std::string> problems;       // what reading veltrane.ini reported
};

// Reads both files. A missing config.dat starts from the default settings (Save then makes it), a
// missing veltrane.ini from the default options. False, with `error` set, when a file is there but
// cannot be read.
bool open_session(SetupSession& s, const SettingsPaths& paths, const OptionTable& table,
                  std::string* error);
// Whether config.dat exists at a size other than 47 bytes: it is then saved only when the player
// has agreed to its being written at 47.
bool config_size_wrong(const SetupSession& s);
// The bytes each file would get; a file whose bytes would not change is not written.
bool config_changes(const SetupSession& s);
std::string options_text_to_save(const SetupSession& s);
// Writes what changed, veltrane.ini first; false with `error` set when a write failed (the other
// file may have been written).
bool save_session(SetupSession& s, std::string* error);

// --- settings ---------------------------------------------------------------------------------

enum SettingFile { SETTING_CONFIG, SETTING_OPTION };
struct Setting {
  SettingFile file;
  int index;  // place in config_fields, or row of the option table
};
Setting config_setting(const char* field_name);

// Numbers: config.dat fields and OPTION_INTEGER / OPTION_DECIMAL options.
double setting_number(const SetupSession& s, Setting at);
void set_setting_number(SetupSession& s, Setting at, double v);  // clamped, on the step
double setting_low(const SetupSession& s, Setting at);
double setting_high(const SetupSession& s, Setting at);
double setting_step(const SetupSession& s, Setting at);
// The value as the window shows it: "80", "0.25", "ON", "SPACE".
std::string setting_text(const SetupSession& s, Setting at);

// Switches: config.dat 0/1 fields and OPTION_SWITCH options.
bool setting_on(const SetupSession& s, Setting at);
void set_setting_on(SetupSession& s, Setting at, bool on);

// Choices: the crosshair styles, the words of an option, the words and numbers of an option that
// takes either. -1 for a value that is none of them (a crosshair of 7 read from the file).
int choice_count(const SetupSession& s, Setting at);
int choice_place(const SetupSession& s, Setting at);
void set_choice_place(SetupSession& s, Setting at, int place);
std::string choice_label(const SetupSession& s, Setting at, int place);

// Keys: config.dat key fields keep a key index, OPTION_KEY options a virtual-key code. The key
// shown is a virtual-key code (0 for none); false when `vk` cannot be bound there.
int setting_key(const SetupSession& s, Setting at);
bool set_setting_key(SetupSession& s, Setting at, int vk);

// Whether another config.dat key field holds the same key (NONE is never shared).
bool key_shared(const SetupSession& s, int field);

// Back to the defaults: the 18 bindings, sensitivity and invert; the other config.dat settings;
// every option.
void default_controls(SetupSession& s);
void default_game(SetupSession& s);
void default_options(SetupSession& s);
