/*
 * Turns a normalized scroll position into the content's anchoredPosition, in the units of the
 * content's parent. Setters, drags and wheel notches all end in MoveTo, which clamps the value,
 * applies it and raises valueChanged on a change. LateUpdate only applies it again, so a resized
 * content or a directly written field is caught up with, but without an event. Apply and
 * GetScrollableSize both take their geometry from Measure, which fails when the content's parent
 * has no RectTransform.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

/// The content's lower-left corner and size in its parent's (the view's) units.
struct ContentPlace {
  Rect view;                  // the view's own rectangle
  glm::vec2 low{0.0f};        // content's lower-left corner
  glm::vec2 size{0.0f};       // content's size, its scale applied
};

// Works from the anchor fields as they stand; rotation plays no part. With a view from (-100,
// -100) sized 200 by 200, anchors (0, 1) and (1, 1), pivot (0.5, 1), sizeDelta (0, 600), no offset
// and scale 1, the size is (200, 600), the pivot lands at (0, 100) and the low corner at (-100,
// -500).
bool Measure(const RectTransform& content, ContentPlace& place) {
  const Transform* parent = content.GetTransform().GetParent();
  const RectTransform* view = parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
  if (!view) return false;
  place.view = view->GetLocalRect();
  const glm::vec2 anchorLow = place.view.Min() + content.anchorMin * place.view.Size();
  const glm::vec2 anchorHigh = place.view.Min() + content.anchorMax * place.view.Size();
  const glm::vec3 scale = content.GetTransform().GetLocalScale();
  const glm::vec2 size = (anchorHigh - anchorLow) + content.sizeDelta;
  const glm::vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * content.pivot + content.anchoredPosition;
  place.size = size * glm::vec2(scale.x, scale.y);
  // The scale acts about the pivot, so the corner is measured back from it with the scaled size.
  place.low = pivotAt - content.pivot * place.size;
  return true;
}

glm::vec2 Clamp01(glm::vec2 v) { return glm::clamp(v, glm::vec2(0.0f), glm::vec2(1.0f)); }

}  // namespace

void ScrollRect::Declare(Fields<ScrollRect>& f) {
  f.Add("content", &ScrollRect::content);
  f.Add("viewport", &ScrollRect::viewport);
  f.Add("horizontal", &ScrollRect::horizontal);
  f.Add("vertical", &ScrollRect::vertical);
  f.Add("normalizedPosition", &ScrollRect::normalizedPosition);
  f.Add("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

void ScrollRect::LateUpdate() { Apply(); }

glm::vec2 ScrollRect::GetNormalizedPosition() const { return Clamp01(normalizedPosition); }

RectTransform* ScrollRect::GetViewport() const {
  if (RectTransform* view = viewport.Get()) return view;
  return GetComponent<RectTransform>();
}

glm::vec2 ScrollRect::GetScrollableSize() const {
  const RectTransform* moved = content.Get();
  ContentPlace place;
  if (!moved || !Measure(*moved, place)) return glm::vec2(0.0f);
  return place.size - place.view.Size();
}

void ScrollRect::SetNormalizedPosition(glm::vec2 value) { MoveTo(value); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { MoveTo({value, GetNormalizedPosition().y}); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { MoveTo({GetNormalizedPosition().x, value}); }

void ScrollRect::DragBy(glm::vec2 screenDelta) {
  const RectTransform* view = GetViewport();
  const float pixelsPerUnit = view ? view->GetPixelsPerUnit() : 0.0f;
  if (pixelsPerUnit <= 0) return;
  // Screen y is down and view units are up; the content moves with the finger.
  const glm::vec2 moved(screenDelta.x / pixelsPerUnit, -screenDelta.y / pixelsPerUnit);
  const glm::vec2 scrollable = GetScrollableSize();
  glm::vec2 position = GetNormalizedPosition();
  // Content moving up shows what is lower, hence the minus: 40 pixels up at 2 pixels per unit is
  // 20 units, and with 400 to scroll y falls by 0.05. The size check also keeps the division away
  // from zero.
  if (horizontal && scrollable.x > 0) position.x -= moved.x / scrollable.x;
  if (vertical && scrollable.y > 0) position.y -= moved.y / scrollable.y;
  MoveTo(position);
}

void ScrollRect::ScrollBy(glm::vec2 notches) {
  // A list that only scrolls sideways takes the ordinary wheel: down moves on to the right.
  if (horizontal && !vertical && notches.x == 0.0f) notches.x = -notches.y;
  const glm::vec2 scrollable = GetScrollableSize();
  glm::vec2 position = GetNormalizedPosition();
  if (horizontal && scrollable.x > 0) position.x += notches.x * scrollSensitivity / scrollable.x;
  if (vertical && scrollable.y > 0) position.y += notches.y * scrollSensitivity / scrollable.y;
  MoveTo(position);
}

void ScrollRect::Apply() {
  RectTransform* moved = content.Get();
  if (!moved) return;
  ContentPlace place;
  if (!Measure(*moved, place)) {
    Log::WarningOnce("scroll-content:" + GetName(), "UI",
                     "[ScrollRect] " + GetName() + ": the content needs a RectTransform parent (the viewport)");
    return;
  }
  const RectTransform* view = GetViewport();
  if (view && moved->GetTransform().GetParent() != &view->GetTransform()) {
    Log::WarningOnce("scroll-parent:" + GetName(), "UI",
                     "[ScrollRect] " + GetName() + ": the content is not a child of the viewport; it scrolls in its parent");
  }
  const glm::vec2 position = GetNormalizedPosition();
  // With the view's bottom at -100 and 400 to scroll, y 1 puts the content's bottom at -500 and y
  // 0 at -100. For a content smaller than the view the difference is negative, and the edges still
  // line up.
  const glm::vec2 target = place.view.Min() - position * (place.size - place.view.Size());
  if (horizontal) moved->anchoredPosition.x += target.x - place.low.x;
  if (vertical) moved->anchoredPosition.y += target.y - place.low.y;
}

void ScrollRect::MoveTo(glm::vec2 value) {
  const glm::vec2 before = GetNormalizedPosition();
  normalizedPosition = Clamp01(value);
  Apply();
  // Raised after Apply, so listeners find the content moved. Both values are clamped: pushing on
  // past an edge raises nothing.
  if (normalizedPosition != before) valueChanged.Raise(normalizedPosition);
}

}  // namespace engine
