/*
 * Plans walks over islands taken as flat discs, with height ignored in every distance. Chain
 * searches breadth first and leaves the island indices in `chain`, from which Route builds necks
 * and RouteLength sums the legs. These working lists are overwritten by each query, even through
 * const methods, so one object must not be queried from two threads at once.
 */
#include "app/bot/IslandRoutes.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace app {

namespace {
float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
}  // namespace

int IslandRoutes::IslandAt(const glm::vec3& point, float slack) const {
  int best = -1;
  float bestDistance = 0;
  for (std::size_t i = 0; i < discs.size(); ++i) {
    const float d = Flat(point, discs[i].centre);
    if (d > discs[i].radius + slack) continue;
    if (best < 0 || d < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  return best;
}

bool IslandRoutes::Joined(int a, int b) const {
  const IslandDisc& x = discs[static_cast<std::size_t>(a)];
  const IslandDisc& y = discs[static_cast<std::size_t>(b)];
  // Touching is not enough: the discs must overlap by more than half a unit. Radii 10 and 8 join
  // only when the centres are less than 17.5 apart.
  return Flat(x.centre, y.centre) < x.radius + y.radius - 0.5f;
}

glm::vec3 IslandRoutes::Neck(int a, int b) const {
  const IslandDisc& x = discs[static_cast<std::size_t>(a)];
  const IslandDisc& y = discs[static_cast<std::size_t>(b)];
  // Keeps the division below from dividing by zero when two centres coincide.
  const float d = std::max(Flat(x.centre, y.centre), 1e-3f);
  const float overlap = x.radius + y.radius - d;
  // The middle of the shared ground, on the line between the centres.
  const float along = x.radius - overlap * 0.5f;
  glm::vec3 dir = y.centre - x.centre;
  dir.y = 0;
  return x.centre + dir / d * along;
}

bool IslandRoutes::Chain(const glm::vec3& from, const glm::vec3& to) const {
  chain.clear();
  // Wider than the default slack, so a point a little off the shore still finds its island.
  const int start = IslandAt(from, 1.5f);
  const int goal = IslandAt(to, 1.5f);
  if (start < 0 || goal < 0) return false;
  if (start == goal) {
    chain.push_back(goal);
    return true;
  }
  // Breadth first, neighbours in island order: each island is reached once, so `open` is the queue.
  previous.assign(discs.size(), -2);
  open.clear();
  open.push_back(start);
  // -1 marks the start as reached and ends the walk back from the goal. The route found crosses
  // the fewest islands, which need not be the shortest in units.
  previous[static_cast<std::size_t>(start)] = -1;
  for (std::size_t head = 0; head < open.size(); ++head) {
    const int at = open[head];
    if (at == goal) break;
    for (int next = 0; next < static_cast<int>(discs.size()); ++next) {
      if (previous[static_cast<std::size_t>(next)] != -2 || !Joined(at, next)) continue;
      previous[static_cast<std::size_t>(next)] = at;
      open.push_back(next);
    }
  }
  if (previous[static_cast<std::size_t>(goal)] == -2) return false;
  for (int at = goal; at != -1; at = previous[static_cast<std::size_t>(at)]) chain.push_back(at);
  std::reverse(chain.begin(), chain.end());
  return true;
}

std::vector<glm::vec3> IslandRoutes::Route(const glm::vec3& from, const glm::vec3& to) const {
  std::vector<glm::vec3> points;
  Route(from, to, points);
  return points;
}

void IslandRoutes::Route(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& points) const {
  points.clear();
  if (!Chain(from, to)) return;
  // On a single island there are no necks, and the route is just `to`.
  for (std::size_t i = 0; i + 1 < chain.size(); ++i) points.push_back(Neck(chain[i], chain[i + 1]));
  points.push_back(to);
}

float IslandRoutes::RouteLength(const glm::vec3& from, const glm::vec3& to) const {
  if (!Chain(from, to)) return -1;
  float length = 0;
  glm::vec3 at = from;
  for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
    const glm::vec3 neck = Neck(chain[i], chain[i + 1]);
    length += Flat(at, neck);
    at = neck;
  }
  return length + Flat(at, to);
}

}  // namespace app
