#include "engine/core/Engine.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ValueType.h"

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Engine::Engine(EngineOptions engineOptions)
    : options(engineOptions),
      time(engineOptions.fixedDeltaTime, engineOptions.fixedStep),
      random(engineOptions.seed),
      routines(time) {
  CRITLETS_ASSERT(current == nullptr, "only one engine may exist at a time");
  current = this;
  Object::ResetInstanceIds();
  activeScene = std::make_unique<Scene>("Untitled", -1, SceneState::Building);
  persistentScene = std::make_unique<Scene>("DontDestroyOnLoad", -1, SceneState::Running);
  templateScene = std::make_unique<Scene>("Templates", -1, SceneState::Templates);
  // Room for a busy scene's components from the start, so objects coming and going in play do not
  // grow the lists frame after frame until their holes are closed.
  constexpr std::size_t kListRoom = 4096;
  for (PassList* pass : {&updatePass, &lateUpdatePass}) {
    pass->items.reserve(kListRoom);
    pass->visited.reserve(kListRoom);
  }
  startQueue.reserve(kListRoom / 4);
}

Engine::~Engine() {
  tearingDown = true;
  // Every handle reads absent before any OnDisable or OnDestroy runs, as on a scene unload.
  for (Scene* scene : {activeScene.get(), persistentScene.get()}) {
    for (GameObject* root : scene->RootObjects()) Destroy(*root);
  }
  ProcessDestroyed();
  systems.clear();
  systemCache.clear();
  activeScene.reset();
  persistentScene.reset();
  templateScene.reset();
  current = nullptr;
}

void* Engine::FindSystem(uint32_t slot, void* (*asType)(EngineSystem*)) const {
  void* found = nullptr;
  for (const auto& system : systems) {
    if ((found = asType(system.get()))) break;
  }
  if (systemCache.size() <= slot) systemCache.resize(slot + 1);
  systemCache[slot] = SystemSlot{found, true};
  return found;
}

uint32_t detail::NextSystemSlot() {
  static uint32_t next = 0;
  return next++;
}

std::size_t Engine::ObjectCount() const { return activeScene->LiveObjectCount() + persistentScene->LiveObjectCount(); }

void Engine::ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const {
  for (Scene* scene : {activeScene.get(), persistentScene.get()}) {
    const auto& objects = scene->Objects();
    // Objects added by fn are not visited.
    const std::size_t count = objects.size();
    for (std::size_t i = 0; i < count; ++i) {
      GameObject& object = *objects[i];
      if (object.IsDestroyed()) continue;
      if (!includeInactive && !object.ActiveInHierarchy()) continue;
      fn(object);
    }
  }
}

// ---- Scene start and the frame ----

void Engine::StartScene() {
  Scene& scene = *activeScene;
  if (scene.state == SceneState::Running) return;
  scene.state = SceneState::Running;
  // Set-up may move objects out of the scene (kept through loads), which reorders its list: walk a
  // copy. Objects it creates are set up as they are made.
  std::vector<GameObject*> objects;
  objects.reserve(scene.Objects().size());
  for (const auto& object : scene.Objects()) objects.push_back(object.get());
  for (GameObject* object : objects) {
    // A kept object left the scene and was set up on the way.
    if (&object->GetScene() != &scene) continue;
    if (!object->IsDestroyed() && object->ActiveInHierarchy()) EnableObject(*object);
  }
  RunPendingStarts();
}

void Engine::Step() { Step(static_cast<float>(options.fixedDeltaTime)); }

void Engine::StepFrames(int count) {
  for (int i = 0; i < count; ++i) Step();
}

void Engine::Step(float deltaTime) {
  if (activeScene->state == SceneState::Building) StartScene();
  time.BeginFrame(deltaTime);
  for (auto& system : systems) system->BeginFrame();
  for (auto& system : systems) system->PhysicsStep();
  RunPendingStarts();
  UpdatePass();
  routines.Tick();
  tweens.Tick(time.GetDeltaTime());
  LateUpdatePass();
  EndOfFrame();
  for (auto& system : systems) system->EndFrame();
}

