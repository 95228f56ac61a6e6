#include "platform/input.h"

#include <cstring>

#include "platform/gamepad.h"
#include "platform/sdl_window.h"

namespace {

constexpr int PICTURE_W = 640;
constexpr int PICTURE_H = 480;

uint8_t vk_of_scancode[SDL_NUM_SCANCODES];
bool scancodes_mapped = false;

bool cursor_shown = true;
// While the game recentres the hidden pointer every frame (mouse look), the mouse is held in
// relative mode, so the motion keeps coming however far it goes. Anywhere else (the menus) the
// pointer is the desktop's own, hidden, and free to leave the window.
bool relative = false;
int snapshots = 0;          // key snapshots taken
int last_recentre = -100;   // the snapshot count when the game last put the pointer somewhere
constexpr int RECENTRE_GRACE = 2;  // snapshots without recentring before the mouse is let go
float pointer_x = PICTURE_W / 2, pointer_y = PICTURE_H / 2;

bool scripted = false;
uint8_t script_keys[256];

// Keys and buttons that went down since the last snapshot. A tap shorter than a frame (a touchpad
// tap, a quick click) would otherwise go down and up between two snapshots and never be seen.
uint8_t went_down[256];

struct ScancodeKey {
  SDL_Scancode scancode;
  uint8_t vk;
};

// Keys whose code does not follow from a run of letters, digits or function keys.
const ScancodeKey scancode_keys[] = {
    {SDL_SCANCODE_RETURN, 13},       {SDL_SCANCODE_ESCAPE, 27},     {SDL_SCANCODE_BACKSPACE, 8},
    {SDL_SCANCODE_TAB, 9},           {SDL_SCANCODE_SPACE, 32},      {SDL_SCANCODE_MINUS, 189},
    {SDL_SCANCODE_EQUALS, 187},      {SDL_SCANCODE_LEFTBRACKET, 219},
    {SDL_SCANCODE_RIGHTBRACKET, 221}, {SDL_SCANCODE_BACKSLASH, 220}, {SDL_SCANCODE_NONUSHASH, 220},
    {SDL_SCANCODE_SEMICOLON, 186},   {SDL_SCANCODE_APOSTROPHE, 222}, {SDL_SCANCODE_GRAVE, 192},
    {SDL_SCANCODE_COMMA, 188},       {SDL_SCANCODE_PERIOD, 190},    {SDL_SCANCODE_SLASH, 191},
    {SDL_SCANCODE_NONUSBACKSLASH, 226}, {SDL_SCANCODE_CAPSLOCK, 20}, {SDL_SCANCODE_PAUSE, 19},
    {SDL_SCANCODE_INSERT, 45},       {SDL_SCANCODE_HOME, 36},       {SDL_SCANCODE_PAGEUP, 33},
    {SDL_SCANCODE_DELETE, 46},       {SDL_SCANCODE_END, 35},        {SDL_SCANCODE_PAGEDOWN, 34},
    {SDL_SCANCODE_RIGHT, 39},        {SDL_SCANCODE_LEFT, 37},       {SDL_SCANCODE_DOWN, 40},
    {SDL_SCANCODE_UP, 38},           {SDL_SCANCODE_NUMLOCKCLEAR, 144},
    {SDL_SCANCODE_KP_DIVIDE, 111},   {SDL_SCANCODE_KP_MULTIPLY, 106}, {SDL_SCANCODE_KP_MINUS, 109},
    {SDL_SCANCODE_KP_PLUS, 107},     {SDL_SCANCODE_KP_ENTER, 13},   {SDL_SCANCODE_KP_0, 96},
    {SDL_SCANCODE_KP_PERIOD, 110},   {SDL_SCANCODE_LSHIFT, 160},    {SDL_SCANCODE_RSHIFT, 161},
    {SDL_SCANCODE_LCTRL, 162},       {SDL_SCANCODE_RCTRL, 163},     {SDL_SCANCODE_LALT, 164},
    {SDL_SCANCODE_RALT, 165},
};

void map_scancodes() {
  for (int i = 0; i < 26; ++i) vk_of_scancode[SDL_SCANCODE_A + i] = (uint8_t)('A' + i);
  for (int i = 0; i < 9; ++i) vk_of_scancode[SDL_SCANCODE_1 + i] = (uint8_t)('1' + i);
  vk_of_scancode[SDL_SCANCODE_0] = '0';
  for (int i = 0; i < 12; ++i) vk_of_scancode[SDL_SCANCODE_F1 + i] = (uint8_t)(112 + i);
  for (int i = 0; i < 9; ++i) vk_of_scancode[SDL_SCANCODE_KP_1 + i] = (uint8_t)(97 + i);
  for (const ScancodeKey& k : scancode_keys) vk_of_scancode[k.scancode] = k.vk;
  scancodes_mapped = true;
}

void set_down(uint8_t* keys, int vk) { keys[vk] = 0x80; }

// Either-side codes follow from the left and right ones.
void add_either_side(uint8_t* keys) {
  if ((keys[160] | keys[161]) & 0x80) set_down(keys, 16);
  if ((keys[162] | keys[163]) & 0x80) set_down(keys, 17);
  if ((keys[164] | keys[165]) & 0x80) set_down(keys, 18);
}

void read_real_keys(uint8_t* out) {
  if (!scancodes_mapped) map_scancodes();
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  for (int sc = 0; sc < count && sc < SDL_NUM_SCANCODES; ++sc)
    if (state[sc] && vk_of_scancode[sc]) set_down(out, vk_of_scancode[sc]);
  Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
  if (buttons & SDL_BUTTON_LMASK) set_down(out, 1);
  if (buttons & SDL_BUTTON_RMASK) set_down(out, 2);
  if (buttons & SDL_BUTTON_MMASK) set_down(out, 4);
  for (int vk = 1; vk < 256; ++vk)  // code 0 is no key and must never read as down
    if (went_down[vk]) set_down(out, vk);
  std::memset(went_down, 0, sizeof went_down);
}

int vk_of_button(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
  }
  return 0;
}

