// Registers the animation folder's component and data-asset types with the content loader.
#pragma once

#include "engine/animation/AnimationSet.h"
#include "engine/core/ComponentType.h"

namespace engine {

/// Adds Animator.
void RegisterAnimationComponents(ComponentRegistry& registry);

/// Hands every data-asset type of this folder to `registry.template Add<T>()`: AnimationSet.
template <class AssetRegistry>
void RegisterAnimationAssets(AssetRegistry& registry) {
  registry.template Add<AnimationSet>();
}

}  // namespace engine
