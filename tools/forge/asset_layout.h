// Texture layouts shared by the models and the pictures painted for them. Every character piece
// (bodies, legs, arms) is mapped onto the same skin layout, so any skin fits any body; every
// weapon model is mapped onto the same weapon layout, so a weapon's picture fits whichever model
// the weapon table pairs it with.
#pragma once
#include "asset_mesh.h"

constexpr int SKIN_SIZE = 256;

// Skin regions in pixels of the 256 x 256 skin: x0, y0, x1, y1.
struct PxRect {
  int x0, y0, x1, y1;
};
constexpr PxRect SKIN_FACE = {0, 0, 64, 64};        // front of the head
constexpr PxRect SKIN_HEAD = {64, 0, 128, 64};      // hair or helmet round the head
constexpr PxRect SKIN_HAT = {128, 0, 192, 64};      // modelled headgear
constexpr PxRect SKIN_HAND = {192, 0, 256, 64};     // bare skin: hands, neck
constexpr PxRect SKIN_CHEST = {0, 64, 96, 160};     // front of the torso
constexpr PxRect SKIN_BACK = {96, 64, 192, 160};    // back and sides of the torso
constexpr PxRect SKIN_SLEEVE = {192, 64, 256, 160}; // arms
constexpr PxRect SKIN_LEGS = {0, 160, 96, 240};     // trousers
constexpr PxRect SKIN_HIPS = {96, 160, 160, 240};   // belt line and seat
constexpr PxRect SKIN_BOOT = {160, 160, 224, 240};  // shoes or boots
constexpr PxRect SKIN_GEAR = {224, 160, 256, 240};  // pouches, vest plates, visor
constexpr PxRect SKIN_STRIP = {0, 240, 256, 256};   // trim

inline UvRect skin_uv(PxRect r) { return uv_px(r.x0, r.y0, r.x1, r.y1, SKIN_SIZE, SKIN_SIZE); }

constexpr int WEAPON_TEX = 128;
// Weapon regions in pixels of the 128 x 128 weapon picture.
constexpr PxRect WPN_BODY = {0, 0, 64, 64};       // receiver and slide
constexpr PxRect WPN_FURNITURE = {64, 0, 128, 64};  // grip, stock, hand guard
constexpr PxRect WPN_BARREL = {0, 64, 64, 96};    // barrel and muzzle
constexpr PxRect WPN_MAG = {64, 64, 128, 96};     // magazine
constexpr PxRect WPN_OPTIC = {0, 96, 64, 128};    // sights and scopes
constexpr PxRect WPN_GLASS = {64, 96, 96, 128};   // lens
constexpr PxRect WPN_MARK = {96, 96, 128, 128};   // markings, rails

inline UvRect weapon_uv(PxRect r) { return uv_px(r.x0, r.y0, r.x1, r.y1, WEAPON_TEX, WEAPON_TEX); }
