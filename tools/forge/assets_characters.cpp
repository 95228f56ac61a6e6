// Character models: six upper bodies, the standing legs, the run and walk poses and the three arm
// sets. Units are file units: a character stands 2.2 tall with its feet at y 0 and faces -z, so
// its right side is -x. The game draws every piece at 0.9, the arms about a shoulder pivot that
// lies 1.6 world units (1.78 file units) above the feet.
#include <cmath>
#include <cstdio>
#include <string>

#include "asset_layout.h"
#include "asset_parts.h"

namespace {

constexpr float HIP_Y = 1.05f;       // hip joints
constexpr float HIP_X = 0.12f;       // half the distance between the hip joints
constexpr float THIGH = 0.50f;
constexpr float SHIN = 0.47f;
constexpr float ANKLE = 0.08f;       // ankle above the sole
constexpr float SHOULDER_Y = 1.78f;  // the arms' pivot in body coordinates

// ---- legs ----

struct LegPose {
  float hip;   // thigh swing, radians; positive swings the leg forward (-z)
  float knee;  // bend, radians; the shin folds backward
};

V3 swing(float angle) { return {0.0f, -std::cos(angle), -std::sin(angle)}; }

void add_leg(Mesh& m, float side_x, LegPose p) {
  const UvRect legs = skin_uv(SKIN_LEGS), boot = skin_uv(SKIN_BOOT);
  V3 hip{side_x, HIP_Y, 0.0f};
  V3 knee = hip + swing(p.hip) * THIGH;
  float shin_angle = p.hip - p.knee;
  V3 ankle = knee + swing(shin_angle) * SHIN;
  add_limb(m, hip + V3{0, 0.04f, 0}, knee, 0.17f, 0.19f, legs, {0, 0, -1});
  add_limb(m, knee, ankle, 0.14f, 0.15f, legs, {0, 0, -1});
  // The foot stays nearly level: it turns a third as far as the shin.
  float foot_angle = shin_angle * 0.35f;
  Xf foot = xf_mul(xf_translate(ankle), xf_rot_x(foot_angle));
  foot = xf_mul(foot, xf_translate(V3{0, -ANKLE * 0.5f, -0.07f}));
  add_box(m, xf_mul(foot, xf_scale(V3{0.14f, ANKLE + 0.02f, 0.30f})), boot, boot);
}

Mesh make_legs(LegPose right, LegPose left) {
  Mesh m;
  // Hips: tall enough to reach into the torso when the stride lowers them.
  add_block(m, {0, HIP_Y + 0.06f, 0}, {0.42f, 0.26f, 0.25f}, skin_uv(SKIN_HIPS));
  add_leg(m, -HIP_X, right);
  add_leg(m, HIP_X, left);
  // The stride lowers the hips until the lowest point of either foot rests on the ground.
  float lowest = 1e9f;
  for (const MeshVertex& v : m.verts) lowest = std::fmin(lowest, v.y);
  transform(m, xf_translate(V3{0, -lowest, 0}));
  return m;
}

// Run: six poses over one stride. Thighs swing +-43 degrees; the knee folds most just after the
// foot leaves the ground and straightens for the landing.
Mesh run_pose(int i) {
  float t = 6.2831853f * float(i) / 6.0f;
  auto leg = [](float th) {
    float fold = 0.5f + 0.5f * std::cos(th + 0.6f);
    return LegPose{0.75f * std::sin(th), 0.2f + 1.15f * fold};
  };
  return make_legs(leg(t + 3.1415927f), leg(t));
}

// Walk: four poses, a quarter stride apart, never with both legs together.
Mesh walk_pose(int i) {
  float t = 6.2831853f * float(i) / 4.0f + 0.7853982f;
  auto leg = [](float th) {
    float fold = 0.5f + 0.5f * std::cos(th + 0.6f);
    return LegPose{0.42f * std::sin(th), 0.06f + 0.55f * fold * fold};
  };
  return make_legs(leg(t + 3.1415927f), leg(t));
}

// ---- upper bodies ----

enum Headgear { HEAD_BARE, HEAD_HELMET, HEAD_CAP, HEAD_MASKED_HELMET, HEAD_LONG_HAIR };

struct BodyStyle {
  float shoulders;  // width of the chest
  float depth;      // chest depth
  float waist;      // width at the belt
  Headgear headgear;
  bool vest;        // plate carrier with pouches
  bool pack;        // backpack
};

void add_head(Mesh& m, const BodyStyle& s) {
  const UvRect face = skin_uv(SKIN_FACE), head = skin_uv(SKIN_HEAD), hat = skin_uv(SKIN_HAT);
  add_block(m, {0, 1.86f, 0}, {0.11f, 0.12f, 0.11f}, skin_uv(SKIN_HAND));  // neck
  add_block(m, {0, 2.05f, 0}, {0.24f, 0.30f, 0.27f}, head, face);
  // A nose gives the face a profile.
  add_block(m, {0, 2.04f, -0.145f}, {0.05f, 0.07f, 0.04f}, skin_uv(SKIN_HAND));
  switch (s.headgear) {
    case HEAD_BARE:
      break;
    case HEAD_HELMET:
    case HEAD_MASKED_HELMET: {
      // A rim round the head and a rounded crown, a little deeper than wide.
      Xf rim = xf_mul(xf_translate(V3{0, 2.07f, 0.01f}), xf_rot_x(-1.5707963f));
      add_cylinder(m, xf_mul(rim, xf_scale(V3{1.0f, 1.12f, 0.13f})), 12, 0.18f, 0.17f, hat, hat);
      Xf crown = xf_mul(xf_translate(V3{0, 2.2f, 0.01f}), xf_rot_x(-1.5707963f));
      add_cylinder(m, xf_mul(crown, xf_scale(V3{1.0f, 1.12f, 0.07f})), 12, 0.17f, 0.1f, hat, hat);
      if (s.headgear == HEAD_MASKED_HELMET) {
        const UvRect gear = skin_uv(SKIN_GEAR);
        add_block(m, {0, 2.07f, -0.145f}, {0.22f, 0.07f, 0.04f}, gear);  // goggles
        add_block(m, {0, 1.96f, -0.15f}, {0.12f, 0.09f, 0.07f}, gear);   // respirator
      }
      break;
    }
    case HEAD_CAP:
      add_block(m, {0, 2.22f, 0.0f}, {0.26f, 0.08f, 0.29f}, hat);
      add_block(m, {0, 2.19f, -0.19f}, {0.24f, 0.03f, 0.12f}, hat);  // peak
      break;
    case HEAD_LONG_HAIR:
      add_block(m, {0, 2.16f, 0.02f}, {0.26f, 0.12f, 0.29f}, head);
      add_block(m, {0, 1.86f, 0.12f}, {0.26f, 0.42f, 0.08f}, head);  // hair down the back
      break;
  }
}

Mesh make_body(const BodyStyle& s) {
  Mesh m;
  const UvRect gear = skin_uv(SKIN_GEAR);
  // Torso in two boxes, wider at the chest than at the waist; the chest box takes the upper
  // 60 % of the torso pictures and the waist box the rest.
  const int split = SKIN_CHEST.y0 + (SKIN_CHEST.y1 - SKIN_CHEST.y0) * 6 / 10;
  const UvRect chest_hi = uv_px(SKIN_CHEST.x0, SKIN_CHEST.y0, SKIN_CHEST.x1, split, 256, 256);
  const UvRect chest_lo = uv_px(SKIN_CHEST.x0, split, SKIN_CHEST.x1, SKIN_CHEST.y1, 256, 256);
  const UvRect back_hi = uv_px(SKIN_BACK.x0, SKIN_BACK.y0, SKIN_BACK.x1, split, 256, 256);
  const UvRect back_lo = uv_px(SKIN_BACK.x0, split, SKIN_BACK.x1, SKIN_BACK.y1, 256, 256);
  add_block(m, {0, 1.27f, 0}, {s.waist, 0.34f, s.depth * 0.9f}, back_lo, chest_lo);
  add_block(m, {0, 1.6f, 0}, {s.shoulders, 0.36f, s.depth}, back_hi, chest_hi);
  // Shoulder caps where the arms join.
  for (float side : {-1.0f, 1.0f})
    add_block(m, {side * (s.shoulders * 0.5f + 0.02f), 1.74f, 0}, {0.14f, 0.12f, s.depth * 0.8f},
              skin_uv(SKIN_SLEEVE));
  if (s.vest) {
    add_block(m, {0, 1.45f, -s.depth * 0.5f - 0.02f}, {s.shoulders * 0.8f, 0.44f, 0.05f}, gear);
    for (float x : {-0.14f, 0.0f, 0.14f})
      add_block(m, {x, 1.3f, -s.depth * 0.5f - 0.06f}, {0.11f, 0.12f, 0.06f}, gear);
  }
  if (s.pack) add_block(m, {0, 1.5f, s.depth * 0.5f + 0.09f}, {0.36f, 0.44f, 0.16f}, gear);
  add_head(m, s);
  return m;
}

// Upper bodies by model file: a plain man, a slimmer civilian, a police officer with a peaked
// cap, a woman, a heavy soldier and a masked special-forces soldier.
struct BodyRow {
  const char* path;
  BodyStyle style;
};
const BodyRow BODIES[] = {
    // path                 shoulders depth waist headgear            vest   pack
    {"data/model/up0.x", {0.50f, 0.27f, 0.42f, HEAD_BARE, false, false}},
    {"data/model/up1.x", {0.46f, 0.24f, 0.40f, HEAD_BARE, false, false}},
    {"data/model/up2.x", {0.50f, 0.27f, 0.43f, HEAD_CAP, false, false}},
    {"data/model/up3.x", {0.42f, 0.24f, 0.34f, HEAD_LONG_HAIR, false, false}},
    {"data/model/up4.x", {0.58f, 0.32f, 0.46f, HEAD_HELMET, true, true}},
    {"data/model/up5.x", {0.52f, 0.29f, 0.43f, HEAD_MASKED_HELMET, true, false}},
};

// ---- arms ----

// One arm from the shoulder to the hand, with the elbow pushed toward `bend`.
void add_arm(Mesh& m, V3 shoulder, V3 hand, V3 bend) {
  const float upper = 0.37f, fore = 0.39f;
  V3 d = hand - shoulder;
  float dist = length(d);
  if (dist > upper + fore - 0.01f) {
    hand = shoulder + normalized(d) * (upper + fore - 0.01f);
    d = hand - shoulder;
    dist = length(d);
  }
  V3 axis = normalized(d);
  float along = (dist * dist + upper * upper - fore * fore) / (2.0f * dist);
  float out = std::sqrt(std::fmax(0.0f, upper * upper - along * along));
  V3 perp = normalized(bend - axis * dot(bend, axis));
  V3 elbow = shoulder + axis * along + perp * out;
  const UvRect sleeve = skin_uv(SKIN_SLEEVE), skin = skin_uv(SKIN_HAND);
  add_limb(m, shoulder, elbow, 0.13f, 0.13f, sleeve, {0, 0, -1});
  add_limb(m, elbow, hand, 0.11f, 0.11f, sleeve, {0, 0, -1});
  V3 dir = normalized(hand - elbow);
  add_limb(m, hand - dir * 0.02f, hand + dir * 0.1f, 0.09f, 0.1f, skin, {0, 1, 0});
}

// Arms are in pivot coordinates: the pivot between the shoulders is the origin. The weapon of
// the hands sits at its hold offset from the pivot, in world units, so the hands are placed
// where the weapon models put their grips (the weapon's origin is its grip, drawn at 1.18).
Mesh make_arms(V3 right_hand, V3 left_hand, V3 right_bend, V3 left_bend) {
  Mesh m;
  add_arm(m, {-0.29f, -0.02f, 0}, right_hand, right_bend);
  add_arm(m, {0.29f, -0.02f, 0}, left_hand, left_bend);
  return m;
}

// World offset from the pivot (x right, y up, z forward) to arm file coordinates.
V3 pivot_to_file(float right, float up, float forward) {
  return {-right / 0.9f, up / 0.9f, -forward / 0.9f};
}

bool write_mesh(const std::string& rel, const Mesh& m) { return write_x_mesh(rel, m); }

}  // namespace

