#include "platform/xmesh.h"

#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// --- tokens -------------------------------------------------------------------------------------

enum TokenKind { TOK_END, TOK_NAME, TOK_STRING, TOK_NUMBER, TOK_GUID, TOK_OPEN, TOK_CLOSE,
                 TOK_OTHER, TOK_ERROR };

struct Token {
  TokenKind kind = TOK_END;
  double number = 0.0;
  std::string text;  // names only
};

constexpr size_t MAX_NAME = 256;

// Reads the tokens of the text or the binary form; the same parser sits on top of both.
struct Lexer {
  const uint8_t* p = nullptr;
  const uint8_t* end = nullptr;
  bool binary = false;
  int float_bytes = 4;
  // A binary integer or float list is handed out one number at a time.
  uint32_t list_left = 0;
  bool list_floats = false;
  Token pushed[2];
  int pushed_count = 0;
};

bool text_name_char(uint8_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.' || c >= 0x80;
}

Token lex_text(Lexer& lx) {
  Token t;
  for (;;) {
    while (lx.p < lx.end && (*lx.p == ' ' || *lx.p == '\t' || *lx.p == '\r' || *lx.p == '\n' ||
                             *lx.p == ';' || *lx.p == ','))
      ++lx.p;
    if (lx.p >= lx.end) return t;
    if (*lx.p == '#' || (*lx.p == '/' && lx.p + 1 < lx.end && lx.p[1] == '/')) {
      while (lx.p < lx.end && *lx.p != '\n') ++lx.p;
      continue;
    }
    break;
  }
  uint8_t c = *lx.p;
  if (c == '{') { ++lx.p; t.kind = TOK_OPEN; return t; }
  if (c == '}') { ++lx.p; t.kind = TOK_CLOSE; return t; }
  if (c == '"' || c == '<') {
    uint8_t close = c == '"' ? '"' : '>';
    ++lx.p;
    while (lx.p < lx.end && *lx.p != close) ++lx.p;
    if (lx.p >= lx.end) { t.kind = TOK_ERROR; return t; }
    ++lx.p;
    t.kind = c == '"' ? TOK_STRING : TOK_GUID;
    return t;
  }
  if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.') {
    char buffer[64];
    size_t n = 0;
    while (lx.p < lx.end && n < sizeof buffer - 1 &&
           ((*lx.p >= '0' && *lx.p <= '9') || *lx.p == '-' || *lx.p == '+' || *lx.p == '.' ||
            *lx.p == 'e' || *lx.p == 'E'))
      buffer[n++] = static_cast<char>(*lx.p++);
    buffer[n] = 0;
    char* stop = nullptr;
    t.number = strtod(buffer, &stop);
    if (stop == buffer || !std::isfinite(t.number)) { t.kind = TOK_ERROR; return t; }
    t.kind = TOK_NUMBER;
    return t;
  }
  if (text_name_char(c)) {
    while (lx.p < lx.end && text_name_char(*lx.p)) {
      if (t.text.size() >= MAX_NAME) { t.kind = TOK_ERROR; return t; }
      t.text.push_back(static_cast<char>(*lx.p++));
    }
    t.kind = TOK_NAME;
    return t;
  }
  ++lx.p;
  t.kind = TOK_OTHER;
  return t;
}

bool take_u32(Lexer& lx, uint32_t* v) {
  if (lx.end - lx.p < 4) return false;
  *v = static_cast<uint32_t>(lx.p[0]) | static_cast<uint32_t>(lx.p[1]) << 8 |
       static_cast<uint32_t>(lx.p[2]) << 16 | static_cast<uint32_t>(lx.p[3]) << 24;
  lx.p += 4;
  return true;
}

