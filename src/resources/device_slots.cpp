/*
 * Keeps textures and models in numbered slots and fills them from files. Each load empties its
 * slot first and fills it only once reading and decoding have succeeded, so a failure leaves an
 * empty slot and not the old resource. A texture slot holds just a device handle, while a model
 * also keeps its vertices and indices in memory, from which blend_meshes makes the in-between
 * poses. The device has to be open before anything is loaded, and load_fixed_models must load the
 * source poses before it blends them.
 */
#include "resources/device_slots.h"

#include <cstring>
#include <vector>

#include "platform/dialog.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/refusal.h"
#include "platform/xmesh.h"

GfxTexture textures[TEXTURE_SLOTS];
Model models[MODEL_SLOTS];
// Repeats each model's subset_count, so load_model, blend_meshes and release_model must change the
// two together.
uint32_t model_subsets[MODEL_SLOTS];

// The device's two failure messages, in code page 932 as the game stores its texts.
static const char* const MSG_CREATE_FAILED =
    "Direct3D\x82\xcc\x8d\xec\x90\xac\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd";
static const char* const MSG_INIT_FAILED =
    "Direct3D\x82\xcc\x8f\x89\x8a\xfa\x89\xbb\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd";

// slot: path of the fixed file create_device loads there (nullptr: loaded by someone else)
const char* const FIXED_TEXTURE_PATHS[TEXTURE_SLOTS] = {
    nullptr, nullptr, nullptr, nullptr, nullptr,  // 0 .. 4 block textures
    nullptr, nullptr, nullptr, nullptr, nullptr,  // 5 .. 9 block textures
    "./data/scope.dds",                            // 10
    "./data/model/weapon/psg1.bmp",                // 11
    "./data/smoke.dds",                            // 12
    "./data/mflash.dds",                           // 13
    "./data/blood.dds",                            // 14
    "./data/yakkyou.dds",                          // 15
    "./data/model/weapon/mp5.bmp",                 // 16
    "./data/model/weapon/glock18.bmp",             // 17
    "./data/model/bullet.bmp",                     // 18
    "./data/model/weapon/m92f.bmp",                // 19
    nullptr, nullptr, nullptr, nullptr, nullptr,  // 20 .. 24 skins
    nullptr, nullptr, nullptr, nullptr, nullptr,  // 25 .. 29 skins
    nullptr,                                       // 30 glyph sheet, one level (below)
    "./data/title.dds",                            // 31
    "./data/model/weapon/grenade.bmp",             // 32
    "./data/model/weapon/ak47.bmp",                // 33
    "./data/model/weapon/mp5sd.bmp",               // 34
    nullptr,                                       // 35 sky
    "./data/model/weapon/p90.bmp",                 // 36
    "./data/model/weapon/m249.bmp",                // 37
    "./data/model/weapon/m4.bmp",                  // 38
    "./data/model/weapon/ump.bmp",                 // 39
    "./data/model/weapon/mac10.bmp",               // 40
    "./data/article/can.bmp",                      // 41
    nullptr, nullptr,                              // 42, 43 briefing pictures
    "./data/model/weapon/case.bmp",                // 44
    "./data/model/weapon/cg.bmp",                  // 45
    "./data/article/pc.bmp",                       // 46
    "./data/article/isu.bmp",                      // 47
    "./data/model/weapon/glock17.bmp",             // 48
    "./data/article/dan.bmp",                      // 49
    "./data/model/weapon/de.bmp",                  // 50
    "./data/model/weapon/aug.bmp",                 // 51
    "./data/article/pc_sw.bmp",                    // 52
    "./data/article/pc_d.bmp",                     // 53
    "./data/model/weapon/m1.bmp",                  // 54
    "./data/model/weapon/famas.bmp",               // 55
    "./data/model/weapon/mk23.bmp",                // 56
    "./data/article/cone.bmp",                     // 57
    nullptr,                                       // 58 add-on prop
};

// The sheet is loaded apart from the fixed list because that list gets a full mipmap chain and the
// sheet a single level. Its entry in the list is nullptr so that the loop in create_device passes
// over it.
constexpr int GLYPH_SHEET_SLOT = 30;
static const char* const GLYPH_SHEET_PATH = "./data/char.dds";