namespace {
bool Visited(const Component* c) { return c && c->IsActiveAndEnabled(); }
}  // namespace

void Engine::NoteVisitChange(const Component& component) {
  if (component.updateSlot >= 0 || component.lateUpdateSlot >= 0) ++passStamp;
}

template <class Call>
void Engine::RunPass(PassList& pass, Call call) {
  const std::vector<Component*>& list = pass.items;
  if (pass.visitedAt != passStamp) {
    pass.visited.clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (Visited(list[i])) pass.visited.push_back(static_cast<uint32_t>(i));
    }
    pass.visitedAt = passStamp;
  }
  // Components started during the pass are visited from the next frame on.
  const std::size_t count = list.size();
  for (std::size_t k = 0; k < pass.visited.size(); ++k) {
    const std::size_t at = pass.visited[k];
    call(list[at]);
    if (pass.visitedAt != passStamp) {
      // A call enabled, disabled or destroyed a listed component: the rest of the pass asks each
      // entry as it comes to it, which is what the kept places stand for while nothing changes.
      for (std::size_t i = at + 1; i < count; ++i) {
        if (Component* c = list[i]; Visited(c)) call(c);
      }
      return;
    }
  }
}

void Engine::UpdatePass() {
  RunPass(updatePass, [](Component* c) { c->Update(); });
}

void Engine::LateUpdatePass() {
  RunPass(lateUpdatePass, [](Component* c) { c->LateUpdate(); });
}

void Engine::EndOfFrame() {
  if (!delayedDestroys.empty()) {
    const double now = time.GetNow();
    auto dueList = destroyScratch.Take();
    std::vector<DelayedDestroy>& due = *dueList;
    std::erase_if(delayedDestroys, [&](const DelayedDestroy& d) {
      if (d.dueTime > now + kTimeEpsilon) return false;
      due.push_back(d);
      return true;
    });
    for (const DelayedDestroy& d : due) {
      const auto& slot = detail::handleSlots[d.index];
      if (slot.generation == d.generation && slot.object) Destroy(*slot.object);
    }
  }
  ProcessDestroyed();
  if (pendingLoad) {
    PendingLoad load = std::move(*pendingLoad);
    pendingLoad.reset();
    LoadSceneNow(std::move(load.name), load.buildIndex, std::move(load.build));
  }
  CompactLists();
}

// ---- Lifecycle ----

void Engine::QueueStart(Component& component) {
  if (component.started || component.startQueued) return;
  component.startQueued = true;
  startQueue.push_back(&component);
}

void Engine::RunPendingStarts() {
  // Starts may create objects whose own starts must also run before the first Update.
  for (int round = 0; round < 16 && !startQueue.empty(); ++round) {
    auto lease = componentScratch.Take();
    std::vector<Component*>& queue = *lease;
    // Copied, not swapped: each list keeps the memory it grew to.
    queue.assign(startQueue.begin(), startQueue.end());
    startQueue.clear();
    for (Component* c : queue) {
      c->startQueued = false;
      if (c->IsDestroyed() || c->started) continue;
      if (!c->enabledCalled) continue;  // queued again when it is enabled
      c->started = true;
      c->Start();
      if (c->IsDestroyed()) continue;
      if (c->type->hasUpdate && c->updateSlot < 0) {
        c->updateSlot = static_cast<int>(updatePass.items.size());
        updatePass.items.push_back(c);
        ++passStamp;
      }
      if (c->type->hasLateUpdate && c->lateUpdateSlot < 0) {
        c->lateUpdateSlot = static_cast<int>(lateUpdatePass.items.size());
        lateUpdatePass.items.push_back(c);
        ++passStamp;
      }
    }
  }
}

