/*
 * Keeps the scene file of one level together with the objects built from it, and passes on to that
 * file what the tools report. BuildScene sets up a session: the tools' own scene first, then the
 * level's islands, then the file is handed to the editor found among the tools. Save writes the
 * file, lists the level as edited by hand and reloads it in the library. Without a file the
 * reports do nothing and Save refuses.
 */
#include "game/world/tools/LayoutEditor.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/ContentLibrary.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/world/Island.h"
#include "game/world/UnlockingZone.h"
#include "game/world/tools/EditorCamera.h"
#include "game/world/tools/MeshBounds.h"

namespace critlets {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

constexpr const char* kHelp = "Ctrl+S saves \u00b7 right double-click: prices \u00b7 Q/E turn \u00b7 Del removes";

/// The top-level objects the tools lay out: the islands, with everything standing on them.
bool IsLayout(const ContentLibrary& library, const nlohmann::json& object) {
  if (object.contains("components") && object["components"].is_array()) {
    for (const auto& component : object["components"]) {
      if (component.is_object() && component.value("type", "") == Island::TypeName) return true;
    }
  }
  // An object need not list an Island component itself: a copy of a template counts when the
  // template's root has one.
  if (!object.contains("template") || !object["template"].is_string()) return false;
  const GameObject* original = library.FindTemplate(object["template"].get<std::string>());
  return original && original->GetComponent<Island>();
}

/// What rays should find in the layout: copies of templates (props, the portal) and whatever has a
/// part to play (zones, spawns), unless a solid collider already stands for it. Bare shapes (an
/// island's cliff, a zone's frame) belong to their owner and get none.
bool WantsPickCollider(const GameObject& object, const ordered_json* entry) {
  // Only a solid collider on the object itself rules out another. A trigger does not, so a zone
  // that has just its trigger still gets a collider for picking.
  for (const Collider* collider : object.GetComponents<Collider>()) {
    if (!collider->isTrigger) return false;
  }
  if (entry && entry->contains("template")) return true;
  // Anything beyond a look and a transform counts as a part to play.
  return std::any_of(object.Components().begin(), object.Components().end(), [](const auto& component) {
    const std::string& type = component->Type().name;
    return type != "Look" && type != "Transform";
  });
}

}  // namespace

void LayoutEditor::Declare(Fields<LayoutEditor>& f) {
  f.Add("_statusText", &LayoutEditor::_statusText);
  f.Add("_camera", &LayoutEditor::_camera);
  f.Handler("Save", &LayoutEditor::SaveButton);
}

LayoutEditor::LayoutEditor() = default;
// Defined here, where SceneFile is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
LayoutEditor::~LayoutEditor() = default;

// Each step that fails sets `problem` and returns false at once. By then `scene` may already hold
// the tools' objects, so false does not mean that it is untouched.
bool LayoutEditor::BuildScene(const ContentLibrary& library, int levelIndex, Scene& scene, ContentErrors& errors,
                              std::string& problem) {
  if (levelIndex < 0 || levelIndex >= library.SceneCount()) {
    problem = "no level scene with build index " + std::to_string(levelIndex);
    return false;
  }
  // The scene may hold objects already; remembering its size limits the search for the editor to
  // the objects the tools' scene has just added.
  const std::size_t toolsStart = scene.Objects().size();
  if (!library.BuildEditingScene(UnlockingZone::kSetupSceneName, scene, errors)) {
    problem = std::string("the content has no tools' scene \"") + UnlockingZone::kSetupSceneName +
              "\" (build.json's \"editing\" list)";
    return false;
  }
  LayoutEditor* editor = nullptr;
  for (std::size_t i = toolsStart; i < scene.Objects().size() && !editor; ++i) {
    editor = scene.Objects()[i]->GetComponent<LayoutEditor>();
  }
  if (!editor) {
    problem = std::string("the tools' scene \"") + UnlockingZone::kSetupSceneName + "\" has no LayoutEditor";
    return false;
  }
  auto file = std::make_unique<SceneFile>();
  if (!file->Open(library.ScenePath(levelIndex), problem)) return false;
  const std::size_t layoutStart = scene.Objects().size();
  // The filter picks which of the file's objects are built, so those that are not layout stay out
  // of the editing scene.
  file->Build(library, scene, errors, [&](const nlohmann::json& object) { return IsLayout(library, object); });
  // Each piece the tools can take gets a collider of its own for the rays, which no save writes.
  for (std::size_t i = layoutStart; i < scene.Objects().size(); ++i) {
    GameObject& object = *scene.Objects()[i];
    if (file->IsPiece(object) && WantsPickCollider(object, file->EntryOf(object))) GivePickCollider(object);
  }
  // Handed over only when everything is built. Until then the editor has no file, and whatever is
  // reported to it is ignored.
  editor->file = std::move(file);
  editor->levelIndex = levelIndex;
  editor->levelName = library.SceneName(levelIndex);
  return true;
}

// Joins the boxes of all islands into one for the camera. Adding the two extreme corners of each
// box is enough to cover it, and islands without shown looks are skipped, so they cannot pull the
// frame towards the origin.
void LayoutEditor::Start() {
  MeshBounds layout;
  for (const Island* island : FindObjectsOfType<Island>(true)) {
    const MeshBounds bounds = MeshBounds::World(island->GetGameObject());
    if (bounds.empty) continue;
    layout.Add(bounds.min);
    layout.Add(bounds.max);
  }
  if (EditorCamera* camera = _camera.Get(); camera && !layout.empty) camera->Frame(layout);
  ShowStatus(levelName.empty() ? std::string(kHelp) : levelName + ": " + kHelp);
}