Token lex_binary(Lexer& lx) {
  Token t;
  if (lx.list_left > 0) {
    --lx.list_left;
    if (lx.list_floats && lx.float_bytes == 8) {
      if (lx.end - lx.p < 8) { t.kind = TOK_ERROR; return t; }
      double d;
      memcpy(&d, lx.p, 8);
      lx.p += 8;
      t.number = d;
    } else {
      uint32_t v;
      if (!take_u32(lx, &v)) { t.kind = TOK_ERROR; return t; }
      if (lx.list_floats) {
        float f;
        memcpy(&f, &v, 4);
        t.number = f;
      } else {
        t.number = v;
      }
    }
    if (!std::isfinite(t.number)) { t.kind = TOK_ERROR; return t; }
    t.kind = TOK_NUMBER;
    return t;
  }
  if (lx.p >= lx.end) return t;
  if (lx.end - lx.p < 2) { t.kind = TOK_ERROR; return t; }
  int code = lx.p[0] | lx.p[1] << 8;
  lx.p += 2;
  uint32_t n = 0;
  switch (code) {
    case 1:  // name: count, characters
      if (!take_u32(lx, &n) || n > MAX_NAME || static_cast<size_t>(lx.end - lx.p) < n) break;
      t.text.assign(reinterpret_cast<const char*>(lx.p), n);
      lx.p += n;
      t.kind = TOK_NAME;
      return t;
    case 2:  // string: count, characters, then the token that ends it
      if (!take_u32(lx, &n) || static_cast<size_t>(lx.end - lx.p) < static_cast<size_t>(n) + 2)
        break;
      lx.p += n + 2;
      t.kind = TOK_STRING;
      return t;
    case 3:  // one integer
      if (!take_u32(lx, &n)) break;
      t.number = n;
      t.kind = TOK_NUMBER;
      return t;
    case 5:  // guid
      if (lx.end - lx.p < 16) break;
      lx.p += 16;
      t.kind = TOK_GUID;
      return t;
    case 6:  // integer list
    case 7:  // float list
      if (!take_u32(lx, &n)) break;
      lx.list_left = n;
      lx.list_floats = code == 7;
      // A count that the rest of the file cannot hold is a lie.
      if (static_cast<uint64_t>(n) * (lx.list_floats ? lx.float_bytes : 4) >
          static_cast<uint64_t>(lx.end - lx.p))
        break;
      t.kind = TOK_OTHER;
      return t;
    case 10: t.kind = TOK_OPEN; return t;
    case 11: t.kind = TOK_CLOSE; return t;
    case 31: t.kind = TOK_NAME; t.text = "template"; return t;
    default:
      // Punctuation and the type words of templates.
      if ((code >= 12 && code <= 20) || (code >= 40 && code <= 53)) {
        t.kind = TOK_OTHER;
        return t;
      }
      break;
  }
  t.kind = TOK_ERROR;
  return t;
}

Token next_token(Lexer& lx) {
  if (lx.pushed_count > 0) return lx.pushed[--lx.pushed_count];
  for (;;) {
    Token t = lx.binary ? lex_binary(lx) : lex_text(lx);
    if (t.kind != TOK_OTHER) return t;
  }
}

void push_token(Lexer& lx, const Token& t) { lx.pushed[lx.pushed_count++] = t; }

// --- the object tree ----------------------------------------------------------------------------

struct Node {
  std::string type;
  std::vector<float> values;  // every number of the object itself, in order
  std::vector<int> children;
};

constexpr int MAX_DEPTH = 64;
constexpr size_t MAX_NODES = 1 << 16;

struct Tree {
  std::vector<Node> nodes;
  std::vector<int> roots;
};

// Skips to the brace that closes one already opened.
bool skip_block(Lexer& lx) {
  int depth = 1;
  while (depth > 0) {
    Token t = next_token(lx);
    if (t.kind == TOK_END || t.kind == TOK_ERROR) return false;
    if (t.kind == TOK_OPEN) ++depth;
    if (t.kind == TOK_CLOSE) --depth;
  }
  return true;
}

bool parse_body(Lexer& lx, Tree& tree, int node, int depth);

