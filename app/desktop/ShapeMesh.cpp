/*
 * Builds the polygon meshes that stand for a Look's shape and finds the edges an outline needs. A
 * maker fills positions with one normal apiece, adds faces by index and calls Finish last, which
 * turns the face normals of closed shapes outward and pairs the faces that share an edge.
 * MeshesForLook picks the maker, asks the caller's chooser for a segment count and places the
 * result at the Look's offset. ClassifyEdge reads the finished edges against per-face visibility
 * flags.
 */
#include "app/desktop/ShapeMesh.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <map>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Look.h"

namespace app {

namespace {
constexpr float kTau = 6.28318530718f;
constexpr engine::Color kPoleColor{0.62f, 0.56f, 0.50f, 1.0f};  // flag poles
}  // namespace

// Needs a finished mesh and one `front` entry per face. An edge that gets neither flag lies inside
// a smooth area, between unseen faces, or inside a two-sided surface.
EdgeLine ClassifyEdge(const ShapeMesh& mesh, const MeshEdge& edge, const std::vector<char>& front) {
  EdgeLine line;
  if (mesh.twoSided) {
    // Only the rim counts here and `front` is not read, so the joints between a cloth's strips
    // make no line.
    line.silhouette = edge.face1 < 0;
  } else if (edge.face1 < 0) {
    line.silhouette = front[static_cast<std::size_t>(edge.face0)] != 0;
  } else {
    const bool f0 = front[static_cast<std::size_t>(edge.face0)] != 0;
    const bool f1 = front[static_cast<std::size_t>(edge.face1)] != 0;
    line.silhouette = f0 != f1;
    // A cylinder's rim is a crease where cap and side are both seen, because the cap is flat; two
    // neighbouring side quads are both smooth and give none.
    line.crease = f0 && f1 && !(mesh.faces[static_cast<std::size_t>(edge.face0)].smooth &&
                                mesh.faces[static_cast<std::size_t>(edge.face1)].smooth);
  }
  return line;
}

// Works on a finished mesh too, since edges and corners hold only indices. The quaternion must be
// of unit length, or positions and normals would be scaled.
void RotateMesh(ShapeMesh& mesh, const glm::quat& rotation) {
  for (glm::vec3& p : mesh.positions) p = rotation * p;
  for (glm::vec3& n : mesh.normals) n = rotation * n;
  for (MeshFace& face : mesh.faces) face.normal = rotation * face.normal;
}

void ShapeMesh::AddFace(std::initializer_list<int> indices, bool smooth) {
  AddFace(std::vector<int>(indices), smooth);
}

// The positions must already be in the mesh, because the normal is computed here. Corner order
// decides its sign, and for two-sided meshes Finish does not correct it.
void ShapeMesh::AddFace(const std::vector<int>& indices, bool smooth) {
  MeshFace face;
  face.first = static_cast<int>(corners.size());
  face.count = static_cast<int>(indices.size());
  face.smooth = smooth;
  // Newell's method: robust for any convex polygon, even with a degenerate corner at a pole.
  glm::vec3 n(0.0f);
  // For the unit square (0,0,0), (1,0,0), (1,1,0), (0,1,0) the sum is (0,0,2): twice the area,
  // pointing to the side from which the corners run counter-clockwise.
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const glm::vec3& p = positions[static_cast<std::size_t>(indices[i])];
    const glm::vec3& q = positions[static_cast<std::size_t>(indices[(i + 1) % indices.size()])];
    n += glm::vec3((p.y - q.y) * (p.z + q.z), (p.z - q.z) * (p.x + q.x), (p.x - q.x) * (p.y + q.y));
  }
  const float length = glm::length(n);
  // A face without area has no direction; a fixed normal avoids dividing by zero.
  face.normal = length > 1e-9f ? n / length : glm::vec3(0, 1, 0);
  corners.insert(corners.end(), indices.begin(), indices.end());
  faces.push_back(face);
}

