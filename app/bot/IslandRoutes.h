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

  /// The islands open now, in place of the last ones (their list keeps its memory).
  void SetDiscs(const std::vector<IslandDisc>& islands) { discs.assign(islands.begin(), islands.end()); }

  /// The island a point stands on (the nearest centre among those that hold it), or -1.
  [[nodiscard]] int IslandAt(const glm::vec3& point, float slack = 0.5f) const;
  /// Points to walk through from `from` to `to`, ending with `to`; empty when `to` is on no open
  /// island joined to the one under `from`.
  [[nodiscard]] std::vector<glm::vec3> Route(const glm::vec3& from, const glm::vec3& to) const;
  /// The same into `points`, whose memory is reused (the walker asks every frame).
  void Route(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& points) const;
  /// Length of that route, or a negative number when there is none.
  [[nodiscard]] float RouteLength(const glm::vec3& from, const glm::vec3& to) const;
  [[nodiscard]] const std::vector<IslandDisc>& Discs() const { return discs; }

 private:
  [[nodiscard]] bool Joined(int a, int b) const;
  [[nodiscard]] glm::vec3 Neck(int a, int b) const;
  /// The islands from the one under `from` to the one under `to`, into `chain`; false when none joins them.
  [[nodiscard]] bool Chain(const glm::vec3& from, const glm::vec3& to) const;

  std::vector<IslandDisc> discs;
  // Working lists of Chain, kept so that a route costs no allocation.
  mutable std::vector<int> previous;  // each island's predecessor in the search; -2: not reached
  mutable std::vector<int> open;      // islands reached, in the order they were reached
  mutable std::vector<int> chain;     // the islands of the route, first to last
};

}  // namespace app
