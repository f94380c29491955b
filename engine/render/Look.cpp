/*
 * Declares the fields of a drawn shape by name and decides from its shape and size whether it
 * counts as ground.
 */
#include "engine/render/Look.h"

#include <algorithm>

#include "engine/core/Fields.h"

namespace engine {

template <>
struct EnumNames<LookShape> {
  static constexpr EnumEntry entries[] = {{"Disc", 0},    {"Box", 1},  {"Sphere", 2}, {"Capsule", 3},
                                          {"Ring", 4},    {"Flag", 5}, {"Coin", 6}};
};

void Look::Declare(Fields<Look>& f) {
  f.Add("shape", &Look::shape);
  f.Add("size", &Look::size);
  f.Add("offset", &Look::offset);
  f.Add("color", &Look::color);
  f.Add("outlineColor", &Look::outlineColor);
  f.Add("shadow", &Look::shadow);
  f.Add("sortingOrder", &Look::sortingOrder);
  f.Add("label", &Look::label);
  f.Add("labelColor", &Look::labelColor);
  f.Add("labelSize", &Look::labelSize);
  f.Add("icon", &Look::icon);
  f.Add("iconSize", &Look::iconSize);
}

bool Look::IsFlat() const {
  // A ring's size.y is its band width, not a height, so the ratio below cannot judge it.
  if (shape == LookShape::Ring) return true;
  // The narrower side decides: 16 by 16 allows a height of 3.2, 16 by 1 only 0.2.
  if (shape != LookShape::Disc && shape != LookShape::Box) return false;
  // A fifth: an island 16 wide and 1 deep is ground, a drum or a crate is not.
  return size.y <= 0.2f * std::min(size.x, size.z);
}

}  // namespace engine
