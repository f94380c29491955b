// Queries on the running engine's walkable area.
#pragma once

#include <glm/vec3.hpp>

namespace engine {

struct NavMeshHit {
  glm::vec3 position{0.0f};  // the walkable point found
  float distance = 0;        // from the queried point, in 3D
  bool hit = false;          // a point was found
  int mask = 0;              // area bits of the point found (always the walkable area)
};

/// There is one area, "walkable": mask bit 1 (kWalkable). Every shown surface belongs to it.
class NavMesh {
 public:
  static constexpr int kWalkable = 1;   // mask of the walkable area
  static constexpr int kAllAreas = -1;  // every area

  /// The walkable point nearest `point` (distance measured in 3D to the ground) when it lies within
  /// maxDistance and the mask includes the walkable area. Hidden islands are no ground. On false,
  /// `hit` only has its hit flag cleared. Without a navigation system nothing is found.
  static bool SamplePosition(const glm::vec3& point, float maxDistance, int areaMask, NavMeshHit* hit);
};

}  // namespace engine
