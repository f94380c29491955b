// A scene: the objects of one level, in creation order. The engine runs their lifecycle.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentIndex.h"

namespace engine {

class Component;
class GameObject;
class Transform;

enum class SceneState {
  Building,   // being filled; nothing runs until the engine starts it
  Running,    // set-up done; objects added now run their steps at once
  Templates,  // holds template objects: never set up, never stepped, never searched
};

class Scene {
 public:
  Scene(std::string sceneName, int sceneBuildIndex, SceneState initialState);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  [[nodiscard]] const std::string& GetName() const { return name; }
  [[nodiscard]] int GetBuildIndex() const { return buildIndex; }
  [[nodiscard]] SceneState GetState() const { return state; }
  [[nodiscard]] bool IsRunning() const { return state == SceneState::Running; }
  /// Every object, destroyed ones included until the end of the frame, in creation order.
  [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects; }
  [[nodiscard]] std::vector<GameObject*> RootObjects() const;
  /// Object at "/Root/Child" (a leading slash is optional), inactive ones included; null when missing.
  [[nodiscard]] GameObject* FindByPath(std::string_view path) const;
  [[nodiscard]] std::size_t LiveObjectCount() const;
  /// The components of the scene by class (a template scene lists none).
  [[nodiscard]] ComponentIndex& Index() { return index; }

  /// A new object with a transform; under parent when given (which must be in this scene).
  GameObject& CreateObject(std::string objectName, Transform* parent = nullptr);

 private:
  friend class Engine;
  friend class GameObject;

  GameObject& Adopt(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> Release(const GameObject& object);
  /// Takes the objects of `gone` that this scene holds out of it, onto the end of `taken` in the
  /// order of `gone`. The list and the index close their gaps in one pass each: taken one by one,
  /// every object would move the part of the list made after it.
  void ReleaseAll(const std::vector<GameObject*>& gone, std::vector<std::unique_ptr<GameObject>>& taken);
  [[nodiscard]] bool KeepsIndex() const { return state != SceneState::Templates; }
  void Indexed(Component& component);
  void Unindexed(Component& component);

  std::string name;                                  // as in the build list
  int buildIndex;                                    // position in the build list; -1 when not built
  SceneState state;
  std::vector<std::unique_ptr<GameObject>> objects;  // creation order
  ComponentIndex index;                              // the components of objects, by class
  std::vector<std::size_t> gaps;                     // ReleaseAll's places in `objects`, kept
  std::vector<Component*> leaving;                   // ReleaseAll's components, kept
};

}  // namespace engine
