// The setup window: three pages (controls, game, options) under a row of tabs, the Defaults,
// Save and Cancel buttons under them, and the one question the program asks (may a config.dat of
// the wrong size be written at 47 bytes?). It is drawn with the game's own 2D primitives, glyph
// sheet, font, panels and colours on a 640 x 480 picture.
//
// Each frame the window is a list of controls, rebuilt from the session and the window's state:
// plain records saying where a control is, what kind it is and which setting or action it
// stands for. Drawing, the mouse and the keyboard all work from that list, so a control's place
// on the page is written down once.
#pragma once
#include <string>

#include "session.h"

enum SetupPage { PAGE_CONTROLS, PAGE_GAME, PAGE_OPTIONS, PAGE_COUNT };
enum SetupDialog { DIALOG_NONE, DIALOG_WRONG_SIZE };
enum SetupEnd { SETUP_RUNNING, SETUP_SAVED, SETUP_CANCELLED };

enum ControlKind {
  CONTROL_TAB,      // shows its page
  CONTROL_BUTTON,   // does its action
  CONTROL_BINDING,  // a key setting: click it, then press the key or mouse button
  CONTROL_SLIDER,   // a number on a track, the number beside its label
  CONTROL_SWITCH,   // on or off
  CONTROL_CHOICE,   // one of a few values: "<  VALUE  >"
  CONTROL_HEADING,  // a group's title; does nothing
};

enum SetupAction {
  ACTION_NONE,
  ACTION_SAVE,
  ACTION_CANCEL,
  ACTION_DEFAULTS,     // the shown page's settings back to their defaults
  ACTION_NO_KEY,       // while a binding waits: bind nothing
  ACTION_SCROLL_UP,
  ACTION_SCROLL_DOWN,
  ACTION_SAVE_RESIZED, // the question's yes: write config.dat at 47 bytes
  ACTION_BACK,         // the question's no
};

struct Control {
  ControlKind kind;
  int left, top, right, bottom;  // the part that takes clicks
  const char* label;
  Setting setting;               // bindings, sliders, switches, choices
  SetupAction action;            // buttons
  int page;                      // tabs
  bool faded;                    // a button that has nothing to do now (a scroll at its end)
};

constexpr int MAX_CONTROLS = 96;
struct ControlList {
  Control items[MAX_CONTROLS];
  int count;
};

struct SetupUi {
  int page = PAGE_CONTROLS;
  int dialog = DIALOG_NONE;
  int focus = -1;        // the control keys work on, -1 for none
  int pressed = -1;      // the control the left button went down on, until it is let go
  int capture = -1;      // the binding waiting for a key
  bool swallow = false;  // a mouse button that ended a wait is still down: its release is no click
  int scroll = 0;        // the options page's first option shown
  int frame = 0;
  int repeat_vk = 0, repeat_frames = 0;  // the held key that repeats, and for how long
  std::string note;      // one line over the buttons
  bool note_is_problem = false;
  SetupEnd end = SETUP_RUNNING;
};

// Notes the session gives at the start: a config.dat missing or of the wrong size, and what
// veltrane.ini's lines were that the game does not take.
void start_ui(const SetupSession& s, SetupUi& ui);

void build_controls(const SetupSession& s, const SetupUi& ui, ControlList& out);
// The control under (x, y), or -1.
int control_at(const ControlList& list, int x, int y);

// Draws the whole window; `pointer` is where the pointer is, for the hover colours.
void draw_setup(const SetupSession& s, const SetupUi& ui, const ControlList& list, int pointer_x,
                int pointer_y);
// The picture the preview shows under the crosshair; loaded once the device is open.
void load_preview_pictures();

// The options page shows this many rows at a time; more scroll.
constexpr int OPTION_ROWS_SHOWN = 10;
int option_page_rows(const SetupSession& s);  // headings and options together
