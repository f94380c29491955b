/*
 * Answers a component's name, tag and sibling lookups through the object it is attached to, and
 * passes enabling and routines on to the current engine. The owner pointer is followed without a
 * null test, so a component must be attached before these are called.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

Component::~Component() = default;

const std::string& Component::GetName() const { return owner->GetName(); }
bool Component::CompareTag(std::string_view tag) const { return owner->CompareTag(tag); }

Component* Component::FindOnOwner(bool (*accepts)(const Component*)) const {
  for (const auto& component : owner->Components()) {
    if (!component->IsDestroyed() && accepts(component.get())) return component.get();
  }
  return nullptr;
}

void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  // The flag changes before the engine is told, so OnEnabledChanged sees the new value; with no
  // current engine only the flag changes.
  enabled = value;
  if (Engine* engine = Engine::TryCurrent()) engine->OnEnabledChanged(*this);
}

namespace {
// Out of the way of the start itself: a burst starts dozens of routines at once.
[[gnu::cold, gnu::noinline]] void WarnInactiveStart(const Component& component) {
  Log::WarningOnce("routine-inactive:" + component.GetName(), "ENGINE",
                   "[Component] " + component.GetName() + " cannot start a routine while its object is inactive or destroyed");
}
}  // namespace

RoutineHandle Component::StartRoutine(Routine routine) {
  if (IsDestroyed() || !owner->ActiveInHierarchy()) [[unlikely]] {
    WarnInactiveStart(*this);
    return {};
  }
  return Engine::Current().GetRoutines().Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
  // A handle that belongs to another component is ignored.
  if (handle.Owner() == this) Engine::Current().GetRoutines().Stop(handle);
}

void Component::StopAllRoutines() {
  if (routineCount == 0) return;
  Engine::Current().GetRoutines().StopAll(this);
}

}  // namespace engine
