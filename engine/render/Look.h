// How the desktop draws an object: a simple shaded shape in a colour, with an optional label and icon.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

template <class T>
class Fields;

/// What `size` means (units along the object's own axes, before its scale):
///   Disc     an upright cylinder: x and z the diameters, y the height (an island, a zone, a drum)
///   Box      x, y, z the edges
///   Sphere   x, y, z the diameters
///   Capsule  x the diameter, y the full height, caps included
///   Ring     a flat band on the ground: x and z the outer diameters, y the band's width
///   Flag     a pole y tall with a cloth x wide and z tall at its top, waving towards +x
///   Coin     an upright disc facing the object's forward axis: x the diameter, z the thickness
enum class LookShape { Disc, Box, Sphere, Capsule, Ring, Flag, Coin };

class Look final : public Component {
 public:
  static constexpr const char* TypeName = "Look";
  static constexpr bool kInterfaceModel = true;  // under an interface it is drawn among its widgets
  static void Declare(Fields<Look>& f);

  /// Enabled and on an active object.
  [[nodiscard]] bool IsShown() const { return IsActiveAndEnabled(); }
  /// Lies on the ground (rings, and discs and boxes much wider than tall): drawn before upright shapes,
  /// so whatever stands on an island is never hidden by it.
  [[nodiscard]] bool IsFlat() const;

  LookShape shape = LookShape::Box;                 // what is drawn
  glm::vec3 size{1.0f};                             // see LookShape, units before the object's scale
  glm::vec3 offset{0.0f};                           // centre of the shape in the object's own space
  Color color{0.82f, 0.82f, 0.85f, 1.0f};           // lit by the scene's Light
  Color outlineColor{0.13f, 0.15f, 0.22f, 0.6f};    // silhouette line; alpha 0 draws none
  bool shadow = false;                              // a soft shadow disc at the object's position
  int sortingOrder = 0;                             // higher draws later among flat or upright shapes
  std::string label;                                // text shown above the shape, facing the screen
  Color labelColor = kWhite;                        // text colour (drawn with a dark rim)
  float labelSize = 0.45f;                          // text height, world units
  SpriteId icon;                                    // generated icon shown above the shape
  float iconSize = 0.8f;                            // icon height, world units
};

}  // namespace engine
