// The character record, its control word and life states, the table of all characters, spawning
// and the per-frame update that drives movement, weapons and death in their fixed order.
#pragma once
#include <cstdint>

constexpr int MAX_HUMANS = 96;

// Life states (Human::state).
constexpr uint8_t STATE_FREE = 0;
constexpr uint8_t STATE_DEAD = 1;
constexpr uint8_t STATE_READY = 2;
constexpr uint8_t STATE_RELOADING = 3;
constexpr uint8_t STATE_DYING = 4;
constexpr uint8_t STATE_SWITCHING = 5;

// Control bits (Human::control): the only way anything steers a character.
constexpr uint16_t CTRL_LOOK_UP = 0x0001;
constexpr uint16_t CTRL_LOOK_DOWN = 0x0002;
constexpr uint16_t CTRL_TURN_LEFT = 0x0004;
constexpr uint16_t CTRL_TURN_RIGHT = 0x0008;
constexpr uint16_t CTRL_FORWARD = 0x0010;
constexpr uint16_t CTRL_BACKWARD = 0x0020;
constexpr uint16_t CTRL_STRAFE_LEFT = 0x0040;
constexpr uint16_t CTRL_STRAFE_RIGHT = 0x0080;
constexpr uint16_t CTRL_JUMP = 0x0100;
constexpr uint16_t CTRL_FIRE = 0x0200;
constexpr uint16_t CTRL_RELOAD = 0x0400;
constexpr uint16_t CTRL_SWITCH_WEAPON = 0x0800;
constexpr uint16_t CTRL_DROP_WEAPON = 0x1000;
constexpr uint16_t CTRL_WALK = 0x2000;
constexpr uint16_t CTRL_FIRE_MODE = 0x4000;

constexpr int16_t HIT_FROM_NONE = -180;  // never wounded

// Fields in storage order. 8- and 16-bit fields wrap like the integers they are.
struct Human {
  float x, y, z;        // feet
  float yaw;            // aim heading; dir = (sin yaw, 0, cos yaw)
  float tilt;           // body tilt about the feet; 0 alive, grows while falling dead
  float pitch;          // aim pitch, positive up
  float kick;           // extra weapon pitch, halved every frame
  float body_yaw;       // heading of legs and body
  float vel_y;          // per frame
  float vel_x, vel_z;   // per frame
  float yaw_rate;
  float pitch_rate;
  int8_t anim_frame;    // 0 standing, 1..12 running, 13..20 walking
  int8_t anim_step;
  int8_t move_kind;     // 0 still, 1 running/strafing/backing, 2 walking
  uint8_t state;        // STATE_*
  uint8_t state_timer;  // frames in the current state
  int8_t type;          // character-type row
  int8_t team;
  int16_t hit_points;
  int8_t slot;          // slot in hand, 0 or 1
  int8_t fire_delay;
  int8_t spread;        // accumulated aim error, spread units
  int8_t move_spread;   // this frame's movement error; rebound flag while dying
  int8_t weapon[2];     // weapon row per slot, 0 empty
  uint8_t magazine[2];
  uint8_t reserve[2];
  uint16_t control;     // CTRL_* bits
  int8_t skill;         // 0: never driven by the behaviour pass
  int16_t route_point;
  int16_t hit_from;     // whole degrees toward the last wound's origin; HIT_FROM_NONE
};

extern Human humans[MAX_HUMANS];
extern int player;  // index of the keyboard-driven character, -1 none

inline bool is_alive(const Human& h) {
  return h.state == STATE_READY || h.state == STATE_RELOADING || h.state == STATE_SWITCHING;
}

// The weapon row of the slot in hand.
inline int weapon_in_hand(const Human& h) { return h.weapon[h.slot & 1]; }

// Whether `player` names a record of the table; it is -1 while there is no player.
inline bool player_in_table() { return player >= 0 && player < MAX_HUMANS; }

// Places a character in the first free record and returns its index; 0 when the table is full
// (nothing is created). weapon0/weapon1 of -1 take the type's defaults. A type outside the table
// is spawned as type 0 and a weapon outside it as empty hands, so the record never holds a
// number that indexes past a table.
int spawn_human(float x, float y, float z, float yaw, int8_t type, int8_t team, int8_t weapon0,
                int8_t weapon1, int16_t route_point);

// Marks all records free; the other fields keep their old values.
void reset_humans();

// One frame of every record in index order.
void update_humans();
