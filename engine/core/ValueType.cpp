/*
 * Works on objects through their field descriptions, without knowing their C++ types. Copying a
 * tree takes two steps: CopyFields transfers the declared values, then RemapFields redirects
 * references from originals to their copies with the help of a RemapTable. Remapping edits the
 * owner in place, so it has to come after the copy, which would overwrite it.
 */
#include "engine/core/ValueType.h"

#include <algorithm>

#include "engine/core/Object.h"

namespace engine {

const char* ValueKindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Bool: return "bool";
    case ValueKind::Int: return "integer";
    case ValueKind::Float: return "number";
    case ValueKind::Double: return "number";
    case ValueKind::String: return "string";
    case ValueKind::Vector2: return "vector2";
    case ValueKind::Vector3: return "vector3";
    case ValueKind::Quaternion: return "rotation";
    case ValueKind::Color: return "colour";
    case ValueKind::Enum: return "enum";
    case ValueKind::Ref: return "object reference";
    case ValueKind::Template: return "template";
    case ValueKind::Asset: return "asset";
    case ValueKind::Sprite: return "sprite";
    case ValueKind::Sound: return "sound";
    case ValueKind::List: return "list";
    case ValueKind::Record: return "record";
    case ValueKind::Scalar: return "scalar";
  }
  return "value";
}

const HandlerInfo* FindHandler(const HandlerList& handlers, std::string_view name) {
  for (const auto& handler : handlers) {
    if (handler.name == name) return &handler;
  }
  return nullptr;
}

// Sorting waits for the first lookup after an Add, so a batch of Adds costs one sort and each
// lookup is a binary search. Keys come from references, so looking up null finds nothing.
Object* RemapTable::Find(const Object* original) const {
  if (!sorted) {
    std::sort(pairs.begin(), pairs.end());
    sorted = true;
  }
  const auto it = std::lower_bound(pairs.begin(), pairs.end(), original,
                                   [](const auto& pair, const Object* wanted) { return pair.first < wanted; });
  return it != pairs.end() && it->first == original ? it->second : nullptr;
}

void CopyFields(const FieldList& fields, void* dst, const void* src) {
  for (const auto& field : fields) {
    // address() takes a mutable owner; the source is only read through it.
    field.type->copy(field.address(dst), field.address(const_cast<void*>(src)));
  }
}

namespace {

void RemapValue(const ValueType& type, void* value, const RemapTable& table) {
  switch (type.kind) {
    case ValueKind::Ref:
      // A reference to something outside the copied tree, or a null one, is not in the table and
      // stays as it was.
      if (Object* copy = table.Find(type.refGet(value))) type.refSet(value, copy);
      break;
    case ValueKind::List: {
      const std::size_t count = type.listSize(value);
      // Elements are remapped through their own type, so lists of lists and lists of records are
      // reached by recursion.
      for (std::size_t i = 0; i < count; ++i) RemapValue(*type.element, type.listAt(value, i), table);
      break;
    }
    case ValueKind::Record:
      RemapFields(type.recordFields(), value, table);
      break;
    default:
      break;
  }
}

}  // namespace

bool HoldsRefs(const ValueType& type) {
  switch (type.kind) {
    case ValueKind::Ref: return true;
    case ValueKind::List: return HoldsRefs(*type.element);
    // Answered without looking at the record's fields; RemapFields sorts them out when it descends
    // into it.
    case ValueKind::Record: return true;
    default: return false;
  }
}

void RemapFields(const FieldList& fields, void* owner, const RemapTable& table) {
  for (const auto& field : fields) {
    // The test by type spares walking the elements of lists that cannot hold references, such as a
    // long list of numbers.
    if (HoldsRefs(*field.type)) RemapValue(*field.type, field.address(owner), table);
  }
}

}  // namespace engine
