// Reads declared fields from content JSON, naming every mistake with its file and JSON path.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/core/ValueType.h"

namespace engine {

class ContentLibrary;
class GameObject;
struct HandlerBinding;
struct Template;

/// A reference to a scene object, resolved once the whole tree exists.
struct PendingRef {
  const ValueType* type = nullptr;  // the Ref's value type
  void* value = nullptr;            // the Ref member to set
  std::string target;               // path as written
  GameObject* from = nullptr;       // object holding the field, for relative paths
  std::string file;
  std::string jsonPath;
};

/// A template by name, resolved once every template exists.
struct PendingTemplate {
  Template* value = nullptr;
  std::string name;
  std::string file;
  std::string jsonPath;
};

/// A handler binding, checked once its target is resolved.
struct PendingBinding {
  const HandlerBinding* binding = nullptr;
  std::string file;
  std::string jsonPath;
};

struct ReadContext {
  const ContentLibrary* library = nullptr;          // assets by path; also names the component types
  std::string file;                                 // for messages
  GameObject* owner = nullptr;                      // object whose component is read; null for assets
  ContentErrors* errors = nullptr;
  std::vector<PendingRef>* refs = nullptr;          // null: object references are not allowed here
  std::vector<PendingTemplate>* templates = nullptr;
  std::vector<PendingBinding>* bindings = nullptr;

  void Error(const std::string& path, std::string reason) const;
};

/// Reads one value of the given type; on a mistake records it and leaves the value as it was.
void ReadValue(const ValueType& type, void* value, const nlohmann::json& json, const std::string& path,
               ReadContext& context);

/// Reads every key of a JSON object into the declared fields of owner; unknown keys and missing
/// required fields are mistakes. Keys in `skip` belong to the caller.
void ReadFields(const FieldList& fields, void* owner, const nlohmann::json& object, const std::string& path,
                ReadContext& context, const std::set<std::string>& skip = {});

/// "objects[3]" style path joins.
[[nodiscard]] std::string JoinPath(const std::string& base, const std::string& key);
[[nodiscard]] std::string IndexPath(const std::string& base, std::size_t index);
/// The JSON type as a mistake names it: "string", "number", "boolean"...
[[nodiscard]] std::string JsonKind(const nlohmann::json& json);

}  // namespace engine
