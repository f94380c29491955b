// Scene singletons: a component that exists once per scene, reached through T::Instance().
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "game/core/GameNamespace.h"

namespace critlets {

/// Lookup: the registered live instance; else the first T in the loaded scenes (which becomes
/// registered); else a new object named after T with a new T. Registrations are per type and
/// survive scene loads, but a destroyed component counts as none, so the first lookup in a new
/// scene finds that scene's own instance.
///
/// Set-up (Awake): a second instance removes its whole object; otherwise it registers itself.
/// Coordinators that skip the registration override Awake without calling RegisterOrRemove;
/// they become registered at the first lookup.
template <class T>
class Singleton : public Component {
 public:
  [[nodiscard]] static T& Instance() {
    if (T* registered = instance.Get()) return *registered;
    if (T* found = FindObjectOfType<T>()) {
      instance = Ref<T>(found);
      return *found;
    }
    T& created = GameObject::Create(T::TypeName).template AddComponent<T>();
    instance = Ref<T>(&created);
    return created;
  }
  /// The registered or first instance, without creating one.
  [[nodiscard]] static T* Find() {
    if (T* registered = instance.Get()) return registered;
    if (T* found = FindObjectOfType<T>()) {
      instance = Ref<T>(found);
      return found;
    }
    return nullptr;
  }

  void Awake() override { RegisterOrRemove(); }

 protected:
  /// The registration set-up step; false when this was a second instance and its object is going.
  bool RegisterOrRemove() {
    T* self = static_cast<T*>(this);
    T* registered = instance.Get();
    if (registered && registered != self) {
      Destroy(GetGameObject());
      return false;
    }
    instance = Ref<T>(self);
    return true;
  }

 private:
  static inline Ref<T> instance;  // process-wide; absent once its component is destroyed
};

}  // namespace critlets
