// Drawing the characters from their rigid pieces: upper body, one of 21 leg poses, arms, weapon.
#pragma once

constexpr int LEG_MODEL_COUNT = 21;
extern const int LEG_MODELS[LEG_MODEL_COUNT];  // model slot by anim_frame

void draw_characters();
