// Registers the audio folder's component types with the content loader.
#pragma once

#include "engine/core/ComponentType.h"

namespace engine {

/// Adds AudioSource. The folder has no data-asset types.
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
