/*
 * Makes AudioSource known to the given component registry by its type.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry) { registry.Add<AudioSource>(); }

}  // namespace engine
