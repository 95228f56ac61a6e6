/*
 * Turns script text into a table of timed events and replays them as key, pointer and virtual pad
 * input. Each line is cut into words and becomes one ScriptEvent, kept in file order; the first
 * bad line ends the parse. apply_script_frame needs to be called with consecutive frame numbers,
 * since a press is let go only by the call for the frame after it. Nothing is remembered between
 * calls: what to release is found again from the table.
 */
#include "script.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gamepad.h"
#include "platform/input.h"
#include "shell/settings.h"

namespace {

struct ActionName {
  const char* name;
  ScriptAction action;
  bool takes_key;  // otherwise two numbers
};

// "pad" is not listed because parse_line hands it to parse_pad before it looks here.
const ActionName action_names[] = {
    {"down", SCRIPT_DOWN, true},         {"up", SCRIPT_UP, true},
    {"press", SCRIPT_PRESS, true},       {"pointer", SCRIPT_POINTER, false},
    {"move", SCRIPT_MOVE, false},        {"click", SCRIPT_CLICK, false},
};

// The whole word must be a decimal number: "12x" stops strtol at the x and is refused. The limits
// are half of int's, so two accepted numbers can be added without overflow.
bool parse_int(const char* s, int* out) {
  if (!s || !*s) return false;
  // strtol does not clear errno on success, so an old error would refuse a good number.
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  if (*end || errno || v < INT_MIN / 2 || v > INT_MAX / 2) return false;
  *out = (int)v;
  return true;
}

struct PadState {
  const char* word;
  ScriptAction action;
};

const PadState pad_states[] = {
    {"down", SCRIPT_PAD_DOWN}, {"up", SCRIPT_PAD_UP}, {"press", SCRIPT_PAD_PRESS}};

// "pad plug", "pad unplug", "pad CONTROL down|up|press" or "pad AXIS PERCENT".
const char* parse_pad(const char* const* words, int n, ScriptEvent& event) {
  event.a = event.b = 0;
  bool plug = n == 3 && std::strcmp(words[2], "plug") == 0;
  if (plug || (n == 3 && std::strcmp(words[2], "unplug") == 0)) {
    event.action = plug ? SCRIPT_PAD_PLUG : SCRIPT_PAD_UNPLUG;
    return nullptr;
  }
  if (n != 4) return "expected pad plug, pad unplug, pad CONTROL down|up|press or pad AXIS PERCENT";
  // The last word decides between control and axis, because a trigger is both: "left_trigger down"
  // is a control, "left_trigger 50" an axis.
  for (const PadState& state : pad_states) {
    if (std::strcmp(words[3], state.word) != 0) continue;
    event.action = state.action;
    event.a = pad_control_by_name(words[2]);
    return event.a < 0 ? "unknown pad control" : nullptr;
  }
  event.action = SCRIPT_PAD_AXIS;
  event.a = pad_axis_by_name(words[2]);
  if (event.a < 0) return "unknown pad axis (or a control without down, up or press)";
  // Axes from PAD_LEFT_PULL on are triggers, with no negative half: "left_trigger -5" is refused,
  // "left_x -5" accepted.
  int low = event.a >= PAD_LEFT_PULL ? 0 : -100;
  if (!parse_int(words[3], &event.b) || event.b < low || event.b > 100)
    return event.a >= PAD_LEFT_PULL ? "a trigger is 0 .. 100" : "a stick axis is -100 .. 100";
  return nullptr;
}

// Parses one line into `event`; returns nullptr when it is fine or what is wrong with it.
const char* parse_line(char* line, ScriptEvent& event, bool* empty) {
  const char* words[5] = {};
  int n = 0;
  for (char* w = std::strtok(line, " \t\r\n"); w; w = std::strtok(nullptr, " \t\r\n")) {
    // Only a first word can start a comment. "10 press W # jump" counts as five words and fails
    // with "expected one key name".
    if (n == 0 && w[0] == '#') break;
    if (n == 5) return "too many words";
    words[n++] = w;
  }
  *empty = n == 0;
  if (n == 0) return nullptr;
  if (!parse_int(words[0], &event.frame) || event.frame < 0) return "the frame is not a number";
  if (n < 2) return "no action";
  if (std::strcmp(words[1], "pad") == 0) return parse_pad(words, n, event);
  const ActionName* action = nullptr;
  for (const ActionName& a : action_names)
    if (std::strcmp(a.name, words[1]) == 0) action = &a;
  if (!action) return "unknown action";
  event.action = action->action;
  if (action->takes_key) {
    if (n != 3) return "expected one key name";
    event.a = key_code_by_name(words[2]);
    event.b = 0;
    if (event.a <= 0) return "unknown key name";
  } else {
    if (n != 4) return "expected two numbers";
    if (!parse_int(words[2], &event.a) || !parse_int(words[3], &event.b)) return "not a number";
  }
  return nullptr;
}

}  // namespace