void Engine::EnableObject(GameObject& object) {
  auto& components = object.components;
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (object.IsDestroyed() || !object.ActiveInHierarchy()) return;
    Component& c = *components[i];
    if (c.IsDestroyed()) continue;
    if (!c.awoken) {
      c.awoken = true;
      c.Awake();
      // Set-up may hide or destroy its own object; the rest waits for the next activation.
      if (object.IsDestroyed() || !object.ActiveInHierarchy() || c.IsDestroyed()) return;
    }
    if (c.enabled && !c.enabledCalled) {
      c.enabledCalled = true;
      NoteVisitChange(c);
      c.OnEnable();
    }
    if (c.enabledCalled) QueueStart(c);
  }
}

void Engine::DisableObject(GameObject& object) {
  for (std::size_t i = 0; i < object.components.size(); ++i) {
    Component& c = *object.components[i];
    c.StopAllRoutines();
    if (c.enabledCalled) {
      c.enabledCalled = false;
      NoteVisitChange(c);
      c.OnDisable();
    }
  }
}

void Engine::ApplyActivation(GameObject& root) {
  // Pre-order: a parent's state is settled before its children's.
  auto lease = objectScratch.Take();
  std::vector<GameObject*>& stack = *lease;
  stack.push_back(&root);
  while (!stack.empty()) {
    GameObject* object = stack.back();
    stack.pop_back();
    const bool was = object->activeInHierarchy;
    object->RecomputeActiveInHierarchy();
    const bool now = object->activeInHierarchy;
    if (was != now && object->scene->IsRunning() && !object->IsDestroyed()) {
      if (now) {
        EnableObject(*object);
      } else {
        DisableObject(*object);
      }
    }
    const auto& kids = object->transform->Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->GetGameObject());
  }
}

void Engine::OnActiveChanged(GameObject& object) { ApplyActivation(object); }

void Engine::TouchInterface(const GameObject& where) {
  ++interfaceStamp;
  for (const Transform* t = where.transform; t; t = t->GetParent()) {
    const GameObject& object = t->GetGameObject();
    object.interfaceShape = interfaceStamp;
    for (const auto& component : object.components) {
      if (component->type->interfaceRoot) return;
    }
  }
}

void Engine::OnParentChanged(GameObject& object) {
  Transform* parent = object.transform->GetParent();
  if (parent && &parent->GetGameObject().GetScene() != &object.GetScene()) {
    // A child lives in its parent's scene.
    Scene& target = parent->GetGameObject().GetScene();
    std::vector<GameObject*> subtree{&object};
    for (std::size_t i = 0; i < subtree.size(); ++i) {
      for (Transform* child : subtree[i]->transform->Children()) subtree.push_back(&child->GetGameObject());
    }
    for (GameObject* moved : subtree) {
      if (auto owned = moved->scene->Release(*moved)) target.Adopt(std::move(owned));
    }
  }
  ApplyActivation(object);
}

void Engine::OnObjectCreated(GameObject& object) {
  object.RecomputeActiveInHierarchy();
  if (object.scene->IsRunning() && object.ActiveInHierarchy()) EnableObject(object);
}

void Engine::OnComponentAdded(Component& component) {
  GameObject& object = component.GetGameObject();
  if (!object.scene->IsRunning() || !object.ActiveInHierarchy() || object.IsDestroyed()) return;
  component.awoken = true;
  component.Awake();
  if (component.IsDestroyed() || !object.ActiveInHierarchy()) return;
  if (component.enabled && !component.enabledCalled) {
    component.enabledCalled = true;
    NoteVisitChange(component);
    component.OnEnable();
  }
  if (component.enabledCalled) QueueStart(component);
}

void Engine::OnEnabledChanged(Component& component) {
  GameObject& object = component.GetGameObject();
  if (!object.scene->IsRunning() || !object.ActiveInHierarchy() || !component.awoken || component.IsDestroyed()) return;
  if (component.enabled && !component.enabledCalled) {
    component.enabledCalled = true;
    NoteVisitChange(component);
    component.OnEnable();
    if (component.enabledCalled) QueueStart(component);
  } else if (!component.enabled && component.enabledCalled) {
    component.enabledCalled = false;
    NoteVisitChange(component);
    component.OnDisable();
  }
}

