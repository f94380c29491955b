// A scene object: name, tag, layer, active flag, a transform and components. Behaviour lives in components.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
 public:
  static constexpr const char* TypeName = "GameObject";

  /// Use Scene::CreateObject or GameObject::Create; objects belong to their scene.
  GameObject(std::string objectName, Scene& owningScene);
  ~GameObject() override;

  /// A new object with only a transform, in the active scene (under parent when given).
  static GameObject& Create(std::string name, Transform* parent = nullptr);
  /// First active object at an absolute path "/Canvas/HUD" (or a bare name) in the loaded scenes.
  [[nodiscard]] static GameObject* Find(std::string_view path);
  /// First active object with the tag.
  [[nodiscard]] static GameObject* FindWithTag(std::string_view tag);
  [[nodiscard]] static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  [[nodiscard]] const std::string& GetName() const { return name; }
  [[nodiscard]] const std::string& GetTag() const { return tag; }
  [[nodiscard]] bool CompareTag(std::string_view other) const { return tag == other; }
  [[nodiscard]] int GetLayer() const { return layer; }
  [[nodiscard]] bool ActiveSelf() const { return activeSelf; }
  [[nodiscard]] bool ActiveInHierarchy() const { return activeInHierarchy; }
  [[nodiscard]] Transform& GetTransform() const { return *transform; }
  [[nodiscard]] Scene& GetScene() const { return *scene; }
  [[nodiscard]] GameObject* AsGameObject() override { return this; }
  /// Place in its scene's creation order (larger is later); 0 while no scene holds it.
  [[nodiscard]] uint64_t SceneOrder() const { return sceneOrder; }
  /// Engine::InterfaceStamp at which the interface below this object (up to the canvases below it)
  /// last changed shape, or was last listed; the most there is while it never was.
  [[nodiscard]] uint64_t InterfaceShape() const { return interfaceShape; }
  /// The interface below it is listed as it stands at `stamp`.
  void MarkInterfaceListed(uint64_t stamp) const { interfaceShape = std::min(interfaceShape, stamp); }
  /// "/Root/Child/Name" from the scene root.
  [[nodiscard]] std::string GetPath() const;
  /// Where the object was defined in content ("scenes/Level3.json:objects[4]"), empty for objects made
  /// in code; copies keep their original's. Stable between runs, unlike the instance identity.
  [[nodiscard]] const std::string& GetContentPath() const;
  void SetContentPath(std::string value);

  /// First live component of type T (or derived from it) on this object.
  template <class T>
  [[nodiscard]] T* GetComponent() const {
    for (const auto& component : components) {
      if (component->IsDestroyed()) continue;
      if (auto* typed = ComponentAs<T>(component.get())) return typed;
    }
    return nullptr;
  }
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponents() const {
    std::vector<T*> result;
    for (const auto& component : components) {
      if (component->IsDestroyed()) continue;
      if (auto* typed = ComponentAs<T>(component.get())) result.push_back(typed);
    }
    return result;
  }
  /// This object's, then its descendants' (depth first), skipping inactive ones unless asked.
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] T* GetComponentInParent() const;
  /// The components in attach order (held in the objects' pool, as the objects themselves).
  using ComponentList = std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;
  [[nodiscard]] const ComponentList& Components() const { return components; }

  void SetName(std::string value) { name = std::move(value); }
  void SetTag(std::string value) { tag = std::move(value); }
  void SetLayer(int value) { layer = value; }
  /// Activating runs set-up and OnEnable where due; deactivating calls OnDisable and stops routines,
  /// for this object and every descendant whose state changes.
  void SetActive(bool value);

  template <class T>
  T& AddComponent() {
    return static_cast<T&>(AddComponent(TypeOf<T>()));
  }
  /// Attaches a new component; on a live active object its Awake and OnEnable run at once.
  Component& AddComponent(const ComponentType& type);

 private:
  friend class Scene;
  friend class Engine;

  /// Attaches without running any step (copies and loading).
  Component& AttachComponent(std::unique_ptr<Component> component, const ComponentType& type);
  void RecomputeActiveInHierarchy();

  std::string name;                                   // display and path name
  std::string tag = "Untagged";                       // for FindWithTag and CompareTag
  std::shared_ptr<const std::string> contentPath;     // definition in content, if any; shared by copies
  int layer = 0;                                      // 0..31, for ray masks and drawing
  bool activeSelf = true;                             // own switch
  bool activeInHierarchy = true;                      // own switch and every ancestor's
  Scene* scene;                                       // owning scene
  uint64_t sceneOrder = 0;                            // see SceneOrder
  uint32_t attachCount = 0;                           // components attached so far, for their AttachOrder
  uint32_t visitMark = 0;                             // the engine's mark while it walks objects
  mutable uint64_t interfaceShape = UINT64_MAX;       // see InterfaceShape
  Transform* transform = nullptr;                     // components[0]
  ComponentList components;                           // in attach order
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (Transform* child : transform->Children()) {
    if (child->IsDestroyed()) continue;
    if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> result;
  std::vector<const GameObject*> stack{this};
  // Depth first in sibling order.
  while (!stack.empty()) {
    const GameObject* current = stack.back();
    stack.pop_back();
    if (current->IsDestroyed() || (!includeInactive && !current->activeInHierarchy)) continue;
    for (T* c : current->GetComponents<T>()) result.push_back(c);
    const auto& kids = current->transform->Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->GetGameObject());
  }
  return result;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform; t; t = t->GetParent()) {
    if (T* found = t->GetGameObject().GetComponent<T>()) return found;
  }
  return nullptr;
}

}  // namespace engine
