// A free-flying desktop camera: while the secondary mouse button is held it turns with the mouse and
// moves with the keyboard axes.
#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/GameNamespace.h"

namespace engine {
class Camera;
}

namespace critlets {

class CameraController final : public Component {
 public:
  static constexpr const char* TypeName = "CameraController";
  static void Declare(Fields<CameraController>& f);

  void Start() override;
  void Update() override;

  Ref<Transform> _cameraParent;        // the rig: moved and turned about the vertical axis
  float _mouseSens = 2;                // degrees per unit of mouse movement
  float _cameraSpeed = 0;              // units per second; doubled while Left Shift is held
  float _speedMultiplier = 1;          // further factor on the speed
  Ref<Camera> _camera;                 // the camera on this object
  float _horizontal = 0;               // last keyboard axes
  float _vertical = 0;
  glm::quat _camRot{1, 0, 0, 0};       // the camera's own local rotation (pitch)
  glm::quat _cam_parentRot{1, 0, 0, 0};  // the rig's local rotation (yaw)
  float _timer = 0;                    // seconds the secondary button has been held
  bool _cursorLocked = false;          // the pointer is locked and hidden
};

}  // namespace critlets
