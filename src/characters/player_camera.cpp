#include "characters/player_camera.h"

#include "characters/human.h"
#include "characters/player_control.h"
#include "shell/keys.h"
#include "state/camera.h"
#include "world/block_map.h"
#include "world/collision.h"
#include "world/vector_math.h"

float orbit_yaw, orbit_pitch;
int seen_first_person;

// Numeric keypad keys that turn the orbit of the view from behind.
constexpr int VK_NUMPAD4 = 0x64;
constexpr int VK_NUMPAD5 = 0x65;
constexpr int VK_NUMPAD6 = 0x66;
constexpr int VK_NUMPAD8 = 0x68;

constexpr float BEHIND_PITCH = -0.34906578f;  // the view from behind starts 20 degrees down
constexpr float ORBIT_STEP = 0.034906577f;     // 2 degrees per frame on the keypad
constexpr float DEATH_TURN = 0.017453289f;     // the camera circles a body at 1 degree per frame
constexpr float DEATH_TILT = 0.026179934f;     // and tilts by 1.5 degrees toward straight down
constexpr float LOOK_DOWN_LOW = -1.5882493f;   // -91 degrees
constexpr float LOOK_DOWN_HIGH = -1.5533427f;  // -89 degrees
constexpr float EYE_HEIGHT = 1.9f;
constexpr float WALL_GAP = 0.05f;

static void orbit_by_keys() {
  if (key_down(VK_NUMPAD4)) orbit_yaw += ORBIT_STEP;
  if (key_down(VK_NUMPAD6)) orbit_yaw -= ORBIT_STEP;
  if (key_down(VK_NUMPAD8)) orbit_pitch -= ORBIT_STEP;
  if (key_down(VK_NUMPAD5)) orbit_pitch += ORBIT_STEP;
}

static void tilt_toward_body(const Human& p) {
  first_person = 0;
  orbit_yaw += DEATH_TURN;
  float t = orbit_pitch + p.pitch;
  wrap_angle(&t);
  if (t > LOOK_DOWN_HIGH) orbit_pitch -= DEATH_TILT;
  if (t < LOOK_DOWN_LOW) orbit_pitch += DEATH_TILT;
}

// Puts the camera at the head plus `o` turned by the camera angles, or just in front of the first
// wall between the head and there.
static void place_camera(const Human& p, Vec3 o) {
  rotate_vec_zxy(&o, 0.0f, camera_pitch, camera_yaw);
  Vec3 head = {p.x, p.y + EYE_HEIGHT, p.z};
  Vec3 wanted = {head.x + o.x, head.y + o.y, head.z + o.z};
  Vec3 hit;
  int f = trace_nearest_face(&head, &wanted, &hit);
  if (f < 0 || f >= MAX_FACES) {
    camera_x = wanted.x;
    camera_y = wanted.y;
    camera_z = wanted.z;
  } else {
    camera_x = hit.x + WALL_GAP * face_normal[f].x;
    camera_y = hit.y + WALL_GAP * face_normal[f].y;
    camera_z = hit.z + WALL_GAP * face_normal[f].z;
  }
}

void update_player_camera() {
  if (!player_in_table()) return;
  const Human& p = humans[player];
  if (first_person != seen_first_person) {
    seen_first_person = first_person;
    orbit_yaw = 0.0f;
    orbit_pitch = first_person ? 0.0f : BEHIND_PITCH;
  }
  bool behind;
  if (p.state == STATE_DEAD) {
    tilt_toward_body(p);
    behind = true;
  } else if (first_person == 1) {
    behind = false;
  } else {
    orbit_by_keys();
    behind = true;
  }
  if (behind) {
    // Smoothed on the raw angles, without wrapping.
    camera_yaw = 0.2f * (orbit_yaw + p.yaw) + 0.8f * camera_yaw;
    camera_pitch = 0.2f * (orbit_pitch + p.pitch) + 0.8f * camera_pitch;
    place_camera(p, {0.0f, 0.3f, -1.4f});
  } else {
    camera_yaw = orbit_yaw + p.yaw;
    camera_pitch = orbit_pitch + p.pitch;
    place_camera(p, {0.0f, 0.0f, 0.01f});
  }
}
