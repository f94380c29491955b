// Writes declared fields back as JSON, in the same form content uses: for the inspector and dumps.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/core/ValueType.h"

namespace engine {

/// One value as JSON (references as object paths, templates by name, assets by path).
[[nodiscard]] nlohmann::ordered_json WriteValue(const ValueType& type, const void* value);
/// Every declared field of an owner as a JSON object, in declaration order.
[[nodiscard]] nlohmann::ordered_json WriteFields(const FieldList& fields, const void* owner);

}  // namespace engine
