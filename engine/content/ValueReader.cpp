/*
 * Turns JSON values into C++ members through their type descriptions, and records mistakes in the
 * context instead of throwing, so one pass can report many. ReadFields matches keys to declared
 * fields and hands each value to ReadValue, which calls itself for list elements and ReadFields
 * for records, the JSON path growing at each step. Object references, templates and handler
 * bindings are also queued in the context, to be settled once their targets exist. The queues hold
 * raw addresses of the members being filled, so those members must stay in place until the caller
 * has worked through them.
 */
#include "engine/content/ValueReader.h"

#include <cmath>
#include <cstdio>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Assets.h"
#include "engine/core/Fields.h"
#include "engine/core/HandlerBinding.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {

using nlohmann::json;

// With no error list in the context the mistake is dropped silently, and reading goes on in the
// same way.
void ReadContext::Error(const std::string& path, std::string reason) const {
  if (errors) errors->push_back(ContentError{file, path, std::move(reason)});
}

// An empty base adds no leading dot: "" and "speed" give "speed", while "objects[3]" and "speed"
// give "objects[3].speed".
std::string JoinPath(const std::string& base, const std::string& key) { return base.empty() ? key : base + "." + key; }
std::string IndexPath(const std::string& base, std::size_t index) { return base + "[" + std::to_string(index) + "]"; }

namespace {

// Up to ten significant digits without trailing zeros, so a limit of 100 reads "100" in a message
// and 0.5 reads "0.5", where std::to_string would give "0.500000".
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

/// A ranged field's numbers, one by one for a list; values of another kind were reported when read.
void CheckRange(const FieldInfo& field, const json& j, const std::string& path, const ReadContext& context) {
  // Recursing with the index in the path names the exact element: with a range of 0 to 10, a field
  // "cost" holding [1, 50] is reported at "cost[1]". Both limits are themselves allowed.
  if (j.is_array()) {
    for (std::size_t i = 0; i < j.size(); ++i) CheckRange(field, j[i], IndexPath(path, i), context);
    return;
  }
  if (!j.is_number()) return;
  const double value = j.get<double>();
  if (value >= field.minimum && value <= field.maximum) return;
  context.Error(path, "must be from " + Number(field.minimum) + " to " + Number(field.maximum) + ", got " + j.dump());
}

}  // namespace

std::string JsonKind(const json& j) {
  if (j.is_number()) return "number";
  return j.type_name();
}

namespace {

// Fills `out` only when the array has exactly `count` entries. On failure at a later entry the
// earlier ones have already been written, so callers pass a scratch array and copy it to the
// member only after true.
bool ReadNumbers(const json& j, float* out, std::size_t count, const std::string& path, ReadContext& context,
                 const char* what) {
  if (!j.is_array() || j.size() != count) {
    context.Error(path, std::string("expected ") + what + " (an array of " + std::to_string(count) + " numbers), got " +
                            (j.is_array() ? "an array of " + std::to_string(j.size()) : JsonKind(j)));
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!j[i].is_number()) {
      context.Error(IndexPath(path, i), "expected number, got " + JsonKind(j[i]));
      return false;
    }
    out[i] = j[i].get<float>();
  }
  return true;
}

// The value 0 to 15 of a hex digit in either case, or -1 for any other character, which ReadColor
// uses to reject the whole string.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ReadColor(const json& j, Color& out, const std::string& path, ReadContext& context) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      // Alpha starts at 255, so the six-digit form comes out opaque; the eight-digit form
      // overwrites it.
      int bytes[4] = {0, 0, 0, 255};
      bool ok = true;
      // Each step takes the two digits after position i, skipping the '#'. For "#FF8000", i = 0,
      // 2, 4 gives bytes 255, 128, 0. A bad digit only clears `ok`; the meaningless byte it
      // produces is never used.
      for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        const int hi = HexDigit(s[i + 1]);
        const int lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
        if (hi < 0 || lo < 0) ok = false;
        bytes[i / 2] = hi * 16 + lo;
      }
      if (ok) {
        out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
        return true;
      }
    }
    context.Error(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
    return false;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Three numbers leave alpha at 1. The components are stored as given, without clamping, so an
    // array can hold values that the hex form cannot express.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) {
        context.Error(IndexPath(path, i), "expected number, got " + JsonKind(j[i]));
        return false;
      }
      c[i] = j[i].get<float>();
    }
    out = Color{c[0], c[1], c[2], c[3]};
    return true;
  }
  context.Error(path, "expected a colour (\"#RRGGBB\" or [r, g, b, a] from 0 to 1), got " + JsonKind(j));
  return false;
}

