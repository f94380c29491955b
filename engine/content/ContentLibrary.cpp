/*
 * Loads a content folder and builds scenes from it on demand. Load reads the build list, creates
 * the assets with default fields, builds the templates, then fills the asset fields and finally
 * links template references, so that each step finds what it names. Scenes stay as JSON and go
 * through an ObjectBuilder whenever one is built, while each template is built once and shared.
 * Mistakes are collected in an error list instead of thrown, so one run can report many of them.
 */
#include "engine/content/ContentLibrary.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/content/ObjectBuilder.h"
#include "engine/content/ValueReader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// Not owned: SetCurrent only stores the pointer, and the destructor clears it if it still points
// at the library being destroyed.
ContentLibrary* currentLibrary = nullptr;

std::string Generic(const fs::path& p) { return p.generic_string(); }

/// Files below dir with the extension, sorted, as paths relative to dir without the extension.
std::vector<std::pair<std::string, fs::path>> ListFiles(const fs::path& dir, const std::string& extension) {
  std::vector<std::pair<std::string, fs::path>> result;
  std::error_code ec;
  // A missing folder gives an empty list, not a mistake, so assets, templates and text are each
  // optional.
  if (!fs::is_directory(dir, ec)) return result;
  // Linked folders are followed (a designer may share a folder between content trees); a folder
  // already seen is not entered again, so a link back to a parent cannot loop.
  std::set<fs::path> seen{fs::canonical(dir, ec)};
  for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::follow_directory_symlink, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_directory()) {
      std::error_code canonicalError;
      // The insert fails for a folder whose real path was already visited. A path that cannot be
      // resolved is not entered either.
      if (!seen.insert(fs::canonical(it->path(), canonicalError)).second || canonicalError) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || it->path().extension() != extension) continue;
    // Lexical: the name is where the file sits in this tree, not where a link points.
    fs::path relative = it->path().lexically_relative(dir);
    // Drops the extension, so "critlets/Sparky.json" is listed as "critlets/Sparky", the name
    // other content uses for it.
    relative.replace_extension();
    result.emplace_back(Generic(relative), it->path());
  }
  // Directory iteration has no specified order; sorting makes loading and the order of mistakes
  // the same on each machine.
  std::sort(result.begin(), result.end());
  return result;
}

std::pair<int, int> LineAndColumn(const std::string& text, std::size_t offset) {
  int line = 1;
  int column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

/// The JSON of a file; a file that cannot be read or parsed is a mistake in `out`, with line and column.
bool ParseJsonFile(const fs::path& path, const std::string& shown, json& out, ContentErrors& errors) {
  // Binary mode keeps line endings as they are on disk, so the parser's byte positions match the
  // file.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    errors.push_back({shown, "", "cannot be read"});
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  try {
    out = json::parse(text);
  } catch (const json::parse_error& e) {
    // The parser counts bytes from 1 and LineAndColumn from 0; the test keeps a position of 0 from
    // wrapping around to a huge offset.
    const auto [line, column] = LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0);
    std::string message = e.what();
    const std::size_t colon = message.rfind(": ");
    if (colon != std::string::npos) message = message.substr(colon + 2);
    errors.push_back({shown, "",
                      "invalid JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message});
    return false;
  }
  return true;
}

}  // namespace


// Keeps references to the engine and both registries, so all three must outlive their use here.
ContentLibrary::ContentLibrary(Engine& engineRef, const ComponentRegistry& components, const AssetRegistry& assetRegistry)
    : engine(engineRef), componentTypes(components), assetTypes(assetRegistry) {}

ContentLibrary::~ContentLibrary() {
  if (currentLibrary == this) currentLibrary = nullptr;
  // Template roots live in the engine's template scene, so they are destroyed only while that
  // engine is still the current one. Only the address is compared, which does not touch the engine
  // itself.
  if (Engine::TryCurrent() == &engine) {
    for (auto& [name, templateRoot] : templates) Destroy(templateRoot);
  }
}

ContentLibrary* ContentLibrary::Current() { return currentLibrary; }
void ContentLibrary::SetCurrent(ContentLibrary* library) { currentLibrary = library; }

std::string ContentLibrary::DisplayPath(const fs::path& path) const { return Generic(path); }

// Reads a file with its mistakes going to the library's own list; const methods that report to a
// caller's list use ParseJsonFile directly.
bool ContentLibrary::ReadJson(const fs::path& path, json& out) { return ParseJsonFile(path, DisplayPath(path), out, errors); }

bool ContentLibrary::Load(const fs::path& contentRoot) {
  root = contentRoot;
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    errors.push_back({DisplayPath(root), "", "is not a content folder"});
    return false;
  }
  // The order matters: building a template can look up assets by path, so the asset instances have
  // to exist first, even with their fields still at defaults.
  LoadBuildList();
  LoadAssets();
  LoadTemplates();
  // Asset fields last: they name templates and other assets, which all exist now.
  for (const auto& [path, source] : assetSources) {
    DataAsset* asset = assets[path].get();
    // The lookup cannot come back null: LoadAssets stores a source only after finding its type,
    // and adds the asset under the same path.
    const AssetType* type = assetTypes.Find(source["type"].get<std::string>());
    ReadContext context{this, DisplayPath(root / "assets" / (path + ".json")), nullptr, &errors, nullptr, &pendingTemplates, nullptr};
    ReadFields(type->fields, type->toOwner(asset), source, "", context, {"type"});
  }
  assetSources.clear();
  // Waits until templates and asset fields are both read, because each may have queued references
  // to templates by name.
  ResolveTemplates(pendingTemplates, errors);
  pendingTemplates.clear();
  LoadTexts();
  return errors.empty();
}

