// The 30 character skins, painted onto the shared skin layout. Each row of SKINS says what a
// character wears; the painter turns that into face, hair, clothes, gear and wear.
#include <cmath>

#include "asset_paint.h"
#include "asset_parts.h"
#include "characters/tables.h"

namespace {

// Turns each row of a constant style table into one square texture and writes it to disk.
// forge_skins walks the rows by skin number, and paint_skin starts a grey image and hands it,
// together with the row, to seven part painters that fill fixed areas of the layout. Chest, back
// and limbs all get their fabric from paint_cloth and then lay details over it. The image is the
// only thing the painters change, and inside each painter the order of calls matters because later
// fills cover earlier ones. The noise seeds are constants, so no randomness enters from outside
// the row.
enum Cloth { CLOTH_PLAIN, CLOTH_CAMO, CLOTH_DIGITAL, CLOTH_SUIT, CLOTH_STRIPED, CLOTH_ROBOT,
             CLOTH_TORN };
// The face also steers parts beyond the face itself: FACE_ROBOT changes the head and the hands,
// and FACE_MASK adds a dark area to the gear. A new value needs a look at those painters too.
enum Face { FACE_MAN, FACE_BEARD, FACE_WOMAN, FACE_MASK, FACE_SCARF, FACE_SHADES, FACE_ZOMBIE,
            FACE_ROBOT };
// HAIR_SHORT and HAIR_LONG share the default case in paint_head; they differ only in paint_face,
// where long hair hangs lower and runs down both sides.
enum Hair { HAIR_SHORT, HAIR_BALD, HAIR_LONG, HAIR_CAP, HAIR_WRAP };
// Bit flags, so each value must be a distinct power of two. A row joins them with |, which gives
// an int, and the painters test them one by one with &.
enum Extra { EXTRA_NONE = 0, EXTRA_TIE = 1, EXTRA_BADGE = 2, EXTRA_VEST = 4, EXTRA_BLOOD = 8,
             EXTRA_BUTTONS = 16, EXTRA_GLOVES = 32, EXTRA_PATCH = 64 };

// The painters read a row without changing it. The colours are roles rather than fixed garments,
// so changing one can show in several places: hair also colours brows and beard, and gear colours
// vest, knee pads and the gear area.
struct SkinStyle {
  Cloth cloth;
  // The use of top2 and top3 depends on the rest of the row. top2 is also the shirt of a suit, the
  // face mask and the robot's rivets and hands. top3 is also the tie, badge, scarf, back strip,
  // robot eyes and blood, which is why the rows with EXTRA_BLOOD keep a dark red there.
  Col top, top2, top3;  // main cloth colour and two pattern colours
  Col legs, boots;
  Col skin, hair, hat, gear;
  Face face;
  Hair hair_style;
  int extras;
};

// clang-format off
// One row per skin number:       cloth          top                 pattern 1           pattern 2           trousers            boots               skin                hair                hat                 gear                face          hair        extras
const SkinStyle SKINS[SKIN_COUNT] = {
  /* 0 soldier_black  */ {CLOTH_PLAIN,   rgb(32, 32, 36),   rgb(22, 22, 25),   rgb(45, 45, 50),   rgb(30, 30, 34),   rgb(15, 15, 15),   rgb(196, 150, 120), rgb(30, 25, 20),   rgb(28, 28, 30),   rgb(50, 52, 55),   FACE_MASK,    HAIR_SHORT, EXTRA_VEST | EXTRA_GLOVES},
  /* 1 soldier_green  */ {CLOTH_CAMO,    rgb(84, 100, 60),  rgb(50, 62, 36),   rgb(110, 98, 70),  rgb(74, 88, 54),   rgb(40, 34, 26),   rgb(200, 160, 125), rgb(50, 40, 30),   rgb(70, 84, 50),   rgb(62, 70, 46),   FACE_MAN,     HAIR_CAP,   EXTRA_GLOVES},
  /* 2 soldier_white  */ {CLOTH_CAMO,    rgb(222, 224, 228),rgb(160, 166, 172),rgb(190, 196, 200),rgb(205, 208, 212),rgb(70, 70, 74),   rgb(205, 165, 135), rgb(80, 60, 40),   rgb(220, 222, 226),rgb(150, 155, 160), FACE_MAN,     HAIR_CAP,   EXTRA_GLOVES},
  /* 3 hage          */ {CLOTH_PLAIN,   rgb(222, 104, 30), rgb(190, 84, 20),  rgb(240, 240, 240),rgb(214, 100, 28), rgb(20, 18, 16),   rgb(214, 172, 140), rgb(214, 172, 140),rgb(222, 104, 30), rgb(40, 40, 44),   FACE_SHADES,  HAIR_BALD,  EXTRA_BUTTONS},
  /* 4 soldier_violet */ {CLOTH_CAMO,    rgb(92, 64, 120),  rgb(56, 36, 78),   rgb(130, 100, 150),rgb(80, 56, 104),  rgb(30, 24, 34),   rgb(200, 160, 125), rgb(40, 30, 25),   rgb(84, 58, 110),  rgb(60, 44, 76),   FACE_MAN,     HAIR_CAP,   EXTRA_GLOVES},
  /* 5 soldier_blue   */ {CLOTH_DIGITAL, rgb(58, 82, 140),  rgb(34, 50, 96),   rgb(96, 120, 170), rgb(52, 74, 126),  rgb(20, 22, 30),   rgb(200, 160, 125), rgb(30, 25, 20),   rgb(40, 56, 96),   rgb(36, 44, 66),   FACE_MASK,    HAIR_SHORT, EXTRA_VEST | EXTRA_GLOVES},
  /* 6 robot          */ {CLOTH_ROBOT,   rgb(150, 156, 164),rgb(90, 96, 104),  rgb(255, 60, 30),  rgb(120, 126, 134),rgb(70, 74, 80),   rgb(170, 176, 184), rgb(110, 116, 124),rgb(140, 146, 154),rgb(80, 86, 94),   FACE_ROBOT,   HAIR_BALD,  EXTRA_NONE},
  /* 7 gs (guard)     */ {CLOTH_PLAIN,   rgb(120, 150, 190),rgb(90, 118, 160), rgb(40, 40, 50),   rgb(40, 44, 60),   rgb(20, 20, 22),   rgb(205, 165, 135), rgb(60, 45, 30),   rgb(40, 44, 60),   rgb(30, 30, 34),   FACE_MAN,     HAIR_SHORT, EXTRA_BADGE | EXTRA_BUTTONS | EXTRA_PATCH},
  /* 8 soldier0       */ {CLOTH_PLAIN,   rgb(74, 80, 76),   rgb(56, 60, 58),   rgb(120, 110, 80), rgb(66, 72, 68),   rgb(44, 36, 26),   rgb(190, 148, 112), rgb(45, 35, 25),   rgb(70, 76, 72),   rgb(136, 114, 82), FACE_BEARD,   HAIR_SHORT, EXTRA_VEST | EXTRA_GLOVES | EXTRA_PATCH},
  /* 9 police         */ {CLOTH_PLAIN,   rgb(34, 44, 78),   rgb(24, 32, 60),   rgb(220, 190, 60), rgb(28, 34, 60),   rgb(15, 15, 18),   rgb(210, 170, 140), rgb(40, 30, 20),   rgb(26, 34, 62),   rgb(20, 20, 24),   FACE_MAN,     HAIR_SHORT, EXTRA_BADGE | EXTRA_BUTTONS | EXTRA_PATCH},
  /* 10 riiman        */ {CLOTH_SUIT,    rgb(100, 102, 108),rgb(236, 236, 240),rgb(40, 60, 130),  rgb(92, 94, 100),  rgb(30, 22, 16),   rgb(214, 176, 146), rgb(25, 22, 20),   rgb(100, 102, 108),rgb(60, 60, 64),   FACE_MAN,     HAIR_SHORT, EXTRA_TIE},
  /* 11 syatu         */ {CLOTH_PLAIN,   rgb(230, 230, 226),rgb(200, 200, 196),rgb(180, 50, 50),  rgb(60, 80, 120),  rgb(90, 80, 70),   rgb(214, 176, 146), rgb(60, 40, 25),   rgb(200, 60, 50),  rgb(60, 60, 64),   FACE_MAN,     HAIR_SHORT, EXTRA_NONE},
  /* 12 islam         */ {CLOTH_PLAIN,   rgb(176, 160, 128),rgb(150, 134, 104),rgb(240, 236, 228),rgb(150, 136, 108),rgb(70, 56, 40),   rgb(176, 130, 96),  rgb(30, 25, 20),   rgb(230, 226, 218),rgb(96, 84, 60),   FACE_SCARF,   HAIR_WRAP,  EXTRA_VEST},
  /* 13 woman         */ {CLOTH_PLAIN,   rgb(190, 40, 56),  rgb(150, 26, 40),  rgb(240, 220, 200),rgb(40, 36, 44),   rgb(60, 20, 24),   rgb(232, 196, 170), rgb(110, 60, 30),  rgb(110, 60, 30),  rgb(40, 36, 44),   FACE_WOMAN,   HAIR_LONG,  EXTRA_BUTTONS},
  /* 14 civ1          */ {CLOTH_PLAIN,   rgb(220, 180, 50), rgb(180, 140, 30), rgb(60, 60, 60),   rgb(56, 76, 116),  rgb(200, 200, 200),rgb(200, 156, 120), rgb(30, 25, 20),   rgb(220, 180, 50), rgb(60, 60, 64),   FACE_MAN,     HAIR_SHORT, EXTRA_NONE},
  /* 15 civ2          */ {CLOTH_PLAIN,   rgb(70, 130, 80),  rgb(50, 100, 60),  rgb(230, 230, 230),rgb(170, 150, 110),rgb(80, 50, 30),   rgb(150, 104, 76),  rgb(20, 18, 16),   rgb(70, 130, 80),  rgb(60, 60, 64),   FACE_BEARD,   HAIR_SHORT, EXTRA_NONE},
  /* 16 civ3          */ {CLOTH_STRIPED, rgb(230, 120, 40), rgb(250, 230, 200),rgb(60, 60, 60),   rgb(110, 80, 56),  rgb(40, 30, 24),   rgb(226, 190, 160), rgb(180, 140, 70), rgb(230, 120, 40), rgb(60, 60, 64),   FACE_MAN,     HAIR_SHORT, EXTRA_NONE},
  /* 17 soldier1      */ {CLOTH_CAMO,    rgb(196, 170, 120),rgb(150, 120, 80), rgb(220, 200, 160),rgb(186, 160, 114),rgb(120, 96, 64),  rgb(190, 148, 112), rgb(50, 40, 30),   rgb(190, 166, 118),rgb(150, 130, 90),  FACE_MAN,     HAIR_CAP,   EXTRA_VEST | EXTRA_GLOVES},
  /* 18 soldier2      */ {CLOTH_DIGITAL, rgb(120, 124, 128),rgb(80, 84, 90),   rgb(170, 172, 176),rgb(110, 114, 118),rgb(30, 30, 32),   rgb(200, 160, 125), rgb(40, 30, 25),   rgb(96, 100, 104), rgb(56, 60, 64),   FACE_BEARD,   HAIR_CAP,   EXTRA_VEST | EXTRA_GLOVES},
  /* 19 zombie1       */ {CLOTH_TORN,    rgb(110, 100, 80), rgb(70, 60, 44),   rgb(120, 20, 16),  rgb(70, 64, 60),   rgb(50, 40, 30),   rgb(130, 160, 110), rgb(50, 50, 40),   rgb(70, 64, 60),   rgb(70, 60, 44),   FACE_ZOMBIE,  HAIR_SHORT, EXTRA_BLOOD},
  /* 20 zombie2       */ {CLOTH_TORN,    rgb(80, 90, 110),  rgb(50, 56, 70),   rgb(110, 16, 16),  rgb(50, 50, 56),   rgb(30, 30, 30),   rgb(140, 150, 160), rgb(30, 30, 30),   rgb(50, 50, 56),   rgb(50, 56, 70),   FACE_ZOMBIE,  HAIR_BALD,  EXTRA_BLOOD},
  /* 21 zombie3       */ {CLOTH_TORN,    rgb(220, 220, 210),rgb(170, 170, 160),rgb(130, 14, 14),  rgb(90, 90, 96),   rgb(40, 40, 40),   rgb(170, 176, 140), rgb(90, 80, 60),   rgb(90, 90, 96),   rgb(170, 170, 160), FACE_ZOMBIE,  HAIR_SHORT, EXTRA_BLOOD | EXTRA_BUTTONS},
  /* 22 zombie4       */ {CLOTH_TORN,    rgb(150, 170, 200),rgb(110, 126, 150),rgb(120, 14, 14),  rgb(60, 60, 80),   rgb(40, 20, 24),   rgb(150, 170, 140), rgb(70, 60, 40),   rgb(70, 60, 40),   rgb(110, 126, 150),FACE_ZOMBIE,  HAIR_LONG,  EXTRA_BLOOD},
  /* 23 riiman_g      */ {CLOTH_SUIT,    rgb(64, 80, 60),   rgb(226, 226, 220),rgb(120, 40, 40),  rgb(60, 74, 56),   rgb(30, 22, 16),   rgb(210, 170, 140), rgb(90, 90, 90),   rgb(64, 80, 60),   rgb(60, 60, 64),   FACE_MAN,     HAIR_SHORT, EXTRA_TIE},
  /* 24 riiman_k      */ {CLOTH_SUIT,    rgb(26, 26, 30),   rgb(240, 240, 244),rgb(170, 20, 30),  rgb(24, 24, 28),   rgb(12, 12, 12),   rgb(214, 176, 146), rgb(20, 18, 16),   rgb(26, 26, 30),   rgb(40, 40, 44),   FACE_MAN,     HAIR_SHORT, EXTRA_TIE},
  /* 25 islam2        */ {CLOTH_CAMO,    rgb(110, 104, 70), rgb(80, 74, 50),   rgb(30, 30, 30),   rgb(100, 94, 66),  rgb(50, 40, 30),   rgb(170, 126, 92),  rgb(20, 18, 16),   rgb(34, 34, 34),   rgb(70, 64, 44),   FACE_SCARF,   HAIR_WRAP,  EXTRA_VEST},
  /* 26 riiman_b      */ {CLOTH_SUIT,    rgb(112, 80, 52),  rgb(236, 230, 210),rgb(40, 90, 60),   rgb(100, 72, 48),  rgb(30, 22, 16),   rgb(214, 176, 146), rgb(60, 40, 25),   rgb(112, 80, 52),  rgb(60, 60, 64),   FACE_MAN,     HAIR_SHORT, EXTRA_TIE},
  /* 27 syatu2        */ {CLOTH_STRIPED, rgb(90, 140, 200), rgb(240, 240, 240),rgb(60, 60, 60),   rgb(40, 40, 46),   rgb(70, 50, 36),   rgb(190, 150, 116), rgb(30, 25, 20),   rgb(90, 140, 200), rgb(60, 60, 64),   FACE_MAN,     HAIR_SHORT, EXTRA_NONE},
  /* 28 soldier3      */ {CLOTH_PLAIN,   rgb(178, 160, 120),rgb(150, 134, 98), rgb(40, 40, 40),   rgb(60, 62, 50),   rgb(30, 28, 24),   rgb(200, 160, 125), rgb(40, 30, 25),   rgb(40, 40, 40),   rgb(36, 36, 36),   FACE_SHADES,  HAIR_CAP,   EXTRA_VEST | EXTRA_GLOVES | EXTRA_PATCH},
  /* 29 quillan       */ {CLOTH_PLAIN,   rgb(150, 24, 30),  rgb(110, 14, 20),  rgb(210, 180, 80), rgb(24, 24, 26),   rgb(16, 16, 16),   rgb(226, 188, 160), rgb(235, 235, 240),rgb(150, 24, 30),  rgb(30, 30, 32),   FACE_MAN,     HAIR_SHORT, EXTRA_BUTTONS | EXTRA_GLOVES},
};
// clang-format on

void paint_cloth(Image& img, PxRect r, const SkinStyle& s, uint32_t seed, Col base) {
  // The base colour comes in separately from s so that trousers can use s.legs while the pattern
  // colours still come from the row. It must go down first, as the patterns leave part of it
  // showing.
  fill(img, r, base);
  switch (s.cloth) {
    case CLOTH_CAMO:
      blotches(img, r, seed, 14.0f, 0.55f, s.top2);
      // The second layer gets its own seed so that its patches do not simply repeat the outline of
      // the first. It lies on top wherever the two overlap.
      blotches(img, r, seed + 17, 10.0f, 0.6f, s.top3);
      break;
    // The squares are not cut at the edge of r, so its width and height need to be multiples of 4
    // for them to stay inside.
    case CLOTH_DIGITAL: {
      // Square pixels of two shades, as printed digital patterns are.
      for (int y = r.y0; y < r.y1; y += 4)
        for (int x = r.x0; x < r.x1; x += 4) {
          // One noise sample decides a whole 4 by 4 square. Dividing by 12 makes three
          // neighbouring squares span one noise unit, so shades gather in clusters instead of
          // flickering from square to square. A sample of 0.7 gives top2, 0.3 gives top3, and 0.5
          // falls between the limits and leaves the base colour.
          float n = fractal_noise(x / 12.0f, y / 12.0f, seed, 3);
          if (n > 0.58f) fill(img, {x, y, x + 4, y + 4}, s.top2);
          else if (n < 0.4f) fill(img, {x, y, x + 4, y + 4}, s.top3);
        }
      break;
    }
    case CLOTH_STRIPED:
      // Bands are counted from the top of the image, not of r: rows 0 to 4 stay plain, 5 to 9 are
      // striped, 10 to 14 are plain again. The stripes therefore start mid-band when r.y0 is not a
      // multiple of 5.
      for (int y = r.y0; y < r.y1; ++y)
        if ((y / 5) % 2) fill(img, {r.x0, y, r.x1, y + 1}, s.top2, 0.85f);
      break;
    case CLOTH_ROBOT:
      for (int y = r.y0; y < r.y1; y += 16)
        for (int x = r.x0; x < r.x1; x += 24) {
          // Each 24 by 16 cell holds a 22 by 14 plate. The pixel left free on every side makes a
          // two-pixel seam between neighbouring plates.
          PxRect p{x + 1, y + 1, x + 23, y + 15};
          bevel(img, p, 0.35f, 0.5f, 1);
          disc(img, x + 4.0f, y + 4.0f, 1.2f, s.top2);
          disc(img, x + 20.0f, y + 12.0f, 1.2f, s.top2);
        }
      break;
    case CLOTH_TORN:
      blotches(img, r, seed, 9.0f, 0.62f, s.top2);
      // Runs after the darker patches, so where both fall on the same spot the skin wins.
      blotches(img, r, seed + 5, 7.0f, 0.68f, s.skin);  // skin through the rips
      break;
    case CLOTH_PLAIN:
    case CLOTH_SUIT:
      break;
  }
  // Goes over the finished pattern so that base and patches share one weave. Robots get half the
  // grain, and a stripe strength of zero, to read as metal rather than fabric.
  grain(img, r, seed + 3, 3.0f, s.cloth == CLOTH_ROBOT ? 0.08f : 0.16f);
  stripes(img, r, 2, false, s.cloth == CLOTH_ROBOT ? 0.0f : 0.05f);
}

// Features sit at fixed offsets from the corner of SKIN_FACE and assume a face 64 pixels wide and
// high. A plain human face is built first, and the switch at the end then covers or alters parts
// of it, so the coverings have to stay last.
void paint_face(Image& img, const SkinStyle& s) {
  const PxRect f = SKIN_FACE;
  const int x0 = f.x0, y0 = f.y0;
  Col skin = s.skin;
  fill(img, f, skin);
  grain(img, f, 11, 4.0f, 0.08f);
  // A robot face replaces the skin entirely and returns early, which keeps brows, nose and mouth
  // off the metal.
  if (s.face == FACE_ROBOT) {
    fill(img, f, s.top);
    bevel(img, inset(f, 2), 0.4f, 0.5f, 2);
    fill(img, {x0 + 8, y0 + 20, x0 + 56, y0 + 34}, rgb(20, 20, 24));
    disc(img, x0 + 20.0f, y0 + 27.0f, 4.5f, s.top3);
    disc(img, x0 + 44.0f, y0 + 27.0f, 4.5f, s.top3);
    for (int i = 0; i < 5; ++i) fill(img, {x0 + 18 + i * 6, y0 + 44, x0 + 21 + i * 6, y0 + 54}, rgb(30, 30, 34));
    grain(img, f, 12, 3.0f, 0.06f);
    return;
  }
  // Hair line, brows, eyes, nose shadow and mouth.
  if (s.hair_style != HAIR_BALD && s.hair_style != HAIR_WRAP && s.hair_style != HAIR_CAP)
    fill(img, {x0, y0, x0 + 64, y0 + (s.hair_style == HAIR_LONG ? 14 : 10)}, s.hair);
  // The strips run the full height of the face, so the long hair painted on the head seems to
  // continue down past the cheeks.
  if (s.hair_style == HAIR_LONG) {
    fill(img, {x0, y0, x0 + 7, y0 + 64}, s.hair);
    fill(img, {x0 + 57, y0, x0 + 64, y0 + 64}, s.hair);
  }
  if (s.hair_style == HAIR_CAP) fill(img, {x0, y0, x0 + 64, y0 + 9}, s.hat);
  // Brows follow the hair colour even on bald heads. Skin 3 has hair equal to its skin, (214, 172,
  // 140), so its brows come out as a slightly darker skin tone of about (171, 138, 112).
  Col brow = scale(s.hair, 0.8f);
  Col eye_white = rgb(235, 235, 230), iris = rgb(60, 50, 40);
  if (s.face == FACE_ZOMBIE) {
    eye_white = rgb(200, 190, 80);
    iris = rgb(170, 20, 10);
  }
  line(img, x0 + 13.0f, y0 + 20.0f, x0 + 26.0f, y0 + 19.0f, 2.5f, brow);
  line(img, x0 + 38.0f, y0 + 19.0f, x0 + 51.0f, y0 + 20.0f, 2.5f, brow);
  // The two centres add up to 64, which mirrors the eyes about the middle of the face. The discs
  // shrink from 6 to 4 to 2 pixels, so they must be drawn from socket to iris or the larger would
  // hide the smaller.
  for (float ex : {19.5f, 44.5f}) {
    if (s.face == FACE_ZOMBIE) disc(img, x0 + ex, y0 + 26.0f, 6.0f, rgb(40, 30, 30), 0.6f);
    disc(img, x0 + ex, y0 + 26.0f, 4.0f, eye_white);
    disc(img, x0 + ex, y0 + 26.0f, 2.0f, iris);
  }
  line(img, x0 + 32.0f, y0 + 28.0f, x0 + 30.0f, y0 + 39.0f, 2.0f, scale(skin, 0.78f));
  Col lips = s.face == FACE_WOMAN ? rgb(180, 40, 60) : scale(skin, 0.7f);
  line(img, x0 + 24.0f, y0 + 47.0f, x0 + 40.0f, y0 + 47.0f, s.face == FACE_WOMAN ? 3.5f : 2.5f, lips);
  switch (s.face) {
    case FACE_BEARD:
      fill(img, {x0 + 8, y0 + 40, x0 + 56, y0 + 64}, s.hair, 0.85f);
      // The beard has just covered the mouth at 85 percent, so the lips are drawn again, thinner
      // and darker, to stay visible.
      line(img, x0 + 24.0f, y0 + 47.0f, x0 + 40.0f, y0 + 47.0f, 2.0f, scale(skin, 0.6f));
      grain(img, {x0 + 8, y0 + 40, x0 + 56, y0 + 64}, 13, 2.0f, 0.3f);
      break;
    case FACE_MASK:
      // The two fills leave rows 18 to 33 open. The eyes, centred on row 26 with radius 4, and the
      // brows near row 20 show through this slit, while the mouth at row 47 is hidden.
      fill(img, {x0, y0, x0 + 64, y0 + 18}, s.top2);
      fill(img, {x0, y0 + 34, x0 + 64, y0 + 64}, s.top2);
      grain(img, f, 14, 2.0f, 0.2f);
      break;
    case FACE_SCARF:
      fill(img, {x0, y0 + 35, x0 + 64, y0 + 64}, s.top3);
      // Starts at the scarf's upper edge and gives folds at rows 35, 41, 47, 53 and 59. Each is
      // two rows high, so the last ends inside the face.
      for (int y = 35; y < 64; y += 6) fill(img, {x0, y0 + y, x0 + 64, y0 + y + 2}, s.hat, 0.6f);
      grain(img, {x0, y0 + 35, x0 + 64, y0 + 64}, 15, 3.0f, 0.2f);
      break;
    case FACE_SHADES:
      // A lens spans columns 11 to 28 and rows 21 to 30, enough to hide the eye of radius 4 at
      // column 19.5, row 26. Moving the eyes means moving the lenses too.
      fill(img, {x0 + 11, y0 + 21, x0 + 29, y0 + 31}, rgb(12, 12, 16));
      fill(img, {x0 + 35, y0 + 21, x0 + 53, y0 + 31}, rgb(12, 12, 16));
      fill(img, {x0 + 29, y0 + 23, x0 + 35, y0 + 25}, rgb(12, 12, 16));
      line(img, x0 + 14.0f, y0 + 23.0f, x0 + 18.0f, y0 + 22.0f, 1.0f, rgb(120, 130, 150));
      break;
    case FACE_ZOMBIE:
      blotches(img, f, 16, 6.0f, 0.62f, rgb(90, 110, 70));
      // Covers the ordinary mouth with a wider, slightly crooked dark one; the next line lets
      // blood run from its right side towards the chin.
      line(img, x0 + 24.0f, y0 + 48.0f, x0 + 40.0f, y0 + 49.0f, 4.0f, rgb(60, 10, 10));
      line(img, x0 + 36.0f, y0 + 49.0f, x0 + 38.0f, y0 + 60.0f, 2.5f, rgb(140, 10, 10));
      break;
    default:
      break;
  }
}

void paint_head(Image& img, const SkinStyle& s) {
  const PxRect h = SKIN_HEAD;
  switch (s.hair_style) {
    case HAIR_BALD:
      fill(img, h, s.face == FACE_ROBOT ? s.top : s.skin);
      if (s.face == FACE_ROBOT) {
        bevel(img, inset(h, 2), 0.4f, 0.5f, 2);
        disc(img, h.x0 + 32.0f, h.y0 + 20.0f, 6.0f, s.top3, 0.8f);  // antenna lamp
      } else {
        disc(img, h.x0 + 24.0f, h.y0 + 14.0f, 8.0f, {1, 1, 1}, 0.18f);  // shine
        // The ring takes the hair colour, so a bald row chooses whether it shows: skin 3 sets hair
        // equal to skin and gets none, while skin 20 has dark hair and gets a visible shadow.
        fill(img, {h.x0, h.y0 + 40, h.x1, h.y0 + 52}, s.hair, 0.35f);   // stubble ring
      }
      break;
    case HAIR_WRAP:
      fill(img, h, s.hat);
      // Every other row of squares shifts by 4 pixels, half the spacing of 8, which staggers them
      // like a woven check.
      for (int y = h.y0; y < h.y1; y += 8)
        for (int x = h.x0 + ((y / 8) % 2) * 4; x < h.x1; x += 8) fill(img, {x, y, x + 4, y + 4}, s.top3, 0.5f);
      break;
    case HAIR_CAP:
      fill(img, h, s.hat);
      if (s.cloth == CLOTH_CAMO || s.cloth == CLOTH_DIGITAL) blotches(img, h, 21, 9.0f, 0.55f, s.top2);
      // Must follow the blotches, otherwise the cap's pattern would spread over the hair as well.
      fill(img, {h.x0, h.y0 + 44, h.x1, h.y1}, s.hair);  // hair below the cap
      break;
    default:
      fill(img, h, s.hair);
      // Each strand leans 1.5 pixels over the height of the head, and with strands 3 pixels apart
      // they never cross.
      for (int x = h.x0; x < h.x1; x += 3) line(img, float(x), float(h.y0), x + 1.5f, float(h.y1), 0.8f, scale(s.hair, 0.75f), 0.6f);
      break;
  }
  grain(img, h, 22, 3.0f, 0.15f);
}

// Runs for every skin, whatever its hair style, so each row needs a usable hat colour even if its
// head shows no cap.
void paint_hat(Image& img, const SkinStyle& s) {
  const PxRect h = SKIN_HAT;
  fill(img, h, s.hat);
  if (s.cloth == CLOTH_CAMO) blotches(img, h, 31, 9.0f, 0.55f, s.top2);
  if (s.extras & EXTRA_BADGE) {  // cap badge
    disc(img, h.x0 + 32.0f, h.y0 + 20.0f, 6.0f, s.top3);
    disc(img, h.x0 + 32.0f, h.y0 + 20.0f, 3.0f, scale(s.top3, 0.7f));
    fill(img, {h.x0, h.y0 + 40, h.x1, h.y0 + 46}, rgb(20, 20, 20));  // band
  }
  grain(img, h, 32, 3.0f, 0.15f);
}

// Works from cloth outwards: shirt or collar, buttons, badge, pockets, vest, belt, blood. Heights
// follow SKIN_CHEST, but most columns are absolute and centred on 48, so moving that area sideways
// would leave these details behind.
void paint_chest(Image& img, const SkinStyle& s) {
  const PxRect c = SKIN_CHEST;
  // Divides the chest at 60 percent of its height, with suit front and vest webbing above and
  // pouches below. Multiplying first keeps the integer result close: a height of 96 gives 576 / 10
  // = 57, whereas dividing first would give 54.
  const int split = c.y0 + (c.y1 - c.y0) * 6 / 10;
  paint_cloth(img, c, s, 41, s.top);
  if (s.cloth == CLOTH_SUIT) {
    // Shirt and tie in a V between the lapels.
    for (int y = c.y0; y < split; ++y) {
      int half = 4 + (y - c.y0) * 18 / (split - c.y0);
      fill(img, {48 - half, y, 48 + half, y + 1}, s.top2);
    }
    if (s.extras & EXTRA_TIE) {
      line(img, 48.0f, float(c.y0 + 4), 48.0f, float(split - 4), 7.0f, s.top3);
      line(img, 48.0f, float(split - 10), 48.0f, float(split + 8), 5.0f, s.top3);
    }
    line(img, 30.0f, float(c.y0), 44.0f, float(split), 2.0f, scale(s.top, 0.6f));
    line(img, 66.0f, float(c.y0), 52.0f, float(split), 2.0f, scale(s.top, 0.6f));
  } else {
    fill(img, {36, c.y0, 60, c.y0 + 6}, scale(s.top, 0.7f));  // collar
  }
  if (s.extras & EXTRA_BUTTONS)
    for (int y = c.y0 + 12; y < c.y1 - 6; y += 11) disc(img, 48.0f, float(y), 1.8f, scale(s.top, 0.45f));
  if (s.extras & EXTRA_BADGE) {
    disc(img, 24.0f, c.y0 + 22.0f, 6.0f, s.top3);
    disc(img, 24.0f, c.y0 + 22.0f, 3.0f, scale(s.top3, 0.65f));
    fill(img, {62, c.y0 + 16, 80, c.y0 + 20}, rgb(230, 230, 230));  // name tag
  }
  // The vest would cover both pockets, so they are skipped with it. Without it they frame the
  // badge and the name tag, which lie within columns 14 to 36 and 60 to 82.
  if (s.cloth == CLOTH_PLAIN && !(s.extras & EXTRA_VEST)) {  // chest pockets
    outline(img, {14, c.y0 + 14, 36, c.y0 + 34}, scale(s.top, 0.7f));
    outline(img, {60, c.y0 + 14, 82, c.y0 + 34}, scale(s.top, 0.7f));
  }
  if (s.extras & EXTRA_VEST) {
    PxRect v{8, c.y0 + 8, 88, c.y1 - 4};
    fill(img, v, s.gear);
    grain(img, v, 43, 2.5f, 0.2f);
    // Three pouches 22 pixels wide with gaps of 4: columns 12 to 34, 38 to 60 and 64 to 86, all
    // within the vest's 8 to 88.
    for (int i = 0; i < 3; ++i) {
      PxRect p{12 + i * 26, split + 2, 34 + i * 26, c.y1 - 8};
      fill(img, p, scale(s.gear, 1.2f));
      bevel(img, p, 0.2f, 0.4f);
    }
    // The last webbing strip can reach row split at most, and the pouches begin at split + 2, so
    // the two do not touch.
    for (int y = v.y0 + 4; y < split; y += 6) fill(img, {v.x0 + 4, y, v.x1 - 4, y + 2}, scale(s.gear, 0.7f));
  }
  // The vest reaches two rows into the belt's area, so the belt has to be painted after it to keep
  // its full height.
  fill(img, {c.x0, c.y1 - 6, c.x1, c.y1}, rgb(30, 26, 22));  // belt
  fill(img, {44, c.y1 - 6, 52, c.y1}, rgb(170, 160, 120));   // buckle
  // Comes last so that the stains also cross buttons and belt instead of lying beneath them.
  if (s.extras & EXTRA_BLOOD) blotches(img, c, 44, 8.0f, 0.64f, s.top3);
}

void paint_back(Image& img, const SkinStyle& s) {
  const PxRect b = SKIN_BACK;
  paint_cloth(img, b, s, 51, s.top);
  line(img, 144.0f, float(b.y0), 144.0f, float(b.y1), 1.5f, scale(s.top, 0.75f));  // seam
  if (s.extras & EXTRA_VEST) fill(img, {b.x0 + 12, b.y0 + 10, b.x1 - 12, b.y1 - 12}, s.gear, 0.9f);
  // Painted after the vest to stay readable on top of it. The strip takes its colour from top3, so
  // it varies by row: police get about (198, 171, 54), skin 28 gets (36, 36, 36).
  if (s.extras & EXTRA_PATCH) {  // a badge on the back: the yellow letters of police and guards
    fill(img, {112, b.y0 + 18, 176, b.y0 + 34}, scale(s.top3, 0.9f));
    // The letters are plain blocks 8 pixels wide with gaps of 4. They run from column 116 to 172,
    // which leaves a margin of 4 at both ends of the strip.
    for (int i = 0; i < 5; ++i) fill(img, {116 + i * 12, b.y0 + 21, 124 + i * 12, b.y0 + 31}, scale(s.top, 0.7f));
  }
  fill(img, {b.x0, b.y1 - 6, b.x1, b.y1}, rgb(30, 26, 22));
  if (s.extras & EXTRA_BLOOD) blotches(img, b, 54, 8.0f, 0.66f, s.top3);
}

void paint_limbs(Image& img, const SkinStyle& s) {
  paint_cloth(img, SKIN_SLEEVE, s, 61, s.cloth == CLOTH_SUIT ? s.top : s.top);
  if (s.extras & EXTRA_BLOOD) blotches(img, SKIN_SLEEVE, 62, 8.0f, 0.66f, s.top3);
  // Trousers: the same cloth pattern for uniforms, plain cloth for everybody else.
  SkinStyle legs = s;
  // paint_cloth picks the pattern from the row, so the change is made on a copy. A striped shirt
  // thus gets plain trousers, while camouflage, digital and robot patterns carry on down the legs.
  if (s.cloth != CLOTH_CAMO && s.cloth != CLOTH_DIGITAL && s.cloth != CLOTH_ROBOT) legs.cloth = CLOTH_PLAIN;
  if (s.cloth == CLOTH_CAMO || s.cloth == CLOTH_DIGITAL) {
    legs.top2 = s.top2;
    legs.top3 = s.top3;
  }
  paint_cloth(img, SKIN_LEGS, legs, 63, s.legs);
  line(img, 48.0f, 160.0f, 48.0f, 240.0f, 1.5f, scale(s.legs, 0.7f));  // crease
  // Follows the crease so that the pads cover it at the knee. Both use absolute positions and do
  // not move with SKIN_LEGS.
  if (s.extras & EXTRA_VEST) fill(img, {16, 188, 80, 204}, s.gear);    // knee pads
  // Torn rows had their leg cloth switched to plain above, so paint_cloth made no rips there and
  // they are added here. The hips are painted afterwards and stay whole.
  if (s.cloth == CLOTH_TORN) blotches(img, SKIN_LEGS, 64, 7.0f, 0.66f, s.skin);
  paint_cloth(img, SKIN_HIPS, legs, 65, s.legs);
  fill(img, {SKIN_HIPS.x0, SKIN_HIPS.y0, SKIN_HIPS.x1, SKIN_HIPS.y0 + 12}, rgb(30, 26, 22));  // belt
  fill(img, {124, SKIN_HIPS.y0, 132, SKIN_HIPS.y0 + 12}, rgb(170, 160, 120));
  fill(img, SKIN_BOOT, s.boots);
  grain(img, SKIN_BOOT, 66, 3.0f, 0.15f);
  fill(img, {SKIN_BOOT.x0, SKIN_BOOT.y1 - 10, SKIN_BOOT.x1, SKIN_BOOT.y1}, scale(s.boots, 0.5f));
  // A lace drops 4 rows from its start, so stopping 14 rows above the bottom keeps its end clear
  // of the 10-row sole.
  for (int y = SKIN_BOOT.y0 + 8; y < SKIN_BOOT.y1 - 14; y += 8)
    line(img, SKIN_BOOT.x0 + 24.0f, float(y), SKIN_BOOT.x0 + 40.0f, float(y + 4), 1.0f, scale(s.boots, 1.6f));
}

void paint_skin_bits(Image& img, const SkinStyle& s) {
  fill(img, SKIN_HAND, (s.extras & EXTRA_GLOVES) ? rgb(34, 32, 30) : s.skin);
  // Overrides both glove and skin colour, so a robot has metal hands whatever its extras say.
  if (s.face == FACE_ROBOT) fill(img, SKIN_HAND, s.top2);
  grain(img, SKIN_HAND, 71, 3.0f, 0.12f);
  fill(img, SKIN_GEAR, s.gear);
  for (int y = SKIN_GEAR.y0 + 4; y < SKIN_GEAR.y1; y += 10) fill(img, {SKIN_GEAR.x0 + 2, y, SKIN_GEAR.x1 - 2, y + 1}, scale(s.gear, 0.6f));
  // Lies over the strap lines just drawn, leaving the top 20 rows as one dark surface for masked
  // skins.
  if (s.face == FACE_MASK) fill(img, {SKIN_GEAR.x0, SKIN_GEAR.y0, SKIN_GEAR.x1, SKIN_GEAR.y0 + 20}, rgb(20, 30, 40));
  grain(img, SKIN_GEAR, 72, 2.0f, 0.2f);
  fill(img, SKIN_STRIP, scale(s.top, 0.8f));
}

Image paint_skin(const SkinStyle& s) {
  // Middle grey fills the whole image first, so any spot outside the painted areas has a defined,
  // neutral colour.
  Image img = make_image(SKIN_SIZE, SKIN_SIZE, 0.5f, 0.5f, 0.5f);
  paint_face(img, s);
  paint_head(img, s);
  paint_hat(img, s);
  paint_chest(img, s);
  paint_back(img, s);
  paint_limbs(img, s);
  paint_skin_bits(img, s);
  return img;
}

}  // namespace

bool forge_skins() {
  bool ok = true;
  // The index picks both the row and the file path, so the order of SKINS must match the skin
  // numbers. The call stands to the right of &=, which does not short-circuit: after a failed
  // write the remaining skins are still painted and written, and the result stays false.
  for (int i = 0; i < SKIN_COUNT; ++i) ok &= write_bmp24(pack_path(skin_texture_path(i)), paint_skin(SKINS[i]));
  return ok;
}
