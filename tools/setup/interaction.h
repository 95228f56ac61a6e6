// How the setup window answers the mouse and the keyboard, one frame at a time, from the game's
// own key snapshot (read_keyboard has just run) and pointer.
//
// Mouse: a click works a control (tabs, buttons, switches, the arrows of a choice), a slider
// follows the pointer while the button is held, and a click on a binding waits for the next key
// or mouse button, which it then holds. Keyboard: Tab and Shift+Tab (or Down and Up) move the
// focus, Enter or Space works the focused control, Left and Right move a slider or a choice, and
// Escape cancels a wait, the question, or the whole program without saving. While a binding
// waits, Escape keeps its key and Delete (or the NO KEY button) leaves it unbound.
#pragma once

#include "pages.h"

void setup_frame(SetupSession& s, SetupUi& ui);
