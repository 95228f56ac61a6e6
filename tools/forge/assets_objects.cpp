// Weapon, prop, bullet and sky models. Weapons have their origin at the grip, where the right hand
// holds them, and point along -z; the game draws them at 1.18 (so a file unit is 1.18 world units)
// at the weapon's hold offset, and the muzzle offsets of the weapon table fall on the muzzles
// modelled here. Props are drawn at 0.5 with their origin raised by their kind's height above the
// floor, so they are modelled twice their size about their centre.
#include <cmath>
#include <string>

#include "asset_layout.h"
#include "asset_parts.h"

namespace {

const UvRect BODY = weapon_uv(WPN_BODY), FURN = weapon_uv(WPN_FURNITURE),
             BARREL = weapon_uv(WPN_BARREL), MAG = weapon_uv(WPN_MAG), OPTIC = weapon_uv(WPN_OPTIC),
             GLASS = weapon_uv(WPN_GLASS), MARK = weapon_uv(WPN_MARK);

enum GunKind { GUN_PISTOL, GUN_LONG };
enum Stock { STOCK_NONE, STOCK_SOLID, STOCK_WIRE, STOCK_THUMBHOLE };
enum Optic { OPTIC_NONE, OPTIC_DOT, OPTIC_HANDLE, OPTIC_SCOPE, OPTIC_BIG_SCOPE };

struct GunStyle {
  GunKind kind;
  float muzzle;      // distance of the muzzle ahead of the grip
  float body_front;  // receiver front, ahead of the grip
  float body_rear;   // receiver rear, behind the grip
  float body_h;      // receiver height
  float stock_len;   // behind the receiver
  Stock stock;
  float mag_len;     // magazine length below the receiver (0: none)
  float mag_curve;   // forward sweep of the magazine, radians
  float mag_z;       // magazine position ahead of the grip
  Optic optic;
  float suppressor;  // length of a suppressor at the muzzle (0: none)
  bool handguard;
  bool pump;         // tube magazine and slide under the barrel
  bool bipod;
  bool box_mag;      // belt box instead of a magazine
};

// The bore runs 0.05 above the grip: the muzzle heights of the weapon table sit there.
constexpr float BORE_Y = 0.05f;

void add_bar(Mesh& m, V3 a, V3 b, float r, UvRect uv, int sides = 8) {
  add_cylinder(m, xf_segment(a, b, 1.0f, 1.0f, {0, 1, 0}), sides, r, r, uv, uv);
}

void add_grip(Mesh& m, float h, float slant) {
  Xf g = xf_mul(xf_translate(V3{0, -0.005f, 0.015f}), xf_rot_x(-slant));
  add_box(m, xf_mul(g, xf_mul(xf_translate(V3{0, -h * 0.5f, 0}), xf_scale(V3{0.045f, h, 0.06f}))),
          FURN);
  // Trigger guard ahead of the grip.
  add_block(m, {0, -0.025f, -0.05f}, {0.012f, 0.012f, 0.07f}, BODY);
  add_block(m, {0, -0.01f, -0.085f}, {0.012f, 0.03f, 0.012f}, BODY);
}

void add_optic(Mesh& m, Optic o, float front, float rear) {
  float top = BORE_Y + 0.045f;
  switch (o) {
    case OPTIC_NONE:
      add_block(m, {0, top + 0.01f, front + 0.02f}, {0.012f, 0.025f, 0.012f}, BODY);  // front post
      break;
    case OPTIC_DOT:
      add_block(m, {0, top + 0.005f, (front + rear) * 0.5f}, {0.03f, 0.012f, rear - front}, MARK);
      add_block(m, {0, top + 0.026f, rear - 0.08f}, {0.032f, 0.034f, 0.05f}, OPTIC);
      add_block(m, {0, top + 0.03f, rear - 0.106f}, {0.024f, 0.022f, 0.004f}, GLASS);
      break;
    case OPTIC_HANDLE:
      add_block(m, {0, top + 0.05f, rear - 0.12f}, {0.035f, 0.03f, 0.22f}, OPTIC);
      add_block(m, {0, top + 0.02f, rear - 0.03f}, {0.03f, 0.04f, 0.03f}, OPTIC);
      add_block(m, {0, top + 0.02f, rear - 0.21f}, {0.03f, 0.04f, 0.03f}, OPTIC);
      add_block(m, {0, top + 0.05f, rear - 0.232f}, {0.026f, 0.024f, 0.004f}, GLASS);
      break;
    case OPTIC_SCOPE:
    case OPTIC_BIG_SCOPE: {
      float r = o == OPTIC_BIG_SCOPE ? 0.03f : 0.024f;
      float len = o == OPTIC_BIG_SCOPE ? 0.34f : 0.26f;
      float z0 = rear - 0.02f, z1 = z0 - len, y = top + 0.035f + r;
      add_bar(m, {0, y, z0}, {0, y, z1}, r * 0.8f, OPTIC);
      add_cylinder(m, xf_segment({0, y, z1 + 0.07f}, {0, y, z1}, 1, 1, {0, 1, 0}), 10, r * 0.8f,
                   r * 1.25f, OPTIC, GLASS);  // objective bell
      add_cylinder(m, xf_segment({0, y, z0 - 0.05f}, {0, y, z0 + 0.01f}, 1, 1, {0, 1, 0}), 10,
                   r * 0.8f, r * 1.05f, OPTIC, GLASS);  // eyepiece
      add_block(m, {0, y + r, (z0 + z1) * 0.5f}, {0.02f, 0.03f, 0.02f}, OPTIC);  // turret
      add_block(m, {0, top + 0.015f, z0 - 0.06f}, {0.02f, 0.035f, 0.02f}, BODY);  // rings
      add_block(m, {0, top + 0.015f, z1 + 0.08f}, {0.02f, 0.035f, 0.02f}, BODY);
      break;
    }
  }
}

void add_stock(Mesh& m, Stock s, float rear, float len) {
  switch (s) {
    case STOCK_NONE:
      break;
    case STOCK_SOLID:
      add_box(m,
              xf_mul(xf_translate(V3{0, BORE_Y - 0.025f, rear + len * 0.5f}),
                     xf_mul(xf_rot_x(0.12f), xf_scale(V3{0.04f, 0.075f, len}))),
              FURN);
      add_block(m, {0, BORE_Y - 0.045f, rear + len}, {0.045f, 0.12f, 0.02f}, BODY);  // butt pad
      break;
    case STOCK_WIRE:
      add_bar(m, {0.015f, BORE_Y + 0.01f, rear}, {0.015f, BORE_Y - 0.01f, rear + len}, 0.006f,
              BODY, 5);
      add_bar(m, {-0.015f, BORE_Y + 0.01f, rear}, {-0.015f, BORE_Y - 0.01f, rear + len}, 0.006f,
              BODY, 5);
      add_bar(m, {0, BORE_Y - 0.05f, rear}, {0, BORE_Y - 0.05f, rear + len}, 0.006f, BODY, 5);
      add_block(m, {0, BORE_Y - 0.03f, rear + len}, {0.04f, 0.1f, 0.015f}, FURN);
      break;
    case STOCK_THUMBHOLE:
      add_block(m, {0, BORE_Y + 0.0f, rear + len * 0.55f}, {0.04f, 0.035f, len * 0.9f}, FURN);
      add_block(m, {0, BORE_Y - 0.07f, rear + len * 0.6f}, {0.04f, 0.04f, len * 0.8f}, FURN);
      add_block(m, {0, BORE_Y - 0.035f, rear + len}, {0.045f, 0.13f, 0.03f}, FURN);
      add_block(m, {0, BORE_Y - 0.05f, rear + 0.02f}, {0.04f, 0.08f, 0.04f}, FURN);
      break;
  }
}

Mesh make_long_gun(const GunStyle& g) {
  Mesh m;
  const float front = -g.body_front, rear = g.body_rear;
  add_block(m, {0, BORE_Y - 0.005f, (front + rear) * 0.5f}, {0.05f, g.body_h, rear - front}, BODY);
  const float bore_end = -(g.muzzle - g.suppressor);
  add_bar(m, {0, BORE_Y, front}, {0, BORE_Y, bore_end}, 0.012f, BARREL);
  if (g.suppressor > 0.0f)
    add_bar(m, {0, BORE_Y, bore_end + 0.02f}, {0, BORE_Y, -g.muzzle}, 0.026f, BARREL, 10);
  else
    add_bar(m, {0, BORE_Y, bore_end + 0.03f}, {0, BORE_Y, -g.muzzle}, 0.017f, BARREL);  // brake
  if (g.handguard) {
    float hg_end = front - (g.muzzle - g.body_front - g.suppressor) * 0.55f;
    add_block(m, {0, BORE_Y - 0.005f, (front + hg_end) * 0.5f}, {0.055f, 0.06f, front - hg_end},
              FURN);
    add_block(m, {0, BORE_Y + 0.03f, (front + hg_end) * 0.5f}, {0.02f, 0.008f, front - hg_end},
              MARK);
  }
  if (g.pump) {
    add_bar(m, {0, BORE_Y - 0.035f, front}, {0, BORE_Y - 0.035f, bore_end + 0.04f}, 0.014f,
            BARREL);
    add_block(m, {0, BORE_Y - 0.035f, front - 0.12f}, {0.05f, 0.045f, 0.16f}, FURN);
  }
  add_grip(m, 0.12f, 0.32f);
  if (g.mag_len > 0.0f) {
    Xf mag = xf_mul(xf_translate(V3{0, BORE_Y - g.body_h * 0.5f, -g.mag_z}), xf_rot_x(-g.mag_curve));
    add_box(m, xf_mul(mag, xf_mul(xf_translate(V3{0, -g.mag_len * 0.5f, 0}),
                                  xf_scale(V3{0.035f, g.mag_len, 0.07f}))),
            MAG);
  }
  if (g.box_mag) {
    add_block(m, {0.0f, BORE_Y - 0.09f, -g.mag_z}, {0.09f, 0.1f, 0.11f}, MAG);
    add_block(m, {0.0f, BORE_Y + 0.04f, -0.02f}, {0.06f, 0.025f, 0.14f}, BODY);  // feed cover
  }
  if (g.bipod)
    for (float side : {-0.018f, 0.018f})
      add_bar(m, {side, BORE_Y - 0.02f, -g.muzzle + 0.12f}, {side * 2, BORE_Y - 0.025f, -g.muzzle * 0.45f},
              0.006f, BODY, 5);
  add_optic(m, g.optic, front, rear);
  add_stock(m, g.stock, rear, g.stock_len);
  return m;
}

Mesh make_pistol(const GunStyle& g) {
  Mesh m;
  // Slide over a thinner frame, about four times as long as they are tall together.
  const float slide_front = -(g.muzzle - g.suppressor), slide_rear = 0.045f;
  add_block(m, {0, BORE_Y + 0.008f, (slide_front + slide_rear) * 0.5f},
            {0.03f, 0.032f, slide_rear - slide_front}, BODY);
  add_block(m, {0, BORE_Y - 0.016f, (slide_front + 0.01f + slide_rear) * 0.5f},
            {0.027f, 0.018f, slide_rear - slide_front - 0.01f}, FURN);  // frame
  add_bar(m, {0, BORE_Y + 0.004f, slide_front + 0.01f}, {0, BORE_Y + 0.004f, slide_front - 0.006f},
          0.007f, BARREL);
  if (g.suppressor > 0.0f)
    add_bar(m, {0, BORE_Y + 0.004f, slide_front}, {0, BORE_Y + 0.004f, -g.muzzle}, 0.018f, BARREL,
            10);
  add_block(m, {0, BORE_Y + 0.028f, slide_front + 0.01f}, {0.006f, 0.01f, 0.006f}, MARK);  // sights
  add_block(m, {0, BORE_Y + 0.028f, slide_rear - 0.008f}, {0.02f, 0.01f, 0.006f}, MARK);
  // Grip slanting back under the rear of the frame, and the trigger guard ahead of it.
  Xf grip = xf_mul(xf_translate(V3{0, BORE_Y - 0.02f, 0.022f}), xf_rot_x(-0.3f));
  add_box(m, xf_mul(grip, xf_mul(xf_translate(V3{0, -0.045f, 0}), xf_scale(V3{0.03f, 0.09f, 0.045f}))),
          FURN);
  add_block(m, {0, BORE_Y - 0.045f, -0.02f}, {0.01f, 0.006f, 0.045f}, FURN);
  add_block(m, {0, BORE_Y - 0.035f, -0.043f}, {0.01f, 0.022f, 0.006f}, FURN);
  if (g.mag_len > 0.0f)  // magazine base below the grip
    add_block(m, {0, BORE_Y - 0.105f, 0.052f}, {0.034f, 0.012f, 0.05f}, MAG);
  return m;
}

// A briefcase, carried and thrown: the case and the case bomb share this model.
Mesh make_case() {
  Mesh m;
  add_block(m, {0, 0, 0}, {0.2f, 0.62f, 0.9f}, BODY, BODY);
  add_block(m, {0, 0.36f, 0}, {0.06f, 0.08f, 0.3f}, FURN);  // handle
  for (float z : {-0.24f, 0.24f}) add_block(m, {0, 0.318f, z}, {0.12f, 0.02f, 0.06f}, MARK);
  for (float z : {-0.3f, 0.3f}) add_block(m, {0, 0.26f, z}, {0.22f, 0.05f, 0.08f}, MARK);  // locks
  return m;
}

Mesh scaled(Mesh m, float f) {
  for (MeshVertex& v : m.verts) v.x *= f, v.y *= f, v.z *= f;
  return m;
}

struct WeaponRow {
  const char* path;
  float fit;  // the whole model scaled about the grip by this
  GunStyle style;
};

// Weapon models by file. The distances are file units ahead of (or behind) the grip; the
// muzzles match the weapon table's muzzle offsets less the hold offsets, divided by 1.18, before
// the fit. The heads-up display turns the weapon in hand about its grip inside a panel a quarter
// of the screen wide, and a rifle at full length would sweep out of it: the long ones are drawn
// shorter by their fit, just enough to stay inside, and in the world their shots leave a little
// ahead of the muzzle drawn.
// clang-format off
const WeaponRow WEAPONS[] = {
    // path                          fit   kind        muzzle front rear  body_h stock  stock         mag   curve  mag_z optic            supp   guard  pump   bipod  box
    {"data/model/weapon/psg1.x",    0.54f, {GUN_LONG,   0.64f, 0.16f, 0.10f, 0.07f, 0.28f, STOCK_THUMBHOLE, 0.09f, 0.0f,  0.08f, OPTIC_BIG_SCOPE, 0.0f,  true,  false, false, false}},
    {"data/model/weapon/mp5.x",     0.84f, {GUN_LONG,   0.23f, 0.10f, 0.12f, 0.08f, 0.20f, STOCK_WIRE,      0.15f, 0.0f,  0.06f, OPTIC_NONE,      0.0f,  false, false, false, false}},
    {"data/model/weapon/m92f.x",    1.00f, {GUN_PISTOL, 0.35f, 0.0f,  0.0f,  0.0f,  0.0f,  STOCK_NONE,      0.1f,  0.0f,  0.0f,  OPTIC_NONE,      0.21f, false, false, false, false}},
    {"data/model/weapon/mac10.x",   1.00f, {GUN_LONG,   0.18f, 0.08f, 0.08f, 0.08f, 0.0f,  STOCK_NONE,      0.15f, 0.0f,  0.0f,  OPTIC_NONE,      0.0f,  false, false, false, false}},
    {"data/model/weapon/p90.x",     1.00f, {GUN_LONG,   0.18f, 0.08f, 0.10f, 0.07f, 0.16f, STOCK_WIRE,      0.15f,  0.0f,  0.0f,  OPTIC_DOT,       0.0f,  false, false, false, false}},
    {"data/model/weapon/glock18.x", 1.00f, {GUN_PISTOL, 0.12f, 0.0f, 0.0f, 0.0f,  0.0f,  STOCK_NONE,      0.1f,  0.0f,  0.0f,  OPTIC_NONE,      0.0f,  false, false, false, false}},
    {"data/model/weapon/de.x",      1.00f, {GUN_PISTOL, 0.14f, 0.0f,  0.0f,  0.0f,  0.0f,  STOCK_NONE,      0.1f,  0.0f,  0.0f,  OPTIC_NONE,      0.0f,  false, false, false, false}},
    {"data/model/weapon/aug.x",     0.71f, {GUN_LONG,   0.49f, 0.14f, 0.16f, 0.09f, 0.18f, STOCK_SOLID,     0.16f, 0.15f, 0.09f, OPTIC_HANDLE,    0.0f,  true,  false, false, false}},
    {"data/model/weapon/ak47.x",    0.63f, {GUN_LONG,   0.56f, 0.16f, 0.10f, 0.07f, 0.26f, STOCK_SOLID,     0.18f, 0.35f, 0.08f, OPTIC_NONE,      0.0f,  true,  false, false, false}},
    {"data/model/weapon/mp5sd.x",   0.84f, {GUN_LONG,   0.27f, 0.10f, 0.12f, 0.08f, 0.20f, STOCK_WIRE,      0.15f, 0.0f,  0.06f, OPTIC_NONE,      0.14f, false, false, false, false}},
    {"data/model/weapon/m249.x",    0.55f, {GUN_LONG,   0.63f, 0.2f,  0.12f, 0.1f,  0.24f, STOCK_SOLID,     0.0f,  0.0f,  0.08f, OPTIC_HANDLE,    0.0f,  true,  false, true,  true}},
    {"data/model/weapon/m4.x",      0.75f, {GUN_LONG,   0.46f, 0.14f, 0.10f, 0.07f, 0.22f, STOCK_SOLID,     0.16f, 0.08f, 0.07f, OPTIC_DOT,       0.0f,  true,  false, false, false}},
    {"data/model/weapon/ump.x",     0.84f, {GUN_LONG,   0.44f, 0.14f, 0.08f, 0.07f, 0.22f, STOCK_WIRE,      0.18f, 0.35f, 0.08f, OPTIC_NONE,      0.0f,  true,  false, false, false}},
    {"data/model/weapon/case.x",    1.00f, {GUN_PISTOL, 0.12f, 0.0f,  0.0f,  0.0f,  0.0f,  STOCK_NONE,      0.1f,  0.0f,  0.0f,  OPTIC_NONE,      0.0f,  false, false, false, false}},
    {"data/model/weapon/cg.x",      0.45f, {GUN_LONG,   0.77f, 0.14f, 0.10f, 0.07f, 0.30f, STOCK_SOLID,     0.06f, 0.0f,  0.07f, OPTIC_BIG_SCOPE, 0.0f,  true,  false, false, false}},
    {"data/model/weapon/m1.x",      0.68f, {GUN_LONG,   0.42f, 0.14f, 0.08f, 0.08f, 0.28f, STOCK_SOLID,     0.0f,  0.0f,  0.0f,  OPTIC_NONE,      0.0f,  false, true,  false, false}},
    {"data/model/weapon/famas.x",   0.52f, {GUN_LONG,   0.66f, 0.16f, 0.10f, 0.08f, 0.24f, STOCK_SOLID,     0.17f, 0.12f, 0.09f, OPTIC_SCOPE,     0.0f,  true,  false, false, false}},
    {"data/model/weapon/mk23.x",    1.00f, {GUN_PISTOL, 0.12f, 0.0f,  0.0f,  0.0f,  0.0f,  STOCK_NONE,      0.1f,  0.0f,  0.0f,  OPTIC_NONE,      0.0f,  false, false, false, false}},
    {"data/model/weapon/mk23sd.x",  1.00f, {GUN_PISTOL, 0.13f, 0.0f, 0.0f,  0.0f,  0.0f,  STOCK_NONE,      0.1f,  0.0f,  0.0f,  OPTIC_NONE,      0.0f,  false, false, false, false}},
};
// clang-format on

// ---- props ----

// Props have pictures of their own, mapped by fractions of a 128 x 128 picture.
UvRect prop_uv(int x0, int y0, int x1, int y1) { return uv_px(x0, y0, x1, y1, 128, 128); }

Mesh make_can() {
  Mesh m;
  Xf up = xf_mul(xf_translate(V3{0, -0.2f, 0}), xf_rot_x(-1.5707963f));
  add_cylinder(m, xf_mul(up, xf_scale(V3{1, 1, 0.4f})), 14, 0.13f, 0.13f, prop_uv(0, 0, 128, 96),
               prop_uv(0, 96, 32, 128));
  return m;
}

// The computer picture: case plastic, screen, front panel with drives, keyboard.
const UvRect PC_CASE = prop_uv(0, 0, 64, 64), PC_SCREEN = prop_uv(64, 0, 128, 64),
             PC_FRONT = prop_uv(0, 64, 64, 128), PC_KEYS = prop_uv(64, 64, 128, 128);

void add_crt(Mesh& m, V3 c, float s) {
  add_block(m, c, V3{0.9f, 0.8f, 0.5f} * s, PC_CASE, PC_SCREEN);
  add_block(m, c + V3{0, -0.02f, 0.45f} * s, V3{0.62f, 0.56f, 0.5f} * s, PC_CASE);
  add_block(m, c + V3{0, -0.47f, 0.1f} * s, V3{0.5f, 0.14f, 0.5f} * s, PC_CASE);
}
void add_tower(Mesh& m, V3 c, V3 size) { add_block(m, c, size, PC_CASE, PC_FRONT); }
void add_flat_screen(Mesh& m, V3 c, float w) {
  add_block(m, c, {w, w * 0.62f, 0.06f}, PC_CASE, PC_SCREEN);
  add_block(m, c + V3{0, -w * 0.45f, 0.06f}, {0.08f, w * 0.35f, 0.06f}, PC_CASE);
  add_block(m, {c.x, -0.56f, c.z + 0.05f}, {w * 0.45f, 0.04f, 0.3f}, PC_CASE);
}
void add_keyboard(Mesh& m, V3 c) { add_block(m, c, {0.8f, 0.06f, 0.28f}, PC_CASE, PC_KEYS); }

Mesh make_pc(int variant) {
  Mesh m;
  switch (variant) {
    case 0:  // monitor of the old kind
      add_crt(m, {0, 0.02f, 0}, 1.2f);
      break;
    case 1:  // tower
      add_tower(m, {0, 0, 0}, {0.45f, 1.14f, 0.95f});
      break;
    case 2:  // flat screen and keyboard
      add_flat_screen(m, {0, 0.18f, 0.15f}, 1.1f);
      add_keyboard(m, {0, -0.55f, -0.35f});
      break;
    case 3:  // monitor standing on a desktop case
      add_tower(m, {0, -0.42f, 0}, {1.1f, 0.3f, 0.9f});
      add_crt(m, {0, 0.2f, 0}, 0.9f);
      break;
    case 4:  // two towers side by side
      add_tower(m, {-0.26f, 0, 0}, {0.45f, 1.14f, 0.95f});
      add_tower(m, {0.26f, 0, 0}, {0.45f, 1.14f, 0.95f});
      break;
    default:  // two flat screens over a keyboard
      add_flat_screen(m, {-0.45f, 0.18f, 0.15f}, 0.85f);
      add_flat_screen(m, {0.45f, 0.18f, 0.15f}, 0.85f);
      add_keyboard(m, {0, -0.55f, -0.35f});
      break;
  }
  return m;
}

// Office chair, 2.24 tall: five-legged base, column, seat and back.
Mesh make_chair() {
  Mesh m;
  const UvRect seat = prop_uv(0, 0, 128, 64), metal = prop_uv(0, 64, 64, 128),
               wheel = prop_uv(64, 64, 128, 128);
  for (int i = 0; i < 5; ++i) {
    float a = 6.2831853f * i / 5.0f;
    V3 foot{0.45f * std::sin(a), -1.05f, 0.45f * std::cos(a)};
    add_limb(m, {0, -0.98f, 0}, foot, 0.07f, 0.06f, metal);
    add_block(m, foot + V3{0, -0.03f, 0}, {0.08f, 0.08f, 0.08f}, wheel);
  }
  add_bar(m, {0, -1.0f, 0}, {0, -0.1f, 0}, 0.05f, metal);
  add_block(m, {0, -0.05f, 0}, {0.95f, 0.16f, 0.9f}, seat);
  add_block(m, {0, 0.6f, 0.45f}, {0.9f, 1.0f, 0.14f}, seat);
  add_limb(m, {0, -0.05f, 0.42f}, {0, 0.2f, 0.48f}, 0.12f, 0.05f, metal);
  for (float x : {-0.5f, 0.5f}) {
    add_block(m, {x, 0.25f, 0.0f}, {0.08f, 0.06f, 0.6f}, metal);  // arm rests
    add_block(m, {x, 0.1f, 0.05f}, {0.04f, 0.26f, 0.05f}, metal);
  }
  return m;
}

// Cardboard box, 1.12 on a side, with its flaps taped shut.
Mesh make_cardboard_box() {
  Mesh m;
  add_block(m, {0, 0, 0}, {1.12f, 1.12f, 1.12f}, prop_uv(0, 0, 128, 96), prop_uv(0, 0, 128, 96));
  add_block(m, {0, 0.565f, 0}, {0.18f, 0.01f, 1.13f}, prop_uv(0, 96, 128, 128));  // tape
  return m;
}

// Traffic cone, 1.4 tall on a square foot.
Mesh make_cone() {
  Mesh m;
  Xf up = xf_mul(xf_translate(V3{0, -0.64f, 0}), xf_rot_x(-1.5707963f));
  add_cylinder(m, xf_mul(up, xf_scale(V3{1, 1, 1.34f})), 14, 0.36f, 0.05f, prop_uv(0, 0, 128, 96),
               prop_uv(0, 96, 32, 128));
  add_block(m, {0, -0.67f, 0}, {0.9f, 0.06f, 0.9f}, prop_uv(32, 96, 128, 128));
  return m;
}

// A bullet 1.2 long, drawn at 0.1: a brass case with a pointed tip at -z.
Mesh make_bullet() {
  Mesh m;
  const UvRect brass = uv_px(0, 0, 32, 32, 32, 32);
  add_cylinder(m, xf_segment({0, 0, 0.6f}, {0, 0, -0.2f}, 1, 1, {0, 1, 0}), 8, 0.09f, 0.09f, brass,
               brass);
  add_cylinder(m, xf_segment({0, 0, -0.2f}, {0, 0, -0.6f}, 1, 1, {0, 1, 0}), 8, 0.09f, 0.0f, brass,
               brass);
  return m;
}

}  // namespace

