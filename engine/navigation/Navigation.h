// The navigation system: the walkable area of the shown surfaces, and the agents that walk on it.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/navigation/WalkableArea.h"

namespace engine {

class ComponentRegistry;
class NavMeshAgent;
class NavSurface;
struct NavMeshHit;

/// Agents move in EngineSystem::PhysicsStep, once per frame with the frame's delta time: after
/// input and before Update. Install it after the physics system, so that trigger contacts see each
/// frame's walking in the next frame, as they see the moves made in Update. A destination set in
/// Update is walked toward from the next frame on. Each step:
///   1. every enabled agent stands on the area (one standing off it is put on its nearest point);
///   2. in the order the agents were enabled, each walks toward its destination;
///   3. each pair of agents that overlap is pushed apart once, the less important one moving.
/// Install it before the scene starts: components look the system up when they are enabled.
class Navigation final : public EngineSystem {
 public:
  void PhysicsStep() override;

  /// The ground of the enabled surfaces of active objects, as their transforms are now.
  [[nodiscard]] WalkableArea BuildArea() const;
  /// See NavMesh::SamplePosition.
  bool SamplePosition(const glm::vec3& point, float maxDistance, int areaMask, NavMeshHit* hit) const;
  [[nodiscard]] std::size_t SurfaceCount() const { return surfaces.size(); }
  [[nodiscard]] std::size_t AgentCount() const { return agents.size(); }

  // Called by surfaces and agents when they are enabled and disabled.
  void AddSurface(NavSurface& surface);
  void RemoveSurface(NavSurface& surface);
  void AddAgent(NavMeshAgent& agent);
  void RemoveAgent(NavMeshAgent& agent);

 private:
  struct Walker;
  static void Separate(const WalkableArea& area, std::vector<Walker>& walkers);

  std::vector<NavSurface*> surfaces;  // enabled surfaces of active objects, in the order they were enabled
  std::vector<NavMeshAgent*> agents;  // enabled agents of active objects, same order
};

/// Adds the navigation system to the engine (once; a second call returns the first system).
Navigation& InstallNavigation(Engine& engine);
/// Registers NavSurface and NavMeshAgent for content.
void RegisterNavigationComponents(ComponentRegistry& registry);

}  // namespace engine
