/*
 * Loads a scene's JSON, remembers which live object came from which entry, and writes edits back
 * into a copy of that JSON. Open fills `original`, Build creates the objects and records a piece
 * for each, and Placed, Changed, Added and Removed note edits. Compose and Save run a
 * SceneFileComposer, which walks the original entries beside the live tree. Save then test-builds
 * the result, replaces the file on disk and rebases the pieces, so that entry paths keep matching
 * `original`.
 */
#include "engine/content/SceneFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <sstream>

#include "engine/content/ValueReader.h"
#include "engine/content/ValueWriter.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Keys of an object in the order the content generator writes them.
constexpr const char* kKeyOrder[] = {"find", "template", "name", "tag", "layer", "active", "position",
                                     "rotation", "scale", "components", "children"};

/// As the generator rounds: three decimals, whole numbers without a point.
ordered_json Number(double value) {
  // 1.23456 becomes 1.235, 2.0004 becomes the integer 2 and -0.0001 becomes 0. The 1e15 bound
  // keeps the cast within int64_t, and infinity and NaN fail the test.
  const double rounded = std::round(value * 1000.0) / 1000.0;
  if (rounded == std::trunc(rounded) && std::fabs(rounded) < 1e15) return static_cast<int64_t>(rounded);
  return rounded;
}

/// Every float in a written value rounded like the generator's.
ordered_json Clean(const ordered_json& value) {
  if (value.is_number_float()) return Number(value.get<double>());
  if (value.is_array() || value.is_object()) {
    ordered_json copy = value;
    for (auto& item : copy) item = Clean(item);
    return copy;
  }
  return value;
}

ordered_json Vector(const glm::vec3& v) {
  const auto d = [](float x) { return Number(static_cast<double>(x)); };
  return ordered_json::array({d(v.x), d(v.y), d(v.z)});
}

ordered_json Angles(const glm::quat& rotation) {
  glm::vec3 e = math::ToEuler(rotation);
  for (int i = 0; i < 3; ++i) {
    // Rounded before the comparison, so 359.9996, which rounds up to 360, is written as 0.
    const double a = std::round(static_cast<double>(e[i]) * 1000.0) / 1000.0;
    e[i] = a >= 360.0 ? 0.0f : static_cast<float>(a);
  }
  return Vector(e);
}

// The tolerance of 0.0005 is half a step of the three decimals that get written.
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(5e-4f))); }
// A quaternion and its negative are the same rotation, hence the absolute value; for unit
// quaternions 1 means equal.
bool Near(const glm::quat& a, const glm::quat& b) { return std::fabs(glm::dot(a, b)) > 1.0f - 1e-7f; }

/// The object's keys in the generator's order, any others after them as they were.
ordered_json Canonical(const ordered_json& node) {
  // ordered_json keeps insertion order, so inserting the known keys first is what sorts them.
  ordered_json out = ordered_json::object();
  for (const char* key : kKeyOrder) {
    if (node.contains(key)) out[key] = node[key];
  }
  for (const auto& [key, value] : node.items()) {
    if (!out.contains(key)) out[key] = value;
  }
  return out;
}

bool IsAncestorOrSelf(const Transform& ancestor, const Transform* t) {
  for (; t; t = t->GetParent()) {
    if (t == &ancestor) return true;
  }
  return false;
}

/// A path as content resolves it from `from` (see ObjectBuilder): "/Root/Child" from the scene's roots,
/// else relative with ".." and ".".
GameObject* Resolve(const GameObject& from, const std::string& target) {
  // These rules have to stay the same as in ObjectBuilder::FindTarget without a template root.
  // RelativePath relies on them to prove a path, and would otherwise accept one that the builder
  // resolves to something else.
  if (!target.empty() && target.front() == '/') return from.GetScene().FindByPath(target);
  Transform* current = &from.GetTransform();
  std::string_view rest = target;
  while (!rest.empty() && current) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    current = part == ".." ? current->GetParent() : current->Find(part);
  }
  return current ? &current->GetGameObject() : nullptr;
}

}  // namespace