void Engine::Pause(bool paused) {
  ForEachObject(
      [paused](GameObject& object) {
        for (std::size_t i = 0; i < object.components.size(); ++i) {
          Component& c = *object.components[i];
          if (c.awoken && !c.IsDestroyed() && c.type->hasApplicationEvents) c.OnApplicationPause(paused);
        }
      },
      false);
}

void Engine::Quit() {
  quitting = true;
  ForEachObject(
      [](GameObject& object) {
        for (std::size_t i = 0; i < object.components.size(); ++i) {
          Component& c = *object.components[i];
          if (c.awoken && !c.IsDestroyed() && c.type->hasApplicationEvents) c.OnApplicationQuit();
        }
      },
      false);
}

// ---- Copies ----

GameObject& Engine::CloneTree(const GameObject& original, Scene& scene, RemapTable& table) {
  GameObject& copy = scene.Adopt(std::make_unique<GameObject>(original.name, scene));
  copy.tag = original.tag;
  copy.contentPath = original.contentPath;
  copy.layer = original.layer;
  copy.activeSelf = original.activeSelf;
  table.Add(original, copy);
  table.Add(*original.transform, *copy.transform);
  const Transform& from = *original.transform;
  copy.transform->localPosition = from.localPosition;
  copy.transform->localRotation = from.localRotation;
  copy.transform->localScale = from.localScale;
  for (const auto& component : original.components) {
    if (component.get() == original.transform || component->IsDestroyed()) continue;
    const ComponentType& type = *component->type;
    Component& added = copy.AttachComponent(type.create(), type);
    added.enabled = component->enabled;
    CopyFields(type.fields, type.toOwner(&added), type.toOwner(component.get()));
    table.Add(*component, added);
  }
  for (const Transform* child : original.transform->Children()) {
    if (child->IsDestroyed()) continue;
    GameObject& childCopy = CloneTree(child->GetGameObject(), scene, table);
    childCopy.transform->parent = copy.transform;
    copy.transform->children.push_back(childCopy.transform);
  }
  return copy;
}

GameObject& Engine::Instantiate(const GameObject& original, Transform* parent, const glm::vec3* position,
                                const glm::quat* rotation) {
  Scene& scene = parent ? parent->GetGameObject().GetScene() : *activeScene;
  return Copy(scene, original, parent, position, rotation);
}

GameObject& Engine::InstantiateInto(Scene& scene, const GameObject& original, Transform* parent) {
  return Copy(scene, original, parent, nullptr, nullptr);
}

GameObject& Engine::Copy(Scene& scene, const GameObject& original, Transform* parent, const glm::vec3* position,
                         const glm::quat* rotation) {
  // No game code runs until the activation at the end: one kept table serves every copy.
  RemapTable& table = remapScratch;
  table.Clear();
  GameObject& copy = CloneTree(original, scene, table);
  // Fix references inside the copy once every object of it exists.
  auto lease = objectScratch.Take();
  std::vector<GameObject*>& subtree = *lease;
  subtree.push_back(&copy);
  for (std::size_t i = 0; i < subtree.size(); ++i) {
    GameObject& object = *subtree[i];
    for (const auto& component : object.components) {
      const ComponentType& type = *component->type;
      if (!type.refFields.empty()) RemapFields(type.refFields, type.toOwner(component.get()), table);
    }
    for (Transform* child : object.transform->Children()) subtree.push_back(&child->GetGameObject());
  }
  Transform& root = *copy.transform;
  if (parent) {
    root.parent = parent;
    parent->children.push_back(&root);
    // Its rectangles moved the stamp as they were made, but a model placed on a screen counts too
    // (a sound placed under the screen's canvas does not).
    if (InInterfaceTree(parent->GetGameObject()) && HoldsInterfaceParts(copy)) TouchInterface(parent->GetGameObject());
  }
  root.dirty = false;
  root.MarkDirty();
  if (position) root.SetPosition(*position);
  if (rotation) root.SetRotation(*rotation);
  // Activate the whole tree: set-up at once, start before the first Update.
  for (GameObject* object : subtree) object->activeInHierarchy = false;
  ApplyActivation(copy);
  return copy;
}

