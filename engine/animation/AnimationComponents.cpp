/*
 * Makes Animator known to the given component registry by its type.
 */
#include "engine/animation/AnimationComponents.h"

#include "engine/animation/Animator.h"

namespace engine {

void RegisterAnimationComponents(ComponentRegistry& registry) { registry.Add<Animator>(); }

}  // namespace engine