bool forge_object_models() {
  bool ok = true;
  for (const WeaponRow& w : WEAPONS)
    ok &= write_x_mesh(w.path, scaled(w.style.kind == GUN_PISTOL ? make_pistol(w.style)
                                                                  : make_long_gun(w.style),
                                      w.fit));
  // The case turns in the same panel, in hand.
  ok &= write_x_mesh("data/model/weapon/grenade.x", scaled(make_case(), 0.75f));
  ok &= write_x_mesh("data/model/bullet.x", make_bullet());
  ok &= write_x_mesh("data/article/can.x", make_can());
  const char* pcs[] = {"data/article/pc.x",   "data/article/pc2.x",   "data/article/pc3.x",
                       "data/article/pc_w.x", "data/article/pc2_w.x", "data/article/pc3_w.x"};
  for (int i = 0; i < 6; ++i) ok &= write_x_mesh(pcs[i], make_pc(i));
  ok &= write_x_mesh("data/article/isu.x", make_chair());
  ok &= write_x_mesh("data/article/dan.x", make_cardboard_box());
  ok &= write_x_mesh("data/article/cone.x", make_cone());
  // Drawn at 20 times its size round the camera: 3.6 keeps it inside the far plane of 80.
  ok &= write_x_mesh("data/sky/sky.x", make_sky_dome(3.6f, 8, 24));
  return ok;
}