// After a name: is it an object ("Type [name] {")? Then parse it and return its index in *out.
// Returns false on a broken file; *out = -1 when the name was not an object.
bool parse_object_after(Lexer& lx, Tree& tree, const Token& type, int depth, int* out) {
  *out = -1;
  Token t = next_token(lx);
  if (t.kind == TOK_NAME) {
    Token u = next_token(lx);
    if (u.kind != TOK_OPEN) {
      push_token(lx, u);
      push_token(lx, t);
      return true;
    }
  } else if (t.kind != TOK_OPEN) {
    push_token(lx, t);
    return true;
  }
  if (type.text == "template") return skip_block(lx);
  if (depth >= MAX_DEPTH || tree.nodes.size() >= MAX_NODES) return false;
  tree.nodes.push_back(Node());
  int index = static_cast<int>(tree.nodes.size()) - 1;
  tree.nodes[index].type = type.text;
  if (!parse_body(lx, tree, index, depth + 1)) return false;
  *out = index;
  return true;
}

bool parse_body(Lexer& lx, Tree& tree, int node, int depth) {
  for (;;) {
    Token t = next_token(lx);
    switch (t.kind) {
      case TOK_END:
      case TOK_ERROR: return false;
      case TOK_CLOSE: return true;
      case TOK_NUMBER:
        if (tree.nodes[node].values.size() >= XMESH_MAX_FILE / 2) return false;
        tree.nodes[node].values.push_back(static_cast<float>(t.number));
        break;
      case TOK_OPEN:  // a reference to an object named elsewhere: not used
        if (!skip_block(lx)) return false;
        break;
      case TOK_NAME: {
        int child;
        if (!parse_object_after(lx, tree, t, depth, &child)) return false;
        if (child >= 0) tree.nodes[node].children.push_back(child);
        break;
      }
      default: break;
    }
  }
}

bool parse_tree(Lexer& lx, Tree& tree) {
  for (;;) {
    Token t = next_token(lx);
    if (t.kind == TOK_END) return true;
    if (t.kind == TOK_ERROR) return false;
    if (t.kind == TOK_OPEN) {
      if (!skip_block(lx)) return false;
      continue;
    }
    if (t.kind != TOK_NAME) continue;
    int child;
    if (!parse_object_after(lx, tree, t, 0, &child)) return false;
    if (child >= 0) tree.roots.push_back(child);
  }
}

// --- from objects to one mesh ---------------------------------------------------------------------

struct Matrix {
  float m[16];
};

Matrix identity_matrix() {
  Matrix r = {};
  r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
  return r;
}

Matrix multiply(const Matrix& a, const Matrix& b) {
  Matrix r = {};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k) r.m[i * 4 + j] += a.m[i * 4 + k] * b.m[k * 4 + j];
  return r;
}

struct Builder {
  XMesh* out = nullptr;
  std::vector<uint32_t> triangle_subset;  // subset of each triangle in `triangles`
  std::vector<uint16_t> triangles;        // 3 indices per triangle, in file order
  int subsets = 0;
};

const Node* child_of_type(const Tree& tree, const Node& node, const char* type) {
  for (int c : node.children)
    if (tree.nodes[c].type == type) return &tree.nodes[c];
  return nullptr;
}

// Reads a non-negative whole count from values[*at].
bool take_count(const std::vector<float>& v, size_t* at, uint32_t limit, uint32_t* out) {
  if (*at >= v.size()) return false;
  float f = v[(*at)++];
  if (!(f >= 0.0f) || f > static_cast<float>(limit) || f != std::floor(f)) return false;
  *out = static_cast<uint32_t>(f);
  return true;
}

