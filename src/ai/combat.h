// The two fighting modes, weapon upkeep shared by all modes, and the unarmed attacker's rules.
#pragma once

struct Human;

enum UpkeepVariant { UPKEEP_PATROL = 0, UPKEEP_SEARCH, UPKEEP_ENGAGE_NEAR, UPKEEP_ENGAGE_FAR };

// Reload, switch or drop an emptied weapon, as fits the mode.
void weapon_upkeep(int i, UpkeepVariant variant);

// Combat footwork never steps off an edge: on an even draw the ground in front and behind is
// tested, else left and right; a missing floor 0.2 beside the feet reverses that step.
void ledge_test(Human& h);

// One frame of fighting a target nearer than 20 / farther away.
void engage_near(int i);
void engage_far(int i);

// Walking at the target, the lunge, the grab and the bite cadence of the unarmed attacker kind;
// runs after the mode's own behaviour.
void apply_attacker_rules(int i);