void LayoutEditor::Update() {
  const bool control = Input::GetKey(Key::LeftControl) || Input::GetKey(Key::RightControl);
  if (control && Input::GetKeyDown(Key::S)) Save();
  const bool unsaved = HasUnsavedChanges();
  // Written only on the change from saved to unsaved. Repeating it every frame would wipe out
  // other messages, such as the reason a save failed.
  if (unsaved && !showedUnsaved) ShowStatus(levelName + ": unsaved changes \u00b7 " + kHelp);
  showedUnsaved = unsaved;
}

bool LayoutEditor::HasUnsavedChanges() const { return file && file->HasChanges(); }

// Without a file there is nothing to look up, so the object itself comes back.
GameObject* LayoutEditor::PieceOf(GameObject* object) const { return file ? file->PieceOf(object) : object; }

bool LayoutEditor::ConfirmClose() {
  // The warning stays in force until a save runs through to its end, so edits made after a refused
  // close do not bring a second refusal.
  if (!HasUnsavedChanges() || warnedOnClose) return true;
  warnedOnClose = true;
  ShowStatus(levelName + " has unsaved changes: Ctrl+S saves them, closing again discards them");
  return false;
}

// Saving goes in a fixed order: the level's file, the list of hand-edited scenes, then the
// library's own copy of the scene. The result tells whether the level's file is up to date, so
// having no changes counts as success.
bool LayoutEditor::Save() {
  ContentLibrary* library = ContentLibrary::Current();
  if (!file || !library) {
    ShowStatus("Nothing to save: no level is open");
    return false;
  }
  const std::string shown = fs::relative(file->GetPath(), library->GetRoot()).generic_string();
  if (!file->HasChanges()) {
    // The file is as the generator (or the last save) wrote it: nothing to take over from it.
    ShowStatus("No changes to save in " + shown);
    return true;
  }
  std::string error;
  if (!file->Save(*library, error, CheckScene)) {
    Log::Warning("TOOLS", "[LayoutEditor] not saved: " + error);
    ShowStatus("Not saved: " + error);
    return false;
  }
  // The level is already written here, so trouble with the list is shown and logged but still
  // returns true.
  if (!MarkHandEdited(*library, error)) {
    Log::Warning("TOOLS", "[LayoutEditor] " + error);
    ShowStatus("Saved " + shown + ", but " + error);
    return true;
  }
  // A scene loaded later in this run (the debug menu's) is the one just written.
  ContentErrors reloadErrors;
  library->ReloadScene(levelIndex, reloadErrors);
  Log::Info("TOOLS", "[LayoutEditor] saved " + file->GetPath().string());
  ShowStatus("Saved " + shown);
  showedUnsaved = false;
  warnedOnClose = false;
  return true;
}

// Drops the result of Save, since the status line already tells how it went.
void LayoutEditor::SaveButton() { Save(); }

bool LayoutEditor::MarkHandEdited(const ContentLibrary& library, std::string& error) const {
  const fs::path list = library.GetRoot() / kHandEditedList;
  // The path is relative to the content root and uses forward slashes, so an entry reads the same
  // on every platform and the search below can compare plain strings.
  const std::string scene = fs::relative(file->GetPath(), library.GetRoot()).generic_string();
  ordered_json content = ordered_json::object();
  content["scenes"] = ordered_json::array();
  // A list that cannot be opened, as before the first save, leaves the empty one made above. One
  // that opens but is malformed is not overwritten: the error names the entry to add by hand.
  if (std::ifstream in(list); in) {
    std::stringstream text;
    text << in.rdbuf();
    try {
      content = ordered_json::parse(text.str());
    } catch (const ordered_json::parse_error&) {
      error = list.string() + " is not JSON; add \"" + scene + "\" to its \"scenes\" by hand";
      return false;
    }
    if (!content.is_object() || !content.contains("scenes") || !content["scenes"].is_array()) {
      error = list.string() + " has no \"scenes\" list; add \"" + scene + "\" to it by hand";
      return false;
    }
  }
  std::vector<std::string> scenes;
  for (const auto& entry : content["scenes"]) {
    if (entry.is_string()) scenes.push_back(entry.get<std::string>());
  }
  // A scene already listed needs no write, so repeated saves leave the list alone.
  if (std::find(scenes.begin(), scenes.end(), scene) != scenes.end()) return true;
  scenes.push_back(scene);
  // Sorting keeps the list's order independent of the order in which levels were saved.
  std::sort(scenes.begin(), scenes.end());
  content["scenes"] = scenes;
  return SceneFile::WriteAtomically(list, SceneFile::Render(content), error);
}

void LayoutEditor::Placed(const GameObject& object) {
  if (file) file->Placed(object);
}

void LayoutEditor::Changed(const Component& component, std::string field) {
  if (file) file->Changed(component, std::move(field));
}

void LayoutEditor::Added(const GameObject& object, std::string templateName) {
  if (file) file->Added(object, std::move(templateName));
}

void LayoutEditor::Removed(const GameObject& object) {
  if (file) file->Removed(object);
}

// Gives an empty name both for a template that is not set and when no content library is current.
std::string LayoutEditor::TemplateName(const Template& original) {
  const GameObject* root = original.Get();
  const ContentLibrary* library = ContentLibrary::Current();
  return root && library ? library->TemplateNameOf(*root) : std::string();
}

void LayoutEditor::ShowStatus(std::string text) {
  // The text is kept even when no text object is linked, so GetStatus still returns it.
  status = std::move(text);
  if (Text* line = _statusText.Get()) line->SetText(status);
}

}  // namespace critlets
