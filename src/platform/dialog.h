// The fatal-error box: SDL's own where it can come up, else one the game draws itself
// (platform/error_window.h). The text also goes to standard error, which is all there is without a
// display. Texts are given in code page 932, as the game stores them, and shown as UTF-8.
#pragma once

void platform_error_box(const char* caption, const char* text_cp932);
// The same for texts that are UTF-8 already, such as file names of the player's system.
void platform_error_box_utf8(const char* caption, const char* text);

// Keeps errors on standard error only: for runners and tests that nobody watches.
void dialog_use_stderr_only(bool on);
