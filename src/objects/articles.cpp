#include "objects/articles.h"

#include <cmath>
#include <cstring>

#include "shell/random.h"
#include "sound/sound.h"
#include "world/collision.h"

Article articles[MAX_ARTICLES];

// Files live in ./data/article/. Row 12 is the add-on prop: its model, texture and sound slots are
// fixed, the rest is read from the add-on's prop definition when its briefing opens.
ArticleKind article_kinds[ARTICLE_KIND_COUNT] = {
    // model  texture  height  durability  hit_sound  lift
    {37, 41, 10, 6, 10, 10},   // can.x, can.bmp, can.wav
    {39, 46, 29, 60, 10, 5},   // pc.x, pc.bmp
    {40, 46, 29, 60, 10, 5},   // pc2.x, pc.bmp
    {41, 46, 29, 60, 10, 5},   // pc3.x, pc.bmp
    {42, 46, 29, 60, 10, 5},   // pc_w.x, pc.bmp
    {43, 46, 29, 60, 10, 5},   // pc2_w.x, pc.bmp
    {44, 46, 29, 60, 10, 5},   // pc3_w.x, pc.bmp
    {45, 47, 56, 50, 12, 6},   // isu.x, isu.bmp, dan.wav
    {46, 49, 28, 35, 12, 8},   // dan.x, dan.bmp, dan.wav
    {39, 52, 29, 60, 10, 5},   // pc.x, pc_sw.bmp
    {39, 53, 29, 60, 10, 5},   // pc.x, pc_d.bmp
    {61, 57, 35, 30, 12, 7},   // cone.x, cone.bmp, dan.wav
    {62, 58, 0, 0, 14, 0},     // the add-on prop
};

constexpr float ARTICLE_DROP_DEPTH = 100.0f;  // how far below a prop is set down on a floor
constexpr float ARTICLE_UNIT = 0.01f;         // heights and speeds are in hundredths
constexpr float ARTICLE_REACH_PER_HEIGHT = 0.013f;
constexpr float ARTICLE_DEGREE = 0.017453289f;

// Sets the prop down on the first face below it, raised by its height; with nothing within
// reach below it stays where it was placed.
static void set_down(Article& a, int height) {
  Vec3 from = {a.x, a.y, a.z};
  Vec3 to = {a.x, a.y - ARTICLE_DROP_DEPTH, a.z};
  Vec3 hit;
  if (trace_nearest_face(&from, &to, &hit) == -1) return;
  a.x = hit.x;
  a.y = hit.y + height * ARTICLE_UNIT;
  a.z = hit.z;
}

// The tumble is drawn when the prop is placed, in this order, so that a seeded game replays it.
static void draw_knock_over_motion(Article& a, int lift) {
  a.pitch_rate = (int8_t)(game_rand() % 41 - 20);
  a.yaw_rate = (int8_t)(game_rand() % 21 - 10);
  a.vel_x = (int8_t)(game_rand() % 7 - 3);
  a.vel_y = (int8_t)(game_rand() % 3 + lift);
  a.vel_z = (int8_t)(game_rand() % 7 - 3);
}

int spawn_article(float x, float y, float z, float yaw, int kind, int drop_to_ground) {
  // Kinds come from map files: only rows of the table make a prop.
  if (kind < 0 || kind >= ARTICLE_KIND_COUNT) return -1;
  for (int i = 0; i < MAX_ARTICLES; i++) {
    Article& a = articles[i];
    if (a.condition != 0) continue;
    const ArticleKind& k = article_kinds[kind];
    a.x = x;
    a.y = y;
    a.z = z;
    if (drop_to_ground != 0) set_down(a, k.height);
    a.pitch = 0.0f;
    a.yaw = yaw;
    a.kind = (int8_t)kind;
    // An add-on durability of 0 or one that wraps negative in 8 bits would leave the slot free
    // or start the tumble at once: such a prop stands and goes over at the first hit.
    a.condition = k.durability >= 1 ? k.durability : 1;
    draw_knock_over_motion(a, k.lift);
    return i;
  }
  return -1;
}

static void tumble(Article& a) {
  a.x += a.vel_x * ARTICLE_UNIT;
  a.y += a.vel_y * ARTICLE_UNIT;
  a.z += a.vel_z * ARTICLE_UNIT;
  a.pitch += a.pitch_rate * ARTICLE_DEGREE;
  a.yaw += a.yaw_rate * ARTICLE_DEGREE;
  a.vel_y = (int8_t)(a.vel_y - 1);
  a.condition = (int8_t)(a.condition + 1);  // reaching 0 frees the slot
}

void update_articles() {
  for (Article& a : articles)
    if (a.condition < 0) tumble(a);
}

void clear_articles() { std::memset(articles, 0, sizeof articles); }

bool article_standing(int index) {
  return index >= 0 && index < MAX_ARTICLES && articles[index].condition > 0;
}

float article_bullet_reach(int index) {
  if (index < 0 || index >= MAX_ARTICLES) return 0.0f;
  return article_kinds[articles[index].kind].height * ARTICLE_REACH_PER_HEIGHT;
}

bool article_in_bullet_reach(int index, float x, float y, float z) {
  if (!article_standing(index)) return false;
  const Article& a = articles[index];
  float dx = x - a.x, dy = y - a.y, dz = z - a.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz) < article_bullet_reach(index);
}

bool wear_article(int index, int loss) {
  if (!article_standing(index)) return false;
  Article& a = articles[index];
  int left = a.condition - loss;  // a blast can take up to 300 at once
  if (left > 0) {
    a.condition = (int8_t)left;
    return false;
  }
  a.condition = -ARTICLE_TUMBLE_FRAMES;
  return true;
}

bool bullet_hits_article(int index, int damage) {
  if (!article_standing(index)) return false;
  const Article& a = articles[index];
  bool knocked = wear_article(index, (int)(damage * 0.25f));
  play_sound_at(a.x, a.y, a.z, article_kinds[a.kind].hit_sound, knocked ? 95 : 90);
  return knocked;
}
