#include "platform/gamepad.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/files.h"
#include "platform/input.h"
#include "platform/sdl_window.h"

namespace {

constexpr int MAX_PADS = 8;
constexpr int MAX_VIRTUAL_PADS = 4;
constexpr float AXIS_FULL = 32767.0f;
constexpr float TRIGGER_PULL = 1.0f / 3;  // a trigger pulled this far counts as down
constexpr float SECTOR_LEAN = 0.38268343f;  // sin 22.5 degrees: eight equal sectors of 45
constexpr float DPAD_POINTER_SHARE = 0.5f;  // the d-pad moves the pointer at half the stick's speed
constexpr long MAX_MAPPINGS_BYTES = 8L << 20;  // the community's file is well under one

struct ControlSource {
  const char* name;
  SDL_GameControllerButton button;  // or SDL_CONTROLLER_BUTTON_INVALID for a trigger
  SDL_GameControllerAxis trigger;
};

// Columns: the name in the options and scripts, the SDL button, the SDL trigger axis.
const ControlSource control_sources[PAD_CONTROL_COUNT] = {
    {"a", SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_AXIS_INVALID},
    {"b", SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_AXIS_INVALID},
    {"x", SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_AXIS_INVALID},
    {"y", SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_AXIS_INVALID},
    {"back", SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_AXIS_INVALID},
    {"start", SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_AXIS_INVALID},
    {"left_stick", SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_AXIS_INVALID},
    {"right_stick", SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_CONTROLLER_AXIS_INVALID},
    {"left_shoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_AXIS_INVALID},
    {"right_shoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_AXIS_INVALID},
    {"dpad_up", SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_AXIS_INVALID},
    {"dpad_down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_AXIS_INVALID},
    {"dpad_left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_AXIS_INVALID},
    {"dpad_right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_AXIS_INVALID},
    {"misc", SDL_CONTROLLER_BUTTON_MISC1, SDL_CONTROLLER_AXIS_INVALID},
    {"paddle1", SDL_CONTROLLER_BUTTON_PADDLE1, SDL_CONTROLLER_AXIS_INVALID},
    {"paddle2", SDL_CONTROLLER_BUTTON_PADDLE2, SDL_CONTROLLER_AXIS_INVALID},
    {"paddle3", SDL_CONTROLLER_BUTTON_PADDLE3, SDL_CONTROLLER_AXIS_INVALID},
    {"paddle4", SDL_CONTROLLER_BUTTON_PADDLE4, SDL_CONTROLLER_AXIS_INVALID},
    {"touchpad", SDL_CONTROLLER_BUTTON_TOUCHPAD, SDL_CONTROLLER_AXIS_INVALID},
    {"left_trigger", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_TRIGGERLEFT},
    {"right_trigger", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_TRIGGERRIGHT},
};

struct AxisSource {
  const char* name;
  SDL_GameControllerAxis axis;
};

// In PadAxis order.
const AxisSource axis_sources[PAD_AXIS_COUNT] = {
    {"left_x", SDL_CONTROLLER_AXIS_LEFTX},          {"left_y", SDL_CONTROLLER_AXIS_LEFTY},
    {"right_x", SDL_CONTROLLER_AXIS_RIGHTX},        {"right_y", SDL_CONTROLLER_AXIS_RIGHTY},
    {"left_trigger", SDL_CONTROLLER_AXIS_TRIGGERLEFT},
    {"right_trigger", SDL_CONTROLLER_AXIS_TRIGGERRIGHT},
};

struct Pad {
  SDL_GameController* controller;
  SDL_JoystickID id;
};

struct VirtualPad {
  SDL_Joystick* joystick;  // nullptr while this number is not plugged in
  SDL_JoystickID id;
};

// What all pads together hold this snapshot. Sticks: [0] left, [1] right; x, y in -1 .. 1.
struct PadState {
  bool held[PAD_CONTROL_COUNT];
  float stick[2][2];
};

PadDevices devices = PAD_DEVICES_REAL;
bool started = false;
PadLayout layouts[PAD_SCREEN_COUNT];
PadSettings settings;
PadScreen screen = PAD_MENUS;

Pad pads[MAX_PADS];
int pad_count = 0;
int pads_opened = 0;  // pads opened since the start, to tell when one was just found
VirtualPad virtual_pads[MAX_VIRTUAL_PADS];

bool went_down[PAD_CONTROL_COUNT];  // pressed since the last snapshot, so a tap is never lost
int held_on[PAD_CONTROL_COUNT];     // the screen a held control went down on; -1 while it is up
float carry_x = 0, carry_y = 0;     // pointer motion not yet a whole pixel

void forget_controls() {
  for (int c = 0; c < PAD_CONTROL_COUNT; ++c) {
    went_down[c] = false;
    held_on[c] = -1;
  }
  carry_x = carry_y = 0;
}

int find_pad(SDL_JoystickID id) {
  for (int i = 0; i < pad_count; ++i)
    if (pads[i].id == id) return i;
  return -1;
}

// Scripted input ignores the real keyboard and mouse, and so the machine's own pads too.
bool only_virtual() { return devices == PAD_DEVICES_VIRTUAL || input_script_active(); }

void open_device(int index) {
  if (only_virtual() && !SDL_JoystickIsVirtual(index)) return;
  if (!SDL_IsGameController(index) || pad_count == MAX_PADS) return;
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
  if (id < 0 || find_pad(id) >= 0) return;
  SDL_GameController* controller = SDL_GameControllerOpen(index);
  if (!controller) return;
  pads[pad_count++] = {controller, id};
  ++pads_opened;
}

void close_pad(int i) {
  SDL_GameControllerClose(pads[i].controller);
  pads[i] = pads[--pad_count];
}

void drop_unplugged() {
  for (int i = pad_count - 1; i >= 0; --i)
    if (!SDL_GameControllerGetAttached(pads[i].controller)) close_pad(i);
}

int control_of_button(int button) {
  for (int c = 0; c < PAD_CONTROL_COUNT; ++c)
    if (control_sources[c].button == button) return c;
  return -1;
}

int control_of_trigger(int axis) {
  for (int c = 0; c < PAD_CONTROL_COUNT; ++c)
    if (control_sources[c].trigger == axis && axis != SDL_CONTROLLER_AXIS_INVALID) return c;
  return -1;
}

void handle_pad_event(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: open_device(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: {
      int i = find_pad(e.cdevice.which);
      if (i >= 0) close_pad(i);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN: {
      int c = control_of_button(e.cbutton.button);
      if (c >= 0 && find_pad(e.cbutton.which) >= 0) went_down[c] = true;
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      int c = control_of_trigger(e.caxis.axis);
      if (c >= 0 && find_pad(e.caxis.which) >= 0 && e.caxis.value >= TRIGGER_PULL * AXIS_FULL)
        went_down[c] = true;
      break;
    }
    default: break;
  }
}

void take_pad_events() {
  SDL_Event events[32];
  int n;
  while ((n = SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION,
                             SDL_CONTROLLERDEVICEREMAPPED)) > 0)
    for (int i = 0; i < n; ++i) handle_pad_event(events[i]);
}

// Brings every pad up to date now (a virtual pad's new values included) and takes the pad events
// that makes, so plugging, unplugging and taps count in this very snapshot. Opening a pad sets
// its axes back to rest until the next update, so a pad just found is updated once more: a
// trigger held while it was plugged in reads as held at once.
void take_waiting_events() {
  int opened = pads_opened;
  SDL_GameControllerUpdate();
  take_pad_events();
  if (pads_opened == opened) return;
  SDL_GameControllerUpdate();
  take_pad_events();
}

float axis_value(SDL_GameController* c, SDL_GameControllerAxis axis) {
  float v = SDL_GameControllerGetAxis(c, axis) / AXIS_FULL;
  return v < -1 ? -1 : (v > 1 ? 1 : v);
}

bool control_held(SDL_GameController* c, const ControlSource& s) {
  if (s.button != SDL_CONTROLLER_BUTTON_INVALID)
    return SDL_GameControllerGetButton(c, s.button) != 0;
  return axis_value(c, s.trigger) >= TRIGGER_PULL;
}

PadState read_state() {
  PadState s = {};
  for (int i = 0; i < pad_count; ++i) {
    SDL_GameController* c = pads[i].controller;
    for (int k = 0; k < PAD_CONTROL_COUNT; ++k)
      s.held[k] = s.held[k] || control_held(c, control_sources[k]);
    for (int stick = 0; stick < 2; ++stick) {
      float x = axis_value(c, axis_sources[2 * stick].axis);
      float y = axis_value(c, axis_sources[2 * stick + 1].axis);
      if (std::hypot(x, y) <= std::hypot(s.stick[stick][0], s.stick[stick][1])) continue;
      s.stick[stick][0] = x;
      s.stick[stick][1] = y;
    }
  }
  return s;
}

void hold(uint8_t* keys, uint8_t vk) {
  if (vk) keys[vk] = 0x80;
}

// Buttons and triggers: each keeps the keys of the screen it went down on until it is let go.
void hold_control_keys(const PadState& s, uint8_t* keys) {
  for (int c = 0; c < PAD_CONTROL_COUNT; ++c) {
    if (!s.held[c] && !went_down[c]) {
      held_on[c] = -1;
      continue;
    }
    if (held_on[c] < 0) held_on[c] = screen;
    const PadLayout& l = layouts[held_on[c]];
    for (int b = 0; b < l.binding_count && b < MAX_PAD_BINDINGS; ++b)
      if (l.bindings[b].control == c) hold(keys, l.bindings[b].key);
  }
}

void hold_move_keys(float x, float y, const PadLayout& l, uint8_t* keys) {
  float push = std::hypot(x, y);
  if (push <= settings.move_dead_zone || push == 0) return;
  float lean = SECTOR_LEAN * push;
  if (-y > lean) hold(keys, l.move_keys[PAD_UP]);
  if (y > lean) hold(keys, l.move_keys[PAD_DOWN]);
  if (-x > lean) hold(keys, l.move_keys[PAD_LEFT]);
  if (x > lean) hold(keys, l.move_keys[PAD_RIGHT]);
  if (push < settings.walk_below) hold(keys, l.walk_key);
}

// A stick's push past its dead zone, scaled to 0 .. 1 and raised to the curve, along the stick.
void shaped(const float* stick, float dead_zone, float curve, float* x, float* y) {
  *x = *y = 0;
  float push = std::hypot(stick[0], stick[1]);
  if (push <= dead_zone || dead_zone >= 1) return;
  float reach = (push > 1 ? 1 : push) - dead_zone;
  float r = std::pow(reach / (1 - dead_zone), curve);
  *x = stick[0] / push * r;
  *y = stick[1] / push * r;
}

int whole_pixels(float motion, float* carry) {
  if (motion == 0) {
    *carry = 0;
    return 0;
  }
  *carry += motion;
  int step = (int)*carry;  // toward zero; the rest waits for the next frame
  *carry -= (float)step;
  return step;
}

void pointer_motion(const PadState& s, const PadLayout& l, float* px, float* py) {
  int move = settings.swap_sticks ? 1 : 0;
  float x, y;
  shaped(s.stick[1 - move], settings.look_dead_zone, settings.look_curve, &x, &y);
  *px = x * settings.look_speed;
  *py = y * settings.look_speed;
  if (!l.pointing) return;
  shaped(s.stick[move], settings.move_dead_zone, settings.look_curve, &x, &y);
  float dpad = settings.pointer_speed * DPAD_POINTER_SHARE;
  int across = (int)s.held[PAD_DPAD_RIGHT] - (int)s.held[PAD_DPAD_LEFT];
  int down = (int)s.held[PAD_DPAD_DOWN] - (int)s.held[PAD_DPAD_UP];
  *px += x * settings.pointer_speed + dpad * across;
  *py += y * settings.pointer_speed + dpad * down;
}

VirtualPad* virtual_pad(int pad) {
  if (!started || pad < 0 || pad >= MAX_VIRTUAL_PADS || !virtual_pads[pad].joystick) return nullptr;
  return &virtual_pads[pad];
}

int device_index_of(SDL_JoystickID id) {
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
  return -1;
}

// ---- the mappings file -----------------------------------------------------------------------

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Whether a "name:value" element names a joystick input SDL would use as an index unchecked:
// b7, a2, +a1, -a3~, h0.4 past 255 (SDL turns a long number into a negative one).
bool element_out_of_range(const char* p, const char* end) {
  const char* colon = static_cast<const char*>(std::memchr(p, ':', end - p));
  if (!colon) return false;
  static const char* const not_inputs[] = {"platform", "crc", "hint", "type", "sdk>=", "sdk<="};
  for (const char* name : not_inputs)
    if ((size_t)(colon - p) == std::strlen(name) && std::strncmp(p, name, colon - p) == 0)
      return false;
  const char* v = colon + 1;
  if (v < end && (*v == '+' || *v == '-')) ++v;
  if (v + 1 >= end || (*v != 'a' && *v != 'b' && *v != 'h') || !is_digit(v[1])) return false;
  long number = 0;
  for (++v; v < end && is_digit(*v); ++v)
    if ((number = number * 10 + (*v - '0')) > 255) return true;
  return false;
}

bool line_out_of_range(const char* line, const char* end) {
  if (line < end && *line == '#') return false;
  int field = 0;
  for (const char* p = line; p < end; ++field) {
    const char* comma = static_cast<const char*>(std::memchr(p, ',', end - p));
    const char* stop = comma ? comma : end;
    if (field >= 2 && element_out_of_range(p, stop)) return true;  // after the GUID and name
    p = stop + 1;
  }
  return false;
}

void report_to_stderr(const char* message, void*) { std::fprintf(stderr, "%s\n", message); }

}  // namespace

const char* pad_control_name(int control) {
  return control >= 0 && control < PAD_CONTROL_COUNT ? control_sources[control].name : nullptr;
}

int pad_control_by_name(const char* name) {
  for (int c = 0; name && c < PAD_CONTROL_COUNT; ++c)
    if (std::strcmp(control_sources[c].name, name) == 0) return c;
  return -1;
}

const char* pad_axis_name(int axis) {
  return axis >= 0 && axis < PAD_AXIS_COUNT ? axis_sources[axis].name : nullptr;
}

int pad_axis_by_name(const char* name) {
  for (int a = 0; name && a < PAD_AXIS_COUNT; ++a)
    if (std::strcmp(axis_sources[a].name, name) == 0) return a;
  return -1;
}

void gamepad_devices(PadDevices which) { devices = which; }

void gamepad_start(const PadLayout given[PAD_SCREEN_COUNT], const PadSettings& given_settings) {
  for (int i = 0; i < PAD_SCREEN_COUNT; ++i) layouts[i] = given[i];
  settings = given_settings;
  if (started || devices == PAD_DEVICES_NONE) return;
  // The game stands still without the focus anyway; taking the pad's input meanwhile means a
  // button held when the focus comes back reads as held, and a window without focus (the
  // runner's offscreen one) still hears its pads.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "game controllers are not available: %s\n", SDL_GetError());
    return;
  }
  started = true;
  forget_controls();
  gamepad_read_mappings("gamecontrollerdb.txt");
  for (int i = 0; i < SDL_NumJoysticks(); ++i) open_device(i);
}

void gamepad_stop() {
  if (!started) return;
  for (int p = 0; p < MAX_VIRTUAL_PADS; ++p) gamepad_virtual_unplug(p);
  while (pad_count > 0) close_pad(pad_count - 1);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  started = false;
  forget_controls();
}

bool gamepad_started() { return started; }

void gamepad_use_screen(PadScreen s) {
  if (s >= 0 && s < PAD_SCREEN_COUNT) screen = s;
}

void gamepad_handle_event(const SDL_Event& event) {
  if (started) handle_pad_event(event);
}

void gamepad_read(uint8_t keys[256], int* dx, int* dy) {
  *dx = *dy = 0;
  if (!started) return;
  take_waiting_events();
  drop_unplugged();
  PadState s = read_state();
  hold_control_keys(s, keys);
  const PadLayout& l = layouts[screen];
  const float* move = s.stick[settings.swap_sticks ? 1 : 0];
  if (!l.pointing) hold_move_keys(move[0], move[1], l, keys);
  float px, py;
  pointer_motion(s, l, &px, &py);
  *dx = whole_pixels(px, &carry_x);
  *dy = whole_pixels(py, &carry_y);
  for (bool& w : went_down) w = false;
}

int gamepad_count() { return pad_count; }

// SDL numbers a virtual pad's buttons and axes in the order of its own button and axis lists.
bool gamepad_virtual_plug(int pad) {
  if (!started || pad < 0 || pad >= MAX_VIRTUAL_PADS || virtual_pads[pad].joystick) return false;
  SDL_VirtualJoystickDesc desc = {};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Veltrane virtual pad";
  int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) return false;
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  if (!joystick) {
    SDL_JoystickDetachVirtual(index);
    return false;
  }
  // A trigger's axis at rest is the bottom of its range, not the middle.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
  virtual_pads[pad] = {joystick, SDL_JoystickInstanceID(joystick)};
  return true;
}

bool gamepad_virtual_unplug(int pad) {
  VirtualPad* v = virtual_pad(pad);
  if (!v) return false;
  int index = device_index_of(v->id);
  if (index >= 0) SDL_JoystickDetachVirtual(index);
  SDL_JoystickClose(v->joystick);
  *v = {nullptr, -1};
  return true;
}

bool gamepad_virtual_control(int pad, int control, bool down) {
  VirtualPad* v = virtual_pad(pad);
  if (!v || control < 0 || control >= PAD_CONTROL_COUNT) return false;
  const ControlSource& s = control_sources[control];
  if (s.button != SDL_CONTROLLER_BUTTON_INVALID)
    return SDL_JoystickSetVirtualButton(v->joystick, s.button,
                                        down ? SDL_PRESSED : SDL_RELEASED) == 0;
  return SDL_JoystickSetVirtualAxis(v->joystick, s.trigger,
                                    down ? SDL_JOYSTICK_AXIS_MAX : SDL_JOYSTICK_AXIS_MIN) == 0;
}

bool gamepad_virtual_axis(int pad, int axis, int percent) {
  VirtualPad* v = virtual_pad(pad);
  if (!v || axis < 0 || axis >= PAD_AXIS_COUNT) return false;
  bool trigger = axis >= PAD_LEFT_PULL;
  int low = trigger ? 0 : -100;
  percent = percent < low ? low : (percent > 100 ? 100 : percent);
  // Sticks: -100 .. 100 to -32767 .. 32767; triggers: 0 .. 100 over the whole raw range.
  long raw = trigger ? SDL_JOYSTICK_AXIS_MIN + percent * 65535L / 100 : percent * 32767L / 100;
  return SDL_JoystickSetVirtualAxis(v->joystick, axis_sources[axis].axis, (Sint16)raw) == 0;
}

int filter_pad_mappings(char* text, int length, const char* file_name, PadReport report,
                        void* context) {
  int kept = 0, line_number = 0;
  for (int begin = 0; begin < length;) {
    ++line_number;
    const char* feed = static_cast<const char*>(std::memchr(text + begin, '\n', length - begin));
    int end = feed ? (int)(feed - text) + 1 : length;
    const char* content_end = text + (feed ? end - 1 : end);
    if (line_out_of_range(text + begin, content_end)) {
      char message[256];
      std::snprintf(message, sizeof message,
                    "%s:%d: a mapping naming a joystick button, axis or hat past 255; the line is "
                    "left out", file_name, line_number);
      if (report) report(message, context);
    } else {
      std::memmove(text + kept, text + begin, end - begin);
      kept += end - begin;
    }
    begin = end;
  }
  return kept;
}

int gamepad_read_mappings(const char* path) {
  FILE* f = open_game_file(path, "rb");
  if (!f) return 0;
  std::vector<char> text;
  char buffer[65536];
  size_t got;
  while ((long)text.size() <= MAX_MAPPINGS_BYTES && (got = std::fread(buffer, 1, sizeof buffer, f)))
    text.insert(text.end(), buffer, buffer + got);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed || (long)text.size() > MAX_MAPPINGS_BYTES) {
    std::fprintf(stderr, "%s: %s; the pads keep SDL's own mappings\n", path,
                 failed ? "cannot be read" : "larger than 8 MiB, not read");
    return -1;
  }
  int length = filter_pad_mappings(text.data(), (int)text.size(), path, report_to_stderr, nullptr);
  if (length == 0) return 0;
  // SDL reads the lines meant for this system ("platform:Linux") and leaves out, one by one, those
  // it cannot parse; a NUL byte ends its reading there.
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), length);
  int added = rw ? SDL_GameControllerAddMappingsFromRW(rw, 1) : -1;
  if (added < 0)
    std::fprintf(stderr, "%s: not taken (%s); the pads keep SDL's own mappings\n", path,
                 SDL_GetError());
  return added;
}
