// The walkable ground of one moment: the union of the shown surfaces' shapes on the ground plane.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/math/SpatialGrid.h"

namespace engine {

/// One flat walkable shape in world space: a disc or a turned rectangle at a height. Points on the
/// ground plane are (x, z) pairs.
struct WalkShape {
  bool disc = true;          // else a rectangle
  glm::vec2 center{0.0f};    // world (x, z)
  float height = 0;          // world y of the ground
  float radius = 0;          // disc
  glm::vec2 axisX{1, 0};     // rectangle: its own right axis on the ground plane (unit)
  glm::vec2 axisZ{0, 1};     // rectangle: its own forward axis on the ground plane (unit)
  glm::vec2 half{0.0f};      // rectangle: half size along axisX and axisZ

  [[nodiscard]] bool Contains(const glm::vec2& point, float tolerance) const;
  [[nodiscard]] glm::vec2 Closest(const glm::vec2& point) const;
  /// The part [enter, leave] of the line from + t · delta inside the shape (grown by `grow`); false when it misses.
  [[nodiscard]] bool Interval(const glm::vec2& from, const glm::vec2& delta, float grow, float& enter, float& leave) const;
};

/// Shapes that touch or overlap form one area: an agent walks from one to the other.
class WalkableArea {
 public:
  /// Points this close outside a shape still count as on it (agents stopped at an edge stand there).
  static constexpr float kEdgeTolerance = 1e-4f;
  /// Gaps up to this width between two shapes are walked across.
  static constexpr float kJoinTolerance = 1e-3f;

  void Add(const WalkShape& shape) {
    shapes.push_back(shape);
    indexed = false;
  }
  void Clear() {
    shapes.clear();
    indexed = false;
  }

  [[nodiscard]] bool IsEmpty() const { return shapes.empty(); }
  [[nodiscard]] const std::vector<WalkShape>& Shapes() const { return shapes; }
  [[nodiscard]] bool Contains(const glm::vec2& point) const;
  /// The walkable point nearest to `point`, distance measured in 3D; nothing when there is no ground.
  [[nodiscard]] std::optional<glm::vec3> Nearest(const glm::vec3& point) const;
  /// The same when it lies within maxDistance; nothing otherwise (only shapes near the point are tried).
  [[nodiscard]] std::optional<glm::vec3> Nearest(const glm::vec3& point, float maxDistance) const;
  /// Ground height at a walkable point: of the shapes under it, the one nearest `preferredHeight`.
  /// Asked again at the same point with the height it gave, it gives that height back.
  [[nodiscard]] float GroundHeight(const glm::vec2& point, float preferredHeight) const;
  /// GroundHeight where the area contains the point (Contains and GroundHeight in one look); none elsewhere.
  [[nodiscard]] std::optional<float> GroundHeightOn(const glm::vec2& point, float preferredHeight) const;
  /// From a walkable point by `offset` without leaving the area: straight when the way is clear, else
  /// up to the edge and then along it as far as the rest of the offset carries, else stopped at the edge.
  [[nodiscard]] glm::vec2 Move(const glm::vec2& from, const glm::vec2& offset) const;

 private:
  /// Shapes whose bounds may meet the box, ascending (the shapes' grid is built on first need); valid
  /// until the next call.
  [[nodiscard]] std::span<const uint32_t> ShapesNear(glm::vec2 min, glm::vec2 max) const;
  /// The point itself when a shape holds it, else the nearest point of the nearest shape.
  [[nodiscard]] glm::vec2 OnGround(const glm::vec2& point) const;
  /// How much of the way from + t · delta (t in 0..1) stays inside the area.
  [[nodiscard]] float Reach(const glm::vec2& from, const glm::vec2& delta) const;

  std::vector<WalkShape> shapes;  // in surface registration order

  // Queries try only the shapes near them, in shape order, so they answer as a walk of every shape.
  mutable SpatialGrid grid{8.0f};                       // shapes by their bounds
  mutable bool indexed = false;                         // grid holds the shapes
  mutable std::vector<uint32_t> near;                   // a query's shapes
  mutable std::vector<std::pair<float, float>> spans;   // Reach's intervals
};

}  // namespace engine
