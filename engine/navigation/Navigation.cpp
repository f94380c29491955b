#include "engine/navigation/Navigation.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <memory>

#include "engine/core/ComponentType.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavSurface.h"

namespace engine {

struct Navigation::Walker {
  NavMeshAgent* agent = nullptr;  // live for the whole step (no game code runs in it)
  glm::vec3 start{0.0f};          // standing point at the start of the step, for the velocity
  glm::vec2 point{0.0f};          // ground point (x, z)
  float ground = 0;               // ground height
};

void Navigation::AddSurface(NavSurface& surface) {
  if (std::find(surfaces.begin(), surfaces.end(), &surface) == surfaces.end()) surfaces.push_back(&surface);
}

void Navigation::RemoveSurface(NavSurface& surface) { std::erase(surfaces, &surface); }

void Navigation::AddAgent(NavMeshAgent& agent) {
  if (std::find(agents.begin(), agents.end(), &agent) == agents.end()) agents.push_back(&agent);
}

void Navigation::RemoveAgent(NavMeshAgent& agent) { std::erase(agents, &agent); }

WalkableArea Navigation::BuildArea() const {
  WalkableArea area;
  for (const NavSurface* surface : surfaces) {
    if (!surface->IsDestroyed() && surface->IsActiveAndEnabled()) surface->AppendWorldShapes(area);
  }
  return area;
}

bool Navigation::SamplePosition(const glm::vec3& point, float maxDistance, int areaMask, NavMeshHit* hit) const {
  if (hit) hit->hit = false;
  if ((areaMask & NavMesh::kWalkable) == 0 || !(maxDistance >= 0.0f)) return false;
  const auto nearest = BuildArea().Nearest(point);
  if (!nearest) return false;
  const float distance = glm::length(*nearest - point);
  if (distance > maxDistance) return false;
  if (hit) *hit = NavMeshHit{*nearest, distance, true, NavMesh::kWalkable};
  return true;
}

void Navigation::PhysicsStep() {
  const float deltaTime = Engine::Current().GetTime().GetDeltaTime();
  const WalkableArea area = BuildArea();
  std::vector<Walker> walkers;
  walkers.reserve(agents.size());
  for (NavMeshAgent* agent : agents) {
    if (agent->IsDestroyed() || !agent->IsActiveAndEnabled()) continue;
    agent->onNavMesh = !area.IsEmpty();
    if (area.IsEmpty()) {
      agent->velocity = glm::vec3(0.0f);
      continue;
    }
    Walker walker;
    walker.agent = agent;
    agent->Stand(area, walker.point, walker.ground);
    walker.start = {walker.point.x, walker.ground, walker.point.y};
    if (agent->hasPath && !agent->isStopped && deltaTime > 0.0f) agent->Walk(area, deltaTime, walker.point, walker.ground);
    walkers.push_back(walker);
  }
  Separate(area, walkers);
  for (Walker& walker : walkers) {
    NavMeshAgent& agent = *walker.agent;
    agent.Place(area, walker.point, walker.ground);
    const glm::vec3 end(walker.point.x, area.GroundHeight(walker.point, walker.ground), walker.point.y);
    agent.velocity = deltaTime > 0.0f ? (end - walker.start) / deltaTime : glm::vec3(0.0f);
  }
}

void Navigation::Separate(const WalkableArea& area, std::vector<Walker>& walkers) {
  for (std::size_t i = 0; i < walkers.size(); ++i) {
    for (std::size_t j = i + 1; j < walkers.size(); ++j) {
      Walker& a = walkers[i];
      Walker& b = walkers[j];
      const NavMeshAgent& agentA = *a.agent;
      const NavMeshAgent& agentB = *b.agent;
      const float reach = std::max(0.0f, agentA.radius) + std::max(0.0f, agentB.radius);
      if (std::fabs(a.ground - b.ground) > 0.5f * (agentA.height + agentB.height)) continue;
      const glm::vec2 between = b.point - a.point;
      const float distance = glm::length(between);
      if (distance >= reach) continue;
      // Agents on the same spot part along +X, the later one moving to +X.
      const glm::vec2 away = distance > 1e-6f ? between / distance : glm::vec2(1.0f, 0.0f);
      const float overlap = reach - distance;
      float shareA = 0.5f;
      if (agentA.avoidancePriority < agentB.avoidancePriority) shareA = 0.0f;
      if (agentA.avoidancePriority > agentB.avoidancePriority) shareA = 1.0f;
      if (shareA > 0.0f) {
        a.point = area.Move(a.point, -away * (overlap * shareA));
        a.ground = area.GroundHeight(a.point, a.ground);
      }
      if (shareA < 1.0f) {
        b.point = area.Move(b.point, away * (overlap * (1.0f - shareA)));
        b.ground = area.GroundHeight(b.point, b.ground);
      }
    }
  }
}

Navigation& InstallNavigation(Engine& engine) {
  if (Navigation* existing = engine.GetSystem<Navigation>()) return *existing;
  return engine.AddSystem(std::make_unique<Navigation>());
}

void RegisterNavigationComponents(ComponentRegistry& registry) {
  registry.Add<NavSurface>();
  registry.Add<NavMeshAgent>();
}

}  // namespace engine
