/*
 * Turns JSON entries into live objects in a scene, in two phases. Build makes an object from a
 * template or a name, then ApplyObject writes the entry's keys and descends through
 * ApplyComponents and ApplyChildren, which calls Build again for nested entries. Reading fills the
 * shared refs, templates and bindings lists. ResolveReferences has to run once the objects those
 * paths name exist, because it looks them up in the finished tree. Mistakes go to the error list
 * with their file and JSON path, and building carries on with the next entry.
 */
#include "engine/content/ObjectBuilder.h"

#include <nlohmann/json.hpp>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HandlerBinding.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"

namespace engine {

using nlohmann::json;

namespace {
// Another key is reported but does not stop the object from being built. "template" and "find" are
// listed although ApplyObject never reads them, because Build and ApplyChildren deal with them
// before calling it.
const std::set<std::string> kObjectKeys = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                           "components", "children", "template", "find"};
}  // namespace

ObjectBuilder::ObjectBuilder(Engine& engineRef, Scene& sceneRef, const ComponentRegistry& registryRef,
                             const ContentLibrary& libraryRef, std::string fileName, ContentErrors& errorList,
                             std::function<GameObject*(const std::string&)> templateLookup)
    : engine(engineRef),
      scene(sceneRef),
      registry(registryRef),
      library(libraryRef),
      file(std::move(fileName)),
      errors(errorList),
      findTemplate(std::move(templateLookup)) {}

// Null means an error was added: the entry is no object, its template name is no string or finds
// nothing, or it has neither a template nor a string "name". The entry's components and children
// are then not visited.
GameObject* ObjectBuilder::Build(const json& object, const std::string& path, Transform* parent) {
  if (!object.is_object()) {
    errors.push_back({file, path, "expected an object, got " + JsonKind(object)});
    return nullptr;
  }
  GameObject* built = nullptr;
  bool fresh = true;
  if (object.contains("template")) {
    const json& name = object["template"];
    if (!name.is_string()) {
      errors.push_back({file, JoinPath(path, "template"), "expected a template name, got " + JsonKind(name)});
      return nullptr;
    }
    GameObject* original = findTemplate(name.get<std::string>());
    if (!original) {
      errors.push_back({file, JoinPath(path, "template"), "no template \"" + name.get<std::string>() + "\""});
      return nullptr;
    }
    // The entry's other keys are applied on top of the copy, so "name" is optional here, while an
    // object without a template must have one.
    built = &engine.InstantiateInto(scene, *original, parent);
    fresh = false;
  } else {
    if (!object.contains("name") || !object["name"].is_string()) {
      errors.push_back({file, path, "missing required field \"name\""});
      return nullptr;
    }
    built = &scene.CreateObject(object["name"].get<std::string>(), parent);
  }
  // Gives a path such as "file:objects[3].children[1]", from which SceneFile::Build maps the live
  // object back to its entry.
  built->SetContentPath(file + ":" + path);
  ApplyObject(*built, object, path, fresh);
  return built;
}