void ShapeMesh::Finish() {
  edges.clear();
  if (!twoSided && !positions.empty()) {
    // Closed shapes are convex around their centre: every face normal points away from it.
    glm::vec3 centre(0.0f);
    for (const glm::vec3& p : positions) centre += p;
    centre /= static_cast<float>(positions.size());
    for (MeshFace& face : faces) {
      glm::vec3 middle(0.0f);
      for (int i = 0; i < face.count; ++i) middle += positions[static_cast<std::size_t>(corners[static_cast<std::size_t>(face.first + i)])];
      middle /= static_cast<float>(face.count);
      // Only the normal is flipped, not the corner order, so facing must be judged by the normal.
      // A dot product of zero, as for the caps of a cylinder without height, leaves the normal as
      // wound.
      if (glm::dot(face.normal, middle - centre) < 0) face.normal = -face.normal;
    }
  }
  // Maps each pair of positions, smaller index first, to its place in `edges`. Neighbouring faces
  // usually run along their shared edge in opposite directions, so 2-5 and 5-2 must give the same
  // key.
  std::map<std::pair<int, int>, std::size_t> found;
  for (std::size_t f = 0; f < faces.size(); ++f) {
    const MeshFace& face = faces[f];
    for (int i = 0; i < face.count; ++i) {
      int a = corners[static_cast<std::size_t>(face.first + i)];
      int b = corners[static_cast<std::size_t>(face.first + (i + 1) % face.count)];
      if (a == b) continue;  // a pole corner
      if (a > b) std::swap(a, b);
      auto [it, added] = found.try_emplace({a, b}, edges.size());
      if (added) {
        edges.push_back(MeshEdge{a, b, static_cast<int>(f), -1});
      } else if (edges[it->second].face1 < 0) {
        // The second face fills the free side; a further face on the same edge would be ignored.
        // Edges met once keep -1 and count as a border.
        edges[it->second].face1 = static_cast<int>(f);
      }
    }
  }
}

// Positions 0..n-1 are the bottom ring and n..2n-1 the top ring, both starting at +x and turning
// towards +z.
ShapeMesh MakeCylinder(float radiusX, float radiusZ, float height, int segments) {
  ShapeMesh mesh;
  const int n = std::max(segments, 3);
  const float half = height * 0.5f;
  for (int ring = 0; ring < 2; ++ring) {
    for (int i = 0; i < n; ++i) {
      const float a = kTau * static_cast<float>(i) / static_cast<float>(n);
      mesh.positions.emplace_back(std::cos(a) * radiusX, ring == 0 ? -half : half, std::sin(a) * radiusZ);
      // The normal of an ellipse is not its radius direction: with radii 2 and 1 at 45 degrees it
      // is about (0.45, 0, 0.89). The lower bound keeps a zero radius from dividing by zero.
      mesh.normals.push_back(glm::normalize(glm::vec3(std::cos(a) / std::max(radiusX, 1e-4f), 0,
                                                      std::sin(a) / std::max(radiusZ, 1e-4f))));
    }
  }
  std::vector<int> top;
  std::vector<int> bottom;
  // The top runs backwards and the bottom forwards, so each is counter-clockwise seen from
  // outside.
  for (int i = n - 1; i >= 0; --i) top.push_back(n + i);
  for (int i = 0; i < n; ++i) bottom.push_back(i);
  mesh.AddFace(top, false);
  mesh.AddFace(bottom, false);
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    // The last quad wraps to the start: with n = 8 and i = 7 it is 7, 15, 8, 0.
    mesh.AddFace({i, n + i, n + j, j}, true);
  }
  mesh.Finish();
  return mesh;
}

