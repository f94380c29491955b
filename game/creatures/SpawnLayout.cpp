/*
 * Checks a scene's spawns and reports mistakes as content errors instead of stopping at the first.
 * One pass over the objects collects the fight spawns and healing spots and tests the identities;
 * the distances are compared afterwards, once both lists are complete.
 */
#include "game/creatures/SpawnLayout.h"

#include <cstdio>
#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"
#include "game/creatures/CritletSpawn.h"
#include "game/creatures/EnemySpawn.h"
#include "game/creatures/Heal.h"

namespace critlets {

namespace {

struct Place {
  const GameObject* object;
  glm::vec3 position;
  const char* what;
};

std::string Where(const GameObject& object, const char* component) { return object.GetPath() + "." + component; }

}  // namespace

float SpawnLayout::LeastApart() {
  // With a healing reach no longer than the start distance, the spacing between two spawns is also
  // enough between a spawn and a healing spot.
  static_assert(Heal::kReach <= EnemySpawn::kStartDistance, "a spot's reach would set the spacing");
  // A player up to the abandon distance from one spawn is then still at least the start distance
  // from the other. If the two were 4 and 6, the spacing would be 10.
  return EnemySpawn::kStartDistance + EnemySpawn::kAbandonDistance;
}

void SpawnLayout::Check(const Scene& scene, const std::string& file, ContentErrors& errors) {
  std::vector<Place> spawns;
  std::vector<Place> spots;
  std::map<int, const GameObject*> identities;
  for (const auto& object : scene.Objects()) {
    if (object->GetComponent<EnemySpawn>()) spawns.push_back({object.get(), object->GetTransform().GetPosition(), "spawn"});
    if (object->GetComponent<Heal>()) spots.push_back({object.get(), object->GetTransform().GetPosition(), "healing spot"});
    const CritletSpawn* catchable = object->GetComponent<CritletSpawn>();
    if (!catchable) continue;
    const std::string at = Where(*object, "CritletSpawn") + ".identity";
    if (catchable->identity <= 0) {
      errors.push_back({file, at, "expected a positive number that no other spawn of the scene has"});
    } else if (auto [it, added] = identities.emplace(catchable->identity, object.get()); !added) {
      // The map keeps the first holder of an identity: three spawns sharing 7 give two errors,
      // both naming the first.
      errors.push_back({file, at, std::to_string(catchable->identity) + " is already the identity of " + it->second->GetPath()});
    }
  }
  const float least = LeastApart();
  // Files the error under a and names b in the text; a distance of exactly least passes.
  const auto tooClose = [&](const Place& a, const Place& b) {
    const float d = math::Distance(a.position, b.position);
    if (d >= least) return;
    char distance[16];
    std::snprintf(distance, sizeof distance, "%.2f", static_cast<double>(d));
    errors.push_back({file, Where(*a.object, "EnemySpawn"),
                      std::string("stands ") + distance + " units from the " + b.what + " " + b.object->GetPath() +
                          "; keep at least " + std::to_string(static_cast<int>(least)) +
                          " so that one place never wakes two"});
  };
  // Starting j at i + 1 reports each close pair once, under the spawn that comes first in the
  // scene. An object that is both spawn and healing spot is at distance 0 from itself and is
  // reported.
  for (std::size_t i = 0; i < spawns.size(); ++i) {
    for (std::size_t j = i + 1; j < spawns.size(); ++j) tooClose(spawns[i], spawns[j]);
    for (const Place& spot : spots) tooClose(spawns[i], spot);
  }
}

}  // namespace critlets
