// Builds object trees from content JSON into a scene: objects, components, children, template copies.
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/ValueReader.h"

namespace engine {

class ComponentRegistry;
class ContentLibrary;
class Engine;
class GameObject;
class Scene;
class Transform;

class ObjectBuilder {
 public:
  /// `findTemplate` gives a built template by name (building it on demand), or null.
  ObjectBuilder(Engine& engine, Scene& scene, const ComponentRegistry& registry, const ContentLibrary& library,
                std::string file, ContentErrors& errors, std::function<GameObject*(const std::string&)> findTemplate);

  /// One object (and its children) from JSON; null when it could not be made at all.
  GameObject* Build(const nlohmann::json& object, const std::string& path, Transform* parent);
  /// Resolves every reference read so far. With a template root, "/" paths start at that root;
  /// otherwise they start at the scene's roots.
  void ResolveReferences(GameObject* templateRoot);
  /// Template references are resolved by the library once every template exists.
  std::vector<PendingTemplate>& PendingTemplates() { return templates; }

 private:
  void ApplyObject(GameObject& object, const nlohmann::json& json, const std::string& path, bool fresh);
  void ApplyComponents(GameObject& object, const nlohmann::json& list, const std::string& path);
  void ApplyChildren(GameObject& object, const nlohmann::json& list, const std::string& path);
  GameObject* FindTarget(const std::string& target, GameObject* from, GameObject* templateRoot) const;

  Engine& engine;
  Scene& scene;
  const ComponentRegistry& registry;
  const ContentLibrary& library;
  std::string file;
  ContentErrors& errors;
  std::function<GameObject*(const std::string&)> findTemplate;
  std::vector<PendingRef> refs;
  std::vector<PendingTemplate> templates;
  std::vector<PendingBinding> bindings;
};

}  // namespace engine
