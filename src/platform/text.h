// Text conversion between code page 932 (Shift-JIS, as the game's own texts and data files hold
// them) and UTF-8 (what the desktop and the font code want).
#pragma once
#include <cstdint>

// Converts a zero-terminated text into `out` (of `out_size` bytes, always zero-terminated). A byte
// sequence that does not convert becomes "?" and the conversion goes on; a text that does not fit
// is cut at a character boundary. Returns false only when nothing could be converted at all.
bool cp932_to_utf8(const char* in, char* out, int out_size);
bool utf8_to_cp932(const char* in, char* out, int out_size);

// Reads the UTF-8 character at the start of `s`: sets `code_point` and returns the bytes it takes,
// or 0 at the end of the text. A broken or cut-off sequence takes one byte and reads as 0.
int utf8_next(const char* s, uint32_t* code_point);
