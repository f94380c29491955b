/*
 * Flies the camera while the secondary button is held past a short delay. Pitch is accumulated on
 * the camera and yaw on its parent rig, in two separate rotations, which keeps roll from creeping
 * in. Start takes both from the scene so that flight begins from the placed view.
 */
#include "game/world/CameraController.h"

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"

namespace critlets {

namespace {
constexpr int kSecondaryButton = 1;
constexpr float kHoldBeforeFlying = 0.2f;  // seconds: a shorter click is not a drag
}  // namespace

void CameraController::Declare(Fields<CameraController>& f) {
  f.Add("_cameraParent", &CameraController::_cameraParent);
  f.Add("_mouseSens", &CameraController::_mouseSens);
  f.Add("_cameraSpeed", &CameraController::_cameraSpeed);
  f.Add("_speedMultiplier", &CameraController::_speedMultiplier);
}

void CameraController::Start() {
  _camera = GetComponent<Camera>();
  _camRot = GetTransform().GetLocalRotation();
  if (const Transform* rig = _cameraParent.Get()) _cam_parentRot = rig->GetLocalRotation();
}

void CameraController::Update() {
  if (Input::GetMouseButtonDown(kSecondaryButton)) _timer = 0;
  // The speed field itself is changed on press and restored on release, 5 to 10 and back to 5,
  // whether or not the camera is flying. A value assigned while the key is down is halved on
  // release.
  if (Input::GetKeyDown(Key::LeftShift)) _cameraSpeed *= 2.0f;
  if (Input::GetKeyUp(Key::LeftShift)) _cameraSpeed *= 0.5f;
  if (Input::GetMouseButton(kSecondaryButton)) {
    _timer += Time::DeltaTime();
    // With frames of 0.03 s the sixth gives 0.18 and does nothing, and the seventh gives 0.21 and
    // starts the flight.
    if (_timer > kHoldBeforeFlying) {
      if (!_cursorLocked) {
        Input::SetCursorLocked(true);
        Input::SetCursorVisible(false);
        _cursorLocked = true;
      }
      // Mouse axes as a tenth of the pixels moved, up positive.
      const glm::vec2 mouse = Input::MouseDelta() * glm::vec2(0.1f, -0.1f);
      // Ten pixels upward give mouse.y = 1, which at a sensitivity of 2 turns the camera by -2
      // degrees about its local x axis.
      _camRot = _camRot * math::Euler(-(mouse.y * _mouseSens), 0, 0);
      _cam_parentRot = _cam_parentRot * math::Euler(0, mouse.x * _mouseSens, 0);
      GetTransform().SetLocalRotation(_camRot);
      Transform* rig = _cameraParent.Get();
      if (rig) rig->SetLocalRotation(_cam_parentRot);
      _horizontal = Input::GetAxis("Horizontal");
      _vertical = Input::GetAxis("Vertical");
      const float step = _cameraSpeed * _speedMultiplier * Time::DeltaTime();
      // Without a rig the camera object moves itself, and it only pitches.
      Transform& moved = rig ? *rig : GetTransform();
      moved.Translate(GetTransform().Right() * _horizontal * step);
      moved.Translate(GetTransform().Forward() * _vertical * step);
    }
  }
  if (Input::GetMouseButtonUp(kSecondaryButton)) {
    Input::SetCursorLocked(false);
    Input::SetCursorVisible(true);
    _cursorLocked = false;
  }
}

}  // namespace critlets