bool add_mesh(const Tree& tree, const Node& mesh, const Matrix& transform, Builder& b) {
  const std::vector<float>& v = mesh.values;
  size_t at = 0;
  uint32_t vertex_count, face_count;
  if (!take_count(v, &at, XMESH_MAX_VERTICES, &vertex_count)) return false;
  size_t base = b.out->vertices.size();
  if (base + vertex_count > XMESH_MAX_VERTICES) return false;
  if (v.size() - at < static_cast<size_t>(vertex_count) * 3) return false;
  for (uint32_t i = 0; i < vertex_count; ++i, at += 3) {
    float x = v[at], y = v[at + 1], z = v[at + 2];
    const float* m = transform.m;
    XMeshVertex out = {x * m[0] + y * m[4] + z * m[8] + m[12],
                       x * m[1] + y * m[5] + z * m[9] + m[13],
                       x * m[2] + y * m[6] + z * m[10] + m[14], 0.0f, 0.0f};
    b.out->vertices.push_back(out);
  }
  if (!take_count(v, &at, XMESH_MAX_TRIANGLES, &face_count)) return false;

  // Materials first: each face's subset.
  uint32_t material_count = 0;
  std::vector<uint32_t> face_material(face_count, 0);
  if (const Node* list = child_of_type(tree, mesh, "MeshMaterialList")) {
    size_t la = 0;
    uint32_t index_count;
    if (!take_count(list->values, &la, XMESH_MAX_SUBSETS, &material_count) ||
        !take_count(list->values, &la, XMESH_MAX_TRIANGLES, &index_count) ||
        list->values.size() - la < index_count)
      return false;
    uint32_t last = 0;
    for (uint32_t f = 0; f < face_count; ++f) {
      // A shorter list leaves the remaining faces with its last material.
      if (f < index_count && !take_count(list->values, &la, XMESH_MAX_SUBSETS, &last)) return false;
      if (last >= (material_count > 0 ? material_count : 1)) return false;
      face_material[f] = last;
    }
  }
  uint32_t mesh_subsets = material_count > 0 ? material_count : 1;
  if (b.subsets + mesh_subsets > XMESH_MAX_SUBSETS) return false;

  for (uint32_t f = 0; f < face_count; ++f) {
    uint32_t corners;
    if (!take_count(v, &at, XMESH_MAX_VERTICES, &corners) || corners < 3 ||
        v.size() - at < corners)
      return false;
    uint32_t first = 0, previous = 0;
    for (uint32_t k = 0; k < corners; ++k) {
      uint32_t index;
      if (!take_count(v, &at, XMESH_MAX_VERTICES, &index) || index >= vertex_count) return false;
      if (k == 0) first = index;
      if (k >= 2) {
        if (b.triangles.size() / 3 >= XMESH_MAX_TRIANGLES) return false;
        b.triangles.push_back(static_cast<uint16_t>(base + first));
        b.triangles.push_back(static_cast<uint16_t>(base + previous));
        b.triangles.push_back(static_cast<uint16_t>(base + index));
        b.triangle_subset.push_back(b.subsets + face_material[f]);
      }
      previous = index;
    }
  }

  if (const Node* coords = child_of_type(tree, mesh, "MeshTextureCoords")) {
    size_t ca = 0;
    uint32_t count;
    if (!take_count(coords->values, &ca, XMESH_MAX_VERTICES, &count) || count < vertex_count ||
        coords->values.size() - ca < static_cast<size_t>(count) * 2)
      return false;
    for (uint32_t i = 0; i < vertex_count; ++i) {
      b.out->vertices[base + i].u = coords->values[ca + 2 * i];
      b.out->vertices[base + i].v = coords->values[ca + 2 * i + 1];
    }
  }
  b.subsets += mesh_subsets;
  return true;
}

bool frame_transform(const Tree& tree, const Node& frame, Matrix* out) {
  *out = identity_matrix();
  const Node* m = child_of_type(tree, frame, "FrameTransformMatrix");
  if (!m) return true;
  if (m->values.size() < 16) return false;
  for (int i = 0; i < 16; ++i) out->m[i] = m->values[i];
  return true;
}

bool gather(const Tree& tree, int node, const Matrix& parent, Builder& b, int depth) {
  const Node& n = tree.nodes[node];
  if (depth > MAX_DEPTH) return false;
  if (n.type == "Mesh") return add_mesh(tree, n, parent, b);
  if (n.type != "Frame") return true;
  Matrix local;
  if (!frame_transform(tree, n, &local)) return false;
  Matrix combined = multiply(local, parent);
  for (int c : n.children)
    if (!gather(tree, c, combined, b, depth + 1)) return false;
  return true;
}

// --- the compressed forms -------------------------------------------------------------------------

