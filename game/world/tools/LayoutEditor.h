// One editing session of the layout tools: the level scene's file, what the tools did to the layout
// built from it, and saving (Ctrl+S or the Save button) back into that file.
#pragma once

#include <memory>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/core/Assets.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"

namespace engine {
class ContentLibrary;
class SceneFile;
class Text;
}  // namespace engine

namespace critlets {

class EditorCamera;

class LayoutEditor final : public Singleton<LayoutEditor> {
 public:
  static constexpr const char* TypeName = "LayoutEditor";
  static void Declare(Fields<LayoutEditor>& f);
  /// The list of scenes the editor has written, which the content generator leaves alone.
  static constexpr const char* kHandEditedList = "hand-edited.json";
  LayoutEditor();
  ~LayoutEditor() override;

  /// Fills `scene` for editing a level of the build: the tools' scene ("IslandsSetup") with the level's
  /// islands, and all that stands on them, built from the level's file. False with the reason when the
  /// content has no tools' scene or no such level.
  static bool BuildScene(const ContentLibrary& library, int levelIndex, Scene& scene, ContentErrors& errors,
                         std::string& problem);

  /// Frames the layout in the camera.
  void Start() override;
  /// Ctrl+S saves; the status line follows.
  void Update() override;

  [[nodiscard]] bool HasUnsavedChanges() const;
  [[nodiscard]] const std::string& GetStatus() const { return status; }
  [[nodiscard]] int GetLevelIndex() const { return levelIndex; }
  /// The object standing for `object` in the level's file (itself or an ancestor); null for what the
  /// file does not hold (the tools' own objects, creatures walking about).
  [[nodiscard]] GameObject* PieceOf(GameObject* object) const;

  /// The window is being closed: true when it may close. With unsaved changes the first attempt is
  /// refused and the status line says so; a second one discards them.
  bool ConfirmClose();

  /// Writes the layout into the level's file (the Save button) and lists the file as the editor's, so
  /// that the content generator leaves it alone; without changes it writes nothing. False, with the
  /// reason in the status line, when the file would not load: it is then left as it was.
  bool Save();
  void SaveButton();

  // What the tools report.
  void Placed(const GameObject& object);
  void Changed(const Component& component, std::string field);
  void Added(const GameObject& object, std::string templateName);
  void Removed(const GameObject& object);
  /// The content's name of a template ("world/decor/Bush"); empty for none.
  [[nodiscard]] static std::string TemplateName(const Template& original);

  Ref<Text> _statusText;        // the status line
  Ref<EditorCamera> _camera;    // framed on the layout at the start

 private:
  void ShowStatus(std::string text);
  /// The generator's list of scenes it leaves alone gets this one.
  bool MarkHandEdited(const ContentLibrary& library, std::string& error) const;

  std::unique_ptr<SceneFile> file;  // the level's file; null outside an editing scene
  int levelIndex = -1;              // build index of the level edited
  std::string levelName;            // its scene name
  std::string status;               // what the status line says
  bool showedUnsaved = false;       // the status line says there are unsaved changes
  bool warnedOnClose = false;       // a close was refused for the unsaved changes
};

}  // namespace critlets