/// One composition of the file: walks the original entries and the live objects side by side.
class SceneFileComposer {
 public:
  // Both arguments are held by reference and must outlive the composer. Use a new composer for
  // each composition, since merged and placements fill up along the way.
  SceneFileComposer(const SceneFile& sceneFile, std::string& errorText) : file(sceneFile), error(errorText) {}

  /// A list of object entries (a scene's "objects" or an object's "children"), `parent` being the live
  /// object they hang under (null: the scene's roots). `oldPath` finds what was built from the entries.
  ordered_json List(const ordered_json& entries, const std::string& oldPath, const std::string& newPath,
                    const GameObject* parent) {
    // Works in two passes: the entries in their old order, then live children that the first pass
    // did not write. `done` keeps the second from repeating the first.
    ordered_json result = ordered_json::array();
    std::vector<const GameObject*> done;
    const Transform* parentTransform = parent ? &parent->GetTransform() : nullptr;
    const auto push = [&](ordered_json node) {
      result.push_back(std::move(node));
      return IndexPath(newPath, result.size() - 1);
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const ordered_json& entry = entries[i];
      // An empty oldPath means the list has no counterpart in the original, as below an added
      // object, so no piece is looked up.
      const std::string path = oldPath.empty() ? std::string() : IndexPath(oldPath, i);
      if (entry.is_object() && entry.contains("find")) {
        // An override of a part its template brought: kept, with what the tools did to that part.
        Transform* target = parentTransform && entry["find"].is_string()
                                ? parentTransform->Find(entry["find"].get<std::string>())
                                : nullptr;
        // Rewritten only if the part was edited and no earlier entry took it; otherwise the
        // override is copied as it stands.
        if (target && !merged.count(&target->GetGameObject()) && Touched(target->GetGameObject()) &&
            !file.IsPiece(target->GetGameObject())) {
          // Marked first, so that Node's later scan for changed template parts does not add a
          // second override for this one.
          merged.insert(&target->GetGameObject());
          const std::string at = IndexPath(newPath, result.size());
          push(Node(target->GetGameObject(), entry, path, at));
        } else {
          push(entry);
        }
        continue;
      }
      // Skipping an entry shifts the later ones: with objects[1] removed, the old objects[2] is
      // written as objects[1]. That is why old paths use i and new ones use result.size().
      if (!path.empty() && file.removed.count(path)) continue;
      const SceneFile::Piece* piece = path.empty() ? nullptr : file.PieceAt(path);
      const GameObject* live = piece ? piece->object.Get() : nullptr;
      if (!live) {
        // Never built (not the tools' business), or gone at run time (a beaten spawn): kept as it was.
        push(entry);
        continue;
      }
      // The second pass makes the matching test, so a piece that changed parents is not written in
      // both lists. One that is not in `placed` stays with its old entry.
      if (file.IsPlaced(*live) && live->GetTransform().GetParent() != parentTransform) continue;  // written where it hangs now
      const std::string at = IndexPath(newPath, result.size());
      push(Node(*live, entry, path, at));
      done.push_back(live);
    }
    // Pieces that came here: added ones, and ones the tools moved in from elsewhere.
    for (const GameObject* child : ChildrenOf(parent)) {
      if (std::find(done.begin(), done.end(), child) != done.end()) continue;
      const SceneFile::Piece* piece = file.FindPiece(*child);
      if (!piece) continue;
      const std::string at = IndexPath(newPath, result.size());
      // An empty entryPath marks an object the tools added. It has no entry to start from, so
      // Added makes one from the live object.
      if (piece->entryPath.empty()) {
        push(Node(*child, Added(*child, *piece), "", at));
      } else if (file.IsPlaced(*child)) {
        // Starting from the old entry lets the keys nobody edited travel with the piece to its new
        // parent.
        push(Node(*child, EntryAt(piece->entryPath), piece->entryPath, at));
      }
    }
    return result;
  }