void ContentLibrary::LoadBuildList() {
  json build;
  const fs::path file = root / "build.json";
  if (!ReadJson(file, build)) return;
  // Without a valid "scenes" list nothing is loaded from the build file, not even "editing"; an
  // unknown field further down is reported but does not stop the loading.
  if (!build.is_object() || !build.contains("scenes") || !build["scenes"].is_array()) {
    errors.push_back({DisplayPath(file), "scenes", "expected a list of scene files"});
    return;
  }
  for (const auto& [key, value] : build.items()) {
    if (key != "scenes" && key != "editing") errors.push_back({DisplayPath(file), key, "unknown build list field"});
  }
  const auto readList = [&](const char* key, std::vector<SceneEntry>& into) {
    if (!build.contains(key)) return;
    const json& list = build[key];
    if (!list.is_array()) {
      errors.push_back({DisplayPath(file), key, "expected a list of scene files, got " + JsonKind(list)});
      return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      SceneEntry entry;
      // A scene whose file exists is kept even when its JSON is bad, so it holds its build index
      // and the scenes after it do not shift.
      if (ReadScene(list[i], DisplayPath(file), IndexPath(key, i), entry, errors)) into.push_back(std::move(entry));
    }
  };
  readList("scenes", scenes);
  readList("editing", editingScenes);
}

bool ContentLibrary::ReadScene(const json& listed, const std::string& listFile, const std::string& jsonPath,
                               SceneEntry& entry, ContentErrors& out) const {
  if (!listed.is_string()) {
    out.push_back({listFile, jsonPath, "expected a scene file, got " + JsonKind(listed)});
    return false;
  }
  entry.path = root / listed.get<std::string>();
  // The stem is the name scenes are looked up by: "scenes/Start.json" becomes "Start", whatever
  // its folder.
  entry.name = entry.path.stem().string();
  entry.file = DisplayPath(entry.path);
  std::error_code ec;
  if (!fs::exists(entry.path, ec)) {
    out.push_back({listFile, jsonPath, "no scene file \"" + listed.get<std::string>() + "\""});
    return false;
  }
  if (ParseJsonFile(entry.path, entry.file, entry.json, out)) {
    if (!entry.json.is_object() || !entry.json.contains("objects") || !entry.json["objects"].is_array()) {
      out.push_back({entry.file, "objects", "expected a list of objects"});
    }
  }
  return true;
}

// Creates an instance of each asset but leaves its fields for Load to read later, so two assets
// may refer to each other in either order. A bad file is reported and skipped, and the rest still
// load.
void ContentLibrary::LoadAssets() {
  for (const auto& [path, file] : ListFiles(root / "assets", ".json")) {
    json source;
    if (!ReadJson(file, source)) continue;
    const std::string shown = DisplayPath(file);
    if (!source.is_object() || !source.contains("type") || !source["type"].is_string()) {
      errors.push_back({shown, "type", "a data asset needs its \"type\""});
      continue;
    }
    const AssetType* type = assetTypes.Find(source["type"].get<std::string>());
    if (!type) {
      errors.push_back({shown, "type", "unknown asset type \"" + source["type"].get<std::string>() + "\""});
      continue;
    }
    std::unique_ptr<DataAsset> asset = type->create();
    asset->SetAssetIdentity(path, file.stem().string());
    assets.emplace(path, std::move(asset));
    // Load walks the sources and takes the asset of the same path, so the two maps must be filled
    // together.
    assetSources.emplace(path, std::move(source));
  }
}

