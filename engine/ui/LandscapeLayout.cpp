/*
 * Switches a rectangle between two placements as the window changes shape. Awake must save the
 * portrait values before its Apply call, which may overwrite them; Update then applies a placement
 * only when the shape differs from the one recorded.
 */
#include "engine/ui/LandscapeLayout.h"

#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LandscapeLayout::Declare(Fields<LandscapeLayout>& f) {
  f.Add("anchor", &LandscapeLayout::anchor);
  f.Add("position", &LandscapeLayout::position);
  f.Add("size", &LandscapeLayout::size);
}

void LandscapeLayout::Awake() {
  if (const RectTransform* rect = GetComponent<RectTransform>()) {
    portraitAnchorMin = rect->anchorMin;
    portraitAnchorMax = rect->anchorMax;
    portraitPivot = rect->pivot;
    portraitPosition = rect->anchoredPosition;
    portraitSize = rect->sizeDelta;
  }
  Apply(IsLandscape());
}

void LandscapeLayout::Update() {
  const bool landscape = IsLandscape();
  if (applied != static_cast<int>(landscape)) Apply(landscape);
}

// A square window counts as portrait.
bool LandscapeLayout::IsLandscape() { return Screen::Width() > Screen::Height(); }

void LandscapeLayout::Apply(bool landscape) {
  RectTransform* rect = GetComponent<RectTransform>();
  if (!rect) return;
  // Recorded only once a rectangle is found; until then Update tries again.
  applied = static_cast<int>(landscape);
  if (landscape) {
    rect->SetAnchors(anchor, anchor);
    rect->pivot = anchor;
    rect->anchoredPosition = position;
    // Both sides must be positive: (300, 0) leaves the size as it is.
    if (size.x > 0 && size.y > 0) rect->sizeDelta = size;
  } else {
    rect->SetAnchors(portraitAnchorMin, portraitAnchorMax);
    rect->pivot = portraitPivot;
    rect->anchoredPosition = portraitPosition;
    rect->sizeDelta = portraitSize;
  }
}

}  // namespace engine
