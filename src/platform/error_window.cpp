#include "platform/error_window.h"

#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/font.h"
#include "platform/sdl_window.h"
#include "platform/text.h"

namespace {

// The game's own face first (it has the Japanese characters of the game's messages), then a face
// nearly every desktop has.
const char* const FACE_PATHS[] = {
    FONT_FACE_PATH,
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

constexpr uint32_t BACKGROUND = 0xfff0f0f0;
constexpr uint32_t INK = 0xff000000;
constexpr uint32_t BUTTON_FACE = 0xffe1e1e1;
constexpr uint32_t BUTTON_EDGE = 0xff707070;
constexpr int MAX_CHARACTERS = 1024;
constexpr uint32_t REPLACEMENT = 0xfffd;

const SDL_Keycode DISMISS_KEYS[] = {SDLK_RETURN, SDLK_KP_ENTER, SDLK_SPACE, SDLK_ESCAPE};

struct Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  int line_height = 0;
  int ascent = 0;
};

bool open_face(Face* f) {
  if (FT_Init_FreeType(&f->library) != 0) return false;
  for (const char* path : FACE_PATHS) {
    if (FT_New_Face(f->library, path, 0, &f->face) != 0) continue;
    if (FT_Set_Pixel_Sizes(f->face, 0, ERROR_BOX_TEXT_PIXELS) == 0) {
      const FT_Size_Metrics& m = f->face->size->metrics;
      f->ascent = static_cast<int>(m.ascender >> 6);
      int height = static_cast<int>(m.height >> 6);
      f->line_height = height > ERROR_BOX_TEXT_PIXELS ? height : ERROR_BOX_TEXT_PIXELS + 4;
      return true;
    }
    FT_Done_Face(f->face);
    f->face = nullptr;
  }
  FT_Done_FreeType(f->library);
  f->library = nullptr;
  return false;
}

void close_face(Face* f) {
  if (f->face) FT_Done_Face(f->face);
  if (f->library) FT_Done_FreeType(f->library);
  *f = Face{};
}

// The text as characters, with how far each moves the pen. Tabs become spaces and carriage
// returns are dropped; a broken byte shows the replacement mark.
struct Characters {
  uint32_t code[MAX_CHARACTERS];
  int advance[MAX_CHARACTERS];
  int count = 0;
};

int advance_of(FT_Face face, uint32_t code) {
  if (code == '\n' || FT_Load_Char(face, code, FT_LOAD_DEFAULT) != 0) return 0;
  return static_cast<int>(face->glyph->advance.x >> 6);
}

void read_characters(FT_Face face, const char* text, Characters* c) {
  uint32_t code;
  for (int step; c->count < MAX_CHARACTERS && (step = utf8_next(text, &code)) > 0; text += step) {
    if (code == '\r') continue;
    if (code == '\t') code = ' ';
    if (code == 0) code = REPLACEMENT;
    c->code[c->count] = code;
    c->advance[c->count] = advance_of(face, code);
    c->count++;
  }
}

struct Line {
  int begin, end;  // characters [begin, end)
};

struct Layout {
  Line lines[ERROR_BOX_MAX_LINES];
  int count = 0;
  int widest = 0;
};

int span_width(const Characters& c, int begin, int end) {
  int width = 0;
  for (int i = begin; i < end; ++i) width += c.advance[i];
  return width;
}

void add_line(const Characters& c, int begin, int end, Layout* l) {
  if (l->count == ERROR_BOX_MAX_LINES) return;
  l->lines[l->count++] = {begin, end};
  int width = span_width(c, begin, end);
  if (width > l->widest) l->widest = width;
}

// Lines break at line feeds; a line that grows too wide breaks after its last space, or, when it
// has none (one long word, or Japanese, which runs on without spaces), before the character that
// does not fit. The space a line breaks at is not drawn.
void lay_out(const Characters& c, Layout* l) {
  int begin = 0;
  for (int i = 0; i < c.count; ++i) {
    if (c.code[i] == '\n') {
      add_line(c, begin, i, l);
      begin = i + 1;
    } else if (i > begin && span_width(c, begin, i + 1) > ERROR_BOX_TEXT_WIDTH) {
      int cut = i;
      while (cut > begin && c.code[cut] != ' ') --cut;
      if (cut == begin) cut = i;
      add_line(c, begin, cut, l);
      begin = c.code[cut] == ' ' ? cut + 1 : cut;
    }
  }
  add_line(c, begin, c.count, l);
}

void fill(ErrorBoxPicture* p, int x, int y, int w, int h, uint32_t colour) {
  for (int row = y; row < y + h; ++row)
    for (int col = x; col < x + w; ++col) p->pixels[static_cast<size_t>(row) * p->width + col] = colour;
}

uint32_t blend(uint32_t under, uint32_t over, int coverage) {
  uint32_t out = 0xff000000;
  for (int shift = 0; shift < 24; shift += 8) {
    int a = (under >> shift) & 0xff, b = (over >> shift) & 0xff;
    out |= static_cast<uint32_t>(a + (b - a) * coverage / 255) << shift;
  }
  return out;
}

// Draws one character with its pen position at (x, baseline); nothing falls outside the picture.
void draw_character(FT_Face face, uint32_t code, int x, int baseline, ErrorBoxPicture* p) {
  if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) return;
  const FT_Bitmap& bm = face->glyph->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return;
  int left = x + face->glyph->bitmap_left, top = baseline - face->glyph->bitmap_top;
  for (int row = 0; row < static_cast<int>(bm.rows); ++row) {
    int y = top + row;
    if (y < 0 || y >= p->height) continue;
    for (int col = 0; col < static_cast<int>(bm.width); ++col) {
      int px = left + col;
      if (px < 0 || px >= p->width) continue;
      uint32_t& pixel = p->pixels[static_cast<size_t>(y) * p->width + px];
      pixel = blend(pixel, INK, bm.buffer[row * bm.pitch + col]);
    }
  }
}