// The table is filled as the lines are read, so after a failure `script` holds the events before
// the bad line, not its earlier contents.
bool parse_script(const char* text, Script& script, char* error, int error_size) {
  script.count = 0;
  int line_number = 0;
  const char* p = text;
  while (*p) {
    const char* end = std::strchr(p, '\n');
    size_t len = end ? (size_t)(end - p) : std::strlen(p);
    // parse_line needs its own copy, since strtok writes zero bytes into the line.
    std::string line(p, len);
    p += len + (end ? 1 : 0);
    ++line_number;
    ScriptEvent event = {};
    bool empty = false;
    const char* problem = parse_line(line.data(), event, &empty);
    // A full table is an error only when another event comes; blank lines and comments may still
    // follow.
    if (!problem && !empty && script.count == MAX_SCRIPT_EVENTS) problem = "too many events";
    if (problem) {
      std::snprintf(error, error_size, "line %d: %s", line_number, problem);
      return false;
    }
    if (!empty) script.events[script.count++] = event;
  }
  return true;
}

bool load_script(const char* path, Script& script, char* error, int error_size) {
  FILE* f = std::fopen(path, "rb");
  if (!f) {
    std::snprintf(error, error_size, "%s: cannot be read", path);
    return false;
  }
  std::string text;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, got);
  std::fclose(f);
  char inner[200];
  if (parse_script(text.c_str(), script, inner, sizeof inner)) return true;
  std::snprintf(error, error_size, "%s: %s", path, inner);
  return false;
}

// Relies on the enum listing the pad actions last, from SCRIPT_PAD_DOWN on.
static bool is_pad_event(const ScriptEvent& e) { return e.action >= SCRIPT_PAD_DOWN; }

bool script_uses_pad(const Script& script) {
  for (int i = 0; i < script.count; ++i)
    if (is_pad_event(script.events[i])) return true;
  return false;
}

// The first pad line is the first in the file, not the one with the lowest frame: "50 pad plug"
// above "10 pad a press" gives false.
bool script_pad_plugged_at_start(const Script& script) {
  for (int i = 0; i < script.count; ++i)
    if (is_pad_event(script.events[i])) return script.events[i].action != SCRIPT_PAD_PLUG;
  return false;
}

void apply_script_frame(const Script& script, int frame) {
  for (int i = 0; i < script.count; ++i) {
    const ScriptEvent& e = script.events[i];
    int at = e.frame < 1 ? 1 : e.frame;
    // Releases need a pass of their own: with "6 press W" written above "5 press W", a single pass
    // at frame 6 would press W and let it go at once. Frame 0 counts as 1, so the call for frame 1
    // releases nothing.
    if (at != frame - 1) continue;
    if (e.action == SCRIPT_PRESS) input_script_key(e.a, false);
    if (e.action == SCRIPT_CLICK) input_script_key(1, false);
    if (e.action == SCRIPT_PAD_PRESS) gamepad_virtual_control(0, e.a, false);
  }
  for (int i = 0; i < script.count; ++i) {
    const ScriptEvent& e = script.events[i];
    int at = e.frame < 1 ? 1 : e.frame;
    if (at != frame) continue;
    switch (e.action) {
      case SCRIPT_DOWN:
      case SCRIPT_PRESS: input_script_key(e.a, true); break;
      case SCRIPT_UP: input_script_key(e.a, false); break;
      case SCRIPT_POINTER: input_script_pointer(e.a, e.b); break;
      case SCRIPT_MOVE: input_script_move(e.a, e.b); break;
      case SCRIPT_CLICK:
        // The pointer moves first, so that the button goes down at the new place.
        input_script_pointer(e.a, e.b);
        input_script_key(1, true);
        break;
      case SCRIPT_PAD_DOWN:
      case SCRIPT_PAD_PRESS: gamepad_virtual_control(0, e.a, true); break;
      case SCRIPT_PAD_UP: gamepad_virtual_control(0, e.a, false); break;
      case SCRIPT_PAD_AXIS: gamepad_virtual_axis(0, e.a, e.b); break;
      case SCRIPT_PAD_PLUG: gamepad_virtual_plug(0); break;
      case SCRIPT_PAD_UNPLUG: gamepad_virtual_unplug(0); break;
    }
  }
}
