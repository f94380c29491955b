/*
 * Turns C++ members back into JSON through the same type descriptions that the reader uses, in
 * forms it accepts, such as Euler angles for rotations and hex text for colours. Both public
 * functions go through Write, which picks the form by kind and calls itself for list elements and
 * record fields. Nothing is modified or reported; scene objects, templates and assets are replaced
 * by the path or name that identifies them.
 */
#include "engine/content/ValueWriter.h"

#include <cstdio>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Assets.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {

using nlohmann::ordered_json;

namespace {

// A component is written as the path of the object that carries it, so the component's type is not
// part of the text; the type of the Ref field supplies it on reading.
std::string ObjectPath(const Object* object) {
  if (!object) return {};
  if (const auto* go = dynamic_cast<const GameObject*>(object)) return go->GetPath();
  if (const auto* c = dynamic_cast<const Component*>(object)) return c->GetGameObject().GetPath();
  return {};
}

std::string Hex(const Color& c) {
  // Clamps first, so that each channel fits two hex digits, then adds 0.5 to round to the nearest
  // byte: 0.5 gives 128, written "80", and 1.5 gives "FF".
  auto byte = [](float v) { return static_cast<int>(math::Clamp01(v) * 255.0f + 0.5f); };
  char text[16];
  std::snprintf(text, sizeof(text), "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  return text;
}

ordered_json Write(const ValueType& type, const void* value) {
  switch (type.kind) {
    case ValueKind::Bool: return *static_cast<const bool*>(value);
    case ValueKind::Int: return *static_cast<const int*>(value);
    // JSON holds floating-point numbers as doubles, so 0.1f becomes about 0.10000000149. No
    // rounding takes place here.
    case ValueKind::Float: return *static_cast<const float*>(value);
    case ValueKind::Double: return *static_cast<const double*>(value);
    case ValueKind::String: return *static_cast<const std::string*>(value);
    case ValueKind::Vector2: {
      const auto& v = *static_cast<const glm::vec2*>(value);
      return ordered_json::array({v.x, v.y});
    }
    case ValueKind::Vector3: {
      const auto& v = *static_cast<const glm::vec3*>(value);
      return ordered_json::array({v.x, v.y, v.z});
    }
    case ValueKind::Quaternion: {
      const glm::vec3 e = math::ToEuler(*static_cast<const glm::quat*>(value));
      return ordered_json::array({e.x, e.y, e.z});
    }
    case ValueKind::Color: return Hex(*static_cast<const Color*>(value));
    case ValueKind::Enum: {
      const int v = type.enumGet(value);
      // If several entries share a value, the first one's name is written.
      for (std::size_t i = 0; i < type.enumCount; ++i) {
        if (type.enumEntries[i].value == v) return type.enumEntries[i].name;
      }
      return v;
    }
    case ValueKind::Ref: {
      const Object* target = type.refGet(value);
      // An unset reference becomes null rather than an empty path; the reader takes null as "no
      // reference given".
      return target ? ordered_json(ObjectPath(target)) : ordered_json(nullptr);
    }
    case ValueKind::Template: {
      // By the name content gives it ("world/decor/Bush"), which is not its root object's name.
      const GameObject* root = static_cast<const Template*>(value)->Get();
      if (!root) return nullptr;
      const ContentLibrary* library = ContentLibrary::Current();
      const std::string name = library ? library->TemplateNameOf(*root) : std::string();
      // Falls back to the root object's name when no library is current or it has no name for this
      // template.
      return name.empty() ? root->GetName() : name;
    }
    case ValueKind::Asset: {
      const DataAsset* asset = type.assetGet(value);
      return asset ? ordered_json(asset->GetAssetPath()) : ordered_json(nullptr);
    }
    case ValueKind::Sprite: return static_cast<const SpriteId*>(value)->id;
    case ValueKind::Sound: return static_cast<const SoundId*>(value)->id.str();
    case ValueKind::List: {
      ordered_json list = ordered_json::array();
      void* mutableValue = const_cast<void*>(value);  // listAt takes a mutable list; it is only read
      const std::size_t count = type.listSize(value);
      for (std::size_t i = 0; i < count; ++i) list.push_back(Write(*type.element, type.listAt(mutableValue, i)));
      return list;
    }
    case ValueKind::Record: {
      ordered_json record = ordered_json::object();
      for (const auto& field : type.recordFields()) {
        record[field.name] = Write(*field.type, field.address(const_cast<void*>(value)));
      }
      return record;
    }
    case ValueKind::Scalar: {
      const auto& arg = *static_cast<const HandlerArg*>(value);
      if (const bool* b = std::get_if<bool>(&arg)) return *b;
      if (const int* i = std::get_if<int>(&arg)) return *i;
      if (const float* f = std::get_if<float>(&arg)) return *f;
      if (const std::string* s = std::get_if<std::string>(&arg)) return *s;
      // No argument was set; the reader accepts null here and leaves the argument unset.
      return nullptr;
    }
  }
  return nullptr;
}

}  // namespace

ordered_json WriteValue(const ValueType& type, const void* value) { return Write(type, value); }

// Writes every declared field, including those still at their defaults. The ordered JSON type
// keeps keys in the order they are inserted, so they follow the declarations.
ordered_json WriteFields(const FieldList& fields, const void* owner) {
  ordered_json object = ordered_json::object();
  for (const auto& field : fields) object[field.name] = Write(*field.type, field.address(const_cast<void*>(owner)));
  return object;
}

}  // namespace engine