// slot: path of the model loaded there at start-up (nullptr: in-between mesh or add-on prop)
const char* const FIXED_MODEL_PATHS[MODEL_SLOTS] = {
    "./data/model/up0.x",             // 0
    "./data/model/leg.x",             // 1
    "./data/model/run01.x",           // 2
    "./data/model/run02.x",           // 3
    "./data/model/run03.x",           // 4
    "./data/model/run04.x",           // 5
    "./data/model/run05.x",           // 6
    "./data/model/run06.x",           // 7
    "./data/model/arm01.x",           // 8
    "./data/model/arm02.x",           // 9
    "./data/model/weapon/psg1.x",     // 10
    "./data/model/weapon/mp5.x",      // 11
    "./data/model/bullet.x",          // 12
    "./data/model/weapon/m92f.x",     // 13
    "./data/model/weapon/mac10.x",    // 14
    "./data/model/weapon/p90.x",      // 15
    "./data/model/weapon/glock18.x",  // 16
    "./data/model/walk01.x",          // 17
    "./data/model/walk02.x",          // 18
    "./data/model/walk03.x",          // 19
    "./data/model/walk04.x",          // 20
    "./data/model/weapon/de.x",       // 21
    "./data/model/weapon/aug.x",      // 22
    "./data/model/weapon/grenade.x",  // 23
    "./data/model/weapon/ak47.x",     // 24
    "./data/model/weapon/mp5sd.x",    // 25
    "./data/sky/sky.x",               // 26
    "./data/model/arm00.x",           // 27
    "./data/model/weapon/m249.x",     // 28
    "./data/model/weapon/m4.x",       // 29
    "./data/model/weapon/ump.x",      // 30
    "./data/model/up1.x",             // 31
    "./data/model/weapon/case.x",     // 32
    "./data/model/up2.x",             // 33
    "./data/model/weapon/cg.x",       // 34
    "./data/model/up3.x",             // 35
    "./data/model/up4.x",             // 36
    "./data/article/can.x",           // 37
    "./data/model/up5.x",             // 38
    "./data/article/pc.x",            // 39
    "./data/article/pc2.x",           // 40
    "./data/article/pc3.x",           // 41
    "./data/article/pc_w.x",          // 42
    "./data/article/pc2_w.x",         // 43
    "./data/article/pc3_w.x",         // 44
    "./data/article/isu.x",           // 45
    "./data/article/dan.x",           // 46
    nullptr, nullptr, nullptr, nullptr, nullptr,  // 47 .. 51 in-between meshes
    nullptr, nullptr, nullptr, nullptr, nullptr,  // 52 .. 56 in-between meshes
    "./data/model/weapon/m1.x",       // 57
    "./data/model/weapon/famas.x",    // 58
    "./data/model/weapon/mk23.x",     // 59
    "./data/model/weapon/mk23sd.x",   // 60
    "./data/article/cone.x",          // 61
    nullptr,                          // 62 add-on prop
};

// The in-between meshes: out slot, first source, second source, all at weight 0.5.
static const int IN_BETWEEN_MESHES[10][3] = {
    {47, 17, 18},  // walk01 / walk02
    {48, 18, 19},  // walk02 / walk03
    {49, 19, 20},  // walk03 / walk04
    {50, 20, 17},  // walk04 / walk01
    {51, 2, 3},    // run01 / run02
    {52, 3, 4},    // run02 / run03
    {53, 4, 5},    // run03 / run04
    {54, 5, 6},    // run04 / run05
    {55, 6, 7},    // run05 / run06
    {56, 7, 2},    // run06 / run01
};

static bool texture_slot_ok(int slot) { return slot >= 0 && slot < TEXTURE_SLOTS; }
static bool model_slot_ok(int slot) { return slot >= 0 && slot < MODEL_SLOTS; }

// Picture files larger than this are not textures of ours.
constexpr size_t MAX_TEXTURE_FILE = 64u << 20;

