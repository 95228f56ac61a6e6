// Looking for enemies, hearing noises and noticing fallen comrades: what starts the engage and
// search modes.
#pragma once

// The three ways of looking around: wide and far on patrol, wider and farther while searching,
// a few narrow near-only glances while fighting at range.
enum ProbeVariant { PROBE_PATROL = 0, PROBE_SEARCH = 1, PROBE_ENGAGE_FAR = 2 };

// Random glances at other characters; a seen enemy starts an engage mode with it as the target.
void look_probe(int i, ProbeVariant variant);
// Any noise of another team carrying to the eyes sends the character searching.
void hear_noises(int i);
// One glance at a random character: a dead team mate close in front sends it searching.
void notice_dead_comrade(int i);
