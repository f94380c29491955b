#include "engine/navigation/Navigation.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <glm/geometric.hpp>
#include <memory>

#include "engine/core/ComponentType.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavSurface.h"

namespace engine {

void Navigation::AddSurface(NavSurface& surface) {
  surfaces.Add(surface, surface.navigationSlot);
  areaBuilt = false;
}

void Navigation::RemoveSurface(NavSurface& surface) {
  surfaces.Remove(surface.navigationSlot);
  areaBuilt = false;
}

void Navigation::AddAgent(NavMeshAgent& agent) { agents.Add(agent, agent.navigationSlot); }

void Navigation::RemoveAgent(NavMeshAgent& agent) { agents.Remove(agent.navigationSlot); }

bool Navigation::SameAsSeen(const SurfaceSeen& seen) {
  const auto same = [](const NavShape& a, const NavShape& b) {
    return a.kind == b.kind && a.center == b.center && a.radius == b.radius && a.size == b.size;
  };
  const NavSurface& surface = *seen.surface;
  const bool live = !surface.IsDestroyed() && surface.IsActiveAndEnabled();
  if (seen.changes != seen.transform->ChangeCount() || seen.live != live) return false;
  if (!same(seen.main, NavShape{surface.shape, surface.center, surface.radius, surface.size})) return false;
  return std::equal(seen.extra.begin(), seen.extra.end(), surface.extraShapes.begin(), surface.extraShapes.end(), same);
}

void Navigation::See(const NavSurface& surface, SurfaceSeen& seen) {
  seen.surface = &surface;
  seen.transform = &surface.GetTransform();
  seen.changes = seen.transform->ChangeCount();
  seen.live = !surface.IsDestroyed() && surface.IsActiveAndEnabled();
  seen.main = NavShape{surface.shape, surface.center, surface.radius, surface.size};
  seen.extra = surface.extraShapes;  // the same size again allocates nothing
}

const WalkableArea& Navigation::Area() const {
  // Islands grow and move only now and then: most asks find every surface as it was (its transform,
  // its fields and whether it is shown), and the area built then still holds.
  // While built, the surfaces listed are those seen, in the same order (adding or removing one
  // drops the build), so the check walks what it saw and not the list with its holes.
  if (areaBuilt) {
    areaBuilt = std::all_of(areaSeen.begin(), areaSeen.end(), SameAsSeen);
    if (areaBuilt) return area;
  }
  area.Clear();
  std::size_t k = 0;
  for (const NavSurface* surface : surfaces.Items()) {
    if (!surface) continue;
    if (!surface->IsDestroyed() && surface->IsActiveAndEnabled()) surface->AppendWorldShapes(area);
    // Noted after the reading, which brings the transform up to date.
    if (k == areaSeen.size()) areaSeen.emplace_back();
    See(*surface, areaSeen[k++]);
  }
  areaSeen.resize(k);
  areaBuilt = true;
  // Numbered across all systems: an agent may stand on one system's area, then on another's.
  static std::atomic<uint64_t> builds{0};
  areaBuild = builds.fetch_add(1, std::memory_order_relaxed) + 1;
  return area;
}

bool Navigation::SamplePosition(const glm::vec3& point, float maxDistance, int areaMask, NavMeshHit* hit) const {
  if (hit) hit->hit = false;
  if ((areaMask & NavMesh::kWalkable) == 0 || !(maxDistance >= 0.0f)) return false;
  const auto nearest = Area().Nearest(point, maxDistance);
  if (!nearest) return false;
  const float distance = glm::length(*nearest - point);
  if (distance > maxDistance) return false;
  if (hit) *hit = NavMeshHit{*nearest, distance, true, NavMesh::kWalkable};
  return true;
}

void Navigation::PhysicsStep() {
  surfaces.Compact([](NavSurface& s) -> int& { return s.navigationSlot; });
  agents.Compact([](NavMeshAgent& a) -> int& { return a.navigationSlot; });
  const float deltaTime = Engine::Current().GetTime().GetDeltaTime();
  const WalkableArea& ground = Area();
  walkers.clear();
  for (NavMeshAgent* agent : agents.Items()) {
    if (!agent || agent->IsDestroyed() || !agent->IsActiveAndEnabled()) continue;
    agent->onNavMesh = !ground.IsEmpty();
    if (ground.IsEmpty()) {
      agent->velocity = glm::vec3(0.0f);
      continue;
    }
    Walker walker;
    walker.agent = agent;
    agent->StandKept(ground, areaBuild, walker.point, walker.ground, walker.settled);
    walker.start = {walker.point.x, walker.ground, walker.point.y};
    if (agent->hasPath && !agent->isStopped && deltaTime > 0.0f) {
      agent->Walk(ground, deltaTime, walker.point, walker.ground, walker.settled);
    }
    walkers.push_back(walker);
  }
  Separate(ground);
  for (Walker& walker : walkers) {
    NavMeshAgent& agent = *walker.agent;
    const glm::vec3 end(walker.point.x, agent.Place(ground, walker.point, walker.ground, walker.settled), walker.point.y);
    agent.velocity = deltaTime > 0.0f ? (end - walker.start) / deltaTime : glm::vec3(0.0f);
  }
}

bool Navigation::Part(const WalkableArea& ground, Walker& a, Walker& b) {
  const NavMeshAgent& agentA = *a.agent;
  const NavMeshAgent& agentB = *b.agent;
  const float pairReach = std::max(0.0f, agentA.radius) + std::max(0.0f, agentB.radius);
  if (std::fabs(a.ground - b.ground) > 0.5f * (agentA.height + agentB.height)) return false;
  const glm::vec2 between = b.point - a.point;
  const float distance = glm::length(between);
  if (distance >= pairReach) return false;
  // Agents on the same spot part along +X, the later one moving to +X.
  const glm::vec2 away = distance > 1e-6f ? between / distance : glm::vec2(1.0f, 0.0f);
  const float overlap = pairReach - distance;
  float shareA = 0.5f;
  if (agentA.avoidancePriority < agentB.avoidancePriority) shareA = 0.0f;
  if (agentA.avoidancePriority > agentB.avoidancePriority) shareA = 1.0f;
  if (shareA > 0.0f) {
    a.point = ground.Move(a.point, -away * (overlap * shareA));
    a.ground = ground.GroundHeight(a.point, a.ground);
    a.settled = true;
  }
  if (shareA < 1.0f) {
    b.point = ground.Move(b.point, away * (overlap * (1.0f - shareA)));
    b.ground = ground.GroundHeight(b.point, b.ground);
    b.settled = true;
  }
  return true;
}

void Navigation::Separate(const WalkableArea& ground) {
  // Pairs in index order, as a test of every pair would meet them. A few walkers simply try every
  // pair (a grid of so few gives every walker as a candidate anyway).
  if (walkers.size() <= kFewWalkers) {
    for (std::size_t i = 0; i < walkers.size(); ++i) {
      for (std::size_t j = i + 1; j < walkers.size(); ++j) Part(ground, walkers[i], walkers[j]);
    }
    return;
  }
  // Each walker's candidates come from a grid of where the walkers stood, widened by how far any
  // walker has been pushed since and by how far this one may move among its own pairs; should it
  // move further, the rest of its pairs are tried one by one.
  float widest = 0.0f;
  walkerGrid.Clear();
  for (std::size_t i = 0; i < walkers.size(); ++i) {
    Walker& w = walkers[i];
    widest = std::max(widest, std::max(0.0f, w.agent->radius));
    w.gridded = w.point;
    walkerGrid.Insert(static_cast<uint32_t>(i), w.point, w.point);
  }
  walkerGrid.Build();
  const float reach = 2.0f * widest;
  const float slack = reach;
  float pushed = 0.0f;  // furthest any walker is from where the grid has it
  const auto note = [&pushed](const Walker& w) { pushed = std::max(pushed, glm::length(w.point - w.gridded)); };
  for (std::size_t i = 0; i < walkers.size(); ++i) {
    Walker& a = walkers[i];
    const glm::vec2 from = a.point;
    const float range = reach + pushed + slack;
    walkerGrid.Query(from - range, from + range, nearby);
    bool oneByOne = false;
    std::size_t next = 0;  // the next candidate in nearby
    std::size_t j = i;     // the last walker tried
    for (;;) {
      // Moved beyond what the candidates allow for: the rest are tried one by one.
      if (!oneByOne && glm::length(a.point - from) > slack) oneByOne = true;
      if (oneByOne) {
        if (++j >= walkers.size()) break;
      } else {
        while (next < nearby.size() && nearby[next] <= j) ++next;
        if (next == nearby.size()) break;
        j = nearby[next++];
      }
      Walker& b = walkers[j];
      if (!Part(ground, a, b)) continue;
      note(a);
      note(b);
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
