// Props (cans, computers, chairs, boxes, cones, and one kind an add-on mission may define).
// A standing prop wears down under bullets and blasts; when used up it is knocked over, tumbles
// along a motion drawn when it was placed, and is gone after 25 frames.
#pragma once
#include <cstdint>

struct Article {
  float x, y, z;
  float pitch;                // tumble angle, radians; 0 when placed
  float yaw;                  // heading, radians
  int8_t vel_x, vel_y, vel_z; // knock-over velocity, hundredths of a unit per frame
  int8_t pitch_rate;          // knock-over turning, degrees per frame
  int8_t yaw_rate;
  int8_t condition;           // > 0 standing (durability left); < 0 tumbling (frames left,
                              // counting up); 0 free slot or gone
  int8_t kind;                // row of article_kinds
};

struct ArticleKind {
  int8_t model;       // model slot
  int8_t texture;     // texture slot
  int8_t height;      // hundredths of a unit: lift above the floor when set down, bullet reach
  int8_t durability;  // initial condition
  int8_t hit_sound;   // sound slot
  int8_t lift;        // base of the knock-over upward speed
};

constexpr int MAX_ARTICLES = 40;
constexpr int ARTICLE_KIND_COUNT = 13;
constexpr int ARTICLE_ADDON_KIND = 12;  // row filled from an add-on's prop definition
constexpr int ARTICLE_TUMBLE_FRAMES = 25;

extern Article articles[MAX_ARTICLES];
// Constant except row ARTICLE_ADDON_KIND, which the add-on prop loader overwrites.
extern ArticleKind article_kinds[ARTICLE_KIND_COUNT];

// Places a prop, optionally set down on the floor below, and draws its knock-over motion.
// Returns its index, or -1 when all records are in use or `kind` is not a row of the table.
int spawn_article(float x, float y, float z, float yaw, int kind, int drop_to_ground);
// One frame of every tumbling prop.
void update_articles();
// Frees every prop (mission load).
void clear_articles();

// True when article `index` is standing (not free, not tumbling).
bool article_standing(int index);
// How near a bullet must come to article `index` to hit it (from its kind's height); 0 for an
// index outside the table.
float article_bullet_reach(int index);
// True when article `index` is standing and (x, y, z) lies within its bullet reach.
bool article_in_bullet_reach(int index, float x, float y, float z);
// Lowers a standing article's condition by `loss` (any size) and knocks it over when nothing
// is left. Returns true when this knocked it over. Plays no sound.
bool wear_article(int index, int loss);
// A bullet of `damage` hits standing article `index`: it loses damage / 4 and its kind's hit
// sound plays (louder when it goes over). Returns true when it was knocked over. The bullet's
// own debris particles and its loss of damage stay with the bullet.
bool bullet_hits_article(int index, int damage);
