// The game's content: the scene build list, templates, data assets and text resources, loaded from a folder.
//
//   content/build.json         {"scenes": ["scenes/Start.json", ...]}: build index = position;
//                              optional "editing": [...]: scenes of the desktop tools, outside the play
//                              order, opened by name
//   content/scenes/*.json      {"objects": [object, ...]}
//   content/templates/**.json  one object tree each, named by its path without ".json" ("critlets/Sparky")
//   content/assets/**.json     {"type": "CritletConfig", ...fields}, named by path; a folder is a resource folder
//   content/text/*.txt         text resources by file name ("Nicknames")
//
// An object: {"name", "tag", "layer", "active", "position", "rotation" (Euler degrees), "scale",
// "components": [{"type": "Name", "enabled": bool, ...fields}], "children": [...]}; or
// {"template": "Name", ...overrides}, whose "children" may also hold {"find": "Child/Path", ...overrides}.
// Object references are paths: "/Root/Child" from the top of the file (in a template "/" is its root),
// or relative to the object holding the field ("Hand/Ball", "..", ".").
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/AssetType.h"
#include "engine/content/ContentError.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"

namespace engine {

class Engine;
class GameObject;
class Scene;

class ContentLibrary {
 public:
  explicit ContentLibrary(Engine& engine, const ComponentRegistry& components = ComponentRegistry::Global(),
                          const AssetRegistry& assets = AssetRegistry::Global());
  ~ContentLibrary();
  ContentLibrary(const ContentLibrary&) = delete;
  ContentLibrary& operator=(const ContentLibrary&) = delete;

  /// Loads everything under root; every mistake found is in Errors(). True when there were none.
  bool Load(const std::filesystem::path& root);
  /// A rule of the game's own over a built scene; it adds what it finds to `errors`.
  using SceneRule = std::function<void(const Scene& scene, const std::string& file, ContentErrors& errors)>;
  /// Builds every scene once into a scratch scene, so broken references surface before play, and
  /// applies `rule` to each.
  bool CheckScenes(const SceneRule& rule = {});
  /// A rule of the game's own over everything loaded (templates and assets together).
  using LibraryRule = std::function<void(const ContentLibrary& library, ContentErrors& errors)>;
  /// Applies `rule` and keeps what it finds with the other mistakes; true when there are none.
  bool Check(const LibraryRule& rule);
  [[nodiscard]] const ContentErrors& Errors() const { return errors; }
  /// The content folder it was loaded from.
  [[nodiscard]] const std::filesystem::path& GetRoot() const { return root; }

  [[nodiscard]] int SceneCount() const { return static_cast<int>(scenes.size()); }
  /// Scenes in the editing list (the desktop tools' own).
  [[nodiscard]] int EditingSceneCount() const { return static_cast<int>(editingScenes.size()); }
  /// Scene name (its file name without extension), or empty for an index outside the build.
  [[nodiscard]] std::string SceneName(int buildIndex) const;
  /// Fills a scene from the build list; mistakes go to `out`. False for an index outside the build.
  bool BuildScene(int buildIndex, Scene& scene, ContentErrors& out) const;
  /// The scene file of a build index (empty outside the build), as found under the content folder.
  [[nodiscard]] std::filesystem::path ScenePath(int buildIndex) const;
  /// Build index of a scene by name; -1 when the build list has none of that name.
  [[nodiscard]] int SceneIndex(std::string_view name) const;
  /// Fills a scene from the editing list ("IslandsSetup"); false when there is none of that name.
  bool BuildEditingScene(std::string_view name, Scene& scene, ContentErrors& out) const;
  /// Reads a build-list scene's file again (after a tool wrote it); false with the mistakes in `out`,
  /// keeping what was loaded before.
  bool ReloadScene(int buildIndex, ContentErrors& out);
  /// Which top-level objects of a scene file to build.
  using ObjectFilter = std::function<bool(const nlohmann::json& object)>;
  /// Builds the "objects" of a scene file's JSON into `scene` (those `keep` accepts; all without one),
  /// with references and templates resolved; `file` names it in mistakes and content paths.
  void BuildSceneObjects(const nlohmann::json& sceneJson, const std::string& file, Scene& scene, ContentErrors& out,
                         const ObjectFilter& keep = {}) const;

  [[nodiscard]] DataAsset* FindAsset(std::string_view path) const;
  [[nodiscard]] GameObject* FindTemplate(std::string_view name) const;
  /// The name of a template by its root ("world/decor/Bush"); empty for an object that is none.
  [[nodiscard]] std::string TemplateNameOf(const GameObject& root) const;
  /// The file a template was read from, as mistakes name it; empty for an unknown name.
  [[nodiscard]] std::string TemplateFile(std::string_view name) const;
  /// Text resource by name, or null.
  [[nodiscard]] const std::string* FindText(std::string_view name) const;
  /// Every asset in a resource folder (e.g. "UnlockingResources"), in path order.
  [[nodiscard]] std::vector<DataAsset*> Folder(std::string_view name) const;
  [[nodiscard]] const std::map<std::string, std::unique_ptr<DataAsset>, std::less<>>& Assets() const { return assets; }
  [[nodiscard]] std::vector<std::string> TemplateNames() const;
  [[nodiscard]] const ComponentRegistry& ComponentTypes() const { return componentTypes; }

  /// The library the game's lookups use (scene loads, resource folders, text resources).
  [[nodiscard]] static ContentLibrary* Current();
  static void SetCurrent(ContentLibrary* library);

 private:
  struct SceneEntry {
    std::string name;   // file stem
    std::string file;   // for messages
    std::filesystem::path path;  // where it was read
    nlohmann::json json;
  };
  struct TemplateSource {
    std::string file;
    nlohmann::json json;
    bool parsed = false;
  };

  bool ReadJson(const std::filesystem::path& path, nlohmann::json& out);
  void LoadBuildList();
  /// One listed scene file: read, checked for its "objects"; false when it is missing.
  bool ReadScene(const nlohmann::json& listed, const std::string& listFile, const std::string& jsonPath,
                 SceneEntry& entry, ContentErrors& out) const;
  void LoadAssets();
  void LoadTemplates();
  GameObject* BuildTemplate(const std::string& name);
  void ResolveTemplates(std::vector<struct PendingTemplate>& pending, ContentErrors& out) const;
  void LoadTexts();
  [[nodiscard]] std::string DisplayPath(const std::filesystem::path& path) const;

  Engine& engine;
  const ComponentRegistry& componentTypes;
  const AssetRegistry& assetTypes;
  std::filesystem::path root;
  ContentErrors errors;
  std::vector<SceneEntry> scenes;
  std::vector<SceneEntry> editingScenes;  // the tools' scenes, by name
  std::map<std::string, std::unique_ptr<DataAsset>, std::less<>> assets;  // by path
  std::map<std::string, nlohmann::json, std::less<>> assetSources;
  std::map<std::string, TemplateSource, std::less<>> templateSources;
  std::map<std::string, Ref<GameObject>, std::less<>> templates;  // built roots, in the template scene
  std::set<std::string> building;                                  // templates under construction
  std::vector<struct PendingTemplate> pendingTemplates;
  std::map<std::string, std::string, std::less<>> texts;
};

}  // namespace engine
