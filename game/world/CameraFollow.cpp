/*
 * Glides the camera after its target at the offset measured in Init; until Init has run,
 * LateUpdate and Snap do nothing.
 */
#include "game/world/CameraFollow.h"

#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "game/core/Config.h"

namespace critlets {

void CameraFollow::Init(Transform& target) {
  _character = &target;
  _offset = GetTransform().GetPosition() - target.GetPosition();
  GetTransform().SetParent(nullptr, true);
}

void CameraFollow::Snap() {
  if (const Transform* target = _character.Get()) GetTransform().SetPosition(target->GetPosition() + _offset);
}

void CameraFollow::LateUpdate() {
  const Transform* target = _character.Get();
  if (!target) return;
  // A frame of 0.02 s at a follow speed of 5 closes a tenth of the gap. The clamp keeps a long
  // frame from overshooting the target.
  const float t = math::Clamp01(Time::DeltaTime() * Config::Instance().cameraFollowSpeed);
  const glm::vec3 position = GetTransform().GetPosition();
  GetTransform().SetPosition(position + (target->GetPosition() + _offset - position) * t);
}

}  // namespace critlets
