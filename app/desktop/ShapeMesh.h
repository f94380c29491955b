// Small convex meshes for the shapes a Look names, built in the shape's own units around its centre.
#pragma once

#include <functional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/math/Color.h"

namespace engine {
class Look;
}

namespace app {

/// One face: a convex polygon of mesh positions.
struct MeshFace {
  int first = 0;                 // first entry in ShapeMesh::corners
  int count = 0;                 // corners, at least 3
  glm::vec3 normal{0, 1, 0};     // outward, for flat shading and facing
  bool smooth = false;           // shaded with the per-position normals
};

/// An edge between two faces (face1 is -1 on the border of an open surface).
struct MeshEdge {
  int a = 0;       // position index
  int b = 0;       // position index
  int face0 = 0;   // face on one side
  int face1 = -1;  // face on the other side, -1 when none
};

/// Positions are shared between faces, so edges know both their faces and silhouettes can be found.
/// Closed meshes are convex: drawing only the faces that face the camera needs no sorting.
struct ShapeMesh {
  std::vector<glm::vec3> positions;  // shape units, around the shape's centre
  std::vector<glm::vec3> normals;    // per position, for smooth faces
  std::vector<int> corners;          // face corners, indices into positions
  std::vector<MeshFace> faces;       // convex polygons
  std::vector<MeshEdge> edges;       // filled by Finish
  bool twoSided = false;             // an open surface drawn from both sides (rings, cloth)

  /// Adds a face over the given positions; a flat face's normal is computed from its corners.
  void AddFace(std::initializer_list<int> indices, bool smooth);
  void AddFace(const std::vector<int>& indices, bool smooth);
  /// Finds the edges; call once after the last face.
  void Finish();
};

/// An upright cylinder, y from -height/2 to +height/2, flat caps and smooth sides.
[[nodiscard]] ShapeMesh MakeCylinder(float radiusX, float radiusZ, float height, int segments);
[[nodiscard]] ShapeMesh MakeBox(glm::vec3 size);
/// An ellipsoid of the given diameters.
[[nodiscard]] ShapeMesh MakeSphere(glm::vec3 diameters, int segments, int rings);
/// Upright: round caps of the radius, the full height cap to cap (at least the diameter).
[[nodiscard]] ShapeMesh MakeCapsule(float radius, float height, int segments, int rings);
/// A flat band at y = 0 between the outer radii and the outer radii less the width.
[[nodiscard]] ShapeMesh MakeRing(float radiusX, float radiusZ, float width, int segments);
/// A waving cloth hanging from its top edge at y = 0, from x = 0 to width, down to -height.
[[nodiscard]] ShapeMesh MakeCloth(float width, float height);

/// How an edge is drawn, given which faces face the viewer (`front`, one flag per face).
struct EdgeLine {
  bool silhouette = false;  // between a face the viewer sees and one it does not, or the rim of a surface
  bool crease = false;      // between two seen faces that are not both smooth
};
[[nodiscard]] EdgeLine ClassifyEdge(const ShapeMesh& mesh, const MeshEdge& edge, const std::vector<char>& front);

/// Turns a mesh's positions and normals about its centre.
void RotateMesh(ShapeMesh& mesh, const glm::quat& rotation);

/// One mesh of a Look, placed in the Look's object space.
struct LookMesh {
  ShapeMesh mesh;               // shape units, around `centre`
  glm::vec3 centre{0.0f};       // in the object's own space, before its scale
  engine::Color color;          // before lighting
};

/// How round a curved shape is drawn: segments for a shape of `radius` units at `centre`, within low..high.
using SegmentChooser = std::function<int(glm::vec3 centre, float radius, int low, int high)>;

/// The meshes that draw a Look: one for most shapes, a pole and its cloth for a flag.
[[nodiscard]] std::vector<LookMesh> MeshesForLook(const engine::Look& look, const SegmentChooser& segments);

}  // namespace app
