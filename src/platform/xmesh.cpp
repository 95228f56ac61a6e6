/*
 * Turns a DirectX .x file held in memory into one indexed triangle mesh, or refuses it as a whole.
 * parse_file checks the 16-byte header, inflates a compressed body into its own buffer and starts
 * a lexer on the bytes; parse_tree then builds a tree of objects whose numbers are plain lists,
 * without judging what they mean. Only after that does gather walk the frames, writing vertices
 * straight to the output while the triangles wait in the Builder for group_by_subset. The lexer
 * and the tree point into the file bytes, so those must outlive both. A fault travels up as false.
 */
#include "platform/xmesh.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/refusal.h"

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
  const uint8_t* start = nullptr;  // the file's first byte, for the place a refusal names
  const uint8_t* p = nullptr;
  const uint8_t* end = nullptr;
  bool binary = false;
  int float_bytes = 4;
  // A binary integer or float list is handed out one number at a time.
  uint32_t list_left = 0;
  bool list_floats = false;
  // A stack: tokens come back in the reverse of the order they were pushed. Two places are enough
  // because parse_object_after looks at most two tokens past a name and gives back no more than it
  // took.
  Token pushed[2];
  int pushed_count = 0;
  Refusal* why = nullptr;
};

// Where `at` lies in the file: its line in a text file, its byte offset in a binary one.
std::string place(const Lexer& lx, const uint8_t* at) {
  if (lx.binary) return "byte " + std::to_string(at - lx.start);
  int line = 1;
  for (const uint8_t* q = lx.start; q < at && q < lx.end; ++q) line += *q == '\n';
  return "line " + std::to_string(line);
}

// Refuses the file for a fault at the lexer's place; returns the error token.
Token lex_error(Lexer& lx, const char* what) {
  refuse(lx.why, "%s: %s", place(lx, lx.p).c_str(), what);
  Token t;
  t.kind = TOK_ERROR;
  return t;
}

bool digit(uint8_t c) { return c >= '0' && c <= '9'; }

// A number begins with a digit, or with a sign or a point before one: the "..." of a template
// declared open and a lone "-" are punctuation.
bool starts_number(const Lexer& lx) {
  const uint8_t* q = lx.p;
  if (q < lx.end && (*q == '-' || *q == '+')) ++q;
  if (q < lx.end && *q == '.') ++q;
  return q < lx.end && digit(*q);
}

// Bytes from 0x80 up count as letters, so names in an extended character set stay whole. Digits,
// '-' and '.' belong to the set too, which is why lex_text has to try a number first.
bool text_name_char(uint8_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.' || c >= 0x80;
}

Token lex_text(Lexer& lx) {
  Token t;
  for (;;) {
    // Semicolons and commas are dropped like blanks, so "3;0,1,2;" reaches the parser as the plain
    // numbers 3, 0, 1, 2. The structure is recovered later from the counts among them.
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
    const uint8_t* open = lx.p - 1;
    while (lx.p < lx.end && *lx.p != close) ++lx.p;
    if (lx.p >= lx.end) {
      // Back to the opening character, so that the refusal names the line where the string or guid
      // began and not the last line of the file.
      lx.p = open;
      return lex_error(lx, c == '"' ? "string without its closing quote" : "<guid> without its '>'");
    }
    ++lx.p;
    t.kind = c == '"' ? TOK_STRING : TOK_GUID;
    return t;
  }
  if (starts_number(lx)) {
    const uint8_t* begin = lx.p;
    char buffer[64];
    size_t n = 0;
    // The digits are copied because the file bytes need not end in the zero that strtod relies on;
    // one byte of the buffer is kept for it.
    while (lx.p < lx.end && n < sizeof buffer - 1 &&
           ((*lx.p >= '0' && *lx.p <= '9') || *lx.p == '-' || *lx.p == '+' || *lx.p == '.' ||
            *lx.p == 'e' || *lx.p == 'E'))
      buffer[n++] = static_cast<char>(*lx.p++);
    buffer[n] = 0;
    char* stop = nullptr;
    t.number = strtod(buffer, &stop);
    if (stop == buffer) {
      lx.p = begin;
      return lex_error(lx, ("bad number '" + std::string(buffer) + "'").c_str());
    }
    t.kind = TOK_NUMBER;
    return t;
  }
  if (text_name_char(c)) {
    while (lx.p < lx.end && text_name_char(*lx.p)) {
      if (t.text.size() >= MAX_NAME) return lex_error(lx, "name longer than 256 characters");
      t.text.push_back(static_cast<char>(*lx.p++));
    }
    t.kind = TOK_NAME;
    return t;
  }
  ++lx.p;
  t.kind = TOK_OTHER;
  return t;
}

