// The content rules of the species, checked before play: a species is its place in
// Config.critletConfigs, and every pool, list or reward that names a species names one of those.
#pragma once

#include <string>

#include "engine/content/ContentError.h"

namespace engine {
class ContentLibrary;
class Scene;
}  // namespace engine

namespace critlets {

class CritletReferences {
 public:
  /// Over the templates: the Config's rarity lists are views of critletConfigs (each named once),
  /// every species' forms carry its number and form, every league's reward species exists, and
  /// every Critlet form's species is on the list.
  static void CheckLibrary(const engine::ContentLibrary& library, engine::ContentErrors& errors);

  /// Over a built scene, against its Config: the coach's forms, a spawn's fixed form and the first
  /// Critlet are Critlet forms; a shop offer and the team's slots name species on the list.
  static void CheckScene(const engine::Scene& scene, const std::string& file, engine::ContentErrors& errors);
};

}  // namespace critlets
