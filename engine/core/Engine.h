// The running engine: scenes, the frame loop, time, random numbers, routines, tweens and services.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Random.h"
#include "engine/core/ScratchPool.h"
#include "engine/core/ValueType.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/tween/TweenRunner.h"

namespace engine {

class Component;
class GameObject;
class Object;
class Transform;

namespace detail {
/// The next number of a system lookup type (GetSystem<T> keeps its answer under it).
uint32_t NextSystemSlot();
}  // namespace detail

struct EngineOptions {
  uint64_t seed = 1;                     // random source seed
  double fixedDeltaTime = 1.0 / 60.0;    // frame time in fixed-step mode
  bool fixedStep = true;                 // headless and tests; the desktop measures frame time
  int screenWidth = 540;                 // pixels; the desktop window updates it
  int screenHeight = 960;                // pixels
};

/// A platform service stepped by the frame loop (input, physics, navigation, audio...).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// First in a frame: input.
  virtual void BeginFrame() {}
  /// After input: physics step and trigger contacts.
  virtual void PhysicsStep() {}
  /// Last in a frame, after deferred destroys and scene loads.
  virtual void EndFrame() {}
  /// The active scene is about to be unloaded.
  virtual void SceneUnloading(Scene& scene) { (void)scene; }
};

/// One frame: input -> physics and triggers -> pending starts -> Update -> routines -> tweens ->
/// LateUpdate -> end of frame (deferred destroys, scene load) -> systems' end of frame.
/// Exactly one engine exists at a time; the static helpers (Time, Random, Instantiate, ...) use it.
class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Inline: time, input and interface reads ask for the engine many times a frame.
  [[nodiscard]] static Engine& Current() {
    CRITLETS_ASSERT(current != nullptr, "no engine is running; create an Engine first");
    return *current;
  }
  [[nodiscard]] static Engine* TryCurrent() { return current; }

  [[nodiscard]] Time& GetTime() { return time; }
  [[nodiscard]] RandomSource& GetRandom() { return random; }
  [[nodiscard]] RoutineScheduler& GetRoutines() { return routines; }
  [[nodiscard]] TweenRunner& GetTweens() { return tweens; }
  [[nodiscard]] Scene& GetActiveScene() { return *activeScene; }
  [[nodiscard]] Scene& GetPersistentScene() { return *persistentScene; }
  [[nodiscard]] Scene& GetTemplateScene() { return *templateScene; }
  [[nodiscard]] const EngineOptions& GetOptions() const { return options; }
  void SetScreenSize(int width, int height) {
    options.screenWidth = width;
    options.screenHeight = height;
  }
  /// Live objects in the active and persistent scenes.
  [[nodiscard]] std::size_t ObjectCount() const;
  [[nodiscard]] bool IsSceneLoadPending() const { return pendingLoad.has_value(); }
  /// Moves on whenever an interface tree may have changed its shape: a rectangle, canvas or widget
  /// added or removed, an object moved to another parent or place among its siblings, a scene loaded.
  /// Layouts and hit lists built at one stamp hold until it moves.
  [[nodiscard]] uint64_t InterfaceStamp() const { return interfaceStamp; }
  /// The current engine's stamp; 0, which no layout is built at, without an engine.
  [[nodiscard]] static uint64_t CurrentInterfaceStamp() {
    const Engine* engine = TryCurrent();
    return engine ? engine->InterfaceStamp() : 0;
  }
  /// Moves the stamp for a change no single tree holds (a scene loaded): canvases are collected again.
  void TouchInterface() { ++interfaceStamp; }
  /// Moves the stamp and marks `where` and the objects above it, up to the nearest canvas, as changed
  /// in shape: only their part of that canvas's hit list is built again.
  void TouchInterface(const GameObject& where);
  [[nodiscard]] bool IsQuitting() const { return quitting; }

  /// Runs the active scene's set-up: every set-up step, then every start step.
  void StartScene();
  void Step();
  void Step(float deltaTime);
  void StepFrames(int count);

  /// Application events, delivered to every component of every active object.
  void Pause(bool paused);
  void Quit();

  /// Copies an object tree with its components and declared fields; references inside the tree point
  /// into the copy. Without position and rotation the original's local placement is kept.
  GameObject& Instantiate(const GameObject& original, Transform* parent, const glm::vec3* position,
                          const glm::quat* rotation);
  /// The same copy made into a given scene (under parent, which must be in it): content loading
  /// builds templates and scenes that are not running yet.
  GameObject& InstantiateInto(Scene& scene, const GameObject& original, Transform* parent);
  /// Destroyed means absent at once for every handle; steps and memory go at the end of the frame
  /// (after `delay` seconds, when given).
  void Destroy(Object& target, float delay = 0);
  void DontDestroyOnLoad(GameObject& object);

  /// Replaces the active scene at the end of the frame; `build` fills the new scene before it starts.
  void RequestSceneLoad(std::string name, int buildIndex, std::function<void(Scene&)> build);
  /// The same at once; for the first scene of a run, outside any frame.
  void LoadSceneNow(std::string name, int buildIndex, std::function<void(Scene&)> build);

  /// Calls fn for every live object of the active and the persistent scene, in creation order.
  void ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const;

  template <class T>
  T& AddSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    systems.push_back(std::move(system));
    systemCache.clear();
    return ref;
  }
  /// The first system of class T; asked many times a frame, so each answer is kept until a system is added.
  template <class T>
  [[nodiscard]] T* GetSystem() const {
    static const uint32_t slot = detail::NextSystemSlot();
    if (slot < systemCache.size() && systemCache[slot].known) return static_cast<T*>(systemCache[slot].system);
    return static_cast<T*>(FindSystem(slot, [](EngineSystem* system) -> void* { return dynamic_cast<T*>(system); }));
  }

  // Called by GameObject, Component and Transform when their state changes.
  void OnComponentAdded(Component& component);
  void OnActiveChanged(GameObject& object);
  void OnEnabledChanged(Component& component);
  void OnParentChanged(GameObject& object);
  void OnObjectCreated(GameObject& object);

 private:
  /// GetSystem's first look-up of a type, kept out of line so the kept answer is read inline.
  void* FindSystem(uint32_t slot, void* (*asType)(EngineSystem*)) const;
  void ApplyActivation(GameObject& object);
  void EnableObject(GameObject& object);
  void DisableObject(GameObject& object);
  void QueueStart(Component& component);
  void RunPendingStarts();
  /// A pass's list and the places in it that its components are visited at. Most frames enable,
  /// disable and destroy nothing that is listed, so the places are kept while the stamp stands.
  struct PassList {
    std::vector<Component*> items;  // started components whose type has the step, start order; null: freed
    std::vector<uint32_t> visited;  // places of the enabled, undestroyed ones, at visitedAt
    uint64_t visitedAt = 0;         // the passStamp they were listed at
  };
  template <class Call>
  void RunPass(PassList& pass, Call call);
  void UpdatePass();
  void LateUpdatePass();
  /// A listed component starts or stops being visited by the passes.
  void NoteVisitChange(const Component& component);
  void EndOfFrame();
  void ProcessDestroyed();
  void MarkDestroyed(GameObject& object);
  void FreeComponent(Component& component);
  void UnloadActiveScene();
  void CompactLists();
  GameObject& CloneTree(const GameObject& original, Scene& scene, class RemapTable& table);
  GameObject& Copy(Scene& scene, const GameObject& original, Transform* parent, const glm::vec3* position,
                   const glm::quat* rotation);

  static inline Engine* current = nullptr;  // the one engine that exists, if any

  EngineOptions options;
  Time time;
  RandomSource random;
  RoutineScheduler routines;
  TweenRunner tweens;
  std::unique_ptr<Scene> activeScene;
  std::unique_ptr<Scene> persistentScene;  // objects that survive scene loads
  std::unique_ptr<Scene> templateScene;    // template objects from content
  std::vector<std::unique_ptr<EngineSystem>> systems;
  struct SystemSlot {
    void* system = nullptr;  // the T* GetSystem<T> found, or null
    bool known = false;      // looked up since the last system was added
  };
  mutable std::vector<SystemSlot> systemCache;  // by lookup type
  uint64_t interfaceStamp = 1;             // see InterfaceStamp

  PassList updatePass;                     // components with Update
  PassList lateUpdatePass;                 // components with LateUpdate
  uint64_t passStamp = 1;                  // moves when a listed component may start or stop being visited
  std::size_t listHoles = 0;               // null places in both lists
  std::vector<Component*> startQueue;      // awake and waiting for Start

  struct DelayedDestroy {
    uint32_t index;       // handle of the target
    uint32_t generation;
    double dueTime;       // game time at which it is destroyed
  };
  std::vector<DelayedDestroy> delayedDestroys;
  // Working lists of the passes, kept so a steady frame allocates nothing.
  ScratchPool<DelayedDestroy> destroyScratch;
  ScratchPool<Component*> componentScratch;
  ScratchPool<GameObject*> objectScratch;
  RemapTable remapScratch;                        // Copy's originals and copies
  std::vector<std::unique_ptr<GameObject>> released;  // objects out of their scenes, to be freed; kept
  uint32_t lastVisitMark = 0;                     // ProcessDestroyed's marks on the objects it took
  std::vector<GameObject*> destroyedObjects;     // roots marked this frame, freed at its end
  std::vector<Component*> destroyedComponents;   // lone components marked this frame

  struct PendingLoad {
    std::string name;
    int buildIndex;
    std::function<void(Scene&)> build;
  };
  std::optional<PendingLoad> pendingLoad;
  bool quitting = false;
  bool tearingDown = false;
};

}  // namespace engine