ShapeMesh MakeBox(glm::vec3 size) {
  ShapeMesh mesh;
  const glm::vec3 h = size * 0.5f;
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of the index pick the sides in x, y and z: corner 5 is +x, -y, +z. The face
    // lists below depend on this numbering.
    mesh.positions.emplace_back((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    mesh.normals.push_back(glm::normalize(mesh.positions.back()));
  }
  // Counter-clockwise seen from outside, so the computed normals point out.
  mesh.AddFace({0, 4, 6, 2}, false);  // -x
  mesh.AddFace({1, 3, 7, 5}, false);  // +x
  mesh.AddFace({0, 1, 5, 4}, false);  // -y
  mesh.AddFace({2, 6, 7, 3}, false);  // +y
  mesh.AddFace({0, 2, 3, 1}, false);  // -z
  mesh.AddFace({4, 5, 7, 6}, false);  // +z
  mesh.Finish();
  return mesh;
}

namespace {

/// A sphere-like grid: rings of positions from the top pole to the bottom pole, with `place` giving each
/// position and normal from the ring's latitude. Rings listed twice (a capsule's equator) make side quads.
template <class Place>
ShapeMesh MakeGrid(int segments, const std::vector<float>& latitudes, Place place) {
  // Needs at least three latitudes, two poles and a ring between them; both callers supply that
  // many.
  ShapeMesh mesh;
  const int n = std::max(segments, 3);
  const int rings = static_cast<int>(latitudes.size());
  // Poles are one position each; the other rings have n.
  mesh.positions.emplace_back();
  mesh.normals.emplace_back();
  place(0, latitudes.front(), 0.0f, mesh.positions.back(), mesh.normals.back());
  for (int r = 1; r + 1 < rings; ++r) {
    for (int i = 0; i < n; ++i) {
      const float a = kTau * static_cast<float>(i) / static_cast<float>(n);
      mesh.positions.emplace_back();
      mesh.normals.emplace_back();
      place(r, latitudes[static_cast<std::size_t>(r)], a, mesh.positions.back(), mesh.normals.back());
    }
  }
  mesh.positions.emplace_back();
  mesh.normals.emplace_back();
  place(rings - 1, latitudes.back(), 0.0f, mesh.positions.back(), mesh.normals.back());
  const int bottomPole = static_cast<int>(mesh.positions.size()) - 1;
  // Index of a ring's position after the top pole, wrapping round: with n = 10, at(2, 10) is 11,
  // the same as at(2, 0), so the seam shares positions.
  const auto at = [n](int ring, int i) { return 1 + (ring - 1) * n + ((i % n) + n) % n; };
  for (int i = 0; i < n; ++i) mesh.AddFace({0, at(1, i + 1), at(1, i)}, true);
  // Quads join only the rings between the poles; with three latitudes there are none and the two
  // triangle fans meet directly.
  for (int r = 1; r + 2 < rings; ++r) {
    for (int i = 0; i < n; ++i) mesh.AddFace({at(r, i), at(r, i + 1), at(r + 1, i + 1), at(r + 1, i)}, true);
  }
  for (int i = 0; i < n; ++i) mesh.AddFace({bottomPole, at(rings - 2, i), at(rings - 2, i + 1)}, true);
  mesh.Finish();
  return mesh;
}

}  // namespace

ShapeMesh MakeSphere(glm::vec3 diameters, int segments, int rings) {
  // The lower bound keeps a flattened sphere from dividing by zero in its normals.
  const glm::vec3 radii = glm::max(diameters * 0.5f, glm::vec3(1e-4f));
  std::vector<float> latitudes;
  const int count = std::max(rings, 2);
  // Both ends are included, so six rings give seven latitudes, 30 degrees apart.
  for (int r = 0; r <= count; ++r) latitudes.push_back(kTau * 0.5f * static_cast<float>(r) / static_cast<float>(count));
  return MakeGrid(segments, latitudes, [&](int, float lat, float a, glm::vec3& p, glm::vec3& normal) {
    const glm::vec3 unit(std::sin(lat) * std::cos(a), std::cos(lat), std::sin(lat) * std::sin(a));
    p = unit * radii;
    // Dividing by the radii tilts the normal as a stretched surface needs; for equal radii it is
    // just `unit`.
    normal = glm::normalize(unit / radii);
  });
}

ShapeMesh MakeCapsule(float radius, float height, int segments, int rings) {
  const float r = std::max(radius, 1e-4f);
  // Radius 0.5 and height 2 give 0.5; with the cap's radius the top lies at 1, half the height.
  const float straight = std::max(height - 2.0f * r, 0.0f) * 0.5f;  // half the cylinder between the caps
  const int capRings = std::max(rings / 2, 2);
  // No straight part: two equators in one place would make faces without area.
  if (straight <= 1e-5f) return MakeSphere(glm::vec3(2.0f * r), segments, 2 * capRings);
  std::vector<float> latitudes;
  std::vector<float> shift;
  for (int i = 0; i <= capRings; ++i) {
    latitudes.push_back(kTau * 0.25f * static_cast<float>(i) / static_cast<float>(capRings));
    shift.push_back(straight);
  }
  // The equator is listed again, now shifted down. With three cap rings the latitudes are 0, 30,
  // 60, 90, 90, 120, 150, 180 degrees, and the quads between the two 90s form the straight side.
  // `shift` must stay in step with `latitudes`.
  for (int i = 0; i <= capRings; ++i) {
    latitudes.push_back(kTau * 0.25f * (1.0f + static_cast<float>(i) / static_cast<float>(capRings)));
    shift.push_back(-straight);
  }
  return MakeGrid(segments, latitudes, [&](int ring, float lat, float a, glm::vec3& p, glm::vec3& normal) {
    const glm::vec3 unit(std::sin(lat) * std::cos(a), std::cos(lat), std::sin(lat) * std::sin(a));
    p = unit * r + glm::vec3(0, shift[static_cast<std::size_t>(ring)], 0);
    normal = unit;
  });
}

ShapeMesh MakeRing(float radiusX, float radiusZ, float width, int segments) {
  ShapeMesh mesh;
  mesh.twoSided = true;
  const int n = std::max(segments, 3);
  // A width beyond the radius closes the hole instead of turning the band inside out.
  const float innerX = std::max(radiusX - width, 0.0f);
  const float innerZ = std::max(radiusZ - width, 0.0f);
  for (int i = 0; i < n; ++i) {
    const float a = kTau * static_cast<float>(i) / static_cast<float>(n);
    mesh.positions.emplace_back(std::cos(a) * radiusX, 0, std::sin(a) * radiusZ);
    mesh.positions.emplace_back(std::cos(a) * innerX, 0, std::sin(a) * innerZ);
    mesh.normals.emplace_back(0, 1, 0);
    mesh.normals.emplace_back(0, 1, 0);
  }
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    // Even indices are outer, odd ones inner; this order makes the face normals point to +y.
    mesh.AddFace({2 * i, 2 * i + 1, 2 * j + 1, 2 * j}, false);
  }
  mesh.Finish();
  return mesh;
}

