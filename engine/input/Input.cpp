/*
 * Forwards static calls to the input system of the current engine, which is looked up anew on
 * every call, so no pointer is held here that could outlive an engine. Reads go through System and
 * fall back to a neutral value when it gives null. Feeding calls and cursor requests go through
 * Feedable, which warns before the call is dropped. Apart from the index check in GetTouch, the
 * functions leave argument handling to the input system.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

InputSystem* Input::System() {
  Engine* engine = Engine::TryCurrent();
  // Null covers two cases, no running engine and an engine without an input system, so callers
  // need only one test.
  return engine ? engine->GetSystem<InputSystem>() : nullptr;
}

// Used where a call would otherwise vanish unnoticed; reads use System directly, since an empty
// answer is a normal result for them. The result can still be null, so callers must test it.
InputSystem* Input::Feedable() {
  InputSystem* system = System();
  if (!system) {
    // The callers share one key, so a stream of dropped events does not bring a warning for each
    // event.
    Log::WarningOnce("input-missing", "INPUT", "[Input] no input system is installed; input fed is dropped (call InstallInput)");
  }
  return system;
}

bool Input::GetKey(Key key) {
  const InputSystem* s = System();
  // The null test short-circuits, so without a system the key reads as not pressed.
  return s && s->GetKey(key);
}
bool Input::GetKeyDown(Key key) {
  const InputSystem* s = System();
  return s && s->GetKeyDown(key);
}
bool Input::GetKeyUp(Key key) {
  const InputSystem* s = System();
  return s && s->GetKeyUp(key);
}
bool Input::AnyKey() {
  const InputSystem* s = System();
  return s && s->AnyKey();
}
float Input::GetAxis(std::string_view name) {
  const InputSystem* s = System();
  return s ? s->GetAxis(name) : 0.0f;
}

bool Input::GetMouseButton(int button) {
  const InputSystem* s = System();
  return s && s->GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
  const InputSystem* s = System();
  return s && s->GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
  const InputSystem* s = System();
  return s && s->GetMouseButtonUp(button);
}
glm::vec2 Input::MousePosition() {
  const InputSystem* s = System();
  return s ? s->MousePosition() : glm::vec2(0.0f);
}
glm::vec2 Input::MouseDelta() {
  const InputSystem* s = System();
  return s ? s->MouseDelta() : glm::vec2(0.0f);
}
glm::vec2 Input::MouseScroll() {
  const InputSystem* s = System();
  return s ? s->MouseScroll() : glm::vec2(0.0f);
}

int Input::TouchCount() {
  const InputSystem* s = System();
  // The size is cast to int so that callers can loop with the same signed index GetTouch takes.
  return s ? static_cast<int>(s->Touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
  const InputSystem* s = System();
  // A negative index is rejected before the cast to size_t, which would turn -1 into a huge
  // position. With two touches, 0 and 1 pass and 2 falls through to the warning.
  if (s && index >= 0 && index < static_cast<int>(s->Touches().size())) {
    return s->Touches()[static_cast<std::size_t>(index)];
  }
  // Also reached when there is no input system, as every index is then out of range.
  Log::WarningOnce("input-touch-index", "INPUT",
                   "[Input] GetTouch(" + std::to_string(index) + ") is out of range; test TouchCount() first");
  return Touch{};
}

// Returned by value, so the caller's list stays as it is when the system's touches change.
std::vector<Touch> Input::Touches() {
  const InputSystem* s = System();
  return s ? s->Touches() : std::vector<Touch>{};
}

std::string Input::InputString() {
  const InputSystem* s = System();
  return s ? s->InputString() : std::string();
}

void Input::SetCursorLocked(bool locked) {
  if (InputSystem* s = Feedable()) s->SetCursorLocked(locked);
}
void Input::SetCursorVisible(bool visible) {
  if (InputSystem* s = Feedable()) s->SetCursorVisible(visible);
}
bool Input::IsCursorLocked() {
  const InputSystem* s = System();
  return s && s->IsCursorLocked();
}
bool Input::IsCursorVisible() {
  const InputSystem* s = System();
  // Unlike the other reads this one defaults to true: with no system nothing can have hidden the
  // cursor.
  return !s || s->IsCursorVisible();
}

void Input::SetKey(Key key, bool pressed) {
  if (InputSystem* s = Feedable()) s->SetKey(key, pressed);
}
void Input::SetMouseButton(int button, bool pressed) {
  if (InputSystem* s = Feedable()) s->SetMouseButton(button, pressed);
}
void Input::SetMousePosition(glm::vec2 position) {
  if (InputSystem* s = Feedable()) s->SetMousePosition(position);
}
void Input::AddMouseMotion(glm::vec2 delta) {
  if (InputSystem* s = Feedable()) s->AddMouseMotion(delta);
}
void Input::AddScroll(glm::vec2 notches) {
  if (InputSystem* s = Feedable()) s->AddScroll(notches);
}
void Input::BeginTouch(int fingerId, glm::vec2 position) {
  if (InputSystem* s = Feedable()) s->BeginTouch(fingerId, position);
}
void Input::MoveTouch(int fingerId, glm::vec2 position) {
  if (InputSystem* s = Feedable()) s->MoveTouch(fingerId, position);
}
void Input::EndTouch(int fingerId, glm::vec2 position) {
  if (InputSystem* s = Feedable()) s->EndTouch(fingerId, position);
}
void Input::AddText(std::string_view utf8) {
  if (InputSystem* s = Feedable()) s->AddText(utf8);
}
// Device and id are passed on untouched; the defaults in the header make a plain call act as mouse
// pointer 0.
void Input::PointerDown(glm::vec2 position, PointerDevice device, int id) {
  if (InputSystem* s = Feedable()) s->PointerDown(position, device, id);
}
void Input::PointerMove(glm::vec2 position, PointerDevice device, int id) {
  if (InputSystem* s = Feedable()) s->PointerMove(position, device, id);
}
void Input::PointerUp(glm::vec2 position, PointerDevice device, int id) {
  if (InputSystem* s = Feedable()) s->PointerUp(position, device, id);
}

}  // namespace engine
