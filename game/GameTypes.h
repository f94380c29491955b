// Every component and data asset type of the game, registered for content.
#pragma once

namespace engine {
class ComponentRegistry;
class AssetRegistry;
}  // namespace engine

namespace critlets {

void RegisterGameTypes(engine::ComponentRegistry& components, engine::AssetRegistry& assets);

}  // namespace critlets