// Puts a little-endian value together byte by byte, so the machine's byte order and the alignment
// of lx.p do not matter. On false nothing has been consumed.
bool take_u32(Lexer& lx, uint32_t* v) {
  if (lx.end - lx.p < 4) return false;
  *v = static_cast<uint32_t>(lx.p[0]) | static_cast<uint32_t>(lx.p[1]) << 8 |
       static_cast<uint32_t>(lx.p[2]) << 16 | static_cast<uint32_t>(lx.p[3]) << 24;
  lx.p += 4;
  return true;
}

Token lex_binary(Lexer& lx) {
  Token t;
  // Inside a list the bytes are bare numbers without token codes, so this test has to come before
  // a code is read. Even skip_block draws the numbers out one by one, which keeps the lexer in
  // step with the file.
  if (lx.list_left > 0) {
    --lx.list_left;
    if (lx.list_floats && lx.float_bytes == 8) {
      if (lx.end - lx.p < 8) return lex_error(lx, "number list cut short");
      double d;
      memcpy(&d, lx.p, 8);
      lx.p += 8;
      t.number = d;
    } else {
      uint32_t v;
      if (!take_u32(lx, &v)) return lex_error(lx, "number list cut short");
      if (lx.list_floats) {
        float f;
        memcpy(&f, &v, 4);
        t.number = f;
      } else {
        t.number = v;
      }
    }
    t.kind = TOK_NUMBER;  // not-a-number and infinities too: counts are checked where they are read
    return t;
  }
  if (lx.p >= lx.end) return t;
  if (lx.end - lx.p < 2) return lex_error(lx, "token cut short");
  const uint8_t* token_at = lx.p;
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
      // Only the head of the list is read here. The TOK_OTHER below makes next_token ask again,
      // and that call delivers the first number; a list of 0 delivers none, and the token after it
      // follows.
      lx.list_left = n;
      lx.list_floats = code == 7;
      // A count that the rest of the file cannot hold is a lie.
      if (static_cast<uint64_t>(n) * (lx.list_floats ? lx.float_bytes : 4) >
          static_cast<uint64_t>(lx.end - lx.p)) {
        lx.p = token_at;
        return lex_error(lx, "number list claims more numbers than the file holds");
      }
      t.kind = TOK_OTHER;
      return t;
    case 10: t.kind = TOK_OPEN; return t;
    case 11: t.kind = TOK_CLOSE; return t;
    // The binary form has a code of its own for this word. Returned as a name, it lets
    // parse_object_after recognise a template the same way in both forms.
    case 31: t.kind = TOK_NAME; t.text = "template"; return t;
    default:
      // Punctuation and the type words of templates.
      if ((code >= 12 && code <= 20) || (code >= 40 && code <= 53)) {
        t.kind = TOK_OTHER;
        return t;
      }
      break;
  }
  lx.p = token_at;
  return lex_error(lx, ("broken token of code " + std::to_string(code)).c_str());
}

// Pushed-back tokens go first. Punctuation and binary list heads are dropped here, so the parser
// never meets them and one grammar serves both forms.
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
  std::string name;  // may be empty
  const uint8_t* at = nullptr;  // where the object begins, for the place a refusal names
  std::vector<float> values;  // every number of the object itself, in order
  std::vector<int> children;
};

