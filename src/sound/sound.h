// Sound output: the sound library's six calls, the fourteen sound slots and positional playback.
#pragma once

constexpr int SOUND_SLOTS = 15;      // 0 .. 13 fixed files, 14 the add-on prop's sound
constexpr int SOUND_ADDON_SLOT = 14;

// Plays `slot` at a volume that falls with the distance from the camera.
void play_sound_at(float x, float y, float z, int slot, int volume_percent);