// After the 16-byte header: the size of the whole file once decompressed (header included), then
// blocks of (uncompressed size u16, compressed size u16, "CK", deflate data); each block may refer
// back into the output of the blocks before it, up to 32 KB.
bool inflate_blocks(const uint8_t* data, size_t size, std::vector<uint8_t>* out) {
  if (size < 20) return false;
  uint32_t total = data[16] | data[17] << 8 | data[18] << 16 | static_cast<uint32_t>(data[19]) << 24;
  if (total < 16 || total > XMESH_MAX_FILE) return false;
  out->assign(data, data + 16);
  out->reserve(total);
  size_t at = 20;
  while (out->size() < total) {
    if (size - at < 4) return false;
    uint32_t plain = data[at] | data[at + 1] << 8;
    uint32_t packed = data[at + 2] | data[at + 3] << 8;
    at += 4;
    if (packed < 2 || size - at < packed || data[at] != 'C' || data[at + 1] != 'K') return false;
    if (plain == 0 || out->size() + plain > total) return false;
    z_stream z = {};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
    size_t history = out->size() - 16 > 32768 ? 32768 : out->size() - 16;
    if (history > 0 &&
        inflateSetDictionary(&z, out->data() + out->size() - history, static_cast<uInt>(history)) !=
            Z_OK) {
      inflateEnd(&z);
      return false;
    }
    size_t start = out->size();
    out->resize(start + plain);
    z.next_in = const_cast<Bytef*>(data + at + 2);
    z.avail_in = packed - 2;
    z.next_out = out->data() + start;
    z.avail_out = plain;
    int r = inflate(&z, Z_FINISH);
    bool ok = (r == Z_STREAM_END || r == Z_OK || r == Z_BUF_ERROR) && z.avail_out == 0;
    inflateEnd(&z);
    if (!ok) return false;
    at += packed;
  }
  return true;
}

}  // namespace

bool parse_xmesh(const uint8_t* data, size_t size, XMesh* out) {
  *out = XMesh();
  if (!data || size < 16 || size > XMESH_MAX_FILE || memcmp(data, "xof ", 4) != 0) return false;
  char format[5] = {0}, floats[5] = {0};
  memcpy(format, data + 8, 4);
  memcpy(floats, data + 12, 4);
  int float_bytes = strcmp(floats, "0064") == 0 ? 8 : 4;
  if (float_bytes == 4 && strcmp(floats, "0032") != 0) return false;

  std::vector<uint8_t> inflated;
  bool binary;
  if (strcmp(format, "txt ") == 0 || strcmp(format, "bin ") == 0) {
    binary = format[0] == 'b';
  } else if (strcmp(format, "tzip") == 0 || strcmp(format, "bzip") == 0) {
    if (!inflate_blocks(data, size, &inflated)) return false;
    binary = format[0] == 'b';
    data = inflated.data();
    size = inflated.size();
  } else {
    return false;
  }

  Lexer lx;
  lx.p = data + 16;
  lx.end = data + size;
  lx.binary = binary;
  lx.float_bytes = float_bytes;
  Tree tree;
  if (!parse_tree(lx, tree)) return false;

  Builder b;
  b.out = out;
  for (int root : tree.roots)
    if (!gather(tree, root, identity_matrix(), b, 0)) {
      *out = XMesh();
      return false;
    }
  if (out->vertices.empty() || b.triangles.empty()) {
    *out = XMesh();
    return false;
  }
  // One subset per material, in material order; faces keep their file order inside a subset.
  out->subset_count = b.subsets;
  out->indices.reserve(b.triangles.size());
  for (int s = 0; s < b.subsets; ++s) {
    out->subset_first[s] = static_cast<int>(out->indices.size());
    for (size_t t = 0; t < b.triangle_subset.size(); ++t)
      if (b.triangle_subset[t] == static_cast<uint32_t>(s))
        out->indices.insert(out->indices.end(), &b.triangles[3 * t], &b.triangles[3 * t + 3]);
    out->subset_length[s] = static_cast<int>(out->indices.size()) - out->subset_first[s];
  }
  return true;
}
