// A scene's content file open in the layout tools: part of it built into a running scene, what the tools
// did to those objects, and a save that writes exactly that back.
//
//   SceneFile file;
//   file.Open(library.ScenePath(1), error);
//   file.Build(library, scene, errors, isLayout);   // the islands, say; the rest of the file is left alone
//   ... file.Placed(island); file.Changed(slot, "cost"); file.Added(prop, "world/decor/Bush"); ...
//   file.Save(library, error, rule);
//
// Everything the tools did not report stays as it was: other objects, fields, keys and their order. A
// changed field is written through the same field declarations that load it, references as paths
// relative to their owner, numbers as the content generator writes them (at most three decimals, whole
// numbers without a point). Saving first builds the new file into a scratch scene, so a file the game
// would reject is never written, then replaces the old one atomically.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class GameObject;
class Scene;
class SceneFileComposer;

class SceneFile {
 public:
  /// Reads the file; false with the reason when it cannot be read or holds no scene.
  bool Open(const std::filesystem::path& path, std::string& error);
  [[nodiscard]] const std::filesystem::path& GetPath() const { return path; }
  /// Builds the top-level objects `keep` accepts into the scene and remembers which object each entry
  /// made; the other entries are never touched. Mistakes go to `errors`.
  void Build(const ContentLibrary& library, Scene& scene, ContentErrors& errors, const ContentLibrary::ObjectFilter& keep);

  /// Has an entry of its own in the file: built from one, or added.
  [[nodiscard]] bool IsPiece(const GameObject& object) const;
  /// The object standing for `object` in the file: itself or its nearest ancestor that is a piece; null
  /// outside what this file built (a part a template brought along stands for its piece).
  [[nodiscard]] GameObject* PieceOf(GameObject* object) const;
  /// The file's entry of a piece built from it, as last read or written; null for any other object.
  [[nodiscard]] const nlohmann::ordered_json* EntryOf(const GameObject& object) const;
  /// Something was reported since the file was opened or last saved.
  [[nodiscard]] bool HasChanges() const;

  /// Its position and rotation are written, and for a piece also where it now hangs.
  void Placed(const GameObject& object);
  /// That declared field of the component is written.
  void Changed(const Component& component, std::string field);
  /// A new object: a copy of the named template (empty: an object of its own). Of its components only
  /// the fields reported changed are written.
  void Added(const GameObject& object, std::string templateName);
  /// Before it is destroyed: its entry goes.
  void Removed(const GameObject& object);

  /// The file as a save would write it; false with the reason when a change cannot be written.
  bool Compose(nlohmann::ordered_json& out, std::string& error) const;
  /// Builds the composed file into a scratch scene (applying `rule`), then writes it atomically. The
  /// reports start afresh after a save. False with the reason: the file on disk is then as it was.
  bool Save(const ContentLibrary& library, std::string& error, const ContentLibrary::SceneRule& rule = {});

  /// JSON text as the content generator writes it: two-space indents, ASCII only, a final newline.
  [[nodiscard]] static std::string Render(const nlohmann::ordered_json& value);
  /// Replaces a file with `text`: a new file beside it, synced, renamed over it. A failure at any point
  /// leaves the old file; false with the reason.
  static bool WriteAtomically(const std::filesystem::path& path, const std::string& text, std::string& error);

 private:
  friend class SceneFileComposer;

  struct Piece {
    Ref<GameObject> object;    // what the entry made (null once destroyed)
    std::string entryPath;     // "objects[12].children[3]" in `original`; empty for an added object
    std::string templateName;  // added objects: the template copied; empty for a plain object
  };
  struct FieldChange {
    Ref<Component> component;
    std::string field;
  };

  [[nodiscard]] const Piece* FindPiece(const GameObject& object) const;
  [[nodiscard]] const Piece* PieceAt(const std::string& entryPath) const;
  [[nodiscard]] const nlohmann::ordered_json* EntryAtPath(const std::string& entryPath) const;
  [[nodiscard]] bool IsPlaced(const GameObject& object) const;
  [[nodiscard]] nlohmann::ordered_json ComposeWith(SceneFileComposer& composer) const;

  std::filesystem::path path;                // the file
  std::string shown;                         // names it in content paths and mistakes
  nlohmann::ordered_json original;           // as last read or written
  std::vector<Piece> pieces;                 // entries built or added
  std::vector<Ref<GameObject>> placed;       // reported placed
  std::vector<FieldChange> changed;          // reported changed
  std::set<std::string> removed;             // entry paths of removed pieces
};

}  // namespace engine