  /// Where each live piece now stands in the composed file.
  std::vector<std::pair<Ref<GameObject>, std::string>> placements;

 private:
  ordered_json Node(const GameObject& live, const ordered_json& entry, const std::string& oldPath,
                    const std::string& newPath) {
    // Save makes its new piece list from these pairs.
    if (file.IsPiece(live)) placements.emplace_back(Ref<GameObject>(const_cast<GameObject*>(&live)), newPath);
    // Works on a copy of the entry and overwrites only what was edited. The keys are sorted only
    // when one may have been added, so an untouched entry keeps its own order.
    ordered_json node = entry;
    bool reorder = false;
    if (file.IsPlaced(live)) {
      const Transform& t = live.GetTransform();
      node["position"] = Vector(t.GetLocalPosition());
      node["rotation"] = Angles(t.GetLocalRotation());
      reorder = true;
    }
    for (const SceneFile::FieldChange& change : file.changed) {
      const Component* component = change.component.Get();
      // `|=` always evaluates its right side, so SetField still runs once reorder is true; with
      // `||` later fields would not be written.
      if (component && &component->GetGameObject() == &live) reorder |= SetField(node, *component, change.field);
    }
    const ordered_json noChildren = ordered_json::array();
    // May refer into node itself, so node["children"] must not be replaced before List has
    // returned.
    const ordered_json& entries = node.contains("children") ? node["children"] : noChildren;
    ordered_json children = List(entries, oldPath.empty() ? "" : JoinPath(oldPath, "children"),
                                 JoinPath(newPath, "children"), &live);
    // Parts its template brought that the tools changed: an override each.
    for (const GameObject* part : ChildrenOf(&live)) {
      // List has already dealt with pieces, an existing "find" entry with merged parts, and an
      // untouched part needs no override.
      if (file.IsPiece(*part) || merged.count(part) || !Touched(*part)) continue;
      // The override finds its part by name, so Find must return this very part; otherwise the
      // change would land on its namesake.
      if (live.GetTransform().Find(part->GetName()) != &part->GetTransform()) {
        Fail("\"" + part->GetPath() + "\" shares its name with another child; rename one of them");
        continue;
      }
      merged.insert(part);
      // Begins with "find" alone. Node adds the placement or fields that were edited and goes
      // deeper when the edit lies further down.
      ordered_json find = ordered_json::object();
      find["find"] = part->GetName();
      children.push_back(Node(*part, find, "", IndexPath(JoinPath(newPath, "children"), children.size())));
    }
    // An empty list is written only where the entry already had "children", so a childless object
    // does not gain the key.
    if (!children.empty() || node.contains("children")) {
      reorder |= !node.contains("children");
      node["children"] = std::move(children);
    }
    return reorder ? Canonical(node) : node;
  }

  /// The entry of an added object: its template, name and placement.
  ordered_json Added(const GameObject& live, const SceneFile::Piece& piece) const {
    ordered_json node = ordered_json::object();
    const Transform& t = live.GetTransform();
    glm::quat rotation(1, 0, 0, 0);
    glm::vec3 scale(1.0f);
    if (!piece.templateName.empty()) {
      node["template"] = piece.templateName;
      const ContentLibrary* library = ContentLibrary::Current();
      // An entry without rotation or scale keeps the template's, so those are the values to
      // compare with. Identity and scale 1 remain the baseline when no template is found.
      if (const GameObject* original = library ? library->FindTemplate(piece.templateName) : nullptr) {
        rotation = original->GetTransform().GetLocalRotation();
        scale = original->GetTransform().GetLocalScale();
      }
    }
    node["name"] = live.GetName();
    node["position"] = Vector(t.GetLocalPosition());
    if (!Near(t.GetLocalRotation(), rotation)) node["rotation"] = Angles(t.GetLocalRotation());
    if (!Near(t.GetLocalScale(), scale)) node["scale"] = Vector(t.GetLocalScale());
    return node;
  }

