/*
 * Gathers input as it arrives and turns it into a snapshot that stays steady for a frame.
 * Platform-style calls such as SetKey, AddScroll and the pointer methods write to the fed state,
 * and BeginFrame moves that into the state the getters read. Fed input therefore becomes visible
 * at the next BeginFrame. A playing script feeds through the same methods from inside BeginFrame,
 * so its input follows the same path as live input.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"

namespace engine {

namespace {
constexpr int kHorizontal = 0;
constexpr int kVertical = 1;

// Two keys for one direction count once, and opposite directions cancel: D with RightArrow gives
// 1, D with A gives 0.
float KeyAxis(const std::array<ButtonLatch, kKeyCount>& keys, Key plusA, Key plusB, Key minusA, Key minusB) {
  auto held = [&](Key k) { return keys[static_cast<std::size_t>(k)].Held(); };
  const float plus = held(plusA) || held(plusB) ? 1.0f : 0.0f;
  const float minus = held(minusA) || held(minusB) ? 1.0f : 0.0f;
  return plus - minus;
}
}  // namespace

InputSystem::InputSystem() = default;
// Defined here, where InputScriptPlayer is a complete type, as destroying the unique_ptr that owns
// it requires.
InputSystem::~InputSystem() = default;

void InputSystem::BeginFrame() {
  // The script must run before anything is latched, or its events would show one frame late. A
  // finished player is dropped at once, so IsScriptPlaying turns false in the same frame.
  if (script) {
    script->Tick(*this, Time::FrameCount(), Time::Now());
    if (script->IsFinished()) script.reset();
  }
  if (!buttonsSettled) {
    // Most frames no key or button changes: a headless run latches nothing for thousands of them.
    bool settled = true;
    for (ButtonLatch& key : keys) {
      // Latch stands outside the && so that it runs for every key, even after one has reported
      // that it is not settled.
      key.Latch();
      settled = settled && key.Settled();
    }
    for (ButtonLatch& button : mouseButtons) {
      button.Latch();
      settled = settled && button.Settled();
    }
    buttonsSettled = settled;
  }

  if (fedMousePositionSet && !mouseBaselineSet) {
    mouseBaselineSet = true;
    mousePosition = fedMousePosition;  // the first position known is where the pointer is, not a jump
  }
  // The delta needs the previous position, so it is computed before mousePosition is overwritten.
  // Going from (300, 200) to (310, 200) gives (10, 0), plus any relative motion fed since the last
  // frame.
  mouseDelta = fedMousePosition - mousePosition + fedMouseMotion;
  mousePosition = fedMousePosition;
  fedMouseMotion = glm::vec2(0.0f);
  mouseScroll = fedScroll;
  fedScroll = glm::vec2(0.0f);
  // The swap hands over the text, and clearing what comes back drops last frame's text, so each
  // piece is shown for one frame.
  typed.swap(fedText);
  fedText.clear();
  // Copied and not reset, unlike scroll and text: an override holds until it is cleared.
  axisOverride = fedAxisOverride;
  axisOverridden = fedAxisOverridden;
  LatchTouches();
}

// Rebuilds the visible touches from the fed ones, showing at most one state per finger id each
// frame. A finger that goes down and up between two frames shows Began in the first and Ended in
// the next, so a quick tap is not lost.
void InputSystem::LatchTouches() {
  touches.clear();
  std::vector<int> shownIds;
  for (auto it = fedTouches.begin(); it != fedTouches.end();) {
    FedTouch& fed = *it;
    // A finger id lifted and put down again before a frame shows its old touch first.
    if (std::find(shownIds.begin(), shownIds.end(), fed.fingerId) != shownIds.end()) {
      ++it;
      continue;
    }
    shownIds.push_back(fed.fingerId);
    Touch touch;
    touch.fingerId = fed.fingerId;
    bool remove = false;
    if (!fed.shown) {
      fed.shown = true;
      touch.phase = TouchPhase::Began;
      // The first frame shows where the finger landed, even if it has moved since. Landing at (10,
      // 10) and moving to (14, 10) gives Began at (10, 10), then a delta of (4, 0) in the next
      // frame.
      touch.position = fed.beganAt;
      fed.latched = fed.beganAt;
    } else {
      touch.position = fed.position;
      touch.deltaPosition = fed.position - fed.latched;
      fed.latched = fed.position;
      if (fed.ended) {
        touch.phase = TouchPhase::Ended;
        remove = true;
      } else {
        touch.phase = touch.deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
      }
    }
    touches.push_back(touch);
    // An ended touch leaves the list once it has been shown, which lets a later touch with the
    // same id appear in the next frame.
    it = remove ? fedTouches.erase(it) : it + 1;
  }
}

bool InputSystem::GetKey(Key key) const { return keys[static_cast<std::size_t>(key)].Held(); }
bool InputSystem::GetKeyDown(Key key) const { return keys[static_cast<std::size_t>(key)].Down(); }
bool InputSystem::GetKeyUp(Key key) const { return keys[static_cast<std::size_t>(key)].Up(); }

// Looks at keyboard keys only; mouse buttons do not count. It is true for as long as a key is
// held.
bool InputSystem::AnyKey() const {
  return std::any_of(keys.begin(), keys.end(), [](const ButtonLatch& k) { return k.Held(); });
}

// Names match exactly, including case. Callers must test for -1 before using the result as an
// array index.
int InputSystem::AxisIndex(std::string_view name) {
  if (name == "Horizontal") return kHorizontal;
  if (name == "Vertical") return kVertical;
  return -1;
}

float InputSystem::GetAxis(std::string_view name) const {
  const int axis = AxisIndex(name);
  if (axis < 0) {
    Log::WarningOnce("input-axis:" + std::string(name), "INPUT",
                     "[InputSystem] no axis \"" + std::string(name) + "\"; use \"Horizontal\" or \"Vertical\"");
    return 0;
  }
  float value = axis == kHorizontal ? KeyAxis(keys, Key::D, Key::RightArrow, Key::A, Key::LeftArrow)
                                    : KeyAxis(keys, Key::W, Key::UpArrow, Key::S, Key::DownArrow);
  const auto slot = static_cast<std::size_t>(axis);
  // The override adds to the keys instead of replacing them: D held with an override of -0.5 gives
  // 0.5, while D with 0.5 makes 1.5 and is clamped to 1.
  if (axisOverridden[slot]) value += axisOverride[slot];
  return std::clamp(value, -1.0f, 1.0f);
}

// Callers test this before indexing mouseButtons, so a wrong number reads as not pressed and is
// ignored when fed.
bool InputSystem::ValidButton(int button) {
  if (button >= 0 && button < kMouseButtonCount) return true;
  Log::WarningOnce("input-button:" + std::to_string(button), "INPUT",
                   "[InputSystem] no mouse button " + std::to_string(button) + "; buttons are 0, 1 and 2");
  return false;
}

bool InputSystem::GetMouseButton(int button) const {
  return ValidButton(button) && mouseButtons[static_cast<std::size_t>(button)].Held();
}
bool InputSystem::GetMouseButtonDown(int button) const {
  return ValidButton(button) && mouseButtons[static_cast<std::size_t>(button)].Down();
}
bool InputSystem::GetMouseButtonUp(int button) const {
  return ValidButton(button) && mouseButtons[static_cast<std::size_t>(button)].Up();
}

bool InputSystem::IsScriptPlaying() const { return script != nullptr; }

void InputSystem::SetKey(Key key, bool pressed) {
  const int index = static_cast<int>(key);
  if (index < 0 || index >= kKeyCount) return;
  keys[static_cast<std::size_t>(index)].Feed(pressed);
  // Without this, BeginFrame could skip the latching pass and the change would not reach the
  // getters.
  buttonsSettled = false;
}

void InputSystem::SetMouseButton(int button, bool pressed) {
  if (!ValidButton(button)) return;
  mouseButtons[static_cast<std::size_t>(button)].Feed(pressed);
  buttonsSettled = false;
}

// The last position fed before a frame wins, whereas motion, scroll and text add up.
void InputSystem::SetMousePosition(glm::vec2 position) {
  fedMousePosition = position;
  fedMousePositionSet = true;
}

void InputSystem::AddMouseMotion(glm::vec2 delta) { fedMouseMotion += delta; }
void InputSystem::AddScroll(glm::vec2 notches) { fedScroll += notches; }
void InputSystem::AddText(std::string_view utf8) { fedText.append(utf8); }

// Only a touch that has not ended counts as down. If the same id has ended but is still waiting to
// be shown, a second record is queued behind it.
void InputSystem::BeginTouch(int fingerId, glm::vec2 position) {
  for (FedTouch& fed : fedTouches) {
    if (fed.fingerId == fingerId && !fed.ended) {
      Log::WarningOnce("input-touch-twice", "INPUT",
                       "[InputSystem] finger " + std::to_string(fingerId) + " began while down; taken as a move");
      fed.position = position;
      return;
    }
  }
  FedTouch fed;
  fed.fingerId = fingerId;
  fed.beganAt = position;
  fed.position = position;
  fedTouches.push_back(fed);
}

void InputSystem::MoveTouch(int fingerId, glm::vec2 position) {
  for (FedTouch& fed : fedTouches) {
    if (fed.fingerId == fingerId && !fed.ended) {
      fed.position = position;
      return;
    }
  }
  Log::WarningOnce("input-touch-move", "INPUT",
                   "[InputSystem] finger " + std::to_string(fingerId) + " moved without beginning; ignored");
}

// Marks the touch instead of removing it, because LatchTouches still has to show its Ended phase.
void InputSystem::EndTouch(int fingerId, glm::vec2 position) {
  for (FedTouch& fed : fedTouches) {
    if (fed.fingerId == fingerId && !fed.ended) {
      fed.position = position;
      fed.ended = true;
      return;
    }
  }
  Log::WarningOnce("input-touch-end", "INPUT",
                   "[InputSystem] finger " + std::to_string(fingerId) + " ended without beginning; ignored");
}

void InputSystem::SetAxisOverride(std::string_view axis, float value) {
  const int index = AxisIndex(axis);
  if (index < 0) {
    Log::WarningOnce("input-axis-set:" + std::string(axis), "INPUT",
                     "[InputSystem] no axis \"" + std::string(axis) + "\" to hold; ignored");
    return;
  }
  fedAxisOverride[static_cast<std::size_t>(index)] = std::clamp(value, -1.0f, 1.0f);
  fedAxisOverridden[static_cast<std::size_t>(index)] = true;
}

void InputSystem::ClearAxisOverride(std::string_view axis) {
  const int index = AxisIndex(axis);
  if (index < 0) return;
  fedAxisOverride[static_cast<std::size_t>(index)] = 0;
  fedAxisOverridden[static_cast<std::size_t>(index)] = false;
}

// The device is part of the match, so finger 0 and mouse button 0 are separate pointers.
bool InputSystem::IsTaken(PointerDevice device, int id) const {
  return std::find(takenPointers.begin(), takenPointers.end(), std::pair{device, id}) != takenPointers.end();
}

// Offers a new press to pressTaker first. If it accepts, the pointer is remembered, and its moves
// and release are kept from the game until PointerUp forgets it.
void InputSystem::PointerDown(glm::vec2 position, PointerDevice device, int id) {
  if (pressTaker && !IsTaken(device, id) && pressTaker(position)) {
    takenPointers.emplace_back(device, id);
    return;
  }
  if (device == PointerDevice::Touch) {
    BeginTouch(id, position);
    return;
  }
  // The position goes in with the press, so both are seen in the same frame.
  SetMousePosition(position);
  SetMouseButton(id, true);
}

void InputSystem::PointerMove(glm::vec2 position, PointerDevice device, int id) {
  if (IsTaken(device, id)) return;
  if (device == PointerDevice::Touch) {
    MoveTouch(id, position);
    return;
  }
  SetMousePosition(position);
}

void InputSystem::PointerUp(glm::vec2 position, PointerDevice device, int id) {
  if (IsTaken(device, id)) {
    // Forgetting the pointer lets its next press be offered to pressTaker again.
    std::erase(takenPointers, std::pair{device, id});
    return;
  }
  if (device == PointerDevice::Touch) {
    EndTouch(id, position);
    return;
  }
  SetMousePosition(position);
  SetMouseButton(id, false);
}

// Feeds releases instead of wiping the visible state, so the change arrives through the next
// BeginFrame and touches still pass through Ended. Text, scroll and a running script are left
// alone.
void InputSystem::ReleaseAll() {
  takenPointers.clear();
  for (ButtonLatch& key : keys) key.Feed(false);
  for (ButtonLatch& button : mouseButtons) button.Feed(false);
  buttonsSettled = false;
  for (FedTouch& fed : fedTouches) fed.ended = true;
  fedAxisOverridden = {};
  fedAxisOverride = {};
}

void InputSystem::Play(InputScript inputScript) {
  // Ends the old script's holds first; they would otherwise stay down with no player left to
  // release them.
  StopScript();
  script = std::make_unique<InputScriptPlayer>(std::move(inputScript), Time::FrameCount(), Time::Now());
}

void InputSystem::StopScript() {
  if (!script) return;
  // Must come before the reset, since the list of running holds is destroyed with the player.
  script->EndHolds(*this);
  script.reset();
}

// Can be called repeatedly: an engine that already has an input system gets that one back, not a
// second.
InputSystem& InstallInput(Engine& engine) {
  if (InputSystem* existing = engine.GetSystem<InputSystem>()) return *existing;
  return engine.AddSystem(std::make_unique<InputSystem>());
}

}  // namespace engine