// ---- Destruction ----

void Engine::Destroy(Object& target, float delay) {
  if (target.IsDestroyed()) return;
  if (delay > 0) {
    delayedDestroys.push_back(DelayedDestroy{target.HandleIndex(), target.HandleGeneration(), time.GetNow() + static_cast<double>(delay)});
    return;
  }
  if (GameObject* object = target.AsGameObject()) {
    MarkDestroyed(*object);
    destroyedObjects.push_back(object);
    return;
  }
  // Everything a handle can name is an object or a component.
  auto* component = static_cast<Component*>(&target);
  if (component->TypeId() == TypeOf<Transform>().id) {
    Log::Error("ENGINE", "[Destroy] the transform of " + component->GetName() +
                             " cannot be destroyed; destroy the object instead");
    return;
  }
  component->StopAllRoutines();
  component->MarkDestroyed();
  NoteVisitChange(*component);
  destroyedComponents.push_back(component);
}

void Engine::MarkDestroyed(GameObject& object) {
  auto lease = objectScratch.Take();
  std::vector<GameObject*>& subtree = *lease;
  subtree.push_back(&object);
  for (std::size_t i = 0; i < subtree.size(); ++i) {
    GameObject& node = *subtree[i];
    for (const auto& component : node.components) {
      component->StopAllRoutines();
      component->MarkDestroyed();
      NoteVisitChange(*component);
    }
    node.Object::MarkDestroyed();
    for (Transform* child : node.transform->Children()) subtree.push_back(&child->GetGameObject());
  }
}

void Engine::FreeComponent(Component& component) {
  NoteVisitChange(component);
  if (component.updateSlot >= 0) {
    updatePass.items[static_cast<std::size_t>(component.updateSlot)] = nullptr;
    ++listHoles;
  }
  if (component.lateUpdateSlot >= 0) {
    lateUpdatePass.items[static_cast<std::size_t>(component.lateUpdateSlot)] = nullptr;
    ++listHoles;
  }
  std::erase(startQueue, &component);
}