void load_texture(const char* path, int slot, int levels) {
  if (!texture_slot_ok(slot)) return;
  release_texture(slot);
  std::vector<uint8_t> file;
  DecodedImage image;
  Refusal why;
  // Decoding runs only if the read succeeded, so `why` holds the reason of whichever step failed.
  // By now the slot is already empty and stays so.
  if (!read_game_file(path, &file, MAX_TEXTURE_FILE, &why) ||
      !decode_image(file.data(), file.size(), &image, &why))
    return report_refusal(path, why);
  // From here on image.levels counts, not the requested `levels`: a request of 0 stands for a full
  // chain and could not size anything.
  build_mip_chain(&image, levels);
  // These point into the pixel arrays of `image`, so they are valid only until this function
  // returns. The array has room for IMAGE_MAX_LEVELS entries, which image.levels must not exceed.
  const uint8_t* level_pointers[IMAGE_MAX_LEVELS];
  for (int i = 0; i < image.levels; ++i) level_pointers[i] = image.level_pixels[i].data();
  textures[slot] = gfx_create_texture(image.width, image.height, image.levels, level_pointers);
}

void release_texture(int slot) {
  if (!texture_slot_ok(slot) || textures[slot] == 0) return;
  gfx_release_texture(textures[slot]);
  // Zero marks the slot empty, so a second release returns early and does not hand the device a
  // stale handle.
  textures[slot] = 0;
}

bool texture_loaded(int slot) { return texture_slot_ok(slot) && textures[slot] != 0; }

// --- models -------------------------------------------------------------------------------------

void release_model(int slot) {
  if (!model_slot_ok(slot)) return;
  Model& m = models[slot];
  delete[] m.vertices;
  delete[] m.indices;
  gfx_release_buffer(m.vertex_buffer);
  gfx_release_buffer(m.index_buffer);
  // Nulls the pointers and handles and empties the subset lists. Without this the next release
  // would free the same arrays again, and model_loaded would still report a model.
  m = Model();
  model_subsets[slot] = 0;
}

// The vertex array is the sign of a filled slot; the device buffers are not checked.
bool model_loaded(int slot) { return model_slot_ok(slot) && models[slot].vertices != nullptr; }

// Makes both device buffers from the arrays in memory, so vertices, indices and both counts must
// be set before the call. It overwrites the handles without releasing them, so the slot must not
// still own older buffers.
static void upload_model(Model& m) {
  m.vertex_buffer = gfx_create_buffer(
      m.vertices, m.vertex_count * static_cast<int>(sizeof(ModelVertex)), FVF_MODEL);
  // Sizes are in bytes: 100 triangles have 300 indices of two bytes each, so 600 bytes.
  m.index_buffer = gfx_create_buffer(
      m.indices, m.triangle_count * 3 * static_cast<int>(sizeof(uint16_t)));
}

void load_model(const char* path, int slot) {
  if (!model_slot_ok(slot)) return;
  release_model(slot);
  std::vector<uint8_t> file;
  XMesh mesh;
  Refusal why;
  if (!read_game_file(path, &file, XMESH_MAX_FILE, &why) ||
      !parse_xmesh(file.data(), file.size(), &mesh, &why))
    return report_refusal(path, why);
  // Nothing in the slot is touched between its release and this point, so a refused file never
  // leaves a half-filled model.
  Model& m = models[slot];
  m.vertex_count = static_cast<int>(mesh.vertices.size());
  // Three indices make one triangle: 36 indices give 12.
  m.triangle_count = static_cast<int>(mesh.indices.size() / 3);
  m.vertices = new ModelVertex[m.vertex_count];
  for (int i = 0; i < m.vertex_count; ++i) {
    const XMeshVertex& v = mesh.vertices[i];
    m.vertices[i] = {v.x, v.y, v.z, v.u, v.v};
  }
  // The model owns this copy, since `mesh` is gone when the function returns. The memcpy relies on
  // the mesh's indices being 16 bits wide like these.
  m.indices = new uint16_t[mesh.indices.size()];
  memcpy(m.indices, mesh.indices.data(), mesh.indices.size() * sizeof(uint16_t));
  m.subset_count = mesh.subset_count;
  m.subset_first = mesh.subset_first;
  m.subset_count_of = mesh.subset_length;
  model_subsets[slot] = static_cast<uint32_t>(m.subset_count);
  upload_model(m);
}

