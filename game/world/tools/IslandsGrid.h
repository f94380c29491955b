// The layout tools' grid: the unit cells on which islands snap, drawn as debug lines every frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class DebugLines;
}

namespace critlets {

/// Cells across the grid's right axis (x) and along its forward axis (y).
struct GridSize {
  int x = 20;
  int y = 20;
  static void Declare(Fields<GridSize>& f) {
    f.Add("x", &GridSize::x);
    f.Add("y", &GridSize::y);
  }
};

class IslandsGrid final : public Component {
 public:
  static constexpr const char* TypeName = "IslandsGrid";
  static void Declare(Fields<IslandsGrid>& f);

  /// Takes (or makes) the line drawer on its object; long grid lines are never culled.
  void Awake() override;
  /// Draws the grid: cell edges on half units around whole-unit cell centres from the grid's position.
  void Update() override;

  GridSize _gridSize;  // cells

 private:
  Ref<DebugLines> lines;  // the drawer the lines go to
};

}  // namespace critlets