  /// Writes one declared field into the node's entry for the component; true when keys were added.
  bool SetField(ordered_json& node, const Component& component, const std::string& field) {
    const ComponentType& type = component.Type();
    const auto info = std::find_if(type.fields.begin(), type.fields.end(), [&](const FieldInfo& f) { return f.name == field; });
    if (info == type.fields.end()) {
      Fail(type.name + " declares no field \"" + field + "\"");
      return false;
    }
    // Only a new "components" key counts as added, because keys inside a component's entry do not
    // affect the order of the object's own keys.
    const bool added = !node.contains("components");
    if (added) node["components"] = ordered_json::array();
    ordered_json& list = node["components"];
    ordered_json* entry = nullptr;
    for (auto& c : list) {
      if (c.is_object() && c.value("type", "") == type.name) {
        entry = &c;
        break;
      }
    }
    // A component that came with the template may have no entry yet. Its type and the one field
    // are enough, since the builder overrides the existing component.
    if (!entry) {
      ordered_json fresh = ordered_json::object();
      fresh["type"] = type.name;
      list.push_back(std::move(fresh));
      entry = &list.back();
    }
    (*entry)[field] = Value(*info->type, info->address(type.toOwner(const_cast<Component*>(&component))),
                            component.GetGameObject());
    return added;
  }

  /// A field's value as content writes it; references as paths from the object holding them.
  ordered_json Value(const ValueType& type, const void* value, const GameObject& owner) {
    switch (type.kind) {
      case ValueKind::Ref: {
        const Object* target = type.refGet(value);
        if (!target) return nullptr;
        // A target that is no GameObject is taken to be a Component; the static_cast depends on
        // there being no third kind.
        const GameObject* object = dynamic_cast<const GameObject*>(target);
        if (!object) object = &static_cast<const Component*>(target)->GetGameObject();
        return RelativePath(owner, *object);
      }
      case ValueKind::List: {
        // Elements go through Value as well, so references inside lists and records also become
        // paths from `owner`.
        ordered_json list = ordered_json::array();
        void* mutableValue = const_cast<void*>(value);  // listAt takes a mutable list; it is only read
        for (std::size_t i = 0; i < type.listSize(value); ++i) list.push_back(Value(*type.element, type.listAt(mutableValue, i), owner));
        return list;
      }
      case ValueKind::Record: {
        ordered_json record = ordered_json::object();
        for (const FieldInfo& f : type.recordFields()) record[f.name] = Value(*f.type, f.address(const_cast<void*>(value)), owner);
        return record;
      }
      default:
        return Clean(WriteValue(type, value));
    }
  }

  /// "Border/Price", "../..", "." or "/Island 2/Zone": the shortest path content resolves back to `to`.
  std::string RelativePath(const GameObject& from, const GameObject& to) {
    std::string up;
    // Climbs until a node contains `to`, then collects names from `to` back up to that node. From
    // /Shop/Sign/Label to /Shop/Border/Price, up is "../../" and down is "Border/Price".
    const Transform* common = &from.GetTransform();
    while (common && !IsAncestorOrSelf(*common, &to.GetTransform())) {
      up += "../";
      common = common->GetParent();
    }
    std::string down;
    for (const Transform* t = &to.GetTransform(); t && t != common; t = t->GetParent()) {
      down = t->GetGameObject().GetName() + (down.empty() ? "" : "/" + down);
    }
    std::string path;
    // Without a common ancestor the objects hang under different roots, which a relative path
    // cannot cross.
    if (!common) {
      path = to.GetPath();
    } else if (up.empty() && down.empty()) {
      path = ".";
    } else {
      // When `to` is an ancestor only the climb is left, and its last slash is cut: "../../"
      // becomes "../..".
      path = down.empty() ? up.substr(0, up.size() - 1) : up + down;
    }
    // Siblings may share a name, so the finished path is resolved again and compared by address.
    if (Resolve(from, path) != &to) {
      Fail("\"" + from.GetPath() + "\" refers to \"" + to.GetPath() + "\", but \"" + path +
           "\" names another object there (two objects share a name); rename one of them");
    }
    return path;
  }

