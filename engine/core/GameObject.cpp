/*
 * Builds scene objects, attaches their components, finds objects by path or tag, and keeps their
 * active flags. Components go through AttachComponent, which sets the back pointers and tells the
 * scene's index; AddComponent then also notifies the engine. The transform is attached first, in
 * the constructor, and the parent and child links between transforms give both the path and the
 * inherited active state.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

// The object itself is tried before its components, and destroyed components still in the list are
// passed over.
Object* FindOnObject(GameObject& object, bool (*accepts)(const Object*)) {
  if (accepts(&object)) return &object;
  for (const auto& component : object.Components()) {
    if (!component->IsDestroyed() && accepts(component.get())) return component.get();
  }
  return nullptr;
}

GameObject* Template::Get() const { return object.Get(); }

ComponentRegistry& ComponentRegistry::Global() {
  static ComponentRegistry registry;
  return registry;
}

GameObject::GameObject(std::string objectName, Scene& owningScene) : name(std::move(objectName)), scene(&owningScene) {
  // The transform member is still null here, so AttachComponent stores a null ownerTransform; the
  // lines below set both.
  auto& t = AttachComponent(std::make_unique<Transform>(), TypeOf<Transform>());
  transform = static_cast<Transform*>(&t);
  t.ownerTransform = transform;  // an object keeps its first transform for life
}

GameObject::~GameObject() {
  // Children are owned by the scene too; unlink so nothing points at freed memory.
  // Unlink directly: SetParent would notify the engine in the middle of freeing.
  if (Transform* parent = transform->parent) std::erase(parent->children, transform);
  // Children outlive this object as far as ownership goes, so they become roots instead of keeping
  // a dangling parent.
  for (Transform* child : transform->children) child->parent = nullptr;
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
  // A given parent decides the scene, even when another scene is active.
  Scene& scene = parent ? parent->GetGameObject().GetScene() : Engine::Current().GetActiveScene();
  return scene.CreateObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view path) {
  Engine& engine = Engine::Current();
  // The active scene is searched first, so its match wins over one in the persistent scene.
  for (Scene* scene : {&engine.GetActiveScene(), &engine.GetPersistentScene()}) {
    // A slash makes it a path lookup. An inactive match does not end the search; the next scene is
    // still tried.
    if (path.find('/') != std::string_view::npos) {
      GameObject* found = scene->FindByPath(path);
      if (found && found->ActiveInHierarchy()) return found;
      continue;
    }
    for (const auto& object : scene->Objects()) {
      if (!object->IsDestroyed() && object->ActiveInHierarchy() && object->GetName() == path) return object.get();
    }
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* result = nullptr;
  Engine::Current().ForEachObject(
      [&](GameObject& object) {
        // The walk does not stop at a match, so the null check keeps the first one.
        if (!result && object.CompareTag(tag)) result = &object;
      },
      false);
  return result;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> result;
  Engine::Current().ForEachObject(
      [&](GameObject& object) {
        if (object.CompareTag(tag)) result.push_back(&object);
      },
      false);
  return result;
}

const std::string& GameObject::GetContentPath() const {
  // Gives the by-reference return something lasting to refer to when no path is set.
  static const std::string none;
  return contentPath ? *contentPath : none;
}

void GameObject::SetContentPath(std::string value) {
  contentPath = value.empty() ? nullptr : std::make_shared<const std::string>(std::move(value));
}

std::string GameObject::GetPath() const {
  std::string path;
  // Climbs from this object to the root, putting each name in front: "/Name", then "/Child/Name",
  // then "/Root/Child/Name".
  for (const Transform* t = transform; t; t = t->GetParent()) path = "/" + t->GetGameObject().GetName() + path;
  return path;
}

void GameObject::SetActive(bool value) {
  if (activeSelf == value) return;
  activeSelf = value;
  // With an engine running, the change is handed over to it; without one, only this object's flag
  // is recomputed.
  if (Engine* engine = Engine::TryCurrent()) {
    engine->OnActiveChanged(*this);
  } else {
    RecomputeActiveInHierarchy();
  }
}

void GameObject::RecomputeActiveInHierarchy() {
  const Transform* parent = transform->GetParent();
  // Reads the parent's stored flag instead of climbing the tree, so a parent must be recomputed
  // before its children.
  activeInHierarchy = activeSelf && (!parent || parent->GetGameObject().activeInHierarchy);
}

Component& GameObject::AttachComponent(std::unique_ptr<Component> component, const ComponentType& type) {
  CRITLETS_ASSERT(type.id != 0, "component types are made by TypeOf<T>()");
  component->owner = this;
  component->ownerTransform = transform;
  component->type = &type;
  component->typeId = type.id;
  // Counts from 1, so the transform gets 1 and the next component 2.
  component->attachOrder = ++attachCount;
  components.push_back(std::move(component));
  Component& attached = *components.back();
  // A sceneOrder of 0 means no scene holds the object yet, as during construction, so there is no
  // index to update.
  if (sceneOrder != 0) scene->Indexed(attached);
  return attached;
}

Component& GameObject::AddComponent(const ComponentType& type) {
  Component& component = AttachComponent(type.create(), type);
  // Comes after attaching, so the engine sees a component with its owner and type already set.
  if (Engine* engine = Engine::TryCurrent()) engine->OnComponentAdded(component);
  return component;
}

}  // namespace engine
