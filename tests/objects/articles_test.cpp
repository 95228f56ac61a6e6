/*
 * Checks the life of a prop: spawning into a fixed table, wear from bullets, the tumble once
 * knocked over, and the release of its slot. One field, condition, carries the state through all
 * of it: positive while standing, negative while tumbling and counting up, zero when the slot is
 * free. The tests clear or freshly set up the table first, so the first spawn lands in slot 0 and
 * can be read there directly.
 */
#include <cmath>

#include "objects_fixture.h"

namespace objects_test {
namespace {

class ArticlesTest : public ObjectsTest {};

// Indices into article_kinds, whose durability and hit sound the tests read back instead of
// repeating.
constexpr int CAN = 0, PC = 1, CHAIR = 7;

TEST_F(ArticlesTest, SetDownOnTheFloorBelowOrLeftWhereItWasPut) {
  set_blocks({floor_slab()});
  struct Case {
    float x, y;
    int kind, drop;
    float expect_y;
  } cases[] = {
      {0, 5, CAN, 1, 0.10f},    // raised by its height above the hit point
      {0, 5, CHAIR, 1, 0.56f},
      {0, 5, PC, 0, 5.0f},      // not asked to drop
      {30, 5, CAN, 1, 5.0f},    // no floor below
      {0, 150, CAN, 1, 150.0f}, // floor more than 100 below
  };
  for (const Case& c : cases) {
    clear_articles();
    ASSERT_EQ(spawn_article(c.x, c.y, 2, 0.5f, c.kind, c.drop), 0);
    const Article& a = articles[0];
    EXPECT_NEAR(a.y, c.expect_y, 1e-5f) << c.x << " " << c.y << " kind " << c.kind;
    EXPECT_FLOAT_EQ(a.z, 2);
    EXPECT_EQ(a.condition, article_kinds[c.kind].durability);
    EXPECT_FLOAT_EQ(a.pitch, 0);
    EXPECT_FLOAT_EQ(a.yaw, 0.5f);
  }
}

// The bad kinds are tried while the table is empty, so their -1 can't come from a lack of room.
// The fill then shows that slots are handed out in ascending order.
TEST_F(ArticlesTest, FullTableAndUnknownKindsMakeNothing) {
  for (int bad : {-1, ARTICLE_KIND_COUNT, 100}) EXPECT_EQ(spawn_article(0, 0, 0, 0, bad, 0), -1);
  for (int i = 0; i < MAX_ARTICLES; i++) ASSERT_EQ(spawn_article(0, 0, 0, 0, CAN, 0), i);
  EXPECT_EQ(spawn_article(0, 0, 0, 0, CAN, 0), -1);
}

TEST_F(ArticlesTest, AddOnKindWithoutDurabilityStillStands) {
  // The kind table is global, so the row is kept here and put back after the loop.
  ArticleKind saved = article_kinds[ARTICLE_ADDON_KIND];
  for (int durability : {0, -56}) {  // "200" in the prop file wraps to -56 in 8 bits
    clear_articles();
    article_kinds[ARTICLE_ADDON_KIND].durability = (int8_t)durability;
    ASSERT_EQ(spawn_article(0, 0, 0, 0, ARTICLE_ADDON_KIND, 0), 0);
    EXPECT_TRUE(article_standing(0));
    // A single point of wear knocks it over, so a durability of zero or less still leaves the prop
    // standing, but barely.
    EXPECT_TRUE(wear_article(0, 1));
  }
  article_kinds[ARTICLE_ADDON_KIND] = saved;
}

TEST_F(ArticlesTest, KnockOverMotionIsDrawnInRangeAndDiffersBetweenProps) {
  for (int i = 0; i < 20; i++) spawn_article(0, 0, 0, 0, CAN, 0);
  bool any_differs = false;
  for (int i = 0; i < 20; i++) {
    const Article& a = articles[i];
    EXPECT_GE(a.pitch_rate, -20);
    EXPECT_LE(a.pitch_rate, 20);
    EXPECT_GE(a.yaw_rate, -10);
    EXPECT_LE(a.yaw_rate, 10);
    EXPECT_GE(a.vel_x, -3);
    EXPECT_LE(a.vel_x, 3);
    EXPECT_GE(a.vel_y, 10);  // lift 10 plus 0 .. 2
    EXPECT_LE(a.vel_y, 12);
    EXPECT_GE(a.vel_z, -3);
    EXPECT_LE(a.vel_z, 3);
  }
  // Compares five bytes starting at vel_x, which depends on the field layout of Article. One prop
  // that differs from the first is enough.
  for (int i = 1; i < 20; i++)
    any_differs |= std::memcmp(&articles[i].vel_x, &articles[0].vel_x, 5) != 0;
  EXPECT_TRUE(any_differs);
}

// The quarter is an integer division: 23 / 4 is 5, so a can with 6 points is left with 1 and needs
// a second hit, while 3 / 4 is 0 and never wears it.
TEST_F(ArticlesTest, BulletWearsDownByAQuarterOfItsDamage) {
  struct Case {
    int kind, damage, hits_to_fall;
  } cases[] = {
      {CAN, 24, 1},  // 6 of 6
      {CAN, 23, 2},  // 5, then 5 more
      {PC, 100, 3},  // 25 of 60 per hit
      {CAN, 3, 7},   // 0 per hit: still standing when the loop gives up
  };
  for (const Case& c : cases) {
    clear_articles();
    spawn_article(0, 0, 0, 0, c.kind, 0);
    int hits = 0;
    while (article_standing(0) && hits < 7) {
      // Cleared before every shot so that the single entry found below belongs to this hit.
      played.clear();
      bool knocked = bullet_hits_article(0, c.damage);
      hits++;
      ASSERT_EQ(played.size(), 1u);
      EXPECT_EQ(played[0].slot, article_kinds[c.kind].hit_sound);
      EXPECT_EQ(played[0].volume, knocked ? 95 : 90);
    }
    EXPECT_EQ(hits, c.hits_to_fall) << "kind " << c.kind << " damage " << c.damage;
    // Below 4 damage the can is still standing here, so there is no tumble count to check.
    if (c.damage >= 4) {
      EXPECT_EQ(articles[0].condition, -ARTICLE_TUMBLE_FRAMES);
    }
  }
}

TEST_F(ArticlesTest, BulletReachIsTheHeightTimesPointZeroOneThree) {
  // A height of 56 times 0.013 gives 0.728, so offsets of 0.7 and 0.74 fall on either side of the
  // limit.
  spawn_article(0, 1, 0, 0, CHAIR, 0);  // reach 0.728
  EXPECT_TRUE(article_in_bullet_reach(0, 0.7f, 1, 0));
  // 0.4 up and 0.2 sideways is about 0.45 away, well within reach.
  EXPECT_TRUE(article_in_bullet_reach(0, 0, 1.4f, 0.2f));
  EXPECT_FALSE(article_in_bullet_reach(0, 0.74f, 1, 0));
  wear_article(0, 100);
  EXPECT_FALSE(article_in_bullet_reach(0, 0, 1, 0));  // tumbling props are not hit
  EXPECT_FALSE(article_in_bullet_reach(-1, 0, 1, 0));
  EXPECT_FALSE(article_in_bullet_reach(MAX_ARTICLES, 0, 1, 0));
}

TEST_F(ArticlesTest, KnockedOverCanTumblesTwentyFiveFramesAndIsGone) {
  set_blocks({floor_slab()});
  spawn_article(0, 0.5f, 0, 0, CAN, 1);
  Article& a = articles[0];
  // Copied before the hit, because a is a reference to the live slot and its vel_y changes during
  // the tumble.
  const int vel_y = a.vel_y, pitch_rate = a.pitch_rate;
  const float y0 = a.y;
  update_articles();
  EXPECT_FLOAT_EQ(a.y, y0);  // standing props do not move
  ASSERT_TRUE(bullet_hits_article(0, 24));
  update_articles();
  EXPECT_NEAR(a.y - y0, vel_y * 0.01f, 1e-5f);  // 0.10 .. 0.12 at first
  EXPECT_NEAR(a.pitch, pitch_rate * 0.017453289f, 1e-6f);
  // One tumbling update has already run. These bring the total to 24, leaving condition at -1, and
  // the next one ends it.
  for (int frame = 2; frame < ARTICLE_TUMBLE_FRAMES; frame++) {
    update_articles();
    ASSERT_LT(a.condition, 0) << frame;
  }
  update_articles();
  EXPECT_EQ(a.condition, 0);
  // Rose and fell under 0.01 per frame squared, straight through the floor if need be.
  float rise = 0;
  // The speed falls by one step per frame, so the sum is (25 * vel_y - 300) * 0.01: half a unit
  // below the start for a vel_y of 10, level with it for 12.
  for (int f = 0; f < ARTICLE_TUMBLE_FRAMES; f++) rise += (vel_y - f) * 0.01f;
  EXPECT_NEAR(a.y - y0, rise, 1e-4f);
  EXPECT_FALSE(article_standing(0));
  EXPECT_EQ(spawn_article(0, 0, 0, 0, PC, 0), 0);  // the slot is free again
}

}  // namespace
}  // namespace objects_test
