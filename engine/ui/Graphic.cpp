/*
 * Supplies what drawing needs from a graphic's surroundings: its tinted colour and the overlap of
 * the scroll views above it. No result means unclipped, whereas a rectangle of zero size means
 * nothing is visible.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

Color Graphic::GetDrawColor() const {
  return Color{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}

std::optional<Rect> Graphic::GetScreenClipRect() const {
  std::optional<Rect> clip;
  for (const Transform* t = GetTransform().GetParent(); t; t = t->GetParent()) {
    // A scroll view clips its content even while its scrolling is switched off.
    const ScrollRect* scroll = t->GetGameObject().GetComponent<ScrollRect>();
    if (!scroll) continue;
    const RectTransform* view = scroll->GetViewport();
    if (!view) continue;
    const Rect area = view->GetScreenRect();
    if (!clip) {
      clip = area;
      continue;
    }
    const glm::vec2 low = glm::max(clip->Min(), area.Min());
    // Keeping high at or above low prevents negative sizes: spans 0 to 100 and 150 to 200 give low
    // 150, high 150, width 0.
    const glm::vec2 high = glm::max(low, glm::min(clip->Max(), area.Max()));
    clip = Rect{low.x, low.y, high.x - low.x, high.y - low.y};
  }
  return clip;
}

}  // namespace engine
