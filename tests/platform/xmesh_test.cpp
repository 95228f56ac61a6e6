// The .x reader on meshes written here in all three forms, and on broken files.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>

#include "platform/refusal.h"
#include "platform/xmesh.h"
#include "support/test_files.h"

using namespace test_files;

namespace {

// Five vertices, a quad of material 1 and a triangle of material 0, two materials: the reader
// must keep the vertex order, fan the quad, and put the triangle's subset first.
const char* const TEXT_MESH = R"(xof 0303txt 0032
template Vector {
 <3d82ab5e-62da-11cf-ab39-0020af71e433>
 FLOAT x; FLOAT y; FLOAT z;
}
// a comment
Mesh shape {
 5;
 0.0; 0.0; 0.0;,
 1.0; 0.0; 0.0;,
 1.0; 1.0; 0.0;,
 0.0; 1.0; 0.0;,
 2.0; 0.0; 1.5;;
 2;
 4; 0, 1, 2, 3;,
 3; 1, 4, 2;;
 MeshNormals { 1; 0.0; 0.0; 1.0;; 2; 4; 0, 0, 0, 0;, 3; 0, 0, 0;; }
 MeshTextureCoords {
  5;
  0.0; 1.0;, 1.0; 1.0;, 1.0; 0.0;, 0.0; 0.0;, 0.5; 0.5;;
 }
 MeshMaterialList {
  2; 2; 1, 0;;
  Material { 1.0; 1.0; 1.0; 1.0;; 0.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;; TextureFilename { "skin.bmp"; } }
  Material { 0.5; 0.5; 0.5; 1.0;; 0.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;; }
 }
}
)";

void expect_shape(const XMesh& m) {
  ASSERT_EQ(m.vertices.size(), 5u);
  EXPECT_FLOAT_EQ(m.vertices[4].x, 2.0f);
  EXPECT_FLOAT_EQ(m.vertices[4].z, 1.5f);
  EXPECT_FLOAT_EQ(m.vertices[0].v, 1.0f);
  EXPECT_FLOAT_EQ(m.vertices[4].u, 0.5f);
  ASSERT_EQ(m.subset_count, 2);
  // Subset 0: the triangle (material 0); subset 1: the quad as two fan triangles.
  const std::vector<uint16_t> want = {1, 4, 2, 0, 1, 2, 0, 2, 3};
  EXPECT_EQ(m.indices, want);
  EXPECT_EQ(m.subset_first[0], 0);
  EXPECT_EQ(m.subset_length[0], 3);
  EXPECT_EQ(m.subset_first[1], 3);
  EXPECT_EQ(m.subset_length[1], 6);
}

bool parse(const std::string& text, XMesh* out, Refusal* why = nullptr) {
  return parse_xmesh(reinterpret_cast<const uint8_t*>(text.data()), text.size(), out, why);
}

TEST(XMeshReader, TextMeshKeepsOrderAndGroupsByMaterial) {
  XMesh m;
  ASSERT_TRUE(parse(TEXT_MESH, &m));
  expect_shape(m);
}

// The binary form of the same mesh, token by token.
Bytes binary_mesh() {
  Bytes b;
  const char* header = "xof 0303bin 0032";
  b.insert(b.end(), header, header + 16);
  auto name = [&](const char* s) {
    put16(b, 1);
    put32(b, strlen(s));
    b.insert(b.end(), s, s + strlen(s));
  };
  auto open = [&] { put16(b, 10); };
  auto close = [&] { put16(b, 11); };
  auto ints = [&](std::vector<uint32_t> v) {
    put16(b, 6);
    put32(b, v.size());
    for (uint32_t x : v) put32(b, x);
  };
  auto floats = [&](std::vector<float> v) {
    put16(b, 7);
    put32(b, v.size());
    for (float x : v) put_float(b, x);
  };
  put16(b, 31);  // a template, skipped
  name("Vector");
  open();
  put16(b, 5);
  for (int i = 0; i < 16; ++i) b.push_back(0);
  close();
  name("Mesh");
  name("shape");
  open();
  ints({5});
  floats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 2, 0, 1.5f});
  ints({2, 4, 0, 1, 2, 3, 3, 1, 4, 2});
  name("MeshTextureCoords");
  open();
  ints({5});
  floats({0, 1, 1, 1, 1, 0, 0, 0, 0.5f, 0.5f});
  close();
  name("MeshMaterialList");
  open();
  ints({2, 2, 1, 0});
  name("Material");
  open();
  floats({1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0});
  name("TextureFilename");
  open();
  put16(b, 2);
  put32(b, 8);
  b.insert(b.end(), {'s', 'k', 'i', 'n', '.', 'b', 'm', 'p'});
  put16(b, 20);
  close();
  close();
  open();  // a reference to a material defined elsewhere
  name("Other");
  close();
  close();
  close();
  return b;
}