// Reads all the files before building any, so a template can use another that sorts after it. A
// file that fails to parse keeps its entry with parsed false, which lets TemplateFile still name
// it.
void ContentLibrary::LoadTemplates() {
  for (const auto& [name, file] : ListFiles(root / "templates", ".json")) {
    TemplateSource source;
    source.file = DisplayPath(file);
    source.parsed = ReadJson(file, source.json);
    templateSources.emplace(name, std::move(source));
  }
  for (const auto& [name, source] : templateSources) BuildTemplate(name);
}

// Builds a template at most once successfully and returns the stored root after that. When its
// JSON uses another template, the builder calls back here and that one is built first, whatever
// the file order. Returns null for an unknown, unparsed or circular template.
GameObject* ContentLibrary::BuildTemplate(const std::string& name) {
  if (auto it = templates.find(name); it != templates.end()) return it->second.Get();
  auto source = templateSources.find(name);
  if (source == templateSources.end() || !source->second.parsed) return nullptr;
  // The set holds the templates on the current chain of calls. If A uses B and B uses A, the
  // second call for A finds it here and reports it instead of recursing without end.
  if (building.count(name)) {
    errors.push_back({source->second.file, "template", "template \"" + name + "\" is built from itself"});
    return nullptr;
  }
  building.insert(name);
  ObjectBuilder builder(engine, engine.GetTemplateScene(), componentTypes, *this, source->second.file, errors,
                        [this](const std::string& other) { return BuildTemplate(other); });
  GameObject* built = builder.Build(source->second.json, "", nullptr);
  if (built) {
    builder.ResolveReferences(built);
    auto& pending = builder.PendingTemplates();
    // The builder goes away with this call, and a queued name may belong to a template not built
    // yet, so the list moves to the library until Load resolves it.
    pendingTemplates.insert(pendingTemplates.end(), pending.begin(), pending.end());
    templates.emplace(name, Ref<GameObject>(built));
  }
  // Runs after a failed build too; a name left behind would make a later use look circular.
  building.erase(name);
  return built;
}

// Writes through each entry's value pointer, so whatever holds that field must still exist at this
// point. An unknown name is reported and its field left as it was.
void ContentLibrary::ResolveTemplates(std::vector<PendingTemplate>& pending, ContentErrors& out) const {
  for (const PendingTemplate& p : pending) {
    GameObject* found = FindTemplate(p.name);
    if (!found) {
      out.push_back({p.file, p.jsonPath, "no template \"" + p.name + "\""});
      continue;
    }
    p.value->object = Ref<GameObject>(found);
  }
}

void ContentLibrary::LoadTexts() {
  for (const auto& [name, file] : ListFiles(root / "text", ".txt")) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    texts.emplace(name, buffer.str());
  }
}

std::string ContentLibrary::SceneName(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= SceneCount()) return {};
  return scenes[static_cast<std::size_t>(buildIndex)].name;
}

bool ContentLibrary::BuildScene(int buildIndex, Scene& scene, ContentErrors& out) const {
  if (buildIndex < 0 || buildIndex >= SceneCount()) return false;
  const SceneEntry& entry = scenes[static_cast<std::size_t>(buildIndex)];
  // A scene with bad JSON was already reported when it was read, so this returns false and adds
  // nothing to the list.
  if (!entry.json.is_object() || !entry.json.contains("objects") || !entry.json["objects"].is_array()) return false;
  BuildSceneObjects(entry.json, entry.file, scene, out);
  return true;
}

fs::path ContentLibrary::ScenePath(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= SceneCount()) return {};
  return scenes[static_cast<std::size_t>(buildIndex)].path;
}