// Bounds the recursion of parse_object_after and parse_body, and with it the stack a deeply nested
// file can use. Blocks passed over by skip_block do not count, since it keeps a counter and does
// not recurse.
constexpr int MAX_DEPTH = 64;
constexpr size_t MAX_NODES = 1 << 16;

// Objects refer to each other by index because the vector moves its elements as it grows during
// parsing, which would leave pointers stale. After parse_tree nothing is added, so child_of_type
// can return pointers.
struct Tree {
  std::vector<Node> nodes;
  std::vector<int> roots;
};

bool ends_inside(Lexer& lx) {
  return refuse(lx.why, "the file ends inside an object: a '}' is missing");
}

// Skips to the brace that closes one already opened.
bool skip_block(Lexer& lx) {
  int depth = 1;
  while (depth > 0) {
    Token t = next_token(lx);
    if (t.kind == TOK_ERROR) return false;
    if (t.kind == TOK_END) return ends_inside(lx);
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
  const uint8_t* at = lx.p;
  Token t = next_token(lx);
  if (t.kind == TOK_NAME) {
    Token u = next_token(lx);
    if (u.kind != TOK_OPEN) {
      // Not an object, so both tokens go back, the later one first, and t is handed out next. In
      // "A B C {" this drops A and then reads B as the type of an object named C.
      push_token(lx, u);
      push_token(lx, t);
      return true;
    }
  } else if (t.kind != TOK_OPEN) {
    push_token(lx, t);
    return true;
  }
  // A template only declares a layout, which this reader does not use. *out stays -1, so the
  // caller records no object, and since this comes before the limits, templates do not count
  // towards them.
  if (type.text == "template") return skip_block(lx);
  if (depth >= MAX_DEPTH)
    return refuse(lx.why, "%s: objects nested deeper than %d", place(lx, at).c_str(), MAX_DEPTH);
  if (tree.nodes.size() >= MAX_NODES)
    return refuse(lx.why, "%s: more than %zu objects", place(lx, at).c_str(), MAX_NODES);
  tree.nodes.push_back(Node());
  int index = static_cast<int>(tree.nodes.size()) - 1;
  tree.nodes[index].type = type.text;
  tree.nodes[index].name = t.kind == TOK_NAME ? t.text : "";
  tree.nodes[index].at = at;
  if (!parse_body(lx, tree, index, depth + 1)) return false;
  *out = index;
  return true;
}

bool parse_body(Lexer& lx, Tree& tree, int node, int depth) {
  for (;;) {
    Token t = next_token(lx);
    switch (t.kind) {
      case TOK_END: return ends_inside(lx);
      case TOK_ERROR: return false;
      case TOK_CLOSE: return true;
      case TOK_NUMBER:
        if (tree.nodes[node].values.size() >= XMESH_MAX_FILE / 2)
          return refuse(lx.why, "an object holds more than %zu numbers", XMESH_MAX_FILE / 2);
        // Numbers go to the innermost open object, so a material list nested in a mesh does not
        // break up the mesh's own numbers. The node is looked up afresh each time, as a nested
        // object may have moved the vector's elements.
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

// At the top level the end of the file is the normal way out, while inside an object it is a
// fault. Stray numbers, strings and closing braces between objects are passed over.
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

// Collects the triangles of all meshes while gather runs. The two vectors grow together: one
// subset entry for every three indices.
struct Builder {
  XMesh* out = nullptr;
  const Lexer* lx = nullptr;
  std::vector<uint32_t> triangle_subset;  // subset of each triangle in `triangles`
  std::vector<uint16_t> triangles;        // 3 indices per triangle, in file order
  // Counts the subsets of the meshes already finished, and so is also the offset added to the
  // materials of the mesh being read.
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
  // Written as !(f >= 0) so that not-a-number, which fails every such comparison, is refused;
  // infinity fails the limit and 3.5 the last test. The limits in use lie well below 2^24, so a
  // float holds each whole number in range exactly.
  if (!(f >= 0.0f) || f > static_cast<float>(limit) || f != std::floor(f)) return false;
  *out = static_cast<uint32_t>(f);
  return true;
}

// Refuses the file for a fault in one of its objects, named with its place in the file.
bool object_fault(const Builder& b, const Node& node, const char* format, uint32_t a = 0,
                  uint32_t c = 0) {
  char what[96];
  snprintf(what, sizeof what, format, a, c);
  const std::string name = node.name.empty() ? "" : " '" + node.name + "'";
  return refuse(b.lx->why, "%s%s (%s): %s", node.type.c_str(), name.c_str(),
                place(*b.lx, node.at).c_str(), what);
}

// Each face's material, from the mesh's material list (none: all faces in one subset).
bool read_materials(const Tree& tree, const Node& mesh, uint32_t face_count, Builder& b,
                    std::vector<uint32_t>* face_material, uint32_t* subsets) {
  face_material->assign(face_count, 0);
  *subsets = 1;
  const Node* list = child_of_type(tree, mesh, "MeshMaterialList");
  if (!list) return true;
  size_t la = 0;
  uint32_t material_count, index_count;
  if (!take_count(list->values, &la, XMESH_MAX_SUBSETS, &material_count))
    return object_fault(b, *list, "material count missing or above %u", XMESH_MAX_SUBSETS);
  if (!take_count(list->values, &la, XMESH_MAX_TRIANGLES, &index_count) ||
      list->values.size() - la < index_count)
    return object_fault(b, *list, "fewer face materials given than claimed");
  // With 4 faces and the list "2; 2; 0, 1" the faces get materials 0, 1, 1, 1. An index count of 0
  // leaves them all at 0, and entries beyond the face count are not read.
  uint32_t last = 0;
  const uint32_t materials = material_count > 0 ? material_count : 1;
  for (uint32_t f = 0; f < face_count; ++f) {
    // A shorter list leaves the remaining faces with its last material.
    if (f < index_count && (!take_count(list->values, &la, XMESH_MAX_SUBSETS, &last) ||
                            last >= materials))
      return object_fault(b, *list, "face %u names a material past the %u of the list", f,
                          materials);
    (*face_material)[f] = last;
  }
  *subsets = materials;
  return true;
}

// The mesh's vertices must already be in the output and b.subsets must not yet include this mesh:
// base is counted back from the end of the vertices, and b.subsets is the offset of its materials.
// `at` arrives just past the face count.
bool add_faces(const Node& mesh, size_t at, uint32_t face_count, uint32_t vertex_count,
               const std::vector<uint32_t>& face_material, Builder& b) {
  const std::vector<float>& v = mesh.values;
  const size_t base = b.out->vertices.size() - vertex_count;
  for (uint32_t f = 0; f < face_count; ++f) {
    uint32_t corners;
    if (!take_count(v, &at, XMESH_MAX_VERTICES, &corners) || corners < 3 || v.size() - at < corners)
      return object_fault(b, mesh, "face %u is cut short or has fewer than 3 corners", f);
    uint32_t first = 0, previous = 0;
    for (uint32_t k = 0; k < corners; ++k) {
      uint32_t index;
      if (!take_count(v, &at, XMESH_MAX_VERTICES, &index) || index >= vertex_count)
        return object_fault(b, mesh, "face %u names a vertex past the %u of the mesh", f,
                            vertex_count);
      if (k == 0) first = index;
      // From the third corner on, each corner makes a triangle with the first and the previous
      // one: corners 4, 5, 6, 7 give (4, 5, 6) and (4, 6, 7). One face can yield many triangles,
      // so the limit is tested for each of them.
      if (k >= 2) {
        if (b.triangles.size() / 3 >= XMESH_MAX_TRIANGLES)
          return object_fault(b, mesh, "more than %u triangles in the file", XMESH_MAX_TRIANGLES);
        // The casts lose nothing: add_mesh keeps the whole file to 65535 vertices, and base plus a
        // checked index stays below that total.
        b.triangles.push_back(static_cast<uint16_t>(base + first));
        b.triangles.push_back(static_cast<uint16_t>(base + previous));
        b.triangles.push_back(static_cast<uint16_t>(base + index));
        b.triangle_subset.push_back(b.subsets + face_material[f]);
      }
      previous = index;
    }
  }
  return true;
}

bool add_texture_coords(const Tree& tree, const Node& mesh, uint32_t vertex_count, Builder& b) {
  const Node* coords = child_of_type(tree, mesh, "MeshTextureCoords");
  if (!coords) return true;
  size_t ca = 0;
  uint32_t count;
  if (!take_count(coords->values, &ca, XMESH_MAX_VERTICES, &count) || count < vertex_count ||
      coords->values.size() - ca < static_cast<size_t>(count) * 2)
    return object_fault(b, *coords, "fewer texture coordinates than the %u vertices", vertex_count);
  const size_t base = b.out->vertices.size() - vertex_count;
  for (uint32_t i = 0; i < vertex_count; ++i) {
    b.out->vertices[base + i].u = coords->values[ca + 2 * i];
    b.out->vertices[base + i].v = coords->values[ca + 2 * i + 1];
  }
  return true;
}

// Reads the flat list in order: vertex count, x y z of each vertex, face count, faces. The
// vertices go out first because add_faces and add_texture_coords find theirs by counting back from
// the end. A refusal may leave part of a mesh in the output, which parse_xmesh then clears.
bool add_mesh(const Tree& tree, const Node& mesh, const Matrix& transform, Builder& b) {
  const std::vector<float>& v = mesh.values;
  size_t at = 0;
  uint32_t vertex_count, face_count;
  if (!take_count(v, &at, XMESH_MAX_VERTICES, &vertex_count))
    return v.empty() || !(v[0] > XMESH_MAX_VERTICES)
               ? object_fault(b, mesh, "no vertex count")
               : object_fault(b, mesh, "%u vertices, more than the %u a model may have",
                              static_cast<uint32_t>(std::min(v[0], 4e9f)), XMESH_MAX_VERTICES);
  const size_t base = b.out->vertices.size();
  if (base + vertex_count > XMESH_MAX_VERTICES)
    return object_fault(b, mesh, "more than %u vertices in the file", XMESH_MAX_VERTICES);
  if (v.size() - at < static_cast<size_t>(vertex_count) * 3)
    return object_fault(b, mesh, "fewer vertices given than the %u claimed", vertex_count);
  for (uint32_t i = 0; i < vertex_count; ++i, at += 3) {
    float x = v[at], y = v[at + 1], z = v[at + 2];
    const float* m = transform.m;
    // A row vector times the matrix, with the translation in m[12] to m[14]: if m[12] is 5 and the
    // rest is the identity, (1, 2, 3) becomes (6, 2, 3).
    XMeshVertex out = {x * m[0] + y * m[4] + z * m[8] + m[12],
                       x * m[1] + y * m[5] + z * m[9] + m[13],
                       x * m[2] + y * m[6] + z * m[10] + m[14], 0.0f, 0.0f};
    b.out->vertices.push_back(out);
  }
  // A face takes two numbers at the least (its corner count and a corner), so a count the numbers
  // cannot hold is refused before anything is made for it.
  if (!take_count(v, &at, XMESH_MAX_TRIANGLES, &face_count) || (v.size() - at) / 2 < face_count)
    return object_fault(b, mesh, "face count missing, or more faces claimed than given");

  std::vector<uint32_t> face_material;
  uint32_t mesh_subsets;
  if (!read_materials(tree, mesh, face_count, b, &face_material, &mesh_subsets)) return false;
  if (b.subsets + mesh_subsets > XMESH_MAX_SUBSETS)
    return object_fault(b, mesh, "more than %u materials in the file", XMESH_MAX_SUBSETS);
  if (!add_faces(mesh, at, face_count, vertex_count, face_material, b) ||
      !add_texture_coords(tree, mesh, vertex_count, b))
    return false;
  // Raised only now, because add_faces uses the old value as its offset. After a first mesh with 2
  // materials, material 0 of the second becomes subset 2.
  b.subsets += mesh_subsets;
  return true;
}

bool frame_transform(const Tree& tree, const Node& frame, const Builder& b, Matrix* out) {
  *out = identity_matrix();
  const Node* m = child_of_type(tree, frame, "FrameTransformMatrix");
  if (!m) return true;
  if (m->values.size() < 16) return object_fault(b, *m, "fewer than 16 numbers");
  for (int i = 0; i < 16; ++i) out->m[i] = m->values[i];
  return true;
}

// Goes depth first in file order, which keeps the vertices in the order of the file. A mesh uses
// the transform handed down to it; objects of other types are passed over with everything inside
// them.
bool gather(const Tree& tree, int node, const Matrix& parent, Builder& b, int depth) {
  const Node& n = tree.nodes[node];
  if (depth > MAX_DEPTH) return object_fault(b, n, "frames nested deeper than %u", MAX_DEPTH);
  if (n.type == "Mesh") return add_mesh(tree, n, parent, b);
  if (n.type != "Frame") return true;
  Matrix local;
  if (!frame_transform(tree, n, b, &local)) return false;
  // local stands first, so a point goes from the frame's space into its parent's. If local shifts
  // x by 1 and parent doubles it, x = 0 ends at 2; the other order would give 1.
  Matrix combined = multiply(local, parent);
  for (int c : n.children)
    if (!gather(tree, c, combined, b, depth + 1)) return false;
  return true;
}

// --- the compressed forms -------------------------------------------------------------------------

// After the 16-byte header: the size of the whole file once decompressed (header included), then
// blocks of (uncompressed size u16, compressed size u16, "CK", deflate data); each block may refer
// back into the output of the blocks before it, up to 32 KB.
bool inflate_blocks(const uint8_t* data, size_t size, std::vector<uint8_t>* out, Refusal* why) {
  if (size < 20) return refuse(why, "compressed .x file cut short");
  uint32_t total = data[16] | data[17] << 8 | data[18] << 16 | static_cast<uint32_t>(data[19]) << 24;
  if (total < 16 || total > XMESH_MAX_FILE)
    return refuse(why, "compressed .x file of %u bytes once inflated (at most %zu MB)", total,
                  XMESH_MAX_FILE >> 20);
  // The header is copied in front so that the result is laid out like an uncompressed file and the
  // lexer can start at byte 16 in either case.
  out->assign(data, data + 16);
  out->reserve(total);
  size_t at = 20;
  // A block that claims no output is refused below, so each turn brings the output nearer to total
  // and the loop must end.
  for (int block = 1; out->size() < total; ++block) {
    if (size - at < 4) return refuse(why, "compressed .x file cut short in block %d", block);
    uint32_t plain = data[at] | data[at + 1] << 8;
    uint32_t packed = data[at + 2] | data[at + 3] << 8;
    at += 4;
    if (packed < 2 || size - at < packed || data[at] != 'C' || data[at + 1] != 'K' || plain == 0 ||
        out->size() + plain > total)
      return refuse(why, "compressed .x file: block %d does not fit the file", block);
    z_stream z = {};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return refuse(why, "out of memory");
    // Each block is a deflate stream of its own, so earlier output has to be given to zlib as a
    // dictionary. The 16 header bytes are left out because they were never compressed: with 40000
    // bytes in out, 39984 are history and the last 32768 of them are used.
    size_t history = out->size() - 16 > 32768 ? 32768 : out->size() - 16;
    bool ok = history == 0 || inflateSetDictionary(&z, out->data() + out->size() - history,
                                                   static_cast<uInt>(history)) == Z_OK;
    size_t start = out->size();
    out->resize(start + plain);
    z.next_in = const_cast<Bytef*>(data + at + 2);
    z.avail_in = packed - 2;
    z.next_out = out->data() + start;
    z.avail_out = plain;
    int r = ok ? inflate(&z, Z_FINISH) : Z_DATA_ERROR;
    // What decides is that the claimed size was filled exactly. Z_BUF_ERROR is let through because
    // zlib can also return it when the output is full before the end of the stream has been seen.
    ok = (r == Z_STREAM_END || r == Z_OK || r == Z_BUF_ERROR) && z.avail_out == 0;
    inflateEnd(&z);
    if (!ok) return refuse(why, "compressed .x file: block %d does not inflate", block);
    at += packed;
  }
  return true;
}

// One subset per material, in material order; faces keep their file order inside a subset.
void group_by_subset(const Builder& b, XMesh* out) {
  out->subset_count = b.subsets;
  out->subset_first.assign(b.subsets, 0);
  out->subset_length.assign(b.subsets, 0);
  // A counting sort: lengths, then starts as running sums, then each triangle into the next free
  // place of its subset. Triangles of subsets 1, 0, 1 give lengths 3, 6 and starts 0, 3, and land
  // at 3, 0 and 6. A material that no face uses keeps a length of 0.
  for (uint32_t s : b.triangle_subset) out->subset_length[s] += 3;
  for (int s = 1; s < b.subsets; ++s)
    out->subset_first[s] = out->subset_first[s - 1] + out->subset_length[s - 1];
  out->indices.resize(b.triangles.size());
  std::vector<int> next(out->subset_first);
  for (size_t t = 0; t < b.triangle_subset.size(); ++t) {
    memcpy(&out->indices[next[b.triangle_subset[t]]], &b.triangles[3 * t], 3 * sizeof(uint16_t));
    next[b.triangle_subset[t]] += 3;
  }
}

bool parse_file(const uint8_t* data, size_t size, XMesh* out, Refusal* why) {
  if (!data || size < 16 || memcmp(data, "xof ", 4) != 0)
    return refuse(why, "not a .x file: no \"xof \" header");
  if (size > XMESH_MAX_FILE) return refuse(why, "file larger than %zu MB", XMESH_MAX_FILE >> 20);
  char format[5] = {0}, floats[5] = {0};
  memcpy(format, data + 8, 4);
  memcpy(floats, data + 12, 4);
  // Either tag may be quoted in a refusal, so unprintable bytes become '?'. No accepted tag
  // contains one, so this cannot make an unknown tag pass.
  for (char* c : {format, floats})
    for (int i = 0; i < 4; ++i)
      if (c[i] < 0x20 || c[i] > 0x7e) c[i] = '?';
  int float_bytes = strcmp(floats, "0064") == 0 ? 8 : 4;
  if (float_bytes == 4 && strcmp(floats, "0032") != 0)
    return refuse(why, "unknown .x float size '%s'", floats);

  // Declared outside the branch that fills it, because the lexer and the tree's nodes go on
  // pointing into it until the function returns.
  std::vector<uint8_t> inflated;
  bool binary;
  if (strcmp(format, "txt ") == 0 || strcmp(format, "bin ") == 0) {
    binary = format[0] == 'b';
  } else if (strcmp(format, "tzip") == 0 || strcmp(format, "bzip") == 0) {
    if (!inflate_blocks(data, size, &inflated, why)) return false;
    binary = format[0] == 'b';
    data = inflated.data();
    size = inflated.size();
  } else {
    return refuse(why, "unknown .x format '%s'", format);
  }

  Lexer lx;
  lx.start = data;
  lx.p = data + 16;
  lx.end = data + size;
  lx.binary = binary;
  lx.float_bytes = float_bytes;
  lx.why = why;
  Tree tree;
  if (!parse_tree(lx, tree)) return false;

  Builder b;
  b.out = out;
  b.lx = &lx;
  for (int root : tree.roots)
    if (!gather(tree, root, identity_matrix(), b, 0)) return false;
  if (out->vertices.empty() || b.triangles.empty()) return refuse(why, "no mesh with triangles");
  group_by_subset(b, out);
  return true;
}

}  // namespace

// Cleared first because gather appends to what is there, and again on failure because vertices may
// already have been written. The caller's earlier mesh is lost in both cases.
bool parse_xmesh(const uint8_t* data, size_t size, XMesh* out, Refusal* why) {
  *out = XMesh();
  if (parse_file(data, size, out, why)) return true;
  *out = XMesh();
  return false;
}