  /// The tools changed it or something below it.
  bool Touched(const GameObject& object) const {
    // Scans the edit lists and climbs from each edited object, instead of walking the subtree. An
    // edit whose object is gone does not count.
    const Transform& t = object.GetTransform();
    for (const Ref<GameObject>& p : file.placed) {
      if (const GameObject* g = p.Get(); g && IsAncestorOrSelf(t, &g->GetTransform())) return true;
    }
    for (const SceneFile::FieldChange& c : file.changed) {
      if (const Component* k = c.component.Get(); k && IsAncestorOrSelf(t, &k->GetGameObject().GetTransform())) return true;
    }
    for (const SceneFile::Piece& p : file.pieces) {
      const GameObject* g = p.object.Get();
      if (g && p.entryPath.empty() && IsAncestorOrSelf(t, &g->GetTransform())) return true;
    }
    return false;
  }

  std::vector<const GameObject*> ChildrenOf(const GameObject* parent) const {
    std::vector<const GameObject*> result;
    if (parent) {
      for (const Transform* child : parent->GetTransform().Children()) {
        // A destroyed child can still be listed under its parent and must not be written.
        if (!child->IsDestroyed()) result.push_back(&child->GetGameObject());
      }
      return result;
    }
    // The roots of the scene the pieces live in, in creation order.
    for (const SceneFile::Piece& p : file.pieces) {
      // The composer is given no scene, so the first piece still alive supplies it. With none
      // alive there are no roots to scan.
      const GameObject* g = p.object.Get();
      if (!g) continue;
      for (const GameObject* root : g->GetScene().RootObjects()) result.push_back(root);
      break;
    }
    return result;
  }

  // Dereferenced unchecked: the path must be one recorded in a piece, which leads to an entry of
  // `original`.
  [[nodiscard]] ordered_json EntryAt(const std::string& entryPath) const { return *file.EntryAtPath(entryPath); }

  void Fail(const std::string& reason) {
    // Only the first reason is kept. Composing goes on after it, and Compose and Save return false
    // at the end.
    if (error.empty()) error = file.shown + ": " + reason;
  }

  const SceneFile& file;
  std::string& error;
  std::set<const GameObject*> merged;  // parts already written through an override
};

bool SceneFile::Open(const fs::path& filePath, std::string& error) {
  path = filePath;
  shown = filePath.generic_string();
  // State from an earlier file is dropped before reading, so it is gone even when Open fails.
  pieces.clear();
  placed.clear();
  changed.clear();
  removed.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = shown + ": cannot be read";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    original = ordered_json::parse(text.str());
  } catch (const ordered_json::parse_error& e) {
    error = shown + ": invalid JSON: " + e.what();
    return false;
  }
  // ComposeWith reads "objects" without asking, so a file that lacks the list is refused here.
  if (!original.is_object() || !original.contains("objects") || !original["objects"].is_array()) {
    error = shown + ": objects: expected a list of objects";
    return false;
  }
  return true;
}

