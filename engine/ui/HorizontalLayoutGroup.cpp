#include "engine/ui/HorizontalLayoutGroup.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalLayoutGroup::Declare(Fields<HorizontalLayoutGroup>& f) {
  f.Add("spacing", &HorizontalLayoutGroup::spacing);
  f.Add("padding", &HorizontalLayoutGroup::padding);
  f.Add("alignment", &HorizontalLayoutGroup::alignment);
}

const std::vector<RectTransform*>& HorizontalLayoutGroup::Cells() const {
  const uint64_t stamp = Engine::CurrentInterfaceStamp();
  if (stamp != 0 && stamp == cellsStamp) return cells;
  cellsStamp = stamp;
  ownRect = GetComponent<RectTransform>();
  cells.clear();
  for (Transform* child : GetTransform().Children()) {
    if (auto* rect = child->GetGameObject().GetComponent<RectTransform>()) cells.push_back(rect);
  }
  return cells;
}

void HorizontalLayoutGroup::Layout() const {
  const std::vector<RectTransform*>& row = Cells();
  // Destroyed this frame, it is still listed: the object's live one, if any, stands in.
  const RectTransform* own = ownRect && ownRect->IsDestroyed() ? GetComponent<RectTransform>() : ownRect;
  if (!own) return;
  // The row: the shown children with rectangles, in sibling order (walked twice).
  const auto forRow = [&row](auto&& place) {
    for (RectTransform* cell : row) {
      const GameObject& object = cell->GetGameObject();
      if (object.IsDestroyed() || !object.ActiveSelf()) continue;
      // A rectangle destroyed this frame is still listed: the object's live one, if any, stands in.
      if (auto* rect = cell->IsDestroyed() ? object.GetComponent<RectTransform>() : cell) place(*rect);
    }
  };
  float width = 0;
  bool first = true;
  forRow([&](RectTransform& rect) {
    width += (first ? 0 : spacing) + rect.sizeDelta.x;
    first = false;
  });
  const float span = own->GetSize().x;
  float x = padding;
  if (alignment == RowAlignment::Center) x = (span - width) * 0.5f;
  if (alignment == RowAlignment::Right) x = span - padding - width;
  forRow([&](RectTransform& rect) {
    const glm::vec2 size = rect.sizeDelta;
    rect.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    rect.anchoredPosition = {x + rect.pivot.x * size.x, (rect.pivot.y - 0.5f) * size.y};
    x += size.x + spacing;
  });
}

}  // namespace engine
