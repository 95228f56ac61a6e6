// The behaviour pass of the computer-controlled characters.
//
// Once per frame, before the character update, the pass writes the control word of every driven
// character; it never moves, turns or fires anyone itself (the unarmed attacker's grab aside). It
// hears the noise events of state/noise.h and clears them at its end.
#pragma once
#include <cstdint>

// Behaviour modes (AiState::mode).
constexpr uint8_t AI_PATROL = 0;
constexpr uint8_t AI_SEARCH = 1;
constexpr uint8_t AI_ENGAGE_NEAR = 2;
constexpr uint8_t AI_ENGAGE_FAR = 3;

// One record per character slot, same index as `humans`.
struct AiState {
  uint8_t mode;         // AI_*
  int8_t target;        // character engaged in the two engage modes
  int32_t wait;         // frames at the current route point; alarm flag at a hold-until-alert point
  int16_t return_frames;  // frames left for walking back to the post
  float post_x, post_z;   // where the character stood when an alarm last took it off its route
  int32_t search_frames;  // frames searched without a pending hit direction
  float last_x, last_y, last_z;  // position at the end of the previous pass (stuck test)
};

extern AiState ai_states[96];

// Marksmanship and alertness per skill level. Row 0 is never used: skill 0 is not driven.
struct AiSkill {
  int8_t aim;        // an aiming correction is skipped 1 in aim + 1 (near) / aim + 2 (far)
  int8_t fire;       // trigger chance 1 in fire (near) / fire + 1 (far) once on target
  int8_t vigilance;  // look probes per frame (x 4) and a bonus to the far sight range
  int8_t tolerance;  // widens (+) or narrows (-) the aim tolerance, 0.5 deg near / 0.2 deg far
};

constexpr int AI_SKILL_COUNT = 6;
extern const AiSkill ai_skills[AI_SKILL_COUNT];

// When set, the player's character is driven by the pass like any other (the runner's autoplay);
// objectives still see it as the player. A player type of skill 0 then plays at AUTOPLAY_SKILL.
extern bool ai_drives_player;
constexpr int AUTOPLAY_SKILL = 3;

// run 0: resets the behaviour records (mission load, before placing); otherwise one frame.
void update_ai(int run);

// Whether the pass drives character i this frame, and the skill row it uses (1 .. 5: a skill
// above 5 plays as 5, a negative one as 1).
bool ai_drives(int i);
const AiSkill& ai_skill_of(int i);
