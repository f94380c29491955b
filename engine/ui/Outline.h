// A highlight line drawn around an object (a selected island, a chosen cell); on while enabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Color.h"

namespace engine {

enum class OutlineMode {
  All,      // the whole outline, also where other objects hide the object
  Visible,  // only around the parts that can be seen
};

template <>
struct EnumNames<OutlineMode> {
  static constexpr EnumEntry entries[] = {{"All", 0}, {"Visible", 1}};
};

/// On an interface object the front end outlines its graphic; on a world object, its meshes.
class Outline final : public Component {
 public:
  static constexpr const char* TypeName = "Outline";
  static void Declare(Fields<Outline>& f);

  /// Enabled and on an active object.
  [[nodiscard]] bool IsShown() const { return IsActiveAndEnabled(); }

  Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};  // line colour
  float effectDistance = 1;                    // line width, screen pixels
  OutlineMode mode = OutlineMode::All;
};

}  // namespace engine
