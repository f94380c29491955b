// A timeline of input events read from JSON, for `critlets play --input` and headless runs.
//
//   { "events": [
//       { "frame": 1,   "type": "keyDown", "key": "W" },
//       { "time": 0.5,  "type": "keyUp",   "key": "W" },
//       { "time": 1.0,  "type": "tap",     "position": [270, 880] },
//       { "frame": 90,  "type": "axis",    "axis": "Horizontal", "value": -1, "duration": 0.25 } ] }
//
// "frame" counts frames from the start of playback (1 = the first frame played); "time" is seconds of
// game time since playback started (the event fires in the first frame that reaches it).
#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/Key.h"

namespace engine {

enum class InputScriptAction {
  KeyDown, KeyUp,
  KeyPress,      // down, then up after the hold
  PointerDown, PointerMove, PointerUp,
  Tap,           // pointer down, then up after the hold
  Axis,          // an axis held at a value for the hold
  Scroll,        // wheel notches
  Text,          // typed text
};

/// When something happens: at a frame or at a time since playback started.
struct InputScriptMoment {
  bool inFrames = true;  // frames when set, else seconds
  int frames = 0;        // frame number (or, for a hold, frame count)
  double seconds = 0;    // game seconds
};

struct InputScriptEvent {
  int index = 0;                               // position in the file's "events"
  InputScriptMoment at;                        // when it fires
  InputScriptAction action = InputScriptAction::KeyDown;
  Key key = Key::A;                            // key actions
  PointerDevice device = PointerDevice::Mouse; // pointer actions
  int pointerId = 0;                           // mouse button or finger id
  glm::vec2 position{0.0f};                    // pointer actions: screen pixels
  glm::vec2 delta{0.0f};                       // scroll: notches
  std::string axis;                            // "Horizontal" or "Vertical"
  float value = 0;                             // axis value -1..1
  InputScriptMoment hold{true, 1, 0.0};        // KeyPress, Tap, Axis: how long it lasts
  std::string text;                            // typed text
};

class InputScript {
 public:
  /// Reads a script; on a mistake returns nothing and sets error to "source: events[2].key: reason".
  [[nodiscard]] static std::optional<InputScript> Parse(std::string_view json, std::string_view source,
                                                        std::string& error);
  /// Reads a script file; errors name the path.
  [[nodiscard]] static std::optional<InputScript> Load(const std::string& path, std::string& error);

  [[nodiscard]] const std::vector<InputScriptEvent>& Events() const { return events; }
  [[nodiscard]] const std::string& Source() const { return source; }

 private:
  std::string source;                   // file name for messages
  std::vector<InputScriptEvent> events; // in file order
};

}  // namespace engine
