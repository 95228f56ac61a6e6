#include "render/character_render.h"

#include "characters/human.h"
#include "characters/player_control.h"
#include "characters/tables.h"
#include "flow/mission_load.h"
#include "render/model_render.h"
#include "world/vector_math.h"

// anim_frame: leg model slot. 0 standing; 1 .. 12 the run cycle, in-between and file poses in
// turn (run06/run01, run01, run01/run02, ...); 13 .. 20 the walk cycle likewise.
const int LEG_MODELS[LEG_MODEL_COUNT] = {
    1,                                               // 0 standing
    56, 2, 51, 3, 52, 4, 53, 5, 54, 6, 55, 7,        // 1 .. 12 run
    50, 17, 47, 18, 48, 19, 49, 20,                  // 13 .. 20 walk
};

constexpr float PIECE_SCALE = 0.9f;
constexpr float SHOULDER_HEIGHT = 1.6f;
constexpr float BODY_DROP = 0.02f;

static int leg_model_of(int anim_frame) {
  // Movement keeps the frame in range; a stray value stands still rather than read past the table.
  if (anim_frame < 0 || anim_frame >= LEG_MODEL_COUNT) return LEG_MODELS[0];
  return LEG_MODELS[anim_frame];
}

static void set_skin(const Human& h) {
  int skin = human_type(h.type).texture;
  if (skin < 0 || skin >= SKIN_COUNT) return;
  uint8_t s = skin_slot_of[skin];
  // A skin with no slot keeps whatever texture was set last.
  if (s != 0xFF) set_texture_slot(s);
}

static void draw_body_and_legs(const Human& h) {
  draw_model_untextured(h.x, h.y - BODY_DROP, h.z, h.tilt, h.yaw + PI_F, 0.0f, PIECE_SCALE,
                        human_type(h.type).body_model);
  draw_model_untextured(h.x, h.y, h.z, h.tilt, h.body_yaw + PI_F, 0.0f, PIECE_SCALE,
                        leg_model_of(h.anim_frame));
}

static void draw_arms_and_weapon(const Human& h) {
  int w = weapon_in_hand(h);
  const WeaponSpec& spec = weapon_spec(w);
  float aim_pitch = h.pitch + h.kick + h.tilt;
  Vec3 a = {0.0f, SHOULDER_HEIGHT, 0.0f};
  rotate_vec_zxy(&a, 0.0f, h.tilt, h.yaw);
  draw_model_untextured(h.x + a.x, h.y + a.y, h.z + a.z, aim_pitch, h.yaw + PI_F, 0.0f,
                        PIECE_SCALE, spec.arms_model);
  if (!valid_weapon(w) || w == WEAPON_NONE) return;
  Vec3 o = {spec.hold_offset[0] * 0.01f, spec.hold_offset[1] * 0.01f, spec.hold_offset[2] * 0.01f};
  rotate_vec_zxy(&o, 0.0f, h.pitch + h.kick, 0.0f);
  o.y += SHOULDER_HEIGHT;
  rotate_vec_zxy(&o, 0.0f, h.tilt, h.yaw);
  draw_model(h.x + o.x, h.y + o.y, h.z + o.z, aim_pitch, h.yaw + PI_F, 0.0f,
             spec.model_scale * 0.01f, spec.texture, spec.model);
}

void draw_characters() {
  for (int i = 0; i < MAX_HUMANS; ++i) {
    const Human& h = humans[i];
    if (h.state == STATE_FREE) continue;
    bool own_eyes = first_person == 1 && i == player;
    if (own_eyes && show_own_body == 0) continue;
    set_skin(h);
    if (!own_eyes) draw_body_and_legs(h);
    draw_arms_and_weapon(h);
  }
}