void SceneFile::Build(const ContentLibrary& library, Scene& scene, ContentErrors& errors,
                      const ContentLibrary::ObjectFilter& keep) {
  // Objects past the old count are taken as the new ones, which relies on the scene appending to
  // Objects().
  const std::size_t before = scene.Objects().size();
  // The trip through text turns ordered_json into the plain json passed to the library.
  library.BuildSceneObjects(json::parse(original.dump()), shown, scene, errors, keep);
  const std::string prefix = shown + ":";
  for (std::size_t i = before; i < scene.Objects().size(); ++i) {
    GameObject& object = *scene.Objects()[i];
    const std::string& where = object.GetContentPath();
    // Only paths beginning with this file's name make a piece; cutting that prefix leaves an entry
    // path such as "objects[3]".
    if (where.compare(0, prefix.size(), prefix) == 0) pieces.push_back({Ref<GameObject>(&object), where.substr(prefix.size()), {}});
  }
}

const SceneFile::Piece* SceneFile::FindPiece(const GameObject& object) const {
  for (const Piece& piece : pieces) {
    // A piece whose object is gone never matches here, but PieceAt still finds it by its path.
    if (piece.object.Get() == &object) return &piece;
  }
  return nullptr;
}

const SceneFile::Piece* SceneFile::PieceAt(const std::string& entryPath) const {
  for (const Piece& piece : pieces) {
    if (piece.entryPath == entryPath) return &piece;
  }
  return nullptr;
}

bool SceneFile::IsPiece(const GameObject& object) const { return FindPiece(object) != nullptr; }

const ordered_json* SceneFile::EntryAtPath(const std::string& entryPath) const {
  // "objects[3].children[1]" as a JSON pointer into the original.
  std::string pointer;
  // Gives "objects/3/children/1"; the leading slash is added below.
  for (char c : entryPath) {
    if (c == '.' || c == '[') {
      pointer += '/';
    } else if (c != ']') {
      pointer += c;
    }
  }
  const ordered_json::json_pointer at("/" + pointer);
  // Asked first because at() throws when the path leads nowhere.
  return original.contains(at) ? &original.at(at) : nullptr;
}

const ordered_json* SceneFile::EntryOf(const GameObject& object) const {
  const Piece* piece = FindPiece(object);
  return piece && !piece->entryPath.empty() ? EntryAtPath(piece->entryPath) : nullptr;
}

GameObject* SceneFile::PieceOf(GameObject* object) const {
  // Climbs to the nearest piece, the object itself included, so a part inside a template copy
  // leads to the copy.
  for (Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->GetParent()) {
    if (IsPiece(t->GetGameObject())) return &t->GetGameObject();
  }
  return nullptr;
}

bool SceneFile::IsPlaced(const GameObject& object) const {
  return std::any_of(placed.begin(), placed.end(), [&](const Ref<GameObject>& p) { return p.Get() == &object; });
}

bool SceneFile::HasChanges() const {
  // Added objects have no list of their own, and count only while they are alive.
  const bool added = std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.entryPath.empty() && p.object.Get(); });
  return added || !placed.empty() || !changed.empty() || !removed.empty();
}

void SceneFile::Placed(const GameObject& object) {
  // Only the fact is noted. The composer reads the position and rotation from the live object
  // later, so moving it again needs no second record; Changed treats field values likewise.
  if (!IsPlaced(object)) placed.emplace_back(const_cast<GameObject*>(&object));
}

void SceneFile::Changed(const Component& component, std::string field) {
  for (const FieldChange& c : changed) {
    if (c.component.Get() == &component && c.field == field) return;
  }
  changed.push_back({Ref<Component>(const_cast<Component*>(&component)), std::move(field)});
}

void SceneFile::Added(const GameObject& object, std::string templateName) {
  if (!IsPiece(object)) pieces.push_back({Ref<GameObject>(const_cast<GameObject*>(&object)), {}, std::move(templateName)});
}

