// Runtime description of a field's C++ type: drives content loading, copying and inspection.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class Object;
class GameObject;
class DataAsset;
struct ValueType;

/// The kinds of values a declared field can hold.
enum class ValueKind {
  Bool, Int, Float, Double, String, Vector2, Vector3, Quaternion, Color,
  Enum,      // named integer values
  Ref,       // scene object or component, by path
  Template,  // template object, by name
  Asset,     // data asset, by path
  Sprite,    // sprite id
  Sound,     // sound id
  List,      // std::vector of any kind
  Record,    // plain struct with its own declared fields
  Scalar     // a bool, integer, number or string, whichever content gives (handler arguments)
};

[[nodiscard]] const char* ValueKindName(ValueKind kind);

struct EnumEntry {
  const char* name;  // as written in content
  int value;
};

/// One declared field: a name, its value type and how to reach it in its owner.
struct FieldInfo {
  std::string name;                      // as written in content
  const ValueType* type = nullptr;       // the member's type
  std::function<void*(void*)> address;   // owner (most-derived pointer) -> member
  bool required = false;                 // content must set it
  bool ranged = false;                   // a number (or list of numbers) held to [minimum, maximum]
  double minimum = 0;                    // least value content may give, when ranged
  double maximum = 0;                    // greatest value content may give, when ranged
};
using FieldList = std::vector<FieldInfo>;

/// Constant argument or widget value handed to a named handler.
using HandlerArg = std::variant<std::monostate, bool, int, float, std::string>;

enum class HandlerArgKind { None, Bool, Int, Float, String };

/// A method that content can bind to a button, toggle, dropdown or trigger by name.
struct HandlerInfo {
  std::string name;
  HandlerArgKind argKind = HandlerArgKind::None;
  std::function<void(void* owner, const HandlerArg& arg)> call;
};
using HandlerList = std::vector<HandlerInfo>;

[[nodiscard]] const HandlerInfo* FindHandler(const HandlerList& handlers, std::string_view name);

/// Originals mapped to their copies while an object tree is copied.
class RemapTable {
 public:
  void Add(const Object& original, Object& copy) {
    pairs.emplace_back(&original, &copy);
    sorted = false;
  }
  [[nodiscard]] Object* Find(const Object* original) const;
  /// Empties the table, keeping its memory for the next copy.
  void Clear() {
    pairs.clear();
    sorted = true;
  }

 private:
  mutable std::vector<std::pair<const Object*, Object*>> pairs;  // original -> copy, sorted on first Find
  mutable bool sorted = true;
};

struct ValueType {
  ValueKind kind = ValueKind::Int;
  const char* cppName = "";                        // for messages and the inspector
  void (*copy)(void* dst, const void* src) = nullptr;

  // List
  const ValueType* element = nullptr;
  std::size_t (*listSize)(const void*) = nullptr;
  void (*listResize)(void*, std::size_t) = nullptr;
  void* (*listAt)(void*, std::size_t) = nullptr;

  // Ref
  Object* (*refGet)(const void*) = nullptr;
  void (*refSet)(void*, Object*) = nullptr;
  bool (*refAccepts)(const Object*) = nullptr;
  Object* (*refOnObject)(GameObject&) = nullptr;   // the referenced type on an object, or null
  const char* refTargetName = "";

  // Enum
  const EnumEntry* enumEntries = nullptr;
  std::size_t enumCount = 0;
  int (*enumGet)(const void*) = nullptr;
  void (*enumSet)(void*, int) = nullptr;

  // Asset
  const char* assetTypeName = "";
  bool (*assetSet)(void*, DataAsset*) = nullptr;   // false when the asset is of another type
  DataAsset* (*assetGet)(const void*) = nullptr;

  // Record
  const FieldList& (*recordFields)() = nullptr;
};

/// A value of the type may hold a reference (a record always may).
[[nodiscard]] bool HoldsRefs(const ValueType& type);
/// Copies every declared field from one owner to another of the same type.
void CopyFields(const FieldList& fields, void* dst, const void* src);
/// Points every reference inside the owner that names an original at its copy.
void RemapFields(const FieldList& fields, void* owner, const RemapTable& table);

}  // namespace engine
