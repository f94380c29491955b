// A view that shows part of a larger content rectangle and scrolls it by drags and the mouse wheel.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace engine {

class RectTransform;

/// The content must be a child of the view (the viewport, else this object's own rectangle); what lies
/// outside the view is clipped, for drawing and for the pointer. The normalized position is 0..1 on each
/// axis: x 0 shows the content's left edge, y 1 its top and y 0 its bottom. Scrolling stops at the edges.
/// A drag that starts on a button inside the content scrolls once it passes the UI system's drag
/// threshold, and then the button is not clicked. Disabling the component stops the pointer scrolling it;
/// code can still set its position.
class ScrollRect final : public Component {
 public:
  static constexpr const char* TypeName = "ScrollRect";
  static constexpr bool kInterfaceTree = true;  // adding or removing one reshapes the interface
  static void Declare(Fields<ScrollRect>& f);

  /// Keeps the content at the normalized position as it changes size.
  void LateUpdate() override;

  [[nodiscard]] glm::vec2 GetNormalizedPosition() const;
  /// The view rectangle: the viewport, else this object's RectTransform.
  [[nodiscard]] RectTransform* GetViewport() const;
  /// Content size minus view size, in the view's units (what there is to scroll; 0 or less: nothing).
  [[nodiscard]] glm::vec2 GetScrollableSize() const;

  /// Moves the content at once; each axis is limited to 0..1.
  void SetNormalizedPosition(glm::vec2 value);
  void SetHorizontalNormalizedPosition(float value);
  void SetVerticalNormalizedPosition(float value);
  /// The content follows a drag of `screenDelta` pixels (y down) on the enabled axes.
  void DragBy(glm::vec2 screenDelta);
  /// Mouse wheel notches: y > 0 scrolls towards the top, x > 0 towards the right.
  void ScrollBy(glm::vec2 notches);

  Ref<RectTransform> content;             // what scrolls
  Ref<RectTransform> viewport;            // the view; this object's rectangle when unset
  bool horizontal = false;                // scrolls left and right
  bool vertical = true;                   // scrolls up and down
  glm::vec2 normalizedPosition{0.0f, 1.0f};  // 0..1 per axis; (0, 1) is the top left
  float scrollSensitivity = 30;           // view units per wheel notch
  Event<glm::vec2> valueChanged;          // the normalized position after a change by the pointer or code

 private:
  void Apply();
  void MoveTo(glm::vec2 value);
};

}  // namespace engine