// The compressed layout: header, whole size, then blocks of (plain size, packed size, "CK",
// deflate data), each allowed to refer back into the ones before.
Bytes compress_x(const Bytes& plain_file, const char* format) {
  Bytes out(plain_file.begin(), plain_file.begin() + 16);
  memcpy(&out[8], format, 4);
  put32(out, plain_file.size());
  const size_t block = 20;  // small blocks, so the dictionary carry-over is exercised
  z_stream z = {};
  deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  for (size_t at = 16; at < plain_file.size(); at += block) {
    size_t n = std::min(block, plain_file.size() - at);
    uint8_t packed[256];
    z.next_in = const_cast<uint8_t*>(&plain_file[at]);
    z.avail_in = n;
    z.next_out = packed;
    z.avail_out = sizeof packed;
    deflate(&z, Z_SYNC_FLUSH);
    size_t m = sizeof packed - z.avail_out;
    put16(out, n);
    put16(out, m + 2);
    out.push_back('C');
    out.push_back('K');
    out.insert(out.end(), packed, packed + m);
    // Each block is its own deflate stream that may point back into earlier output.
    deflateReset(&z);
    deflateSetDictionary(&z, &plain_file[16], at + n - 16 > 32768 ? 32768 : at + n - 16);
  }
  deflateEnd(&z);
  return out;
}

TEST(XMeshReader, BinaryAndCompressedFormsReadTheSame) {
  Bytes bin = binary_mesh();
  Bytes text(TEXT_MESH, TEXT_MESH + strlen(TEXT_MESH));
  struct Case {
    const char* name;
    Bytes file;
  };
  const Case cases[] = {
      {"binary", bin},
      {"compressed binary", compress_x(bin, "bzip")},
      {"compressed text", compress_x(text, "tzip")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XMesh m;
    ASSERT_TRUE(parse_xmesh(c.file.data(), c.file.size(), &m));
    expect_shape(m);
  }
}

TEST(XMeshReader, FramesMoveTheirMeshesAndMeshesAreGathered) {
  const char* file = R"(xof 0303txt 0032
Frame outer {
 FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 10,0,0,1;; }
 Frame inner {
  FrameTransformMatrix { 2,0,0,0, 0,2,0,0, 0,0,2,0, 0,5,0,1;; }
  Mesh a { 3; 1;0;0;, 0;1;0;, 0;0;1;; 1; 3;0,1,2;; }
 }
}
Mesh b { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;2,1,0;; }
)";
  XMesh m;
  ASSERT_TRUE(parse(file, &m));
  ASSERT_EQ(m.vertices.size(), 6u);
  // Inner transform first, then the outer one: (1,0,0) -> (2,5,0) -> (12,5,0).
  EXPECT_FLOAT_EQ(m.vertices[0].x, 12.0f);
  EXPECT_FLOAT_EQ(m.vertices[0].y, 5.0f);
  EXPECT_FLOAT_EQ(m.vertices[4].x, 1.0f);
  // Two meshes without materials: one subset each, the second's indices after the first's vertices.
  ASSERT_EQ(m.subset_count, 2);
  const std::vector<uint16_t> want = {0, 1, 2, 5, 4, 3};
  EXPECT_EQ(m.indices, want);
}

TEST(XMeshReader, ShortMaterialListRepeatsItsLastEntry) {
  const char* file = R"(xof 0303txt 0032
Mesh { 4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;; 2; 3;0,1,2;, 3;0,2,3;;
 MeshMaterialList { 2; 1; 1;; Material {1;1;1;1;;0;0;0;0;;0;0;0;;} Material {1;1;1;1;;0;0;0;0;;0;0;0;;} } }
)";
  XMesh m;
  ASSERT_TRUE(parse(file, &m));
  ASSERT_EQ(m.subset_count, 2);
  EXPECT_EQ(m.subset_length[0], 0);
  EXPECT_EQ(m.subset_length[1], 6);
}

