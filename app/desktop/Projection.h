// The camera's perspective as the desktop draws it: world points to screen pixels and view depth.
#pragma once

#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Camera;
}

namespace app {

/// View space has x right, y up and z forward (the camera looks along +z); screen pixels have the origin
/// at the top left and y down, as engine::Camera::WorldToScreenPoint gives them.
class Projection {
 public:
  Projection(glm::vec3 eye, glm::quat rotation, float fieldOfViewDegrees, glm::vec2 viewport, float nearClip);
  /// The camera's view of a viewport of the given size in pixels.
  [[nodiscard]] static Projection FromCamera(const engine::Camera& camera, glm::vec2 viewport);

  [[nodiscard]] glm::vec3 ToView(glm::vec3 world) const;
  /// Screen pixels of a view-space point in front of the camera (z above 0).
  [[nodiscard]] glm::vec2 ViewToScreen(glm::vec3 view) const;
  /// Screen pixels (x, y) and view depth (z) of a world point; empty when it lies before the near plane.
  [[nodiscard]] std::optional<glm::vec3> Project(glm::vec3 world) const;
  /// Screen pixels one world unit covers at a view depth.
  [[nodiscard]] float PixelsPerUnitAt(float depth) const;

  [[nodiscard]] glm::vec3 GetEye() const { return eye; }
  [[nodiscard]] float GetNearClip() const { return nearClip; }
  [[nodiscard]] glm::vec2 GetViewport() const { return viewport; }

 private:
  glm::vec3 eye{0.0f};               // world position of the camera
  glm::quat inverseRotation{1, 0, 0, 0};  // world -> view
  glm::vec2 viewport{1.0f};          // pixels
  float focal = 1;                   // pixels per unit at depth 1
  float nearClip = 0.3f;             // units
};

}  // namespace app
