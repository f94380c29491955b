// A walker on the walkable area: goes straight to its destination, keeps to the ground, keeps apart.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

class Navigation;
class WalkableArea;

/// While enabled and active, the agent's object stands on the walkable area: each navigation step
/// first puts an agent that stands off the area on its nearest walkable point, then walks it
/// straight toward its destination at `speed` (no acceleration), sliding along an edge that is in
/// the way and stopping at the edge when sliding gets it no further. Its height follows the ground
/// it stands on (+ baseOffset). The agent never turns its object. The transform is where the agent
/// is: setting it moves an enabled agent too (put on the ground at the next step). Agents closer
/// than the sum of their radii are pushed apart, the less important one (higher avoidancePriority)
/// moving, equal ones sharing the push. A disabled agent does nothing and forgets its path: its
/// transform may be set freely, and once enabled again it is put on the area at the next step.
class NavMeshAgent final : public Component {
 public:
  static constexpr const char* TypeName = "NavMeshAgent";
  static void Declare(Fields<NavMeshAgent>& f);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  [[nodiscard]] const glm::vec3& GetDestination() const { return destination; }
  /// A destination is set and not reached yet (within stoppingDistance).
  [[nodiscard]] bool HasPath() const { return hasPath; }
  /// Distance on the ground plane to the destination while it has a path, else 0.
  [[nodiscard]] float GetRemainingDistance() const;
  /// Displacement of the last navigation step (walking and pushes) per second.
  [[nodiscard]] const glm::vec3& GetVelocity() const { return velocity; }
  /// The last step found ground for the agent.
  [[nodiscard]] bool IsOnNavMesh() const { return onNavMesh; }

  /// Walks there from the next navigation step on; the point need not be walkable (the agent stops at
  /// the edge nearest its way). False (and nothing changes) while the agent is disabled or no
  /// navigation system is installed.
  bool SetDestination(const glm::vec3& target);
  void ResetPath();
  /// Moves at once by the offset's ground part, kept on the walkable area; the height follows the ground.
  /// False when the agent is disabled or there is no ground.
  bool Move(const glm::vec3& offset);
  /// Puts the agent at once on the walkable point nearest `position` and drops its path.
  /// False (and nothing moves) when the agent is disabled or there is no ground.
  bool Warp(const glm::vec3& position);

  float speed = 3.5f;               // units per second
  float radius = 0.5f;              // units kept from other agents' radii
  float height = 2.0f;              // units; agents further apart in height than half their heights ignore each other
  float baseOffset = 0.0f;          // the object stands this high above the ground
  int avoidancePriority = 50;       // lower is more important; the less important agent gives way
  float stoppingDistance = 0.0f;    // units from the destination at which the agent stops
  bool isStopped = false;           // holds the agent where it is without dropping its path

 private:
  friend class Navigation;

  void Unregister();
  /// Enabled and with a system; logs once when asked to act while disabled.
  [[nodiscard]] bool Usable(const char* command) const;
  // `settled` tells that `ground` is WalkableArea::GroundHeight(point, ground): that height asked
  // for again at the same point gives itself back, so placing there skips the look.

  /// The agent's ground point (x, z) and ground height, put on the area when it stands off it;
  /// settled when it stood on the area.
  void Stand(const WalkableArea& area, glm::vec2& point, float& ground, bool& settled) const;
  /// Stand, kept between steps: from the same position and offset on the same build of the area
  /// (see Navigation::AreaBuild) it gives what it gave, without looking again.
  void StandKept(const WalkableArea& area, uint64_t areaBuild, glm::vec2& point, float& ground, bool& settled);
  /// One step toward the destination (the ground settled wherever it moves).
  void Walk(const WalkableArea& area, float deltaTime, glm::vec2& point, float& ground, bool& settled);
  /// Stands the agent at `point` on the ground there; gives that ground's height.
  float Place(const WalkableArea& area, const glm::vec2& point, float ground, bool settled);

  glm::vec3 destination{0.0f};     // where SetDestination asked it to go
  bool hasPath = false;            // walking toward destination
  glm::vec3 velocity{0.0f};        // units per second, from the last step
  bool onNavMesh = false;          // the last step found ground
  struct Stood {
    uint64_t areaBuild = 0;   // the build of the area it stood on; 0: none yet
    glm::vec3 here{0.0f};     // the position it stood from
    float baseOffset = 0;     // its offset then
    glm::vec2 point{0.0f};    // and what Stand gave
    float ground = 0;
    bool settled = false;
  };
  Stood stood;                      // the last StandKept
  Navigation* navigation = nullptr; // the system this agent is registered with while enabled
  int navigationSlot = -1;           // its place in the system's list while registered
};

}  // namespace engine