void draw_run(FT_Face face, const Characters& c, int begin, int end, int x, int baseline,
              ErrorBoxPicture* p) {
  for (int i = begin; i < end; ++i) {
    draw_character(face, c.code[i], x, baseline, p);
    x += c.advance[i];
  }
}

void draw_button(const Face& f, ErrorBoxPicture* p) {
  int x = p->button_x, y = p->button_y;
  fill(p, x, y, ERROR_BOX_BUTTON_W, ERROR_BOX_BUTTON_H, BUTTON_EDGE);
  fill(p, x + 1, y + 1, ERROR_BOX_BUTTON_W - 2, ERROR_BOX_BUTTON_H - 2, BUTTON_FACE);
  Characters label;
  read_characters(f.face, "OK", &label);
  int label_x = x + (ERROR_BOX_BUTTON_W - span_width(label, 0, label.count)) / 2;
  int baseline = y + (ERROR_BOX_BUTTON_H - f.line_height) / 2 + f.ascent;
  draw_run(f.face, label, 0, label.count, label_x, baseline, p);
}

}  // namespace

bool error_box_draw(const char* text, ErrorBoxPicture* p) {
  Face f;
  if (!open_face(&f)) return false;
  Characters characters;
  read_characters(f.face, text ? text : "", &characters);
  Layout layout;
  lay_out(characters, &layout);
  int inner = layout.widest > ERROR_BOX_BUTTON_W ? layout.widest : ERROR_BOX_BUTTON_W;
  p->width = inner + 2 * ERROR_BOX_MARGIN;
  if (p->width < ERROR_BOX_MIN_WIDTH) p->width = ERROR_BOX_MIN_WIDTH;
  int text_height = layout.count * f.line_height;
  p->height = 3 * ERROR_BOX_MARGIN + text_height + ERROR_BOX_BUTTON_H;
  p->lines = layout.count;
  p->button_x = (p->width - ERROR_BOX_BUTTON_W) / 2;
  p->button_y = 2 * ERROR_BOX_MARGIN + text_height;
  p->pixels.assign(static_cast<size_t>(p->width) * p->height, BACKGROUND);
  for (int i = 0; i < layout.count; ++i)
    draw_run(f.face, characters, layout.lines[i].begin, layout.lines[i].end, ERROR_BOX_MARGIN,
             ERROR_BOX_MARGIN + i * f.line_height + f.ascent, p);
  draw_button(f, p);
  close_face(&f);
  return true;
}