void Engine::ProcessDestroyed() {
  // OnDisable and OnDestroy may destroy more; keep going until nothing is left.
  while (!destroyedObjects.empty() || !destroyedComponents.empty()) {
    auto componentLease = componentScratch.Take();
    std::vector<Component*>& components = *componentLease;
    components.assign(destroyedComponents.begin(), destroyedComponents.end());
    destroyedComponents.clear();
    for (Component* c : components) {
      if (c->enabledCalled) {
        c->enabledCalled = false;
        NoteVisitChange(*c);
        c->OnDisable();
      }
      if (c->awoken) c->OnDestroy();
      FreeComponent(*c);
      GameObject& owner = c->GetGameObject();
      owner.scene->Unindexed(*c);
      std::erase_if(owner.components, [c](const auto& p) { return p.get() == c; });
    }

    auto rootLease = objectScratch.Take();
    std::vector<GameObject*>& roots = *rootLease;
    roots.assign(destroyedObjects.begin(), destroyedObjects.end());
    destroyedObjects.clear();
    // A child destroyed on its own and again with its parent is freed once: each pass marks what it took.
    const uint32_t mark = ++lastVisitMark;
    auto allLease = objectScratch.Take();
    std::vector<GameObject*>& all = *allLease;
    for (GameObject* root : roots) {
      if (root->visitMark == mark) continue;
      const std::size_t first = all.size();
      root->visitMark = mark;
      all.push_back(root);
      for (std::size_t i = first; i < all.size(); ++i) {
        for (Transform* child : all[i]->transform->Children()) {
          GameObject& kid = child->GetGameObject();
          if (kid.visitMark == mark) continue;
          kid.visitMark = mark;
          all.push_back(&kid);
        }
      }
    }
    // A hit list names every object of its tree that holds interface parts: the tree that held a
    // destroyed one is built again.
    for (GameObject* root : roots) {
      const Transform* parent = root->transform->GetParent();
      if (parent && InInterfaceTree(parent->GetGameObject()) && HoldsInterfaceParts(*root)) {
        TouchInterface(parent->GetGameObject());
      }
    }
    for (GameObject* object : all) {
      for (std::size_t i = 0; i < object->components.size(); ++i) {
        Component& c = *object->components[i];
        if (c.enabledCalled) {
          c.enabledCalled = false;
          NoteVisitChange(c);
          c.OnDisable();
        }
      }
    }
    for (GameObject* object : all) {
      for (std::size_t i = 0; i < object->components.size(); ++i) {
        Component& c = *object->components[i];
        if (c.awoken) c.OnDestroy();
      }
    }
    for (GameObject* object : all) {
      for (const auto& c : object->components) FreeComponent(*c);
    }
    // Out of their scenes together (a scene takes out all of its own at the first of them, which
    // leaves the taken ones without a scene order), then freed children first so no parent link
    // dangles.
    for (GameObject* object : all) {
      if (object->sceneOrder != 0) object->scene->ReleaseAll(all, released);
    }
    while (!released.empty()) released.pop_back();
  }
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  Transform& root = object.transform->GetRoot();
  GameObject& rootObject = root.GetGameObject();
  if (&rootObject.GetScene() == persistentScene.get()) return;
  std::vector<GameObject*> subtree{&rootObject};
  for (std::size_t i = 0; i < subtree.size(); ++i) {
    for (Transform* child : subtree[i]->transform->Children()) subtree.push_back(&child->GetGameObject());
  }
  for (GameObject* moved : subtree) {
    if (auto owned = moved->scene->Release(*moved)) persistentScene->Adopt(std::move(owned));
  }
  // Kept from a scene still being built: it runs from now on, like every persistent object.
  for (GameObject* moved : subtree) {
    if (!moved->IsDestroyed() && moved->ActiveInHierarchy()) EnableObject(*moved);
  }
}

void Engine::RequestSceneLoad(std::string name, int buildIndex, std::function<void(Scene&)> build) {
  pendingLoad = PendingLoad{std::move(name), buildIndex, std::move(build)};
}

void Engine::LoadSceneNow(std::string name, int buildIndex, std::function<void(Scene&)> build) {
  UnloadActiveScene();
  TouchInterface();
  activeScene = std::make_unique<Scene>(std::move(name), buildIndex, SceneState::Building);
  if (build) build(*activeScene);
  StartScene();
}

void Engine::UnloadActiveScene() {
  for (auto& system : systems) system->SceneUnloading(*activeScene);
  for (GameObject* root : activeScene->RootObjects()) Destroy(*root);
  ProcessDestroyed();
  // Objects made while the old scene was torn down go with it, without steps.
  for (const auto& object : activeScene->Objects()) {
    for (const auto& c : object->components) FreeComponent(*c);
  }
}

void Engine::CompactLists() {
  if (listHoles < 256 || listHoles * 4 < updatePass.items.size() + lateUpdatePass.items.size()) return;
  auto squeeze = [](std::vector<Component*>& list, int Component::*slot) {
    std::size_t out = 0;
    for (Component* c : list) {
      if (!c) continue;
      c->*slot = static_cast<int>(out);
      list[out++] = c;
    }
    list.resize(out);
  };
  squeeze(updatePass.items, &Component::updateSlot);
  squeeze(lateUpdatePass.items, &Component::lateUpdateSlot);
  listHoles = 0;
  ++passStamp;  // the kept places moved
}

}  // namespace engine
