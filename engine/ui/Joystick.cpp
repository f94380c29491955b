/*
 * Turns a pointer drag or the keyboard axes into a stick direction and moves the handle to match.
 * BeginDrag and Drag store pointerDirection, Direction prefers it to the keyboard while a drag
 * lasts, and LateUpdate has PlaceHandle follow the result. Screen y runs down while stick y runs
 * up, so y is negated wherever the two meet.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Between the dead zone and 1 the length is kept, not rescaled: with a dead zone of 0.2, a length
// of 0.2 reads zero and 0.21 stays 0.21.
glm::vec2 LimitLength(glm::vec2 v, float deadZone) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  if (length <= deadZone || length == 0.0f) return glm::vec2(0.0f);
  return length > 1.0f ? v / length : v;
}

}  // namespace

void Joystick::Declare(Fields<Joystick>& f) {
  f.Add("handleRange", &Joystick::handleRange);
  f.Add("deadZone", &Joystick::deadZone);
  f.Add("keyboardInput", &Joystick::keyboardInput);
  f.Add("background", &Joystick::background);
  f.Add("handle", &Joystick::handle);
}

void Joystick::Awake() {
  // Later handle positions are offsets from this one, so the handle must be at its rest place when
  // Awake runs.
  if (const RectTransform* knob = handle.Get()) handleRest = knob->anchoredPosition;
}

void Joystick::OnDisable() {
  EndDrag();
  PlaceHandle(true);
}

void Joystick::LateUpdate() { PlaceHandle(false); }

glm::vec2 Joystick::Direction() const {
  if (!IsShown()) return glm::vec2(0.0f);
  if (dragging) return pointerDirection;
  if (!keyboardInput) return glm::vec2(0.0f);
  // Asked several times a frame (the player's walk, the handle): the input system is found once.
  const InputSystem* input = Input::System();
  if (!input) return glm::vec2(0.0f);
  // Both axes at 1 have length 1.41 and come back as about (0.71, 0.71), so a diagonal is no
  // faster than a straight line.
  return LimitLength(glm::vec2(input->GetAxis("Horizontal"), input->GetAxis("Vertical")), deadZone);
}

bool Joystick::ContainsScreenPoint(glm::vec2 point) const {
  const RectTransform* area = GetComponent<RectTransform>();
  return area && area->ContainsScreenPoint(point);
}

glm::vec2 Joystick::GetCenterScreenPosition() const {
  const RectTransform* circle = GetBackground();
  return circle ? circle->GetScreenRect().Center() : glm::vec2(0.0f);
}

float Joystick::GetRadiusPixels() const {
  const RectTransform* circle = GetBackground();
  if (!circle) return 0.0f;
  const Rect area = circle->GetScreenRect();
  return std::min(area.width, area.height) * 0.5f;
}

glm::vec2 Joystick::GetHandleScreenPosition() const {
  const glm::vec2 direction = Direction();
  return GetCenterScreenPosition() + glm::vec2(direction.x, -direction.y) * GetRadiusPixels() * handleRange;
}

void Joystick::Show() {
  GetGameObject().SetActive(true);
  ShowBackground();
}

void Joystick::Hide() {
  EndDrag();
  PlaceHandle(true);
  GetGameObject().SetActive(false);
}

void Joystick::HideBackground() {
  backgroundShown = false;
  if (Image* image = GetBackgroundImage()) image->SetEnabled(false);
}

void Joystick::ShowBackground() {
  backgroundShown = true;
  if (Image* image = GetBackgroundImage()) image->SetEnabled(true);
}

void Joystick::BeginDrag(int pointerId, glm::vec2 point) {
  dragging = true;
  dragPointer = pointerId;
  // Needs dragging set above, or it returns at once. Running it before the event lets listeners
  // read a Direction that already reflects this press.
  Drag(point);
  RaiseTouchDown(point);
}

void Joystick::Drag(glm::vec2 point) {
  if (!dragging) return;
  const float radius = GetRadiusPixels();
  if (radius <= 0) {
    pointerDirection = glm::vec2(0.0f);
    return;
  }
  const glm::vec2 offset = point - GetCenterScreenPosition();
  // With centre (200, 800), radius 100 and no dead zone, a pointer at (230, 760) has offset (30,
  // -40) and gives (0.3, 0.4): right and up.
  pointerDirection = LimitLength(glm::vec2(offset.x, -offset.y) / radius, deadZone);
}

void Joystick::EndDrag() {
  dragging = false;
  pointerDirection = glm::vec2(0.0f);
}

void Joystick::RaiseTouchDown(glm::vec2 point) {
  // Stored before raising, so a listener that asks GetTouchPosition gets this press.
  touchPosition = point;
  touchDown.Raise(point);
}

RectTransform* Joystick::GetBackground() const {
  if (RectTransform* circle = background.Get()) return circle;
  return GetComponent<RectTransform>();
}

Image* Joystick::GetBackgroundImage() const {
  const RectTransform* circle = GetBackground();
  return circle ? circle->GetComponent<Image>() : nullptr;
}

void Joystick::PlaceHandle(bool atRest) {
  RectTransform* knob = handle.Get();
  if (!knob) return;
  const glm::vec2 direction = atRest ? glm::vec2(0.0f) : Direction();
  // At rest the sizes below move it by nothing: a stick nobody touches costs no layout.
  if (direction == glm::vec2(0.0f)) {
    knob->anchoredPosition = handleRest + direction;
    return;
  }
  // The anchored position is in the parent's units, so pixels are divided by the parent's scale:
  // radius 100, range 1 and 2 pixels per unit move a full deflection 50 units. Both sides have y
  // up, so nothing is negated.
  const Transform* parent = knob->GetTransform().GetParent();
  const RectTransform* frame = parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
  const float pixelsPerUnit = frame ? frame->GetPixelsPerUnit() : 0.0f;
  // No parent rectangle, or one that cannot be projected, gives 0; the handle then rests instead
  // of dividing by zero.
  if (pixelsPerUnit <= 0) {
    knob->anchoredPosition = handleRest;
    return;
  }
  knob->anchoredPosition = handleRest + direction * (GetRadiusPixels() * handleRange / pixelsPerUnit);
}

}  // namespace engine
