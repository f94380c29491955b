/*
 * Converts points between world space and screen pixels for a perspective view, and picks the main
 * camera. The two conversions apply the same half-angle tangent and aspect ratio in opposite
 * directions, and rays build on the screen-to-world one. The camera's position and rotation enter
 * the maths, its scale does not.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Objects.h"
#include "engine/core/Screen.h"
#include "engine/math/Trig.h"

namespace engine {

template <>
struct EnumNames<LightShadows> {
  static constexpr EnumEntry entries[] = {{"None", 0}, {"Hard", 1}, {"Soft", 2}};
};

void Camera::Declare(Fields<Camera>& f) {
  f.Add("fieldOfView", &Camera::fieldOfView);
  f.Add("nearClipPlane", &Camera::nearClipPlane);
  f.Add("farClipPlane", &Camera::farClipPlane);
  f.Add("backgroundColor", &Camera::backgroundColor);
}

void Light::Declare(Fields<Light>& f) {
  f.Add("color", &Light::color);
  f.Add("intensity", &Light::intensity);
  f.Add("shadows", &Light::shadows);
}

Camera* Camera::Main() {
  // Asked many times a frame: straight from the index, without a list.
  Engine& engine = Engine::Current();
  // Fallback only: a tagged camera in the persistent scene still beats an untagged one found
  // earlier in the active scene.
  Camera* first = nullptr;
  for (Scene* scene : {&engine.GetActiveScene(), &engine.GetPersistentScene()}) {
    for (Component* component : detail::IndexedOf<Camera>(*scene)) {
      auto* camera = static_cast<Camera*>(component);
      if (!detail::Counts(*camera, false) || !camera->IsActiveAndEnabled()) continue;
      if (camera->CompareTag("MainCamera")) return camera;
      if (!first) first = camera;
    }
  }
  return first;
}

float Camera::Aspect() const {
  const int h = Screen::Height();
  return h > 0 ? static_cast<float>(Screen::Width()) / static_cast<float>(h) : 1.0f;
}

// Behind the camera the depth is negative and x and y come out mirrored, so check z before using
// them.
glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const Transform& t = GetTransform();
  const glm::vec3 local = glm::inverse(t.GetRotation()) * (world - t.GetPosition());
  const float tanHalf = math::Tan(glm::radians(fieldOfView) * 0.5f);
  const float depth = local.z;
  // Keeps the division finite for points level with the camera; the returned z is still the true
  // depth.
  const float safe = std::fabs(depth) < 1e-6f ? 1e-6f : depth;
  const float ndcX = local.x / (safe * tanHalf * Aspect());
  const float ndcY = local.y / (safe * tanHalf);
  const auto w = static_cast<float>(Screen::Width());
  const auto h = static_cast<float>(Screen::Height());
  return {(ndcX + 1.0f) * 0.5f * w, (1.0f - ndcY) * 0.5f * h, depth};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  const auto w = static_cast<float>(Screen::Width());
  const auto h = static_cast<float>(Screen::Height());
  // At 60 degrees this is about 0.577, so at depth 10 the top edge lies 5.77 units above the axis.
  const float tanHalf = math::Tan(glm::radians(fieldOfView) * 0.5f);
  const float ndcX = screen.x / w * 2.0f - 1.0f;
  const float ndcY = 1.0f - screen.y / h * 2.0f;
  const glm::vec3 local(ndcX * tanHalf * Aspect() * screen.z, ndcY * tanHalf * screen.z, screen.z);
  const Transform& t = GetTransform();
  return t.GetPosition() + t.GetRotation() * local;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  // Any positive depth gives the same direction, as the ray starts at the camera's position.
  const glm::vec3 onNear = ScreenToWorldPoint(glm::vec3(screen, 1.0f));
  const glm::vec3 origin = GetTransform().GetPosition();
  return Ray{origin, glm::normalize(onNear - origin)};
}

}  // namespace engine
