// Keeps the play camera at a fixed offset from its target and glides after it each frame.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/GameNamespace.h"

namespace critlets {

class CameraFollow final : public Component {
 public:
  static constexpr const char* TypeName = "CameraFollow";

  /// After every other per-frame step: closes clamp01(frame time × cameraFollowSpeed) of the way.
  void LateUpdate() override;

  /// Follows `target` from here on at the current offset; the camera leaves its parent.
  void Init(Transform& target);
  /// Stands at the offset from the target at once (after the target was carried somewhere else).
  void Snap();

  Ref<Transform> _character;     // the followed target
  glm::vec3 _offset{0.0f};       // camera position minus target position, taken at Init
};

}  // namespace critlets