namespace {

// Copies the picture into the window, centred should a window manager have made it larger.
// Sets where the picture's top left corner lies in the window.
bool present(SDL_Window* window, const ErrorBoxPicture& p, int* left, int* top) {
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (!target) return false;
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(p.pixels.data()), p.width, p.height, 32, p.width * 4,
      SDL_PIXELFORMAT_ARGB8888);
  if (!source) return false;
  SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0xf0, 0xf0, 0xf0));
  SDL_Rect place = {(target->w - p.width) / 2, (target->h - p.height) / 2, p.width, p.height};
  bool ok = SDL_BlitSurface(source, nullptr, target, &place) == 0 && SDL_UpdateWindowSurface(window) == 0;
  SDL_FreeSurface(source);
  *left = place.x;
  *top = place.y;
  return ok;
}

// What the game had done with the mouse, given back when the box goes.
struct MouseHold {
  SDL_bool relative;
  SDL_Window* grabbed;
  int cursor;
};

MouseHold let_go_of_mouse() {
  MouseHold hold = {SDL_GetRelativeMouseMode(), SDL_GetGrabbedWindow(), SDL_ShowCursor(SDL_QUERY)};
  SDL_SetRelativeMouseMode(SDL_FALSE);
  if (hold.grabbed) SDL_SetWindowGrab(hold.grabbed, SDL_FALSE);
  SDL_ShowCursor(SDL_ENABLE);
  return hold;
}

void take_back_mouse(const MouseHold& hold) {
  SDL_ShowCursor(hold.cursor);
  if (hold.grabbed) SDL_SetWindowGrab(hold.grabbed, SDL_TRUE);
  SDL_SetRelativeMouseMode(hold.relative);
}

bool dismiss_key(SDL_Keycode key) {
  for (SDL_Keycode k : DISMISS_KEYS)
    if (k == key) return true;
  return false;
}

struct Box {
  SDL_Window* window;
  Uint32 id;
  const ErrorBoxPicture* picture;
  int left, top;        // the picture's place in the window
  bool button_pressed;  // the left button went down on OK and has not come up
  bool quit;            // the program was asked to quit while the box was up
};

bool on_button(const Box& b, int x, int y) {
  int bx = b.left + b.picture->button_x, by = b.top + b.picture->button_y;
  return x >= bx && x < bx + ERROR_BOX_BUTTON_W && y >= by && y < by + ERROR_BOX_BUTTON_H;
}

// Handles one event; true when it dismisses the box.
bool handle(Box& b, const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      b.quit = true;
      return true;
    case SDL_WINDOWEVENT:
      if (e.window.windowID != b.id) return false;
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) return true;
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        present(b.window, *b.picture, &b.left, &b.top);
      return false;
    case SDL_KEYDOWN:
      return e.key.windowID == b.id && dismiss_key(e.key.keysym.sym);
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.windowID == b.id && e.button.button == SDL_BUTTON_LEFT)
        b.button_pressed = on_button(b, e.button.x, e.button.y);
      return false;
    case SDL_MOUSEBUTTONUP:
      if (e.button.windowID != b.id || e.button.button != SDL_BUTTON_LEFT) return false;
      if (b.button_pressed && on_button(b, e.button.x, e.button.y)) return true;
      b.button_pressed = false;
      return false;
    default:
      return false;
  }
}

bool show_window(const char* caption, const ErrorBoxPicture& picture) {
  SDL_Window* window = SDL_CreateWindow(caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        picture.width, picture.height, SDL_WINDOW_ALWAYS_ON_TOP);
  if (!window) return false;
  Box box = {window, SDL_GetWindowID(window), &picture, 0, 0, false, false};
  if (!present(window, picture, &box.left, &box.top)) {
    SDL_DestroyWindow(window);
    return false;
  }
  SDL_Window* game = sdl_game_window();
  if (game) SDL_SetWindowModalFor(window, game);
  SDL_RaiseWindow(window);
  MouseHold hold = let_go_of_mouse();
  SDL_Event e;
  while (SDL_WaitEvent(&e) && !handle(box, e)) {
  }
  take_back_mouse(hold);
  SDL_DestroyWindow(window);
  // A quit asked for while the box was up (the terminal's Ctrl+C, the session ending) is the
  // game's to act on.
  if (box.quit && game) {
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
  return true;
}

}  // namespace

bool error_box_show(const char* caption, const char* text) {
  ErrorBoxPicture picture;
  if (!error_box_draw(text, &picture)) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // Without a desktop SDL starts its offscreen driver instead: a box there would wait for a
  // person who can never see it.
  bool shown = !sdl_driver_is_headless(SDL_GetCurrentVideoDriver()) &&
               show_window(caption ? caption : "", picture);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return shown;
}
