// Why a reader refused a file: one line of text an add-on maker can act on ("unsupported BMP
// compression 4 with 40-byte header", "line 12: face 3 names vertex 40 of 36"). The readers of
// outside files (pictures, models, sounds) fill it when they refuse; the slot loaders hand it to
// report_refusal, which prints "FILE: reason" on standard error, and tools read the text itself.
// An empty text means there is nothing to say (a missing optional file is no refusal).
#pragma once
#include <cstddef>

constexpr size_t REFUSAL_TEXT_SIZE = 160;

struct Refusal {
  char text[REFUSAL_TEXT_SIZE] = "";
};

// Writes the reason into `why` (when not null) and returns false, so a reader can end with
// `return refuse(why, "...", ...)`. The text is cut to fit, always terminated.
bool refuse(Refusal* why, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Prints "PATH: reason" on standard error once per file and load: a file named by several slots
// of one load (a texture on many blocks) is reported once. Nothing is printed for an empty reason.
void report_refusal(const char* path, const Refusal& why);
// A new load begins (a mission, with its textures, skins, sky and props): files reported before
// are reported again when they are refused again.
void begin_refusal_reports();