void ObjectBuilder::ApplyObject(GameObject& object, const json& j, const std::string& path, bool fresh) {
  (void)fresh;
  for (const auto& [key, value] : j.items()) {
    if (!kObjectKeys.count(key)) errors.push_back({file, JoinPath(path, key), "unknown object field"});
  }
  // What the reader puts in refs and bindings waits for ResolveReferences; templates is handed out
  // through PendingTemplates.
  ReadContext context{&library, file, &object, &errors, &refs, &templates, &bindings};
  if (j.contains("name")) {
    std::string name;
    ReadValue(ValueTypeOf<std::string>(), &name, j["name"], JoinPath(path, "name"), context);
    // An empty result leaves the name the object already has, so a template copy cannot end up
    // nameless. The tag follows the same rule.
    if (!name.empty()) object.SetName(name);
  }
  if (j.contains("tag")) {
    std::string tag;
    ReadValue(ValueTypeOf<std::string>(), &tag, j["tag"], JoinPath(path, "tag"), context);
    if (!tag.empty()) object.SetTag(tag);
  }
  if (j.contains("layer")) {
    // A layer is given by name or as an integer from 0 to 31: 5 is accepted, while 32, -1 and 2.5
    // end in the error branch.
    const json& layer = j["layer"];
    if (layer.is_string()) {
      const int number = LayerMask::NameToLayer(layer.get<std::string>());
      if (number < 0) {
        errors.push_back({file, JoinPath(path, "layer"), "unknown layer \"" + layer.get<std::string>() + "\""});
      } else {
        object.SetLayer(number);
      }
    } else if (layer.is_number_integer() && layer.get<int>() >= 0 && layer.get<int>() < 32) {
      object.SetLayer(layer.get<int>());
    } else {
      errors.push_back({file, JoinPath(path, "layer"), "expected a layer name or a number from 0 to 31, got " + layer.dump()});
    }
  }
  Transform& t = object.GetTransform();
  if (j.contains("position")) {
    // Reading starts from the present value, so a read that writes nothing leaves the position as
    // it was. Rotation and scale do the same.
    glm::vec3 p = t.GetLocalPosition();
    ReadValue(ValueTypeOf<glm::vec3>(), &p, j["position"], JoinPath(path, "position"), context);
    t.SetLocalPosition(p);
  }
  if (j.contains("rotation")) {
    glm::quat r = t.GetLocalRotation();
    ReadValue(ValueTypeOf<glm::quat>(), &r, j["rotation"], JoinPath(path, "rotation"), context);
    t.SetLocalRotation(r);
  }
  if (j.contains("scale")) {
    const json& s = j["scale"];
    // A single number scales the three axes alike: 2 becomes (2, 2, 2).
    if (s.is_number()) {
      t.SetLocalScale(glm::vec3(s.get<float>()));
    } else {
      glm::vec3 scale = t.GetLocalScale();
      ReadValue(ValueTypeOf<glm::vec3>(), &scale, s, JoinPath(path, "scale"), context);
      t.SetLocalScale(scale);
    }
  }
  if (j.contains("components")) ApplyComponents(object, j["components"], path);
  if (j.contains("children")) ApplyChildren(object, j["children"], path);
  // Comes last so that SetActive acts on an object that already has its components and children.
  if (j.contains("active")) {
    bool active = object.ActiveSelf();
    ReadValue(ValueTypeOf<bool>(), &active, j["active"], JoinPath(path, "active"), context);
    object.SetActive(active);
  }
}

void ObjectBuilder::ApplyComponents(GameObject& object, const json& list, const std::string& path) {
  const std::string listPath = JoinPath(path, "components");
  if (!list.is_array()) {
    errors.push_back({file, listPath, "expected a list of components, got " + JsonKind(list)});
    return;
  }
  ReadContext context{&library, file, &object, &errors, &refs, &templates, &bindings};
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& entry = list[i];
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      errors.push_back({file, IndexPath(listPath, i), "a component needs its \"type\""});
      continue;
    }
    const std::string typeName = entry["type"].get<std::string>();
    const ComponentType* type = registry.Find(typeName);
    if (!type) {
      errors.push_back({file, IndexPath(listPath, i), "unknown component \"" + typeName + "\""});
      continue;
    }
    // A component a template copy already has is overridden; otherwise it is added.
    Component* component = nullptr;
    // Types are compared by address, which relies on the registry returning the same ComponentType
    // that Type() refers to. The first match wins, so an entry addresses the first component of
    // its type.
    for (const auto& c : object.Components()) {
      if (&c->Type() == type) {
        component = c.get();
        break;
      }
    }
    if (!component) component = &object.AddComponent(*type);
    if (entry.contains("enabled")) {
      bool enabled = component->IsEnabled();
      ReadValue(ValueTypeOf<bool>(), &enabled, entry["enabled"], JoinPath(JoinPath(path, typeName), "enabled"), context);
      component->SetEnabled(enabled);
    }
    // "type" and "enabled" are handled above and are no fields of the component. From here the
    // error path names the component by its type instead of its index in the list.
    ReadFields(type->fields, type->toOwner(component), entry, JoinPath(path, typeName), context, {"type", "enabled"});
  }
}

