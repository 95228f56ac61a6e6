// Who killed whom in a mission, watched from outside the game logic. The game keeps no killer:
// a bullet knows only its shooter's team and a case bomb nobody. The survey links the game with
// the character, grenade and bullet updates wrapped (the linker's --wrap), so it sees the tables
// between those three steps of every frame and never changes what they do:
//   - a bullet or grenade that appears during the character update left the eyes of the
//     character of its team standing there (every shot and throw starts at the eyes), who is its
//     owner until the slot is free again;
//   - a character whose hit points fall below 1 during the bullet update was hit by the bullet
//     that passed through it (its last_hit) or that stopped nearest to it on this frame's path;
//     during the grenade update by the nearest blast (a grenade that went off); during the
//     character update by a biter beside it, or else by the fall.
#pragma once
#include <cstdint>

enum KillCause : uint8_t { CAUSE_SHOT, CAUSE_BLAST, CAUSE_BITE, CAUSE_FALL };
// The sides as the player sees them at the moment of the kill.
enum KillRole : uint8_t { ROLE_PLAYER, ROLE_ALLY, ROLE_OPPONENT, ROLE_NOBODY };

struct Kill {
  int32_t frame;  // mission frame
  int8_t victim, killer;  // character indices; killer -1 when nobody (a fall)
  int8_t victim_type, killer_type;  // character types; killer_type -1 with no killer
  int16_t victim_x, victim_z, killer_x, killer_z;  // where they stood, file units
  KillRole victim_role, killer_role;
  KillCause cause;
};

constexpr int MAX_TRACKED_KILLS = 96;

struct KillLog {
  int count;
  Kill kills[MAX_TRACKED_KILLS];
};

// Starts watching the mission just loaded: forgets every owner and kill.
void start_kill_tracking();
void stop_kill_tracking();
const KillLog& tracked_kills();
