// Every component and data asset type of the game, registered for content.
#pragma once

#include <string>

#include "engine/content/ContentError.h"

namespace engine {
class ComponentRegistry;
class AssetRegistry;
class ContentLibrary;
class Scene;
}  // namespace engine

namespace critlets {

void RegisterGameTypes(engine::ComponentRegistry& components, engine::AssetRegistry& assets);
/// The game's own content rules over a built scene (spawn spacing and identities, the species named).
void CheckScene(const engine::Scene& scene, const std::string& file, engine::ContentErrors& errors);
/// The game's own content rules over everything loaded (the species list and its views).
void CheckContent(const engine::ContentLibrary& library, engine::ContentErrors& errors);

}  // namespace critlets
