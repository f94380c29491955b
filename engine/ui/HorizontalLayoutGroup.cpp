#include "engine/ui/HorizontalLayoutGroup.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalLayoutGroup::Declare(Fields<HorizontalLayoutGroup>& f) {
  f.Add("spacing", &HorizontalLayoutGroup::spacing);
  f.Add("padding", &HorizontalLayoutGroup::padding);
  f.Add("alignment", &HorizontalLayoutGroup::alignment);
}

void HorizontalLayoutGroup::Layout() const {
  const RectTransform* own = GetComponent<RectTransform>();
  if (!own) return;
  std::vector<RectTransform*> row;
  float width = 0;
  for (Transform* child : GetTransform().Children()) {
    GameObject& object = child->GetGameObject();
    if (object.IsDestroyed() || !object.ActiveSelf()) continue;
    if (auto* rect = object.GetComponent<RectTransform>()) {
      width += (row.empty() ? 0 : spacing) + rect->sizeDelta.x;
      row.push_back(rect);
    }
  }
  const float span = own->GetSize().x;
  float x = padding;
  if (alignment == RowAlignment::Center) x = (span - width) * 0.5f;
  if (alignment == RowAlignment::Right) x = span - padding - width;
  for (RectTransform* rect : row) {
    const glm::vec2 size = rect->sizeDelta;
    rect->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    rect->anchoredPosition = {x + rect->pivot.x * size.x, (rect->pivot.y - 0.5f) * size.y};
    x += size.x + spacing;
  }
}

}  // namespace engine
