// The navigation system: the walkable area of the shown surfaces, and the agents that walk on it.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SlotList.h"
#include "engine/math/SpatialGrid.h"
#include "engine/navigation/NavSurface.h"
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
  [[nodiscard]] WalkableArea BuildArea() const { return Area(); }
  /// The same, kept: built again only when a surface was added or removed or a surface's transform
  /// changed since.
  [[nodiscard]] const WalkableArea& Area() const;
  /// Tells the builds of Area apart: a new number (never 0) at each build, unique among all systems.
  [[nodiscard]] uint64_t AreaBuild() const {
    (void)Area();
    return areaBuild;
  }
  /// See NavMesh::SamplePosition.
  bool SamplePosition(const glm::vec3& point, float maxDistance, int areaMask, NavMeshHit* hit) const;
  [[nodiscard]] std::size_t SurfaceCount() const { return surfaces.Count(); }
  [[nodiscard]] std::size_t AgentCount() const { return agents.Count(); }

  // Called by surfaces and agents when they are enabled and disabled.
  void AddSurface(NavSurface& surface);
  void RemoveSurface(NavSurface& surface);
  void AddAgent(NavMeshAgent& agent);
  void RemoveAgent(NavMeshAgent& agent);

 private:
  /// Up to this many walkers the separation tries every pair without a grid.
  static constexpr std::size_t kFewWalkers = 16;

  struct Walker {
    NavMeshAgent* agent = nullptr;  // live for the whole step (no game code runs in it)
    glm::vec3 start{0.0f};          // standing point at the start of the step, for the velocity
    glm::vec2 point{0.0f};          // ground point (x, z)
    float ground = 0;               // ground height
    glm::vec2 gridded{0.0f};        // the point the separation's grid has for it
    bool settled = false;           // ground is the area's height at point: placing need not look again
  };
  struct SurfaceSeen {
    const NavSurface* surface = nullptr;  // listed for as long as the area is built
    const Transform* transform = nullptr; // its transform
    uint32_t changes = 0;          // Transform::ChangeCount when read
    bool live = false;             // enabled, active and not destroyed
    NavShape main;                 // the surface's own shape fields then
    std::vector<NavShape> extra;   // and its extra shapes
  };
  [[nodiscard]] static bool SameAsSeen(const SurfaceSeen& seen);
  static void See(const NavSurface& surface, SurfaceSeen& seen);
  void Separate(const WalkableArea& area);
  /// Pushes one pair apart when they overlap; true when either moved.
  static bool Part(const WalkableArea& area, Walker& a, Walker& b);

  SlotList<NavSurface> surfaces;   // enabled surfaces of active objects, in the order they were enabled
  SlotList<NavMeshAgent> agents;   // enabled agents of active objects, same order

  // Kept from step to step so that a steady step allocates nothing.
  mutable WalkableArea area;                    // see Area
  mutable bool areaBuilt = false;               // area holds the surfaces as listed
  mutable uint64_t areaBuild = 0;               // see AreaBuild
  mutable std::vector<SurfaceSeen> areaSeen;    // each listed surface as it was read, in list order
  std::vector<Walker> walkers;                  // this step's agents
  SpatialGrid walkerGrid{2.0f};                 // walkers by their standing point at the separation
  std::vector<uint32_t> nearby;                 // a grid query's answer
};

/// Adds the navigation system to the engine (once; a second call returns the first system).
Navigation& InstallNavigation(Engine& engine);
/// Registers NavSurface and NavMeshAgent for content.
void RegisterNavigationComponents(ComponentRegistry& registry);

}  // namespace engine