void SceneFile::Removed(const GameObject& object) {
  // Ancestry is read from the live transforms, so call this while the object's subtree is still
  // attached to it.
  const auto removedHere = [&](const GameObject* g) { return g && IsAncestorOrSelf(object.GetTransform(), &g->GetTransform()); };
  for (auto it = pieces.begin(); it != pieces.end();) {
    if (!removedHere(it->object.Get())) {
      ++it;
      continue;
    }
    // Without this record List would keep the entry, as it does for an object that is merely gone
    // at run time.
    if (!it->entryPath.empty()) removed.insert(it->entryPath);
    it = pieces.erase(it);
  }
  // With the edits below it dropped too, adding an object and removing it again leaves no change
  // behind.
  std::erase_if(placed, [&](const Ref<GameObject>& p) { return removedHere(p.Get()); });
  std::erase_if(changed, [&](const FieldChange& c) {
    const Component* component = c.component.Get();
    return component && removedHere(&component->GetGameObject());
  });
}

ordered_json SceneFile::ComposeWith(SceneFileComposer& composer) const {
  // Copying the whole file keeps the top-level keys besides "objects".
  ordered_json out = original;
  out["objects"] = composer.List(original["objects"], "objects", "objects", nullptr);
  return out;
}

bool SceneFile::Compose(ordered_json& out, std::string& error) const {
  error.clear();
  SceneFileComposer composer(*this, error);
  out = ComposeWith(composer);
  return error.empty();
}

bool SceneFile::Save(const ContentLibrary& library, std::string& error, const ContentLibrary::SceneRule& rule) {
  error.clear();
  SceneFileComposer composer(*this, error);
  ordered_json out = ComposeWith(composer);
  if (!error.empty()) return false;
  // The game would refuse a file with a mistake: such a file is never written.
  ContentErrors mistakes;
  {
    Scene scratch("check", -1, SceneState::Building);
    library.BuildSceneObjects(json::parse(out.dump()), shown, scratch, mistakes);
    if (rule) rule(scratch, shown, mistakes);
  }
  if (!mistakes.empty()) {
    // Only the first mistake is spelled out; with three in all, the text ends in "(and 2 more)".
    error = mistakes.front().ToString();
    if (mistakes.size() > 1) error += " (and " + std::to_string(mistakes.size() - 1) + " more)";
    return false;
  }
  if (!WriteAtomically(path, Render(out), error)) return false;
  // The written file is the new starting point.
  original = std::move(out);
  std::vector<Piece> rebased;
  // Entries may have shifted, so each piece takes the path noted while composing, and added
  // objects become ordinary pieces. One whose object is gone drops out, yet its entry survives
  // because List keeps entries without a piece.
  for (const auto& [object, at] : composer.placements) rebased.push_back({object, at, {}});
  pieces = std::move(rebased);
  placed.clear();
  changed.clear();
  removed.clear();
  return true;
}

std::string SceneFile::Render(const ordered_json& value) { return value.dump(2, ' ', true) + "\n"; }

bool SceneFile::WriteAtomically(const fs::path& target, const std::string& text, std::string& error) {
  // Kept in the target's folder because a rename replaces a file only within one file system. The
  // process id keeps two processes from sharing a temporary file.
  const fs::path temporary = target.string() + ".saving-" + std::to_string(::getpid());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = temporary.string() + ": cannot be written";
    return false;
  }
  std::size_t written = 0;
  while (written < text.size()) {
    // One call may take only part of the text, so the next continues at `written`. An error leaves
    // the count short, which the check below catches.
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  // Synced before the rename; otherwise a crash could leave the new name pointing at incomplete
  // contents.
  const bool complete = written == text.size() && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  std::error_code ec;
  if (!complete || !closed) {
    fs::remove(temporary, ec);
    error = target.string() + ": the new file could not be written in full; the old one is kept";
    return false;
  }
  fs::rename(temporary, target, ec);
  if (ec) {
    fs::remove(temporary, ec);
    error = target.string() + ": could not be replaced (" + ec.message() + "); the old one is kept";
    return false;
  }
  // The rename reaches the disk with its folder.
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // The file is already replaced at this point, so a folder that cannot be opened or synced is not
  // reported as a failure.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace engine