// Checks what can be known from the types alone: that the component type exists, that it has the
// handler, and that the argument suits it. The target object may not be resolved yet, so the
// binding is also queued for the caller.
void CheckBinding(const HandlerBinding& binding, const std::string& path, ReadContext& context) {
  // Without a library in the context, component names are looked up in the global registry.
  const ComponentRegistry& registry = context.library ? context.library->ComponentTypes() : ComponentRegistry::Global();
  const ComponentType* type = registry.Find(binding.component);
  if (!type) {
    context.Error(JoinPath(path, "component"), "unknown component \"" + binding.component + "\"");
    return;
  }
  const HandlerInfo* handler = FindHandler(type->handlers, binding.handler);
  if (!handler) {
    context.Error(JoinPath(path, "handler"), binding.component + " has no handler \"" + binding.handler + "\"");
    return;
  }
  const HandlerArg& arg = binding.argument;
  // std::monostate means that content gave no argument. That is accepted for every handler kind,
  // while a handler that takes none rejects any argument given.
  const bool given = !std::holds_alternative<std::monostate>(arg);
  bool fits = true;
  switch (handler->argKind) {
    case HandlerArgKind::None: fits = !given; break;
    case HandlerArgKind::Bool: fits = !given || std::holds_alternative<bool>(arg); break;
    case HandlerArgKind::Int: fits = !given || std::holds_alternative<int>(arg); break;
    case HandlerArgKind::Float:
      // A whole number such as 2 is read as an int, so a float handler has to accept int as well,
      // or content would be forced to write 2.0.
      fits = !given || std::holds_alternative<float>(arg) || std::holds_alternative<int>(arg);
      break;
    case HandlerArgKind::String: fits = !given || std::holds_alternative<std::string>(arg); break;
  }
  if (!fits) context.Error(JoinPath(path, "argument"), "does not fit the argument of " + binding.component + "." + binding.handler);
  // Reached even when the argument did not fit, so the target is still queued for checking; an
  // unknown component or handler returns earlier and is not queued.
  if (context.bindings) context.bindings->push_back(PendingBinding{&binding, context.file, path});
}

}  // namespace