void ObjectBuilder::ApplyChildren(GameObject& object, const json& list, const std::string& path) {
  const std::string listPath = JoinPath(path, "children");
  if (!list.is_array()) {
    errors.push_back({file, listPath, "expected a list of objects, got " + JsonKind(list)});
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& child = list[i];
    const std::string childPath = IndexPath(listPath, i);
    if (child.is_object() && child.contains("find")) {
      // Changes to a child that a template copy brought along.
      const json& where = child["find"];
      // A "find" that is no string is reported in the same way as one that matches nothing.
      Transform* found = where.is_string() ? object.GetTransform().Find(where.get<std::string>()) : nullptr;
      if (!found) {
        errors.push_back({file, JoinPath(childPath, "find"), "no child at " + where.dump()});
        continue;
      }
      // The part already exists, so its keys are applied without a Build call, and it keeps the
      // content path it has.
      ApplyObject(found->GetGameObject(), child, childPath, false);
      continue;
    }
    // The result can be ignored: a child that failed has added its own error, and its siblings are
    // still built.
    Build(child, childPath, &object.GetTransform());
  }
}

// A leading "/" starts at the template root or the scene; other paths are walked from `from`, and
// an empty one gives `from` itself. Null comes back as soon as a step leads nowhere, including
// ".." above a root.
GameObject* ObjectBuilder::FindTarget(const std::string& target, GameObject* from, GameObject* templateRoot) const {
  if (!target.empty() && target.front() == '/') {
    if (templateRoot) {
      if (target == "/") return templateRoot;
      Transform* t = templateRoot->GetTransform().Find(target.substr(1));
      return t ? &t->GetGameObject() : nullptr;
    }
    return scene.FindByPath(target);
  }
  if (!from) return nullptr;
  Transform* current = &from->GetTransform();
  std::string_view rest = target;
  while (!rest.empty()) {
    // For "../Door" the first part is ".." and rest becomes "Door"; then no slash is found, the
    // part is all of "Door", and the emptied rest ends the loop. Empty parts are skipped, so
    // "a//b" equals "a/b".
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      current = current->GetParent();
    } else {
      current = current->Find(part);
    }
    if (!current) return nullptr;
  }
  return &current->GetGameObject();
}

void ObjectBuilder::ResolveReferences(GameObject* templateRoot) {
  // Each entry points at the value it will fill, so the object holding that value must still exist
  // here. A failed reference is reported and not written, and the rest go on.
  for (const PendingRef& ref : refs) {
    GameObject* target = FindTarget(ref.target, ref.from, templateRoot);
    if (!target) {
      errors.push_back({ref.file, ref.jsonPath, "no object at \"" + ref.target + "\""});
      continue;
    }
    Object* value = ref.type->refOnObject(*target);
    if (!value) {
      errors.push_back({ref.file, ref.jsonPath, "no " + std::string(ref.type->refTargetName) + " on \"" + ref.target + "\""});
      continue;
    }
    ref.type->refSet(ref.value, value);
  }
  refs.clear();
  // Runs after the references because it reads binding.target, and a missing target counts as
  // reported by the loop above.
  for (const PendingBinding& pending : bindings) {
    const HandlerBinding& binding = *pending.binding;
    GameObject* target = binding.target.Get();
    if (!target) continue;  // already reported as a missing object
    bool carries = false;
    for (const auto& c : target->Components()) carries |= c->Type().name == binding.component;
    if (!carries) {
      errors.push_back({pending.file, JoinPath(pending.jsonPath, "target"),
                        "\"" + target->GetName() + "\" has no " + binding.component});
    }
  }
  bindings.clear();
}

}  // namespace engine
