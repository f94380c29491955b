// Lays out the shown children of an interface rectangle in a row, left to right in sibling order.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

class RectTransform;

enum class RowAlignment { Left, Center, Right };

template <>
struct EnumNames<RowAlignment> {
  static constexpr EnumEntry entries[] = {{"Left", 0}, {"Center", 1}, {"Right", 2}};
};

/// Each shown child keeps its own size (`sizeDelta`) and is pinned to the middle of this rectangle's
/// height, `spacing` apart; the row as a whole sits at the left, the centre or the right, `padding`
/// in from that edge. Children created or shown during a frame are in place before it is drawn.
/// The row owns its children's anchors and positions: values set on them are overwritten.
class HorizontalLayoutGroup final : public Component {
 public:
  static constexpr const char* TypeName = "HorizontalLayoutGroup";
  static void Declare(Fields<HorizontalLayoutGroup>& f);

  void OnEnable() override { Layout(); }
  void LateUpdate() override { Layout(); }

  /// Places the children now.
  void Layout() const;

  float spacing = 0;                            // units between two neighbours
  float padding = 0;                            // units from the aligned edge (none when centred)
  RowAlignment alignment = RowAlignment::Left;  // where the row sits

 private:
  /// The children with rectangles, in sibling order, and the row's own rectangle: found again only
  /// when the interface tree changes shape (Engine::InterfaceStamp); whether each is shown is read
  /// at each layout.
  const std::vector<RectTransform*>& Cells() const;

  mutable std::vector<RectTransform*> cells;  // see Cells
  mutable RectTransform* ownRect = nullptr;   // the row's own rectangle, found with them
  mutable uint64_t cellsStamp = 0;            // the stamp they were found at; 0: never
};

}  // namespace engine