// When two listed files share a stem, the first one in the build list wins.
int ContentLibrary::SceneIndex(std::string_view name) const {
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    if (scenes[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// True means the name was found, not that the scene built without mistakes; those are in the list
// passed in.
bool ContentLibrary::BuildEditingScene(std::string_view name, Scene& scene, ContentErrors& out) const {
  for (const SceneEntry& entry : editingScenes) {
    if (entry.name != name) continue;
    BuildSceneObjects(entry.json, entry.file, scene, out);
    return true;
  }
  return false;
}

// Parses into a separate value and replaces the stored JSON only once the new one passes, so a
// half-written file leaves the last good scene in place.
bool ContentLibrary::ReloadScene(int buildIndex, ContentErrors& out) {
  if (buildIndex < 0 || buildIndex >= SceneCount()) return false;
  SceneEntry& entry = scenes[static_cast<std::size_t>(buildIndex)];
  json fresh;
  // The caller's list may already hold mistakes, so success is judged by growth: 2 before and 3
  // after means this read failed.
  const std::size_t before = out.size();
  if (!ParseJsonFile(entry.path, entry.file, fresh, out)) return false;
  if (!fresh.is_object() || !fresh.contains("objects") || !fresh["objects"].is_array()) {
    out.push_back({entry.file, "objects", "expected a list of objects"});
  }
  if (out.size() != before) return false;
  entry.json = std::move(fresh);
  return true;
}

void ContentLibrary::BuildSceneObjects(const json& sceneJson, const std::string& file, Scene& scene,
                                       ContentErrors& out, const ObjectFilter& keep) const {
  if (!sceneJson.is_object() || !sceneJson.contains("objects") || !sceneJson["objects"].is_array()) return;
  // Looks templates up instead of building them, which keeps this method const; only templates
  // built by Load are found.
  ObjectBuilder builder(engine, scene, componentTypes, *this, file, out,
                        [this](const std::string& name) { return FindTemplate(name); });
  for (const auto& [key, value] : sceneJson.items()) {
    if (key != "objects") out.push_back({file, key, "unknown scene field"});
  }
  const json& objects = sceneJson["objects"];
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // The path uses the position in the file, not a count of objects kept, so a mistake in the
    // third object reads "objects[2]" even when the filter skipped the first two.
    if (!keep || keep(objects[i])) builder.Build(objects[i], IndexPath("objects", i), nullptr);
  }
  // Runs after the whole list is built, so an object can refer to one that comes later in the
  // file.
  builder.ResolveReferences(nullptr);
  ResolveTemplates(builder.PendingTemplates(), out);
}

// Builds each scene into a scratch scene that is dropped at the end of its pass. The result covers
// the library's whole list, so mistakes from Load also make it false.
bool ContentLibrary::CheckScenes(const SceneRule& rule) {
  for (int i = 0; i < SceneCount(); ++i) {
    Scene scratch("check", i, SceneState::Building);
    if (BuildScene(i, scratch, errors) && rule) rule(scratch, scenes[static_cast<std::size_t>(i)].file, errors);
  }
  for (const SceneEntry& entry : editingScenes) {
    // Editing scenes have no place in the build order, hence the index -1.
    Scene scratch("check", -1, SceneState::Building);
    BuildSceneObjects(entry.json, entry.file, scratch, errors);
    if (rule) rule(scratch, entry.file, errors);
  }
  return errors.empty();
}

// The rule must hold a function: unlike in CheckScenes, it is called without a test, and an empty
// one throws.
bool ContentLibrary::Check(const LibraryRule& rule) {
  // The list passed in is the same one the library's Errors() returns, so a rule that loops over
  // Errors() must not add to it meanwhile.
  rule(*this, errors);
  return errors.empty();
}

// The library keeps ownership; the pointer is good only as long as the library is.
DataAsset* ContentLibrary::FindAsset(std::string_view path) const {
  auto it = assets.find(path);
  return it == assets.end() ? nullptr : it->second.get();
}

GameObject* ContentLibrary::FindTemplate(std::string_view name) const {
  auto it = templates.find(name);
  return it == templates.end() ? nullptr : it->second.Get();
}

// Compares addresses, so only the template's own root matches, not one of its children or an
// object built from it.
std::string ContentLibrary::TemplateNameOf(const GameObject& templateObject) const {
  for (const auto& [name, templateRoot] : templates) {
    if (templateRoot.Get() == &templateObject) return name;
  }
  return {};
}

// Searches the sources and not the built templates, so a template that failed to build still has
// its file name.
std::string ContentLibrary::TemplateFile(std::string_view name) const {
  auto it = templateSources.find(name);
  return it == templateSources.end() ? std::string() : it->second.file;
}

const std::string* ContentLibrary::FindText(std::string_view name) const {
  auto it = texts.find(name);
  return it == texts.end() ? nullptr : &it->second;
}

std::vector<DataAsset*> ContentLibrary::Folder(std::string_view name) const {
  std::vector<DataAsset*> result;
  // The slash stops a folder from matching longer names: "Foo" takes "Foo/a" and "Foo/b/c" but not
  // "Foobar/a". The map is sorted by path, which gives the result its order.
  const std::string prefix = std::string(name) + "/";
  for (const auto& [path, asset] : assets) {
    if (path.compare(0, prefix.size(), prefix) == 0) result.push_back(asset.get());
  }
  return result;
}

// Lists only templates that were built, in name order.
std::vector<std::string> ContentLibrary::TemplateNames() const {
  std::vector<std::string> names;
  for (const auto& [name, templateRoot] : templates) names.push_back(name);
  return names;
}

AssetRegistry& AssetRegistry::Global() {
  // Created on the first call, so code that registers types during static initialisation finds it
  // ready whatever the order of the source files.
  static AssetRegistry registry;
  return registry;
}

}  // namespace engine