// A weight of 1 gives pose a and 0 gives pose b. With a weight of 0.25, x = 2 in a and x = 4 in b
// give 0.5 + 3 = 3.5.
void blend_meshes(int a, int b, int out, float weight) {
  // `out` is released before the sources are read, so it may not be one of them: its vertices
  // would be lost before the blend.
  if (!model_slot_ok(out) || out == a || out == b) return;
  release_model(out);
  if (!model_loaded(a) || !model_loaded(b)) return;
  const Model& ma = models[a];
  const Model& mb = models[b];
  // Poses are blended vertex by vertex: a different count means the files do not match.
  if (ma.vertex_count != mb.vertex_count) return;
  Model& m = models[out];
  // Copies the counts and subset ranges, but also a's pointers and buffer handles. All four must
  // be replaced below, the arrays by new ones and the handles by upload_model; one left as it is
  // would be shared by two slots and released twice.
  m = ma;
  m.vertices = new ModelVertex[ma.vertex_count];
  m.indices = new uint16_t[ma.triangle_count * 3];
  // The triangles are a's, so vertex i must be the same point of the body in both files. Only the
  // counts are compared, not the order.
  memcpy(m.indices, ma.indices, sizeof(uint16_t) * 3 * ma.triangle_count);
  for (int i = 0; i < ma.vertex_count; ++i) {
    // Starts as a copy of a's vertex, so the texture coordinates carry over and only the position
    // is blended.
    ModelVertex v = ma.vertices[i];
    const ModelVertex& w = mb.vertices[i];
    v.x = weight * v.x + (1.0f - weight) * w.x;
    v.y = weight * v.y + (1.0f - weight) * w.y;
    v.z = weight * v.z + (1.0f - weight) * w.z;
    m.vertices[i] = v;
  }
  model_subsets[out] = model_subsets[a];
  upload_model(m);
}

void load_fixed_models() {
  // A file that fails to load does not stop the sequence; its slot stays empty, and so does each
  // in-between mesh that needs it.
  for (int slot = 0; slot < MODEL_SLOTS; ++slot)
    if (FIXED_MODEL_PATHS[slot]) load_model(FIXED_MODEL_PATHS[slot], slot);
  // A row names its result first, while blend_meshes takes it third: {47, 17, 18} blends slots 17
  // and 18 into slot 47. This runs after the loop above because the sources must be loaded by
  // then.
  for (const auto& row : IN_BETWEEN_MESHES) blend_meshes(row[1], row[2], row[0], 0.5f);
}

// In-between meshes own their arrays and buffers like loaded ones, so the slots can be released in
// any order.
void release_models() {
  for (int slot = 0; slot < MODEL_SLOTS; ++slot) release_model(slot);
}

// --- the device ---------------------------------------------------------------------------------

bool create_device() {
  // Textures are created on the device, so nothing is loaded unless it opened.
  if (!gfx_open()) {
    platform_error_box("ERROR", gfx_open_failure() == GFX_NO_VIDEO ? MSG_CREATE_FAILED
                                                                   : MSG_INIT_FAILED);
    return false;
  }
  // Level count 0 asks for the full mipmap chain. A picture that fails to load only leaves its
  // slot empty; create_device still returns true.
  for (int slot = 0; slot < TEXTURE_SLOTS; ++slot)
    if (FIXED_TEXTURE_PATHS[slot]) load_texture(FIXED_TEXTURE_PATHS[slot], slot, 0);
  load_texture(GLYPH_SHEET_PATH, GLYPH_SHEET_SLOT, 1);
  return true;
}

// Textures go first, while the device that made them is still open. Models are not released here;
// their arrays and buffers are left to release_models.
void release_device() {
  for (int slot = 0; slot < TEXTURE_SLOTS; ++slot) release_texture(slot);
  gfx_close();
}

// The font module takes the slot first and the text second, the reverse of this function.
void prepare_font_text(const char* text, int font) { font_prepare_text(font, text); }
