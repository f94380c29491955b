/*
 * Passes the two registries to each module's registration function, and the engine to each
 * service's install function, so that a caller sets everything up with two calls that share no
 * state.
 */
#include "engine/setup/EngineSetup.h"

#include "engine/animation/AnimationComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/CountingAudioBackend.h"
#include "engine/content/AssetType.h"
#include "engine/core/ComponentType.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void RegisterEngineTypes(ComponentRegistry& components, AssetRegistry& assets) {
  RegisterRenderComponents(components);
  RegisterPhysicsComponents(components);
  RegisterNavigationComponents(components);
  RegisterUiComponents(components);
  RegisterAudioComponents(components);
  RegisterAnimationComponents(components);
  RegisterAnimationAssets(assets);
}

void InstallEngineServices(Engine& engine, std::unique_ptr<AudioBackend> audio) {
  InstallInput(engine);
  InstallUi(engine);
  InstallPhysics(engine);
  InstallNavigation(engine);
  // Ownership of the backend moves into this call. A null one is replaced here, so InstallAudio is
  // always handed an object.
  InstallAudio(engine, audio ? std::move(audio) : std::make_unique<CountingAudioBackend>());
}

}  // namespace engine
