// A perspective camera: what the world is seen from, and conversions between world and screen points.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

template <class T>
class Fields;

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0, 0, 1};  // unit length
  [[nodiscard]] glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera final : public Component {
 public:
  static constexpr const char* TypeName = "Camera";
  static void Declare(Fields<Camera>& f);

  /// The camera tagged "MainCamera" that is active and enabled, else the first such camera; null if none.
  [[nodiscard]] static Camera* Main();

  /// Screen point (pixels, origin top left, y down) and depth along the view axis of a world point.
  [[nodiscard]] glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  /// The world point at a screen point and a depth along the view axis.
  [[nodiscard]] glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  [[nodiscard]] Ray ScreenPointToRay(const glm::vec2& screen) const;
  [[nodiscard]] float Aspect() const;

  float fieldOfView = 60.0f;        // vertical, degrees
  float nearClipPlane = 0.3f;       // units
  float farClipPlane = 1000.0f;     // units
  Color backgroundColor{0.55f, 0.78f, 0.92f, 1.0f};  // cleared to before drawing
};

enum class LightShadows { None, Hard, Soft };

/// The scene's sun: direction from its transform; the game turns shadows off on small devices.
class Light final : public Component {
 public:
  static constexpr const char* TypeName = "Light";
  static void Declare(Fields<Light>& f);

  Color color{1, 0.97f, 0.9f, 1};       // light colour
  float intensity = 1.0f;               // factor
  LightShadows shadows = LightShadows::Soft;
};

}  // namespace engine
