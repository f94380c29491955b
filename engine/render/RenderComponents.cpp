#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentType.h"
#include "engine/render/Camera.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Add<Camera>();
  registry.Add<Light>();
}

}  // namespace engine