bool forge_character_models() {
  bool ok = true;
  for (const BodyRow& b : BODIES) ok &= write_mesh(b.path, make_body(b.style));
  ok &= write_mesh("data/model/leg.x", make_legs({0.02f, 0.04f}, {-0.02f, 0.04f}));
  char name[64];
  for (int i = 0; i < 6; ++i) {
    std::snprintf(name, sizeof name, "data/model/run%02d.x", i + 1);
    ok &= write_mesh(name, run_pose(i));
  }
  for (int i = 0; i < 4; ++i) {
    std::snprintf(name, sizeof name, "data/model/walk%02d.x", i + 1);
    ok &= write_mesh(name, walk_pose(i));
  }
  const V3 down_out_r{-0.6f, -1.0f, 0.2f};
  // Two hands on a long gun: the right on the grip, the left under the hand guard.
  ok &= write_mesh("data/model/arm01.x",
                   make_arms(pivot_to_file(0.08f, 0.02f, 0.39f), pivot_to_file(0.07f, 0.05f, 0.58f),
                             down_out_r, {-0.2f, -1.0f, 0.1f}));
  // A pistol held out in the right hand; the left arm hangs.
  ok &= write_mesh("data/model/arm02.x",
                   make_arms(pivot_to_file(0.02f, 0.01f, 0.58f), pivot_to_file(-0.3f, -0.55f, 0.1f),
                             down_out_r, {0.3f, 0.0f, -1.0f}));
  // Empty hands low in front, as when carrying a case.
  ok &= write_mesh("data/model/arm00.x",
                   make_arms(pivot_to_file(0.2f, -0.5f, 0.22f), pivot_to_file(-0.2f, -0.5f, 0.22f),
                             {-0.3f, 0.0f, 1.0f}, {0.3f, 0.0f, 1.0f}));
  return ok;
}
