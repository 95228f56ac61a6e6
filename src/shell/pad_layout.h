// What the pads do in the game: for the mission and for the menus, which keys each control holds
// down, made from config.dat's bindings and veltrane.ini's pad options. A pad button stands in for
// the key its action is bound to, whatever that key is, so the game, its scripts and its recorded
// games see only keys; the move stick holds the keys of forward, back and the strafes, and walk.
// In the menus the sticks and the d-pad move the pointer, one button clicks and one goes back.
// The platform's pad code takes the layouts at start-up and applies them to every key snapshot.
#pragma once
#include "platform/gamepad.h"
#include "shell/options.h"
#include "shell/settings.h"

void make_pad_layouts(const ConfigData& c, const GameOptions& o, PadLayout out[PAD_SCREEN_COUNT]);
PadSettings make_pad_settings(const GameOptions& o);

// At start-up, after config.dat and veltrane.ini are read: starts the pads with the layouts of
// `config` and `game_options`, unless the options turn the pads off.
void start_pads();
void stop_pads();
