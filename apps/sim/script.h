// Scripted input for the runner: a small text file of timed key, button and pointer events.
//
//   FRAME down KEY        the key goes down before that frame and stays down
//   FRAME up KEY          the key goes up
//   FRAME press KEY       down for that frame only, up again before the next
//   FRAME pointer X Y     the pointer is put at (X, Y) in pixels of the 640 x 480 picture
//   FRAME move DX DY      the pointer moves by (DX, DY)
//   FRAME click X Y       pointer there, left button down for that frame, up before the next
//   FRAME pad CONTROL down|up|press    a button of a virtual pad (a, b, x, y, back, start,
//                         left_stick, right_stick, left_shoulder, right_shoulder, dpad_up ..
//                         dpad_right, misc, paddle1 .. paddle4, touchpad, left_trigger,
//                         right_trigger; a trigger goes all the way)
//   FRAME pad AXIS PERCENT             a stick or trigger of the pad, in percent of its travel:
//                         left_x, left_y, right_x, right_y -100 .. 100 (negative: left, up),
//                         left_trigger, right_trigger 0 .. 100; it stays there until moved
//   FRAME pad plug|unplug              the pad is plugged in (a new one, all at rest) or out
//
// Frames count from 1, the first frame run; an event of frame F is in place when frame F reads
// the keyboard. KEY is a virtual-key name without "VK_" (W, LBUTTON, RETURN, ESCAPE, F12,
// NUMPAD4). Blank lines and lines starting with "#" are skipped. A script with pad lines plays a
// virtual pad, plugged in before the first frame unless its first pad line plugs it in.
#pragma once

enum ScriptAction {
  SCRIPT_DOWN, SCRIPT_UP, SCRIPT_PRESS, SCRIPT_POINTER, SCRIPT_MOVE, SCRIPT_CLICK,
  SCRIPT_PAD_DOWN, SCRIPT_PAD_UP, SCRIPT_PAD_PRESS, SCRIPT_PAD_AXIS, SCRIPT_PAD_PLUG, SCRIPT_PAD_UNPLUG,
};

struct ScriptEvent {
  int frame;
  ScriptAction action;
  int a, b;  // the key code, or x and y, or dx and dy, or the pad's control, or axis and percent
};

constexpr int MAX_SCRIPT_EVENTS = 65536;

struct Script {
  ScriptEvent events[MAX_SCRIPT_EVENTS];
  int count;
};

// Parses script text. On a bad line returns false with `error` naming the line number.
bool parse_script(const char* text, Script& script, char* error, int error_size);
// Reads and parses a script file; false with a message when it cannot be read or parsed.
bool load_script(const char* path, Script& script, char* error, int error_size);
// Whether the script plays a pad, and whether that pad is plugged in before the first frame.
bool script_uses_pad(const Script& script);
bool script_pad_plugged_at_start(const Script& script);
// Puts in place the events of `frame`: first the presses and clicks of the frame before are let
// go, then this frame's events are applied in file order.
void apply_script_frame(const Script& script, int frame);
