// Game controllers: pads with the standard layout (four face buttons, two shoulders, two
// triggers, two sticks that also click, back and start, the d-pad), read once a frame into the key
// snapshot and the pointer, so the game sees a pad as the keys and the mouse it already knows and a
// recording of those plays back without the pad.
//
// The layer above says, for each screen, which key each control holds down (PadLayout) and how the
// sticks behave (PadSettings); this code does the rest:
// - A button or a trigger pulled past a third holds its keys. A control takes the keys of the
//   screen it went down on and keeps them until it is let go, as a held mouse button does across
//   a change of screen: a fire button held while a mission ends does not click the result away.
// - The move stick, past its dead zone, holds the keys of the directions it points to (eight ways)
//   and, pushed only part way, the walk key; on a pointing screen (the menus) it moves the pointer
//   instead, as the d-pad does there.
// - The look stick, past its dead zone and through the response curve, adds to the pointer's
//   motion exactly as the mouse does, so sensitivity, inversion and the zoom factor apply. Motion
//   of less than a pixel a frame is carried over to the next frame, so a slow push still turns; a
//   stick back at rest drops what is left.
// - Every pad plugged in counts, including those plugged in during play; one unplugged lets go at
//   once of everything it held. Buttons count when held on any pad; a stick counts as the one
//   pushed furthest on any pad, never as their sum, so a pad that the system shows twice (as some
//   handheld PCs do) moves nothing twice.
// - "gamecontrollerdb.txt" in the game folder, when there is one, adds mappings for pads SDL does
//   not know (the community's file of SDL mappings; lines for other systems are skipped).
//
// Runners and tests can plug in virtual pads, scripted in percent of each stick's travel; they
// need no device and work with no display.
#pragma once
#include <cstdint>

// The controls the game can bind, in the order of their names in the options.
enum PadControl {
  PAD_A, PAD_B, PAD_X, PAD_Y,
  PAD_BACK, PAD_START,
  PAD_LEFT_STICK, PAD_RIGHT_STICK,  // the sticks' clicks
  PAD_LEFT_SHOULDER, PAD_RIGHT_SHOULDER,
  PAD_DPAD_UP, PAD_DPAD_DOWN, PAD_DPAD_LEFT, PAD_DPAD_RIGHT,
  PAD_MISC,                                          // share, capture or microphone button
  PAD_PADDLE1, PAD_PADDLE2, PAD_PADDLE3, PAD_PADDLE4,  // paddles and back grips
  PAD_TOUCHPAD,                                      // a touchpad's click
  PAD_LEFT_TRIGGER, PAD_RIGHT_TRIGGER,
  PAD_CONTROL_COUNT
};
// "a", "left_shoulder", "dpad_up", "right_trigger", ...; nullptr outside the table. And back,
// exact lower case; -1 for an unknown name.
const char* pad_control_name(int control);
int pad_control_by_name(const char* name);

// The pad's analogue axes: stick axes run -100 (left, up) to 100, triggers 0 to 100.
enum PadAxis {
  PAD_LEFT_X, PAD_LEFT_Y, PAD_RIGHT_X, PAD_RIGHT_Y,
  PAD_LEFT_PULL, PAD_RIGHT_PULL,  // the triggers
  PAD_AXIS_COUNT
};
const char* pad_axis_name(int axis);  // "left_x" .. "right_y", "left_trigger", "right_trigger"
int pad_axis_by_name(const char* name);

enum PadScreen { PAD_MISSION, PAD_MENUS, PAD_SCREEN_COUNT };

enum PadDirection { PAD_UP, PAD_DOWN, PAD_LEFT, PAD_RIGHT, PAD_DIRECTIONS };

struct PadBinding {
  uint8_t control;  // a PadControl
  uint8_t key;      // the virtual key it holds down
};

constexpr int MAX_PAD_BINDINGS = 48;

struct PadLayout {
  PadBinding bindings[MAX_PAD_BINDINGS];  // a control may hold several keys
  int binding_count;
  uint8_t move_keys[PAD_DIRECTIONS];  // the move stick pushed that way (0: no key)
  uint8_t walk_key;                   // with them while it is pushed only part way
  bool pointing;  // the move stick and the d-pad move the pointer instead
};

struct PadSettings {
  bool swap_sticks;       // the right stick moves and the left one looks
  float move_dead_zone;   // 0 .. 1 of a stick's travel that does nothing
  float look_dead_zone;
  float walk_below;       // the move stick walks while pushed less than this (0: never)
  float look_speed;       // pointer pixels a frame with the look stick pushed all the way
  float look_curve;       // 1: speed grows with the push; 2: with its square, finer near rest
  float pointer_speed;    // pixels a frame of the menus' pointer, the move stick all the way
};

// Which pads are read: the machine's own (the game), only virtual ones (scripted runs and tests,
// which must not see a pad that happens to be plugged in; so it is too while input is scripted),
// or none at all (replays, which carry their pad input as keys). Set before gamepad_start.
enum PadDevices { PAD_DEVICES_REAL, PAD_DEVICES_VIRTUAL, PAD_DEVICES_NONE };
void gamepad_devices(PadDevices devices);

// Starts reading pads with these layouts, one per PadScreen, and settings: opens the pads there
// are, reads gamecontrollerdb.txt. With PAD_DEVICES_NONE it does nothing. Starting again replaces
// the layouts and settings.
void gamepad_start(const PadLayout layouts[PAD_SCREEN_COUNT], const PadSettings& settings);
void gamepad_stop();
bool gamepad_started();

// The screen whose layout applies from the next snapshot on.
void gamepad_use_screen(PadScreen screen);

// Inside the input code, once per key snapshot: sets the keys the pads hold and gives the pointer
// motion they make, in whole pixels.
void gamepad_read(uint8_t keys[256], int* dx, int* dy);

// The number of pads open now.
int gamepad_count();

// Virtual pads, up to four, numbered from 0. Plugging one in makes a new device at rest; setting a
// control or an axis takes effect at the next snapshot. Values are percent of travel (-100 .. 100
// for sticks, 0 .. 100 for triggers; a trigger control set down is pulled all the way). False when
// SDL has no room for it, or the number is not a pad plugged in.
bool gamepad_virtual_plug(int pad);
bool gamepad_virtual_unplug(int pad);
bool gamepad_virtual_control(int pad, int control, bool down);
bool gamepad_virtual_axis(int pad, int axis, int percent);

// The mappings file's text with the lines SDL must not be given taken out (a joystick element
// past 255, which SDL 2.26 would read outside its tables): what stays goes to SDL as it is.
// `report` is told of each line taken out, as "FILE:LINE: ...".
typedef void (*PadReport)(const char* message, void* context);
int filter_pad_mappings(char* text, int length, const char* file_name, PadReport report,
                        void* context);
// Reads `path` (through the game's file lookup) into SDL's mappings. Returns the number of
// mappings added, 0 without a file, -1 when the file could not be taken; problems go to standard
// error. Called by gamepad_start with "gamecontrollerdb.txt".
int gamepad_read_mappings(const char* path);
