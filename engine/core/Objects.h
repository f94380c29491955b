// Creating, copying, destroying and finding objects in the running engine.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <type_traits>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

/// A copy of `original` at a world position and rotation, under `parent` when given.
inline GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent = nullptr) {
  return Engine::Current().Instantiate(original, parent, &position, &rotation);
}
/// A copy keeping the original's local placement, under `parent` when given.
inline GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr) {
  return Engine::Current().Instantiate(original, parent, nullptr, nullptr);
}
/// A copy of a template; null (and nothing created) when the template is unset.
inline GameObject* Instantiate(const Template& original, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent = nullptr) {
  const GameObject* source = original.Get();
  return source ? &Instantiate(*source, position, rotation, parent) : nullptr;
}
inline GameObject* Instantiate(const Template& original, Transform* parent = nullptr) {
  const GameObject* source = original.Get();
  return source ? &Instantiate(*source, parent) : nullptr;
}
/// A copy of the component's object; returns the matching component of the copy.
template <class T>
  requires std::is_base_of_v<Component, T>
T& Instantiate(const T& original, const glm::vec3& position, const glm::quat& rotation, Transform* parent = nullptr) {
  GameObject& copy = Instantiate(original.GetGameObject(), position, rotation, parent);
  return *copy.GetComponent<T>();
}

/// Absent at once for every handle; its steps run and its memory goes at the end of the frame.
inline void Destroy(Object& target, float delay = 0) { Engine::Current().Destroy(target, delay); }
inline void Destroy(Object* target, float delay = 0) {
  if (target) Destroy(*target, delay);
}
template <class T>
void Destroy(const Ref<T>& target, float delay = 0) {
  if (T* t = target.Get()) Destroy(*t, delay);
}

/// Keeps the object's whole tree through scene loads.
inline void DontDestroyOnLoad(GameObject& object) { Engine::Current().DontDestroyOnLoad(object); }

namespace detail {
/// The scene's components of class T (and of its subclasses), in scene order, destroyed ones included.
template <class T>
const ComponentIndex::List& IndexedOf(Scene& scene) {
  static_assert(std::is_base_of_v<Component, T>, "lookups by type take component classes");
  if constexpr (std::is_final_v<T>) {
    return scene.Index().OfType(TypeOf<T>().id);
  } else {
    return scene.Index().OfFamily(FamilyOf<T>());
  }
}
inline bool Counts(const Component& c, bool includeInactive) {
  return !c.IsDestroyed() && (includeInactive || c.GetGameObject().ActiveInHierarchy());
}
}  // namespace detail

/// First component of type T in the loaded scenes, in scene order; null when there is none.
/// An index lookup: it costs the number of T in the scene, not a walk of the scene.
template <class T>
[[nodiscard]] T* FindObjectOfType(bool includeInactive = false) {
  Engine& engine = Engine::Current();
  for (Scene* scene : {&engine.GetActiveScene(), &engine.GetPersistentScene()}) {
    for (Component* c : detail::IndexedOf<T>(*scene)) {
      if (detail::Counts(*c, includeInactive)) return static_cast<T*>(c);
    }
  }
  return nullptr;
}

/// Every component of type T in the loaded scenes, in scene order, into `found` (emptied first): a
/// caller that keeps its vector looks up without allocating.
template <class T>
void FindObjectsOfType(std::vector<T*>& found, bool includeInactive = false) {
  found.clear();
  Engine& engine = Engine::Current();
  for (Scene* scene : {&engine.GetActiveScene(), &engine.GetPersistentScene()}) {
    for (Component* c : detail::IndexedOf<T>(*scene)) {
      if (detail::Counts(*c, includeInactive)) found.push_back(static_cast<T*>(c));
    }
  }
}

/// Every component of type T in the loaded scenes, in scene order.
template <class T>
[[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> result;
  FindObjectsOfType(result, includeInactive);
  return result;
}

}  // namespace engine
