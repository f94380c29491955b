// Weak handle to a game object or component: reads as absent once its target is destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/core/Assert.h"
#include "engine/core/Object.h"

namespace engine {

/// A generation-checked handle. Resolve it at each use: `if (auto* enemy = target.Get())`.
/// Never keep the pointer that Get returns beyond the current call.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: a null handle reads naturally as nullptr
  Ref(T* target) {        // NOLINT: handles are taken from pointers all the time
    if (target && !target->IsDestroyed()) {
      index = target->HandleIndex();
      generation = target->HandleGeneration();
    }
  }
  Ref(T& target) : Ref(&target) {}  // NOLINT
  template <class U>
    requires(std::is_base_of_v<T, U> && !std::is_same_v<T, U>)
  Ref(const Ref<U>& other) : index(other.RawIndex()), generation(other.RawGeneration()) {}  // NOLINT

  /// The target, or null when it was never set or has been destroyed.
  [[nodiscard]] T* Get() const {
    const auto& slot = detail::handleSlots[index];
    if (slot.generation != generation || !slot.object) return nullptr;
    return static_cast<T*>(slot.object);
  }
  [[nodiscard]] explicit operator bool() const { return Get() != nullptr; }
  /// Dereference of a live handle; a stale handle here is a contract violation.
  T* operator->() const {
    T* target = Get();
    CRITLETS_ASSERT(target != nullptr, "a stale Ref was dereferenced; test it with Get() first");
    return target;
  }
  T& operator*() const { return *operator->(); }

  /// Two handles are equal when they resolve to the same target (all absent handles are equal).
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return static_cast<const Object*>(Get()) == static_cast<const Object*>(other.Get());
  }
  bool operator==(const T* other) const { return Get() == other; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

  void Reset() { index = 0; generation = 0; }

  [[nodiscard]] uint32_t RawIndex() const { return index; }
  [[nodiscard]] uint32_t RawGeneration() const { return generation; }
  /// True when the handle was set to something, destroyed or not.
  [[nodiscard]] bool WasSet() const { return index != 0; }

 private:
  uint32_t index = 0;       // slot in the handle table; 0 is null
  uint32_t generation = 0;  // generation the target had when the handle was taken
};

}  // namespace engine
