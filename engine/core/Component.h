// Base of every behaviour on a game object; the engine calls its lifecycle steps.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/TypeFamily.h"
#include "engine/routines/RoutineScheduler.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct ComponentType;
template <class T>
class Fields;
template <class T>
const ComponentType& TypeOf();
class Component;
template <class T>
const T* ComponentAs(const Component* component);

/// Lifecycle, in the order the engine calls it: Awake (set-up, once, when the object is first active),
/// OnEnable, Start (once, before the first Update), then each frame Update and LateUpdate; OnDisable
/// and OnDestroy at the end of the frame in which the component or its object was destroyed.
/// Only component types that override Update or LateUpdate are visited each frame.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& other) { (void)other; }
  virtual void OnTriggerStay(Collider& other) { (void)other; }
  virtual void OnTriggerExit(Collider& other) { (void)other; }
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationQuit() {}

  [[nodiscard]] GameObject& GetGameObject() const { return *owner; }
  [[nodiscard]] Transform& GetTransform() const { return *ownerTransform; }
  [[nodiscard]] const ComponentType& Type() const { return *type; }
  /// The number of this component's class (ComponentType::id).
  [[nodiscard]] uint32_t TypeId() const { return typeId; }
  /// Place among the components its object was given, counting from 1 in attach order.
  [[nodiscard]] uint32_t AttachOrder() const { return attachOrder; }
  [[nodiscard]] const std::string& GetName() const;
  [[nodiscard]] bool CompareTag(std::string_view tag) const;
  [[nodiscard]] bool IsEnabled() const { return enabled; }
  /// Enabled, awake, not destroyed and on an object that is active in the hierarchy.
  [[nodiscard]] bool IsActiveAndEnabled() const { return enabledCalled && !IsDestroyed(); }

  /// Disabling stops Update and calls OnDisable; it does not stop routines (deactivating the object does).
  void SetEnabled(bool value);

  /// First live component of type T on this component's object.
  template <class T>
  [[nodiscard]] T* GetComponent() const {
    return static_cast<T*>(FindOnOwner([](const Component* c) { return ComponentAs<T>(c) != nullptr; }));
  }

  /// Starts a routine owned by this component: it runs at once up to its first wait.
  /// It stops when this component is destroyed or its object is deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();
  [[nodiscard]] int RunningRoutineCount() const { return routineCount; }

 private:
  [[nodiscard]] Component* FindOnOwner(bool (*accepts)(const Component*)) const;

  friend class GameObject;
  friend class Scene;
  friend class Engine;
  friend class RoutineScheduler;

  GameObject* owner = nullptr;         // the object this component is attached to
  Transform* ownerTransform = nullptr; // the owner's transform, kept here: asked millions of times a run
  const ComponentType* type = nullptr; // descriptor, set when attached
  uint32_t typeId = 0;                 // type->id, kept here for the lookups
  uint32_t attachOrder = 0;            // place among the components its object was given, in attach order
  bool enabled = true;                 // the component's own switch
  bool awoken = false;                 // Awake has run
  bool started = false;                // Start has run
  bool enabledCalled = false;          // OnEnable ran more recently than OnDisable
  bool startQueued = false;            // waiting in the scene's start queue
  int updateSlot = -1;                 // index in the scene's update list, or -1
  int lateUpdateSlot = -1;             // index in the scene's late-update list, or -1
  int routineCount = 0;                // routines owned and still running
  RoutineSlot* firstRoutine = nullptr;  // the owned routines, linked through their slots
};

inline bool TypeFamily::Includes(const Component& component) const {
  const uint32_t typeId = component.TypeId();
  if (typeId < verdicts.size() && verdicts[typeId] != 0) return verdicts[typeId] == 2;
  return Learn(typeId, component);
}

/// The component as a T, or null. Lookups run many times a frame and a dynamic cast walks the class
/// tree comparing names: a final class is recognised by its descriptor, a base class by its family.
template <class T>
const T* ComponentAs(const Component* component) {
  if constexpr (std::is_same_v<T, Component>) {
    return component;
  } else if constexpr (std::is_final_v<T>) {
    return &component->Type() == &TypeOf<T>() ? static_cast<const T*>(component) : nullptr;
  } else if constexpr (std::is_base_of_v<Component, T>) {
    return FamilyOf<T>().Includes(*component) ? static_cast<const T*>(component) : nullptr;
  } else {
    return dynamic_cast<const T*>(component);  // an interface beside Component
  }
}
template <class T>
T* ComponentAs(Component* component) {
  return const_cast<T*>(ComponentAs<T>(static_cast<const Component*>(component)));
}

}  // namespace engine