float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

void keep_pointer_on_picture() {
  pointer_x = clamp(pointer_x, 0, PICTURE_W - 1);
  pointer_y = clamp(pointer_y, 0, PICTURE_H - 1);
}

}  // namespace

// Through the rectangle the picture is shown in, whatever the window's scale and filter.
static void point_at_window_position(int wx, int wy) {
  PictureInWindow p = window_picture_placement();
  if (p.shown.w <= 0 || p.shown.h <= 0) return;  // a window of no size (minimised)
  int px, py;
  gfx_window_to_picture(wx, wy, p.ww, p.wh, p.dw, p.dh, p.shown, &px, &py);
  pointer_x = (float)px;
  pointer_y = (float)py;
}

static void set_relative(bool on) {
  if (relative == on) return;
  relative = on;
  if (!SDL_WasInit(SDL_INIT_VIDEO) || !sdl_game_window()) return;
  SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
  if (!on) {
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    point_at_window_position(wx, wy);
  }
}

void (*input_snapshot_hook)(const uint8_t keys[256]) = nullptr;

// The pads hold their keys in the same snapshot, and their look stick moves the pointer as the
// mouse does, before anyone (a recorder included) sees either.
static void add_pad_input(uint8_t* keys) {
  int dx = 0, dy = 0;
  gamepad_read(keys, &dx, &dy);
  if (dx == 0 && dy == 0) return;
  pointer_x += (float)dx;
  pointer_y += (float)dy;
  keep_pointer_on_picture();
}

void input_read_keys(uint8_t out[256]) {
  std::memset(out, 0, 256);
  if (scripted) {
    std::memcpy(out, script_keys, 256);
  } else {
    read_real_keys(out);
    ++snapshots;
    if (relative && snapshots - last_recentre > RECENTRE_GRACE) set_relative(false);
  }
  add_pad_input(out);
  add_either_side(out);
  if (input_snapshot_hook) input_snapshot_hook(out);
}

void input_get_cursor(int* x, int* y) {
  *x = (int)pointer_x;
  *y = (int)pointer_y;
}

void input_set_cursor(int x, int y) {
  pointer_x = (float)x;
  pointer_y = (float)y;
  if (scripted) return;
  last_recentre = snapshots;
  if (!cursor_shown) {
    set_relative(true);
    return;
  }
  // With the system cursor on show, it has to be where the game says the pointer is.
  SDL_Window* window = sdl_game_window();
  if (!window) return;
  int rx, ry, rw, rh;
  input_picture_rect(&rx, &ry, &rw, &rh);
  SDL_WarpMouseInWindow(window, rx + x * rw / PICTURE_W, ry + y * rh / PICTURE_H);
}

void input_show_cursor(bool show) {
  cursor_shown = show;
  if (!SDL_WasInit(SDL_INIT_VIDEO) || scripted) return;
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
  if (show) set_relative(false);
}

bool input_cursor_shown() { return cursor_shown; }

void input_handle_event(const SDL_Event& event) {
  gamepad_handle_event(event);  // pads count with scripted input too: runners script virtual ones
  if (scripted) return;
  if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
    if (!scancodes_mapped) map_scancodes();
    if (event.key.keysym.scancode < SDL_NUM_SCANCODES)
      went_down[vk_of_scancode[event.key.keysym.scancode]] = 1;
    return;
  }
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    went_down[vk_of_button(event.button.button)] = 1;
    return;
  }
  if (event.type != SDL_MOUSEMOTION) return;
  if (!relative) {
    point_at_window_position(event.motion.x, event.motion.y);
    return;
  }
  // Mouse look takes the motion as it comes, unscaled: the same mouse turns the view as fast in
  // a window as on a full screen of any size, as it did when the picture was the whole screen.
  pointer_x += (float)event.motion.xrel;
  pointer_y += (float)event.motion.yrel;
  keep_pointer_on_picture();
}

void input_use_script(bool on) {
  scripted = on;
  std::memset(script_keys, 0, sizeof script_keys);
  pointer_x = PICTURE_W / 2;
  pointer_y = PICTURE_H / 2;
}

bool input_script_active() { return scripted; }

void input_script_key(int vk, bool down) {
  if (vk > 0 && vk < 256) script_keys[vk] = down ? 0x80 : 0;
}

void input_script_pointer(int x, int y) {
  pointer_x = (float)x;
  pointer_y = (float)y;
  keep_pointer_on_picture();
}

void input_script_move(int dx, int dy) {
  pointer_x += (float)dx;
  pointer_y += (float)dy;
  keep_pointer_on_picture();
}
