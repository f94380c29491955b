/*
 * Adds the render component types to the caller's registry in one call, keeping no state.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentType.h"
#include "engine/render/Camera.h"
#include "engine/render/Look.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Add<Camera>();
  registry.Add<Light>();
  registry.Add<Look>();
}

}  // namespace engine
