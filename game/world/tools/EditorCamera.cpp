/*
 * Moves a camera over the plane at height 0 without ever turning it. Each LateUpdate works out the
 * ground point in view and the distance to it, shifts that point by keys or a middle-button drag,
 * scales the distance by the wheel and puts the camera back along its view direction. Frame uses
 * the same geometry to fit a given area.
 */
#include "game/world/tools/EditorCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "game/world/tools/MeshBounds.h"

namespace critlets {

void EditorCamera::Declare(Fields<EditorCamera>& f) {
  f.Add("panSpeed", &EditorCamera::panSpeed);
  f.Add("zoomStep", &EditorCamera::zoomStep);
  f.Add("minDistance", &EditorCamera::minDistance);
  f.Add("maxDistance", &EditorCamera::maxDistance);
}

glm::vec3 EditorCamera::Focus() const {
  const Transform& t = GetTransform();
  const glm::vec3 forward = t.Forward();
  // Dividing the height by the downward share of the view gives the length of the ray: at height
  // 20 with forward.y -0.5 it is 40 units. The floor of 0.05 keeps a level or upward view from
  // dividing by 0 or a negative number.
  const float down = std::max(-forward.y, 0.05f);
  return t.GetPosition() + forward * (t.GetPosition().y / down);
}

void EditorCamera::LateUpdate() {
  Transform& t = GetTransform();
  const glm::vec3 focus = Focus();
  float distance = glm::length(t.GetPosition() - focus);
  // Ground directions of the view: panning never changes the height.
  glm::vec3 ahead = t.Forward();
  ahead.y = 0;
  ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : glm::vec3(0, 0, 1);
  // The ground direction turned a quarter: ahead (0, 0, 1) gives right (1, 0, 0).
  const glm::vec3 right(ahead.z, 0, -ahead.x);
  const Camera* camera = GetComponent<Camera>();
  // World units the view's height covers at the focus: about 33 at distance 40 with a 45 degree
  // field of view. Panning scales with it, so it feels the same at any zoom.
  const float viewHeight = 2.0f * distance * std::tan(glm::radians(camera ? camera->fieldOfView : 45.0f) * 0.5f);

  glm::vec3 move(0.0f);
  const UiSystem* ui = UiSystem::Current();
  const bool typing = ui && ui->GetFocusedInputField();
  const bool control = Input::GetKey(Key::LeftControl) || Input::GetKey(Key::RightControl);
  if (!typing && !control) {
    move += right * Input::GetAxis("Horizontal") + ahead * Input::GetAxis("Vertical");
    move *= panSpeed * viewHeight * Time::DeltaTime();
  }
  if (Input::GetMouseButton(2) && Screen::Height() > 0) {
    // Turns pixels into world units at the focus, so the ground there keeps pace with the pointer.
    const glm::vec2 delta = Input::MouseDelta() * (viewHeight / static_cast<float>(Screen::Height()));
    move -= right * delta.x - ahead * delta.y;
  }
  const float notches = Input::MouseScroll().y;
  if (notches != 0 && !(ui && ui->IsPointerOverUI(Input::MousePosition()))) {
    // Each notch multiplies the distance: from 40 with a step of 0.12, one notch gives 35.2 and
    // the opposite one about 45.5.
    distance = std::clamp(distance * std::pow(1.0f - zoomStep, notches), minDistance, maxDistance);
  }
  t.SetPosition(focus + move - t.Forward() * distance);
}

void EditorCamera::Frame(const MeshBounds& area) {
  Transform& t = GetTransform();
  const Camera* camera = GetComponent<Camera>();
  const float fov = glm::radians(camera ? camera->fieldOfView : 45.0f);
  const float aspect = camera ? camera->Aspect() : 0.5625f;
  const glm::vec3 size = area.Size();
  // Far enough that the length fits the view's height and the width its width, with a margin.
  const float fitLength = size.z * 0.5f / std::tan(fov * 0.5f);
  // The field of view is vertical, so the aspect turns it into the horizontal one. An area 30 wide
  // and 60 long at 45 degrees and aspect 0.5625 needs about 64 for its width and 72 for its
  // length; the larger wins.
  const float fitWidth = size.x * 0.5f / std::tan(std::atan(std::tan(fov * 0.5f) * aspect));
  const float distance = std::clamp(std::max(fitLength, fitWidth) * 1.1f, minDistance, maxDistance);
  const glm::vec3 centre = area.Centre();
  t.SetPosition(glm::vec3(centre.x, 0.0f, centre.z) - t.Forward() * distance);
}

}  // namespace critlets
