// Ways across a chain of islands: which open island a point stands on, and the necks to walk through
// to reach another one (walking straight at a goal slides along a shore and gets stuck).
#pragma once

#include <glm/vec3.hpp>
#include <vector>

namespace app {

struct IslandDisc {
  glm::vec3 centre{0.0f};
  float radius = 0;
};

class IslandRoutes {
 public:
  explicit IslandRoutes(std::vector<IslandDisc> islands) : discs(std::move(islands)) {}

  /// The island a point stands on (the nearest centre among those that hold it), or -1.
  [[nodiscard]] int IslandAt(const glm::vec3& point, float slack = 0.5f) const;
  /// Points to walk through from `from` to `to`, ending with `to`; empty when `to` is on no open
  /// island joined to the one under `from`.
  [[nodiscard]] std::vector<glm::vec3> Route(const glm::vec3& from, const glm::vec3& to) const;
  /// Length of that route, or a negative number when there is none.
  [[nodiscard]] float RouteLength(const glm::vec3& from, const glm::vec3& to) const;
  [[nodiscard]] const std::vector<IslandDisc>& Discs() const { return discs; }

 private:
  [[nodiscard]] bool Joined(int a, int b) const;
  [[nodiscard]] glm::vec3 Neck(int a, int b) const;

  std::vector<IslandDisc> discs;
};

}  // namespace app