// Broken files are refused whole, and say where and why.
TEST(XMeshReader, BrokenFilesAreRefused) {
  const std::string head = "xof 0303txt 0032\n";
  struct Case {
    const char* name;
    std::string file;
    const char* reason;
  };
  const Case cases[] = {
      {"face index past the vertices", head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,3;; }",
       "Mesh (line 2): face 0 names a vertex past the 3 of the mesh"},
      {"more vertices claimed than given", head + "Mesh { 9; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }",
       "fewer vertices given than the 9 claimed"},
      {"more faces claimed than given", head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 4; 3;0,1,2;; }",
       "more faces claimed than given"},
      {"negative count", head + "Mesh { -3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }", "no vertex count"},
      {"fractional count", head + "Mesh { 2.5; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }",
       "no vertex count"},
      {"face of two corners", head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 2;0,1;; }",
       "face 0 is cut short or has fewer than 3 corners"},
      {"material index past the list",
       head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; 4;; } }",
       "MeshMaterialList (line 2): face 0 names a material past the 1 of the list"},
      {"too few texture coordinates",
       head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshTextureCoords { 2; 0;0;, 1;1;; } }",
       "fewer texture coordinates than the 3 vertices"},
      {"no mesh", head + "Frame f { }", "no mesh with triangles"},
      {"unclosed object", head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;",
       "the file ends inside an object"},
      {"unknown format", "xof 0303abc 0032\nMesh { }", "unknown .x format 'abc '"},
      {"not a .x file", "hello world, this is text", "not a .x file"},
      {"vertex count above the index range", head + "Mesh { 70000; }",
       "70000 vertices, more than the 65535 a model may have"},
      {"more materials than a model may have",
       head + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 65537; 1; 0;; } }",
       "material count missing or above 65536"},
      {"string without its end", head + "\n\nMesh { TextureFilename { \"skin.bmp } }",
       "line 4: string without its closing quote"},
      {"nesting without end", head + std::string(10000, '{'), "the file ends inside an object"},
      {"objects nested too deep", head + [] {
         std::string s;
         for (int i = 0; i < 200; ++i) s += "Frame {";
         return s + std::string(200, '}');
       }(), "objects nested deeper than 64"},
  };
  for (const Case& c : cases) {
    XMesh m;
    Refusal why;
    EXPECT_FALSE(parse_xmesh(reinterpret_cast<const uint8_t*>(c.file.data()), c.file.size(), &m,
                             &why))
        << c.name;
    EXPECT_TRUE(m.vertices.empty()) << c.name;
    EXPECT_NE(std::string(why.text).find(c.reason), std::string::npos) << c.name << ": " << why.text;
  }
}

// Exporters declare their templates open ("[...]") or restricted to named types, often with a
// class id; the declarations are read past, and the mesh after them is read.
TEST(XMeshReader, OpenAndRestrictedTemplatesAreReadPast) {
  const char* file = R"(xof 0302txt 0064
template Mesh {
 <3D82AB44-62DA-11cf-AB39-0020AF71E433>
 DWORD nVertices;
 array Vector vertices[nVertices];
 [...]
}
template MeshMaterialList {
 <F6F23F42-7686-11cf-8F52-0040333594A3>
 DWORD nMaterials;
 [Material <3D82AB4D-62DA-11cf-AB39-0020AF71E433>, TextureFilename]
}
template Empty { [ ... ] }
Mesh box { 3; -.5;0;0;, .5;0;0;, 0;-1.5e0;0;; 1; 3;0,1,2;; }
)";
  XMesh m;
  Refusal why;
  ASSERT_TRUE(parse(file, &m, &why)) << why.text;
  ASSERT_EQ(m.vertices.size(), 3u);
  EXPECT_FLOAT_EQ(m.vertices[0].x, -0.5f);
  EXPECT_FLOAT_EQ(m.vertices[2].y, -1.5f);
}

// A mesh has as many subsets as materials, well past the 32 the table once held, each in material
// order with its faces in file order; materials no face uses are empty subsets.
TEST(XMeshReader, EveryMaterialIsASubset) {
  const int materials = 40, faces = 60;
  std::string file = "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; " +
                     std::to_string(faces) + ";";
  for (int f = 0; f < faces; ++f) file += " 3;0,1,2;" + std::string(f + 1 < faces ? "," : ";");
  file += " MeshMaterialList { " + std::to_string(materials) + "; " + std::to_string(faces) + ";";
  for (int f = 0; f < faces; ++f) file += " " + std::to_string((f * 7) % 39) + ",";
  file.back() = ';';
  file += ";";
  for (int i = 0; i < materials; ++i) file += " Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }";
  file += " } }";
  XMesh m;
  Refusal why;
  ASSERT_TRUE(parse(file, &m, &why)) << why.text;
  ASSERT_EQ(m.subset_count, materials);
  int first = 0;
  for (int s = 0; s < materials; ++s) {
    int want = 0;
    for (int f = 0; f < faces; ++f) want += (f * 7) % 39 == s ? 3 : 0;
    EXPECT_EQ(m.subset_first[s], first) << s;
    EXPECT_EQ(m.subset_length[s], want) << s;
    first += want;
  }
  EXPECT_EQ(m.subset_length[39], 0);  // the fortieth material has no face
  EXPECT_EQ(first, faces * 3);
}

// Cut anywhere, each form loses a closing brace or a promised count and must be refused.
TEST(XMeshReader, EveryTruncationIsRefused) {
  Bytes bin = binary_mesh();
  Bytes text(TEXT_MESH, TEXT_MESH + strlen(TEXT_MESH));
  // The text form may end after its last closing brace; cut before it.
  size_t text_end = std::string(TEXT_MESH).rfind('}');
  const std::pair<const char*, Bytes> files[] = {
      {"text", Bytes(text.begin(), text.begin() + text_end + 1)},
      {"binary", bin},
      {"compressed", compress_x(bin, "bzip")},
  };
  for (const auto& [name, file] : files)
    for (size_t n = 0; n < file.size(); ++n) {
      XMesh m;
      EXPECT_FALSE(parse_xmesh(file.data(), n, &m)) << name << " cut to " << n;
    }
}

}  // namespace