ShapeMesh MakeCloth(float width, float height) {
  ShapeMesh mesh;
  mesh.twoSided = true;
  constexpr int kStrips = 4;
  for (int i = 0; i <= kStrips; ++i) {
    const float u = static_cast<float>(i) / kStrips;
    // A gentle wave, growing away from the pole.
    const float z = std::sin(u * kTau * 0.75f) * 0.12f * width * u;
    mesh.positions.emplace_back(u * width, 0, z);
    mesh.positions.emplace_back(u * width, -height, z);
    mesh.normals.emplace_back(0, 0, -1);
    mesh.normals.emplace_back(0, 0, -1);
  }
  for (int i = 0; i < kStrips; ++i) mesh.AddFace({2 * i, 2 * i + 2, 2 * i + 3, 2 * i + 1}, false);
  mesh.Finish();
  return mesh;
}

// Sizes below zero count as zero, and a shape value not listed here gives an empty list.
std::vector<LookMesh> MeshesForLook(const engine::Look& look, const SegmentChooser& segments) {
  using engine::LookShape;
  const glm::vec3 s = glm::max(look.size, glm::vec3(0.0f));
  const glm::vec3 c = look.offset;
  std::vector<LookMesh> meshes;
  switch (look.shape) {
    case LookShape::Disc:
      meshes.push_back({MakeCylinder(s.x * 0.5f, s.z * 0.5f, s.y, segments(c, std::max(s.x, s.z) * 0.5f, 12, 64)), c,
                        look.color});
      break;
    case LookShape::Box:
      meshes.push_back({MakeBox(s), c, look.color});
      break;
    case LookShape::Sphere: {
      const int round = segments(c, std::max({s.x, s.y, s.z}) * 0.5f, 10, 28);
      // Half as many rings as segments, but at least six: 10 segments give 6 rings, 28 give 14.
      meshes.push_back({MakeSphere(s, round, std::max(round / 2, 6)), c, look.color});
      break;
    }
    case LookShape::Capsule: {
      const int round = segments(c, s.x * 0.5f, 10, 24);
      meshes.push_back({MakeCapsule(s.x * 0.5f, s.y, round, std::max(round / 2, 6)), c, look.color});
      break;
    }
    case LookShape::Ring:
      // Here s.y is the width of the band, not a height.
      meshes.push_back({MakeRing(s.x * 0.5f, s.z * 0.5f, s.y, segments(c, std::max(s.x, s.z) * 0.5f, 16, 72)), c,
                        look.color});
      break;
    case LookShape::Flag: {
      // The pole's radius is 2.5% of its height within limits: height 2 gives 0.05, height 10 is
      // held at 0.1.
      const float pole = std::clamp(s.y * 0.025f, 0.025f, 0.1f);
      meshes.push_back({MakeCylinder(pole, pole, s.y, 8), c, kPoleColor});
      // s.x and s.z are the cloth's width and drop. For height 2 it starts at x = 0.05, the pole's
      // surface, and hangs from y = 0.95, just under the tip.
      meshes.push_back({MakeCloth(s.x, s.z), c + glm::vec3(pole, s.y * 0.5f - pole, 0), look.color});
      break;
    }
    case LookShape::Coin: {
      ShapeMesh coin = MakeCylinder(s.x * 0.5f, s.x * 0.5f, s.z, segments(c, s.x * 0.5f, 12, 32));
      // The cylinder's axis turned from up to the object's forward axis.
      RotateMesh(coin, glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
      meshes.push_back({std::move(coin), c, look.color});
      break;
    }
  }
  return meshes;
}

}  // namespace app
