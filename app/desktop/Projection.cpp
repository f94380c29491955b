/*
 * Takes world points through view space to screen pixels with values fixed in the constructor, so
 * a moved camera or a resized viewport needs a new Projection.
 */
#include "app/desktop/Projection.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace app {

Projection::Projection(glm::vec3 eyePosition, glm::quat rotation, float fieldOfViewDegrees, glm::vec2 viewportSize,
                       float nearClipPlane)
    : eye(eyePosition),
      inverseRotation(glm::inverse(rotation)),
      viewport(viewportSize),
      nearClip(std::max(nearClipPlane, 0.01f)) {
  // The clamp keeps the tangent finite and above zero, as the focal length divides by it: 60
  // degrees and a height of 600 give about 519.6.
  const float tanHalf = std::tan(glm::radians(std::clamp(fieldOfViewDegrees, 1.0f, 179.0f)) * 0.5f);
  // Vertical field of view: the viewport's height spans it, and pixels are square.
  focal = viewport.y * 0.5f / tanHalf;
}

Projection Projection::FromCamera(const engine::Camera& camera, glm::vec2 viewport) {
  const engine::Transform& t = camera.GetTransform();
  return Projection(t.GetPosition(), t.GetRotation(), camera.fieldOfView, viewport, camera.nearClipPlane);
}

glm::vec3 Projection::ToView(glm::vec3 world) const { return inverseRotation * (world - eye); }

glm::vec2 Projection::ViewToScreen(glm::vec3 view) const {
  // Only prevents a division by zero; points behind the camera are turned away in Project.
  const float z = std::max(view.z, 1e-6f);
  return {viewport.x * 0.5f + view.x / z * focal, viewport.y * 0.5f - view.y / z * focal};
}

std::optional<glm::vec3> Projection::Project(glm::vec3 world) const {
  const glm::vec3 view = ToView(world);
  // Compares depth along the view axis, not distance; a point exactly on the near plane is kept.
  if (view.z < nearClip) return std::nullopt;
  const glm::vec2 screen = ViewToScreen(view);
  return glm::vec3(screen, view.z);
}

float Projection::PixelsPerUnitAt(float depth) const { return focal / std::max(depth, 1e-6f); }

}  // namespace app
