// The walkable ground of an island: flat shapes at the object's height, following its transform.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/navigation/WalkableArea.h"

namespace engine {

class Navigation;

enum class NavShapeKind { Disc, Box };

template <>
struct EnumNames<NavShapeKind> {
  static constexpr EnumEntry entries[] = {{"Disc", 0}, {"Box", 1}};
};

/// One walkable shape in the surface object's own space.
struct NavShape {
  static void Declare(Fields<NavShape>& f);

  NavShapeKind kind = NavShapeKind::Disc;  // disc or rectangle
  glm::vec3 center{0.0f};                  // offset in the object's space; its world height is the ground
  float radius = 0.5f;                     // disc, before scaling
  glm::vec2 size{1.0f, 1.0f};              // rectangle along the object's X and Z axes, before scaling
};

/// Walkable while enabled and active in the hierarchy: hiding an island takes its ground away and
/// showing it gives it back at once. Shapes are read from the current transform at every query, so a
/// growing island's ground grows with it. A disc scales by the larger of the X and Z scales; a
/// rectangle turns with the object's heading (tilts are ignored: the ground stays flat). Every
/// surface is the one walkable area (area mask bit 1).
class NavSurface final : public Component {
 public:
  static constexpr const char* TypeName = "NavSurface";
  static void Declare(Fields<NavSurface>& f);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Appends the world shapes (main shape, then the extra ones); shapes scaled to nothing are left out.
  void AppendWorldShapes(WalkableArea& area) const;

  NavShapeKind shape = NavShapeKind::Disc;  // the main shape
  glm::vec3 center{0.0f};                   // main shape offset in the object's space
  float radius = 0.5f;                      // main disc, before scaling
  glm::vec2 size{1.0f, 1.0f};               // main rectangle (X, Z), before scaling
  std::vector<NavShape> extraShapes;        // more ground of the same island (a pier, a second lobe)

 private:
  friend class Navigation;
  void Unregister();
  void AppendShape(const NavShape& local, WalkableArea& area) const;

  Navigation* navigation = nullptr;  // the system this surface is registered with while enabled
  int navigationSlot = -1;           // its place in the system's list while registered
};

}  // namespace engine