// Each case tests the JSON kind before it touches the member, so a scalar of the wrong kind leaves
// the default in place. For the kinds that accept null, it likewise means "keep what is there" and
// is no mistake.
void ReadValue(const ValueType& type, void* value, const json& j, const std::string& path, ReadContext& context) {
  switch (type.kind) {
    case ValueKind::Bool:
      if (!j.is_boolean()) return context.Error(path, "expected true or false, got " + JsonKind(j));
      *static_cast<bool*>(value) = j.get<bool>();
      return;
    case ValueKind::Int: {
      if (!j.is_number()) return context.Error(path, "expected integer, got " + JsonKind(j));
      const double d = j.get<double>();
      // A number written with a point passes if it is whole: 3.0 is stored as 3, while 2.5 is
      // reported.
      if (j.is_number_float() && std::floor(d) != d) return context.Error(path, "expected integer, got " + j.dump());
      // Tested as a double before the cast, because converting a double outside the range of int
      // is undefined behaviour.
      if (d < static_cast<double>(std::numeric_limits<int>::min()) || d > static_cast<double>(std::numeric_limits<int>::max())) {
        return context.Error(path, "integer " + j.dump() + " is out of range");
      }
      *static_cast<int*>(value) = static_cast<int>(d);
      return;
    }
    case ValueKind::Float:
      if (!j.is_number()) return context.Error(path, "expected number, got " + JsonKind(j));
      *static_cast<float*>(value) = j.get<float>();
      return;
    case ValueKind::Double:
      if (!j.is_number()) return context.Error(path, "expected number, got " + JsonKind(j));
      *static_cast<double*>(value) = j.get<double>();
      return;
    case ValueKind::String:
      if (!j.is_string()) return context.Error(path, "expected string, got " + JsonKind(j));
      *static_cast<std::string*>(value) = j.get<std::string>();
      return;
    case ValueKind::Vector2: {
      float v[2];
      if (ReadNumbers(j, v, 2, path, context, "a vector2")) *static_cast<glm::vec2*>(value) = glm::vec2(v[0], v[1]);
      return;
    }
    case ValueKind::Vector3: {
      float v[3];
      if (ReadNumbers(j, v, 3, path, context, "a vector3")) *static_cast<glm::vec3*>(value) = glm::vec3(v[0], v[1], v[2]);
      return;
    }
    case ValueKind::Quaternion: {
      float v[3];
      // Content gives rotations as three angles, not as four quaternion components; the member
      // changes only if all three could be read.
      if (ReadNumbers(j, v, 3, path, context, "Euler angles in degrees")) {
        *static_cast<glm::quat*>(value) = math::Euler(v[0], v[1], v[2]);
      }
      return;
    }
    case ValueKind::Color:
      ReadColor(j, *static_cast<Color*>(value), path, context);
      return;
    case ValueKind::Enum: {
      if (j.is_string()) {
        const std::string name = j.get<std::string>();
        // Names must match exactly, including case. A string or number that matches no entry falls
        // through to the message below, which lists the accepted names.
        for (std::size_t i = 0; i < type.enumCount; ++i) {
          if (name == type.enumEntries[i].name) {
            type.enumSet(value, type.enumEntries[i].value);
            return;
          }
        }
      } else if (j.is_number_integer()) {
        const int number = j.get<int>();
        for (std::size_t i = 0; i < type.enumCount; ++i) {
          if (number == type.enumEntries[i].value) {
            type.enumSet(value, number);
            return;
          }
        }
      }
      std::string names;
      for (std::size_t i = 0; i < type.enumCount; ++i) names += (i ? ", " : "") + std::string(type.enumEntries[i].name);
      return context.Error(path, "expected one of " + names + ", got " + j.dump());
    }
    case ValueKind::Ref:
      if (j.is_null()) return;
      if (!j.is_string()) return context.Error(path, "expected an object path, got " + JsonKind(j));
      // Data assets are read without a refs list, since they belong to no scene; a null reference
      // has already been let through above.
      if (!context.refs) return context.Error(path, "a data asset cannot refer to scene objects");
      // The target may be an object that has not been built yet, so only the path and the member's
      // address are kept. `owner` goes along as the starting point for relative paths.
      context.refs->push_back(PendingRef{&type, value, j.get<std::string>(), context.owner, context.file, path});
      return;
    case ValueKind::Template:
      if (j.is_null()) return;
      if (!j.is_string()) return context.Error(path, "expected a template name, got " + JsonKind(j));
      if (context.templates) {
        context.templates->push_back(PendingTemplate{static_cast<Template*>(value), j.get<std::string>(), context.file, path});
      }
      return;
    case ValueKind::Asset: {
      if (j.is_null()) return;
      if (!j.is_string()) return context.Error(path, "expected an asset path, got " + JsonKind(j));
      const std::string assetPath = j.get<std::string>();
      DataAsset* asset = context.library ? context.library->FindAsset(assetPath) : nullptr;
      if (!asset) return context.Error(path, "no asset \"" + assetPath + "\"");
      // assetSet refuses an asset of another type, so a path that exists can still be a mistake
      // here.
      if (!type.assetSet(value, asset)) {
        return context.Error(path, "asset \"" + assetPath + "\" is not a " + type.assetTypeName);
      }
      return;
    }
    case ValueKind::Sprite:
      if (j.is_null()) return;
      if (!j.is_string()) return context.Error(path, "expected a sprite id, got " + JsonKind(j));
      static_cast<SpriteId*>(value)->id = j.get<std::string>();
      return;
    case ValueKind::Sound:
      if (j.is_null()) return;
      if (!j.is_string()) return context.Error(path, "expected a sound id, got " + JsonKind(j));
      static_cast<SoundId*>(value)->id = j.get<std::string>();
      return;
    case ValueKind::List: {
      if (!j.is_array()) return context.Error(path, "expected a list, got " + JsonKind(j));
      // The list gets its final size before any element is read. Elements may queue their own
      // addresses as references or templates, and growing the list in between could move them.
      type.listResize(value, j.size());
      for (std::size_t i = 0; i < j.size(); ++i) ReadValue(*type.element, type.listAt(value, i), j[i], IndexPath(path, i), context);
      return;
    }
    case ValueKind::Record:
      if (!j.is_object()) return context.Error(path, "expected an object, got " + JsonKind(j));
      ReadFields(type.recordFields(), value, j, path, context);
      // Type descriptions are compared by address. The check has to follow ReadFields, because it
      // needs the component, handler and argument already filled in.
      if (&type == &ValueTypeOf<HandlerBinding>()) CheckBinding(*static_cast<const HandlerBinding*>(value), path, context);
      return;
    case ValueKind::Scalar: {
      auto& arg = *static_cast<HandlerArg*>(value);
      if (j.is_boolean()) {
        arg = j.get<bool>();
      } else if (j.is_number_integer()) {
        arg = j.get<int>();
      } else if (j.is_number()) {
        arg = j.get<float>();
      } else if (j.is_string()) {
        arg = j.get<std::string>();
      } else if (!j.is_null()) {
        context.Error(path, "expected true, false, a number or a string, got " + JsonKind(j));
      }
      return;
    }
  }
}

// Walks the keys present in the JSON, so a declared field without a key keeps its current value. A
// mistake in one key does not stop the others from being read.
void ReadFields(const FieldList& fields, void* owner, const json& object, const std::string& path, ReadContext& context,
                const std::set<std::string>& skip) {
  for (const auto& [key, value] : object.items()) {
    if (skip.count(key)) continue;
    const FieldInfo* field = nullptr;
    for (const auto& f : fields) {
      if (f.name == key) {
        field = &f;
        break;
      }
    }
    if (!field) {
      context.Error(JoinPath(path, key), "unknown field");
      continue;
    }
    ReadValue(*field->type, field->address(owner), value, JoinPath(path, key), context);
    // Works on the JSON value, after the member has been stored: a number out of range is reported
    // but not taken back out of the field.
    if (field->ranged) CheckRange(*field, value, JoinPath(path, key), context);
  }
  for (const auto& f : fields) {
    // Only the key's presence counts, so a required field given as null passes here. The mistake
    // carries the path of the object, as the key itself has no place in the file.
    if (f.required && !object.contains(f.name)) context.Error(path, "missing required field \"" + f.name + "\"");
  }
}

}  // namespace engine
