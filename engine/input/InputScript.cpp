/*
 * Turns JSON text into a checked list of input events, or into one error message that names the
 * place of the mistake. Load reads a file into a string and hands it to Parse, which checks the
 * root object and then passes each element of "events" to ReadEvent. The smaller Read functions
 * check and convert single values, and a shared Reader travels through all of them to keep the
 * error. Each returns false on failure, so callers stop at once, and Parse then gives back no
 * script instead of a partial one.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

namespace {

using Json = nlohmann::json;

/// Collects the first mistake with its JSON path; every check stops at it.
class Reader {
 public:
  explicit Reader(std::string_view sourceName) : source(sourceName) {}

  // Keeps the first message only and returns false in every case, so a check can report and leave
  // in one statement: return r.Fail(...). With an empty path the message is just "source: reason",
  // which suits mistakes about the document as a whole.
  bool Fail(const std::string& path, const std::string& reason) {
    if (error.empty()) error = source + ": " + (path.empty() ? "" : path + ": ") + reason;
    return false;
  }
  [[nodiscard]] const std::string& Error() const { return error; }

 private:
  std::string source;
  std::string error;
};

// Gives the type name used in messages. Signed and unsigned integers share one name because the
// library's choice between them means nothing to a script author.
const char* KindOf(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "object";
    case Json::value_t::array: return "array";
    case Json::value_t::string: return "string";
    case Json::value_t::boolean: return "boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "integer";
    case Json::value_t::number_float: return "number";
    default: return "value";
  }
}

std::string Expected(const char* what, const Json& got) { return std::string("expected ") + what + ", got " + KindOf(got); }

struct ActionInfo {
  const char* name;
  InputScriptAction action;
  std::initializer_list<const char*> fields;  // besides "type", "frame", "time" and "comment"
};

// This table decides which type names exist and which fields each one accepts. A new action needs
// a row here, a case in the ReadEvent switch to fill in its fields, and a case in
// InputScriptPlayer::Fire to play it. A hold that must be undone also needs a case in
// InputScriptPlayer::End.
const ActionInfo kActions[] = {
    {"keyDown", InputScriptAction::KeyDown, {"key"}},
    {"keyUp", InputScriptAction::KeyUp, {"key"}},
    {"keyPress", InputScriptAction::KeyPress, {"key", "frames", "duration"}},
    {"pointerDown", InputScriptAction::PointerDown, {"position", "device", "finger", "button"}},
    {"pointerMove", InputScriptAction::PointerMove, {"position", "device", "finger"}},
    {"pointerUp", InputScriptAction::PointerUp, {"position", "device", "finger", "button"}},
    {"tap", InputScriptAction::Tap, {"position", "device", "finger", "button", "frames", "duration"}},
    {"axis", InputScriptAction::Axis, {"axis", "value", "frames", "duration"}},
    {"scroll", InputScriptAction::Scroll, {"delta"}},
    {"text", InputScriptAction::Text, {"text"}},
};

// Builds the list from kActions, so the error messages follow the table when a row is added.
std::string ActionList() {
  std::string list;
  for (const ActionInfo& info : kActions) {
    if (!list.empty()) list += ", ";
    list += info.name;
  }
  return list;
}

// Accepts only values written as integers, so 2.0 is refused although it is whole. The range is
// checked in long long before narrowing to int: 5000000000 is reported as out of range instead of
// wrapping. A "frames" of 0 fails with "must be from 1 to 1073741824, got 0".
bool ReadInt(Reader& r, const Json& value, const std::string& path, int min, int max, int& out) {
  if (!value.is_number_integer()) return r.Fail(path, Expected("integer", value));
  const auto v = value.get<long long>();
  if (v < min || v > max) {
    return r.Fail(path, "must be from " + std::to_string(min) + " to " + std::to_string(max) + ", got " + std::to_string(v));
  }
  out = static_cast<int>(v);
  return true;
}

// Takes integers as well as fractions, so "time": 1 and "time": 1.0 mean the same.
bool ReadNumber(Reader& r, const Json& value, const std::string& path, double& out) {
  if (!value.is_number()) return r.Fail(path, Expected("number", value));
  out = value.get<double>();
  if (!std::isfinite(out)) return r.Fail(path, "must be a finite number");
  return true;
}

// Writes out only after both numbers have passed, so a failure leaves the caller's point as it
// was. The index is added to the path, so a bad second coordinate is reported at, for example,
// "events[2].position[1]".
bool ReadPoint(Reader& r, const Json& value, const std::string& path, glm::vec2& out) {
  if (!value.is_array() || value.size() != 2) return r.Fail(path, "expected [x, y], got " + std::string(KindOf(value)));
  double x = 0;
  double y = 0;
  if (!ReadNumber(r, value[0], path + "[0]", x) || !ReadNumber(r, value[1], path + "[1]", y)) return false;
  out = glm::vec2(static_cast<float>(x), static_cast<float>(y));
  return true;
}

/// "frames" (a count of at least 1) or "duration" (seconds above 0); `required` when there is no default.
bool ReadHold(Reader& r, const Json& event, const std::string& path, bool required, InputScriptMoment& hold) {
  const bool hasFrames = event.contains("frames");
  const bool hasDuration = event.contains("duration");
  // Refused instead of letting one win, since InputScriptMoment follows either its frames or its
  // seconds, as inFrames says.
  if (hasFrames && hasDuration) return r.Fail(path, "give \"frames\" or \"duration\", not both");
  if (hasFrames) {
    hold.inFrames = true;
    return ReadInt(r, event["frames"], path + ".frames", 1, 1 << 30, hold.frames);
  }
  if (hasDuration) {
    hold.inFrames = false;
    if (!ReadNumber(r, event["duration"], path + ".duration", hold.seconds)) return false;
    if (hold.seconds <= 0) return r.Fail(path + ".duration", "must be above 0 seconds");
    return true;
  }
  if (required) return r.Fail(path, "needs \"frames\" or \"duration\" for how long it is held");
  // With no hold given, the input lasts one frame. Key presses and taps may rely on this; an axis
  // passes required and must state its length.
  hold = InputScriptMoment{true, 1, 0.0};
  return true;
}

// Reads the fields shared by the pointer actions and taps. Finger and button both land in
// pointerId, and the device tells which one it means: touch with "finger": 2 gives 2 as a finger
// id, mouse with "button": 1 gives 1 as a button. When absent, the event keeps its defaults, mouse
// and id 0.
bool ReadPointer(Reader& r, const Json& event, const std::string& path, InputScriptEvent& out) {
  if (!event.contains("position")) return r.Fail(path + ".position", "required field missing");
  if (!ReadPoint(r, event["position"], path + ".position", out.position)) return false;
  if (event.contains("device")) {
    const Json& device = event["device"];
    if (!device.is_string()) return r.Fail(path + ".device", Expected("string", device));
    const auto name = device.get<std::string>();
    if (name == "mouse") {
      out.device = PointerDevice::Mouse;
    } else if (name == "touch") {
      out.device = PointerDevice::Touch;
    } else {
      return r.Fail(path + ".device", "unknown device \"" + name + "\"; use \"mouse\" or \"touch\"");
    }
  }
  // The device must be settled before the next two checks, because it decides whether a finger or
  // a button is allowed.
  const bool touch = out.device == PointerDevice::Touch;
  if (event.contains("finger")) {
    if (!touch) return r.Fail(path + ".finger", "only touch pointers have a finger; add \"device\": \"touch\"");
    if (!ReadInt(r, event["finger"], path + ".finger", 0, 1 << 20, out.pointerId)) return false;
  }
  if (event.contains("button")) {
    if (touch) return r.Fail(path + ".button", "only the mouse has buttons");
    // The upper bound keeps the id a valid index into the mouse buttons of InputSystem.
    if (!ReadInt(r, event["button"], path + ".button", 0, kMouseButtonCount - 1, out.pointerId)) return false;
  }
  return true;
}

// Fills one event in a fixed order: type, field names, moment, then the fields of that type. The
// event is a const Json, where operator[] on a missing key is undefined, so each lookup must come
// after a contains check.
bool ReadEvent(Reader& r, const Json& event, const std::string& path, InputScriptEvent& out) {
  if (!event.is_object()) return r.Fail(path, Expected("object", event));
  if (!event.contains("type")) return r.Fail(path + ".type", "required field missing (one of " + ActionList() + ")");
  const Json& type = event["type"];
  if (!type.is_string()) return r.Fail(path + ".type", Expected("string", type));
  const auto typeName = type.get<std::string>();
  const ActionInfo* info = nullptr;
  for (const ActionInfo& candidate : kActions) {
    if (typeName == candidate.name) info = &candidate;
  }
  if (!info) return r.Fail(path + ".type", "unknown type \"" + typeName + "\" (one of " + ActionList() + ")");
  out.action = info->action;

  // Unknown names are refused before required fields are looked for, so a misspelt "postion" is
  // reported by that name and not as a missing "position". The four names skipped here are valid
  // for every type.
  for (const auto& item : event.items()) {
    const std::string& name = item.key();
    if (name == "type" || name == "frame" || name == "time" || name == "comment") continue;
    if (std::none_of(info->fields.begin(), info->fields.end(), [&](const char* f) { return name == f; })) {
      return r.Fail(path + "." + name, "unknown field for \"" + typeName + "\"");
    }
  }
  if (event.contains("comment") && !event["comment"].is_string()) {
    return r.Fail(path + ".comment", Expected("string", event["comment"]));
  }

  const bool hasFrame = event.contains("frame");
  const bool hasTime = event.contains("time");
  // Equal flags mean both were given or neither was; exactly one must be present.
  if (hasFrame == hasTime) {
    return r.Fail(path, hasFrame ? "give \"frame\" or \"time\", not both" : "needs \"frame\" (from 1) or \"time\" (seconds)");
  }
  if (hasFrame) {
    out.at.inFrames = true;
    // Frames count from 1 because the player numbers the first frame played as 1.
    if (!ReadInt(r, event["frame"], path + ".frame", 1, 1 << 30, out.at.frames)) return false;
  } else {
    out.at.inFrames = false;
    if (!ReadNumber(r, event["time"], path + ".time", out.at.seconds)) return false;
    if (out.at.seconds < 0) return r.Fail(path + ".time", "must be 0 seconds or later");
  }

  switch (out.action) {
    case InputScriptAction::KeyDown:
    case InputScriptAction::KeyUp:
    case InputScriptAction::KeyPress: {
      if (!event.contains("key")) return r.Fail(path + ".key", "required field missing");
      const Json& key = event["key"];
      if (!key.is_string()) return r.Fail(path + ".key", Expected("string", key));
      const auto name = key.get<std::string>();
      const std::optional<Key> parsed = KeyFromName(name);
      if (!parsed) return r.Fail(path + ".key", "unknown key \"" + name + "\" (keys are named like \"W\", \"Alpha1\", \"Space\", \"LeftShift\", \"F2\")");
      out.key = *parsed;
      // Only keyPress reads a hold. The field table has already refused "frames" and "duration" on
      // keyDown and keyUp.
      return out.action != InputScriptAction::KeyPress || ReadHold(r, event, path, false, out.hold);
    }
    case InputScriptAction::PointerDown:
    case InputScriptAction::PointerMove:
    case InputScriptAction::PointerUp:
      return ReadPointer(r, event, path, out);
    case InputScriptAction::Tap:
      return ReadPointer(r, event, path, out) && ReadHold(r, event, path, false, out.hold);
    case InputScriptAction::Axis: {
      if (!event.contains("axis")) return r.Fail(path + ".axis", "required field missing");
      const Json& axis = event["axis"];
      if (!axis.is_string()) return r.Fail(path + ".axis", Expected("string", axis));
      out.axis = axis.get<std::string>();
      if (out.axis != "Horizontal" && out.axis != "Vertical") {
        return r.Fail(path + ".axis", "unknown axis \"" + out.axis + "\"; use \"Horizontal\" or \"Vertical\"");
      }
      if (!event.contains("value")) return r.Fail(path + ".value", "required field missing");
      double value = 0;
      if (!ReadNumber(r, event["value"], path + ".value", value)) return false;
      // Out-of-range values are errors here, so the clamp in SetAxisOverride never alters a value
      // from a parsed script.
      if (value < -1 || value > 1) return r.Fail(path + ".value", "must be from -1 to 1");
      out.value = static_cast<float>(value);
      return ReadHold(r, event, path, true, out.hold);
    }
    case InputScriptAction::Scroll:
      if (!event.contains("delta")) return r.Fail(path + ".delta", "required field missing");
      return ReadPoint(r, event["delta"], path + ".delta", out.delta);
    case InputScriptAction::Text: {
      if (!event.contains("text")) return r.Fail(path + ".text", "required field missing");
      const Json& text = event["text"];
      if (!text.is_string()) return r.Fail(path + ".text", Expected("string", text));
      out.text = text.get<std::string>();
      return true;
    }
  }
  return true;
}

// Cuts through the first "] " when the message opens with a bracket, and returns the message
// unchanged if either part is absent.
std::string WithoutLibraryPrefix(const std::string& message) {
  // "[json.exception.parse_error.101] parse error at line 1, ..." reads better without its tag.
  if (!message.empty() && message.front() == '[') {
    const std::size_t end = message.find("] ");
    if (end != std::string::npos) return message.substr(end + 2);
  }
  return message;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view json, std::string_view source, std::string& error) {
  Reader r(source);
  Json root;
  // The library reports bad syntax by throwing. Catching it here turns it into the same error
  // string as the other mistakes.
  try {
    root = Json::parse(json.begin(), json.end());
  } catch (const Json::exception& e) {
    r.Fail("", "invalid JSON: " + WithoutLibraryPrefix(e.what()));
    error = r.Error();
    return std::nullopt;
  }

  InputScript script;
  script.source = std::string(source);
  bool ok = true;
  if (!root.is_object()) {
    ok = r.Fail("", "expected an object with \"events\", got " + std::string(KindOf(root)));
  } else {
    for (const auto& item : root.items()) {
      const std::string& name = item.key();
      // The short circuit on ok means that after one unknown field the others are passed over
      // without another report.
      if (name != "events" && name != "description") ok = ok && r.Fail(name, "unknown field (a script has \"events\" and \"description\")");
    }
    // The tests on ok from here on also protect the lookups: root is not const, so root["events"]
    // on a missing key would insert a null.
    if (ok && root.contains("description") && !root["description"].is_string()) {
      ok = r.Fail("description", Expected("string", root["description"]));
    }
    if (ok && !root.contains("events")) ok = r.Fail("events", "required field missing");
    if (ok && !root["events"].is_array()) ok = r.Fail("events", Expected("array", root["events"]));
    if (ok) {
      const Json& events = root["events"];
      for (std::size_t i = 0; ok && i < events.size(); ++i) {
        InputScriptEvent event;
        // Set before reading, so the event keeps its place in the file: events[0] gets index 0.
        event.index = static_cast<int>(i);
        ok = ReadEvent(r, events[i], "events[" + std::to_string(i) + "]", event);
        // Only fully read events are added. After a failure the loop ends, and the events gathered
        // so far are dropped with the local script.
        if (ok) script.events.push_back(std::move(event));
      }
    }
  }
  if (!ok) {
    error = r.Error();
    return std::nullopt;
  }
  // Clears any text left from an earlier call, so an empty error goes with success.
  error.clear();
  return script;
}

// Reads the whole file in binary mode, so the parser gets the bytes without newline translation.
// The path doubles as the source name in Parse's messages. An empty file opens normally and then
// fails in Parse as invalid JSON.
std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot open the file";
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  return Parse(text.str(), path, error);
}

}  // namespace engine
