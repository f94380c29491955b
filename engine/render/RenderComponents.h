// Registers the render folder's component types with the content loader.
#pragma once

namespace engine {

class ComponentRegistry;

/// Camera, Light and Look.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
