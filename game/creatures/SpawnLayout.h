// The content rules of a scene's wild spawns, checked before play: one place never wakes two
// fights (or a fight and a healing spot), and every catchable spawn has an identity of its own.
#pragma once

#include <string>

#include "engine/content/ContentError.h"

namespace engine {
class Scene;
}

namespace critlets {

class SpawnLayout {
 public:
  /// Distance two spawns, or a spawn and a healing spot, keep at least: the player near one is
  /// then beyond the other's start distance, and standing where a fight goes on never heals.
  static float LeastApart();

  /// Adds a mistake per spawn closer than LeastApart to another (or to a healing spot) and per
  /// catchable spawn whose identity is not positive or not unique in the scene.
  static void Check(const engine::Scene& scene, const std::string& file, engine::ContentErrors& errors);
};

}  // namespace critlets
