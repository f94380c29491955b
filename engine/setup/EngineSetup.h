// One place that knows every engine service: registering their types for content and installing them.
#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AssetRegistry;
class ComponentRegistry;
class Engine;

/// Every engine component and data asset type, for content.
void RegisterEngineTypes(ComponentRegistry& components, AssetRegistry& assets);

/// Installs the engine's services in frame order (input, UI, physics, navigation, audio). Without
/// a backend the audio only counts what would play.
void InstallEngineServices(Engine& engine, std::unique_ptr<AudioBackend> audio = nullptr);

}  // namespace engine
