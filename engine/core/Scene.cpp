/*
 * Owns a scene's objects and keeps them sorted by creation order as they come and go. Adopt stamps
 * an object with a rising number, appends it and indexes its components; Release and ReleaseAll
 * undo this and hand the ownership to the caller. The rising stamp keeps the list sorted without
 * sorting, and ReleaseAll's binary search relies on that.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Shared by all scenes, so an object that moves to another scene gets a higher number than those
// already there. The first one given is 1, which leaves 0 to mean "in no scene".
uint64_t lastSceneOrder = 0;  // objects taken by any scene so far: orders objects within each scene
}  // namespace

Scene::Scene(std::string sceneName, int sceneBuildIndex, SceneState initialState)
    : name(std::move(sceneName)), buildIndex(sceneBuildIndex), state(initialState) {}

Scene::~Scene() {
  // Children before parents is not needed: transforms only hold raw links inside this scene.
  objects.clear();
}

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& object : objects) {
    if (!object->IsDestroyed() && object->GetTransform().GetParent() == nullptr) roots.push_back(object.get());
  }
  return roots;
}

GameObject* Scene::FindByPath(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  // "/Root/Child" gives the root name "Root" and leaves "Child" for Transform::Find.
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (const auto& object : objects) {
    if (object->IsDestroyed() || object->GetTransform().GetParent() != nullptr) continue;
    if (object->GetName() != rootName) continue;
    if (slash == std::string_view::npos) return object.get();
    // Roots may share a name, so a miss under one goes on to the next.
    if (Transform* found = object->GetTransform().Find(path.substr(slash + 1))) return &found->GetGameObject();
  }
  return nullptr;
}

std::size_t Scene::LiveObjectCount() const {
  return static_cast<std::size_t>(
      std::count_if(objects.begin(), objects.end(), [](const auto& o) { return !o->IsDestroyed(); }));
}

GameObject& Scene::CreateObject(std::string objectName, Transform* parent) {
  GameObject& object = Adopt(std::make_unique<GameObject>(std::move(objectName), *this));
  // Parented before the engine is told, so the steps run for a new object find it in its place in
  // the hierarchy.
  if (parent) object.GetTransform().SetParent(parent, false);
  if (state == SceneState::Running) {
    if (Engine* engine = Engine::TryCurrent()) engine->OnObjectCreated(object);
  }
  return object;
}

GameObject& Scene::Adopt(std::unique_ptr<GameObject> object) {
  object->scene = this;
  object->sceneOrder = ++lastSceneOrder;
  for (const auto& component : object->components) Indexed(*component);
  objects.push_back(std::move(object));
  return *objects.back();
}

std::unique_ptr<GameObject> Scene::Release(const GameObject& object) {
  // Mostly the newest objects go: coins, effects, sounds.
  auto it = std::find_if(objects.rbegin(), objects.rend(), [&](const auto& o) { return o.get() == &object; });
  // An object this scene doesn't hold is left untouched.
  if (it == objects.rend()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  // A reverse iterator's base is one place further on, so the step with next makes it point at the
  // emptied element itself.
  objects.erase(std::next(it).base());
  for (const auto& component : owned->components) Unindexed(*component);
  owned->sceneOrder = 0;
  return owned;
}

// `gone` must name an object once at most: places are looked up before anything leaves, so a
// repeat would count as a second place.
void Scene::ReleaseAll(const std::vector<GameObject*>& gone, std::vector<std::unique_ptr<GameObject>>& taken) {
  // The list is in creation order: each object is found by its order. Every place is found before
  // the first object leaves, so that the search meets no gap.
  gaps.clear();
  leaving.clear();
  for (GameObject* object : gone) {
    // Skips objects of other scenes and those already released.
    if (object->scene != this || object->sceneOrder == 0) continue;
    const auto it = std::lower_bound(objects.begin(), objects.end(), object->sceneOrder,
                                     [](const auto& o, uint64_t order) { return o->sceneOrder < order; });
    if (it == objects.end() || it->get() != object) continue;
    gaps.push_back(static_cast<std::size_t>(it - objects.begin()));
    for (const auto& component : object->components) leaving.push_back(component.get());
  }
  if (gaps.empty()) return;
  if (KeepsIndex()) index.Remove(leaving);
  // The gaps follow the order of `gone`, not of the list, so the lowest is searched for. With gaps
  // 5 and 2 in a list of 8, closing starts at 2 and leaves 6 objects in order.
  std::size_t first = objects.size();
  for (const std::size_t at : gaps) {
    first = std::min(first, at);
    objects[at]->sceneOrder = 0;
    taken.push_back(std::move(objects[at]));
  }
  objects.erase(std::remove(objects.begin() + static_cast<std::ptrdiff_t>(first), objects.end(), nullptr), objects.end());
}

// Does nothing in a template scene, which keeps its components out of lookups by type.
void Scene::Indexed(Component& component) {
  if (KeepsIndex()) index.Add(component);
}

void Scene::Unindexed(Component& component) {
  if (KeepsIndex()) index.Remove(component);
}

}  // namespace engine
