// The weapon models of the content pack, turning in the heads-up display: whatever the weapon and
// however far round it has turned, it stays inside its panel, in hand and as the other weapon.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "characters/human.h"
#include "characters/player_control.h"
#include "characters/tables.h"
#include "fixture.h"
#include "mission_view.h"
#include "flow/game_states.h"
#include "flow/missions.h"
#include "flow/objectives.h"
#include "render/hud.h"
#include "resources/device_slots.h"
#include "shell/messages.h"
#include "shell/pacing.h"
#include "shell/settings.h"
#include "state/camera.h"
#include "world/block_map.h"

using namespace screens_test;

namespace {

constexpr uint32_t BLACK = 0xff000000u;

struct Box {
  int x0 = 640, y0 = 480, x1 = -1, y1 = -1;
  void add(int x, int y) {
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  }
  bool empty() const { return x1 < 0; }
};

class WeaponIcons : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    Human& p = quiet_mission_view();
    p.slot = 1;
    first_person = 1;
    config.crosshair = 2;  // none: the crosshair follows the weapon too
  }
  void TearDown() override {
    reset_humans();
    player = -1;
  }
  // The picture of the heads-up display with these weapons, as red-green-blue bytes.
  static std::vector<uint8_t> hud_picture(int in_hand, int other, int frame, int mode = 0) {
    humans[0].weapon[1] = static_cast<int8_t>(in_hand);
    humans[0].weapon[0] = static_cast<int8_t>(other);
    hud_mode = mode;
    frame_count = frame;
    begin(BLACK);
    draw_hud();
    const uint8_t* rgb = picture();
    return std::vector<uint8_t>(rgb, rgb + PICTURE_WIDTH * PICTURE_HEIGHT * 3);
  }
  static Box changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int from_x) {
    Box box;
    for (int y = 0; y < 480; ++y)
      for (int x = from_x; x < 640; ++x)
        if (std::memcmp(&a[(y * 640 + x) * 3], &b[(y * 640 + x) * 3], 3) != 0) box.add(x, y);
    return box;
  }
};

}  // namespace

TEST_F(WeaponIcons, EveryWeaponOfThePackTurnsInsideItsPanel) {
  // The weapon models as the pack has them, in their slots.
  std::filesystem::path old_dir = std::filesystem::current_path();
  std::filesystem::current_path(VELTRANE_GAME_DIR);
  std::vector<int> slots;
  for (int w = 1; w < WEAPON_COUNT; ++w) {
    int slot = weapon_spec(w).model;
    if (std::find(slots.begin(), slots.end(), slot) != slots.end()) continue;
    slots.push_back(slot);
    load_model(FIXED_MODEL_PATHS[slot], slot);
    ASSERT_GT(models[slot].vertex_count, 0) << FIXED_MODEL_PATHS[slot];
  }
  std::filesystem::current_path(old_dir);

  // The panel: what the frame pieces cover, right of the middle of the picture.
  Box panel = changed(hud_picture(0, 0, 0, 0), hud_picture(0, 0, 0, 2), 320);
  ASSERT_FALSE(panel.empty());
  for (int w = 1; w < WEAPON_COUNT; ++w) {
    int slot = weapon_spec(w).model;
    Box held, carried;  // over a whole turn
    for (int frame = 0; frame < 180; frame += 6) {
      // The same picture with the model taken away: what differs is the model alone.
      // The other weapon lies still: one look at it is enough.
      bool other_too = frame == 0;
      std::vector<uint8_t> in_hand = hud_picture(w, 0, frame), other;
      if (other_too) other = hud_picture(0, w, frame);
      Model kept = models[slot];
      models[slot] = Model{};
      Box b = changed(in_hand, hud_picture(w, 0, frame), 0);
      if (!b.empty()) held.add(b.x0, b.y0), held.add(b.x1, b.y1);
      if (other_too) {
        Box o = changed(other, hud_picture(0, w, frame), 0);
        if (!o.empty()) carried.add(o.x0, o.y0), carried.add(o.x1, o.y1);
      }
      models[slot] = kept;
    }
    EXPECT_FALSE(held.empty()) << weapon_name(w);
    for (int k = 0; k < 2; ++k) {
      const Box& x = k == 0 ? held : carried;
      EXPECT_TRUE(x.x0 >= panel.x0 && x.y0 >= panel.y0 && x.x1 <= panel.x1 && x.y1 <= panel.y1)
          << weapon_name(w) << (k == 0 ? " in hand" : " carried") << " is drawn over " << x.x0
          << ".." << x.x1 << " x " << x.y0 << ".." << x.y1 << ", its panel is " << panel.x0 << ".."
          << panel.x1 << " x " << panel.y0 << ".." << panel.y1;
    }
  }
  for (int slot : slots) release_model(slot);
}
