#include "content_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "message_text.h"
#include "render/screen_layout.h"

namespace {

// --- text -----------------------------------------------------------------------------------

// Half-width cells of a line as the game's font draws it: every byte of code page 932 text is
// one (a double-byte character is two bytes and one full-width cell); a carriage return draws
// nothing.
int cells(const std::string& line) {
  return static_cast<int>(std::count_if(line.begin(), line.end(), [](char c) { return c != '\r'; }));
}

int line_of(const std::vector<int>& lines, size_t i) { return i < lines.size() ? lines[i] : 0; }

// --- geometry -------------------------------------------------------------------------------

struct V3 {
  double x, y, z;
};
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator*(V3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double length(V3 a) { return std::sqrt(dot(a, a)); }

// Each face's corners in the block file's drawing order.
constexpr int FACE_CORNERS[6][4] = {{3, 2, 1, 0}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                    {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
const char* const FACE_NAMES[6] = {"top", "bottom", "-z side", "+x side", "+z side", "-x side"};
constexpr int VISIBLE_TEXTURES = 10;  // a face with any other texture is not drawn

struct Face {
  std::vector<V3> corners;  // distinct corners in order
  std::vector<std::pair<double, double>> uv;  // texture coordinates of those corners
  V3 normal;                // outward, unit; zero when the corners give none
  V3 centre;
  int texture;
};

V3 corner(const SourceBlock& b, int c) { return {b.x[c], b.y[c], b.z[c]}; }

V3 block_centre(const SourceBlock& b) {
  V3 s{0, 0, 0};
  for (int c = 0; c < 8; ++c) s = s + corner(b, c);
  return s * (1.0 / 8);
}

Face face_of(const SourceBlock& b, int f) {
  Face out;
  out.texture = b.face_texture[f];
  for (int k = 0; k < 4; ++k) {
    V3 p = corner(b, FACE_CORNERS[f][k]);
    if (!out.corners.empty() && length(p - out.corners.back()) <= 1e-6) continue;
    out.corners.push_back(p);
    out.uv.push_back({b.u[4 * f + k], b.v[4 * f + k]});
  }
  if (out.corners.size() > 1 && length(out.corners.front() - out.corners.back()) <= 1e-6) {
    out.corners.pop_back();
    out.uv.pop_back();
  }
  // Newell's normal: the area-weighted normal of a polygon, whatever its winding.
  V3 n{0, 0, 0}, c{0, 0, 0};
  for (size_t i = 0; i < out.corners.size(); ++i) {
    V3 a = out.corners[i], d = out.corners[(i + 1) % out.corners.size()];
    n = n + cross(a, d);
    c = c + a;
  }
  out.centre = out.corners.empty() ? c : c * (1.0 / out.corners.size());
  double len = length(n);
  out.normal = len > 1e-9 ? n * (1.0 / len) : V3{0, 0, 0};
  if (dot(out.normal, out.centre - block_centre(b)) < 0) out.normal = out.normal * -1;
  return out;
}

// A block with a face that gives no normal is never solid in the game.
bool solid(const SourceBlock& b) {
  for (int f = 0; f < 6; ++f)
    if (length(face_of(b, f).normal) == 0) return false;
  return true;
}

struct V2 {
  double u, v;
};

double area(const std::vector<V2>& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const V2 &s = p[i], &t = p[(i + 1) % p.size()];
    a += s.u * t.v - t.u * s.v;
  }
  return a / 2;
}

// The part of polygon `p` inside the convex, counter-clockwise polygon `clip`.
std::vector<V2> clip_polygon(std::vector<V2> p, const std::vector<V2>& clip) {
  for (size_t i = 0; i < clip.size() && !p.empty(); ++i) {
    V2 a = clip[i], b = clip[(i + 1) % clip.size()];
    auto side = [&](V2 q) { return (b.u - a.u) * (q.v - a.v) - (b.v - a.v) * (q.u - a.u); };
    std::vector<V2> out;
    for (size_t k = 0; k < p.size(); ++k) {
      V2 s = p[k], e = p[(k + 1) % p.size()];
      double ds = side(s), de = side(e);
      if (ds >= 0) out.push_back(s);
      if ((ds >= 0) != (de >= 0)) {
        double t = ds / (ds - de);
        out.push_back({s.u + t * (e.u - s.u), s.v + t * (e.v - s.v)});
      }
    }
    p = out;
  }
  return p;
}

std::vector<V2> in_plane(const Face& f, V3 u, V3 v) {
  std::vector<V2> out;
  for (const V3& c : f.corners) out.push_back({dot(c, u), dot(c, v)});
  if (area(out) < 0) std::reverse(out.begin(), out.end());
  return out;
}

// Square file units two faces of one plane have in common.
double shared_area(const Face& a, const Face& b) {
  V3 n = a.normal;
  V3 helper = std::fabs(n.y) < 0.9 ? V3{0, 1, 0} : V3{1, 0, 0};
  V3 u = cross(helper, n);
  u = u * (1.0 / length(u));
  V3 v = cross(n, u);
  return std::fabs(area(clip_polygon(in_plane(a, u, v), in_plane(b, u, v))));
}

// Whether two faces of one plane draw the very same picture where they overlap: the same texture
// laid on with the same coordinates (as forge lays them on boxes, from the position). Such a pair
// shows no flicker, whichever of the two is drawn last: a wall run into another of its kind.
bool same_picture(const Face& a, const Face& b) {
  if (a.texture != b.texture || a.corners.size() < 3) return false;
  V3 n = a.normal;
  V3 helper = std::fabs(n.y) < 0.9 ? V3{0, 1, 0} : V3{1, 0, 0};
  V3 u = cross(helper, n);
  u = u * (1.0 / length(u));
  V3 v = cross(n, u);
  // The affine map from the plane to texture coordinates, through three corners of a.
  double px[3], py[3];
  for (int k = 0; k < 3; ++k) px[k] = dot(a.corners[k], u), py[k] = dot(a.corners[k], v);
  double det = (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]);
  if (std::fabs(det) < 1e-9) return false;
  auto map_at = [&](const V3& p, int which) {
    double x = dot(p, u) - px[0], y = dot(p, v) - py[0];
    double s = (x * (py[2] - py[0]) - (px[2] - px[0]) * y) / det;
    double t = ((px[1] - px[0]) * y - x * (py[1] - py[0])) / det;
    auto c = [&](int k) { return which ? a.uv[k].second : a.uv[k].first; };
    return c(0) + s * (c(1) - c(0)) + t * (c(2) - c(0));
  };
  for (size_t k = 0; k < b.corners.size(); ++k)
    if (std::fabs(map_at(b.corners[k], 0) - b.uv[k].first) > 1e-3 ||
        std::fabs(map_at(b.corners[k], 1) - b.uv[k].second) > 1e-3)
      return false;
  return true;
}

constexpr double SAME_DIRECTION = 0.9999;  // cosine
constexpr double SAME_PLANE = 0.05;         // file units apart
constexpr double OVERLAP_AREA = 1.0;        // square file units; less is rounding at an edge

std::string where(const SourceBlock& b, size_t index) {
  return b.line ? "the block at line " + std::to_string(b.line) : "block " + std::to_string(index);
}

// Where the segment from a to b first enters the block, as a fraction of the way; negative when
// it does not.
double entry_along(const SourceBlock& block, V3 a, V3 b) {
  double enter = 0, leave = 1;
  for (int f = 0; f < 6; ++f) {
    Face face = face_of(block, f);
    double start = dot(face.normal, a - face.centre), along = dot(face.normal, b - a);
    if (std::fabs(along) < 1e-12) {
      if (start > 0) return -1;
      continue;
    }
    double t = -start / along;
    if (along < 0) enter = std::max(enter, t);
    else leave = std::min(leave, t);
    if (enter > leave) return -1;
  }
  return enter;
}

constexpr float EYES_ABOVE_POINT = 18.0f;  // a character point lies 1 above the floor, eyes at 19
constexpr int PLAYER_TAG = 0;

}  // namespace

std::vector<ContentFault> check_texts_fit(const PointSource& mission) {
  std::vector<ContentFault> out;
  size_t shown = mission.briefing.size();
  while (shown > 0 && cells(mission.briefing[shown - 1]) == 0) --shown;
  if (shown > static_cast<size_t>(BRIEFING_LINES))
    out.push_back({line_of(mission.briefing_lines, BRIEFING_LINES),
                   message_text("the briefing has %zu lines and runs into \"LEFT CLICK TO BEGIN\": "
                          "%d fit above it",
                          shown, BRIEFING_LINES)});
  for (size_t i = 0; i < shown; ++i)
    if (cells(mission.briefing[i]) > BRIEFING_COLUMNS)
      out.push_back({line_of(mission.briefing_lines, i),
                     message_text("this briefing line is %d characters wide and runs past the panel: "
                            "%d fit (a full-width character counts two)",
                            cells(mission.briefing[i]), BRIEFING_COLUMNS)});
  for (size_t i = 0; i < mission.messages.size(); ++i)
    if (cells(mission.messages[i]) > CAPTION_COLUMNS)
      out.push_back({line_of(mission.message_lines, i),
                     message_text("this message is %d characters wide and runs off the picture as a "
                            "caption: %d fit",
                            cells(mission.messages[i]), CAPTION_COLUMNS)});
  return out;
}

std::vector<ContentFault> check_list_name_fits(const std::string& name, int line) {
  if (static_cast<int>(name.size()) <= LIST_NAME_CHARS) return {};
  return {{line, message_text("the list name is %zu characters long and runs under the scroll bar: "
                        "%d fit",
                        name.size(), LIST_NAME_CHARS)}};
}

std::vector<ContentFault> check_faces_apart(const BlockSource& map) {
  std::vector<ContentFault> out;
  std::vector<std::vector<Face>> faces(map.blocks.size());
  for (size_t i = 0; i < map.blocks.size(); ++i)
    for (int f = 0; f < 6; ++f) faces[i].push_back(face_of(map.blocks[i], f));
  // Nobody is ever below the lowest point of the map, so faces looking down from there are
  // never seen.
  double lowest = 0;
  for (size_t i = 0; i < map.blocks.size(); ++i)
    for (int c = 0; c < 8; ++c) lowest = i || c ? std::min(lowest, double(map.blocks[i].y[c])) : map.blocks[i].y[c];
  auto underside = [&](const Face& f) {
    if (f.normal.y > -SAME_DIRECTION) return false;
    for (const V3& c : f.corners)
      if (c.y > lowest + SAME_PLANE) return false;
    return true;
  };
  auto drawn = [&](size_t i, int f) {
    int t = map.blocks[i].face_texture[f];
    return t >= 0 && t < VISIBLE_TEXTURES && faces[i][f].corners.size() >= 3 &&
           length(faces[i][f].normal) > 0;
  };
  // A face lying wholly on a face of another block that looks back at it (a box standing on the
  // ground, its bottom on the ground's top) is never seen either.
  auto covered = [&](size_t i, int f) {
    const Face& a = faces[i][f];
    double whole = shared_area(a, a);
    for (size_t j = 0; j < map.blocks.size(); ++j)
      for (int g = 0; g < 6 && j != i; ++g) {
        const Face& b = faces[j][g];
        if (b.corners.size() < 3 || dot(a.normal, b.normal) > -SAME_DIRECTION ||
            std::fabs(dot(a.normal, b.centre - a.centre)) > SAME_PLANE)
          continue;
        if (shared_area(a, b) >= whole - OVERLAP_AREA) return true;
      }
    return false;
  };
  std::vector<std::vector<bool>> seen(map.blocks.size(), std::vector<bool>(6));
  for (size_t i = 0; i < map.blocks.size(); ++i)
    for (int f = 0; f < 6; ++f) seen[i][f] = drawn(i, f) && !underside(faces[i][f]) && !covered(i, f);
  auto visible = [&](size_t i, int f) { return static_cast<bool>(seen[i][f]); };
  for (size_t j = 0; j < map.blocks.size(); ++j)
    for (int g = 0; g < 6; ++g) {
      if (!visible(j, g)) continue;
      for (size_t i = 0; i < j; ++i)
        for (int f = 0; f < 6; ++f) {
          const Face &a = faces[i][f], &b = faces[j][g];
          if (!visible(i, f) || dot(a.normal, b.normal) < SAME_DIRECTION ||
              std::fabs(dot(a.normal, b.centre - a.centre)) > SAME_PLANE)
            continue;
          double shared = shared_area(a, b);
          if (shared <= OVERLAP_AREA || same_picture(a, b)) continue;
          out.push_back({map.blocks[j].line,
                         "the " + std::string(FACE_NAMES[g]) + " face lies in the plane of the " +
                             FACE_NAMES[f] + " face of " + where(map.blocks[i], i) +
                             message_text(", faces the same way and overlaps it by %.0f square units: "
                                    "the picture flickers between them",
                                    shared)});
        }
    }
  return out;
}

std::vector<ContentFault> check_player_view(const BlockSource& map, const PointSource& mission) {
  std::vector<ContentFault> out;
  for (const SourcePoint& p : mission.points) {
    if ((p.kind != 1 && p.kind != 6) || p.tag != PLAYER_TAG) continue;
    V3 eyes{p.x, p.y + EYES_ABOVE_POINT, p.z};
    V3 ahead = eyes + V3{std::sin(p.yaw), 0, std::cos(p.yaw)} * PLAYER_VIEW_CLEARANCE;
    double nearest = 2;
    size_t block = 0;
    for (size_t i = 0; i < map.blocks.size(); ++i) {
      if (!solid(map.blocks[i])) continue;
      double t = entry_along(map.blocks[i], eyes, ahead);
      if (t >= 0 && t < nearest) nearest = t, block = i;
    }
    if (nearest <= 1)
      out.push_back({p.line, message_text("the player starts facing a solid face %.0f units ahead at "
                                    "eye height (%s); keep %.0f clear",
                                    nearest * PLAYER_VIEW_CLEARANCE,
                                    where(map.blocks[block], block).c_str(),
                                    PLAYER_VIEW_CLEARANCE)});
  }
  return out;
}

std::string describe_faults(const std::string& file, const std::vector<ContentFault>& faults) {
  std::string out;
  for (const ContentFault& f : faults)
    out += file + ": " + (f.line ? "line " + std::to_string(f.line) + ": " : "") + f.what + "\n";
  return out;
}
