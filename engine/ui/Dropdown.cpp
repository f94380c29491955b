/*
 * Keeps a chosen index and works out where the rows of its open list lie. Show picks the direction
 * once, and the row rectangles, and through them OptionAt, follow that flag until the next Show.
 * The methods that change the options or the value finish by rewriting the caption; only SetValue
 * goes on to call the bindings and then the listeners.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Dropdown::Declare(Fields<Dropdown>& f) {
  DeclareSelectable(f);
  f.Add("options", &Dropdown::options);
  f.Add("value", &Dropdown::value);
  f.Add("captionText", &Dropdown::captionText);
  f.Add("itemHeight", &Dropdown::itemHeight);
  f.Add("onValueChanged", &Dropdown::onValueChanged);
}

void Dropdown::Start() { RefreshShownValue(); }

void Dropdown::OnDisable() {
  Hide();
  Selectable::OnDisable();
}

float Dropdown::RowHeight() const {
  if (itemHeight > 0) return itemHeight;
  const RectTransform* rect = GetRectTransform();
  return rect ? rect->GetLocalRect().height : 0.0f;
}

Rect Dropdown::GetOptionLocalRect(int index) const {
  const RectTransform* rect = GetRectTransform();
  if (!rect) return Rect{};
  const Rect own = rect->GetLocalRect();
  const float row = RowHeight();
  // Local y is up. Either way the list reads from the top: option 0 is the highest row.
  const float y = opensUpward ? own.y + own.height + static_cast<float>(OptionCount() - 1 - index) * row
                              : own.y - static_cast<float>(index + 1) * row;
  // With own.y -20, height 40 and rows of 40, option 0 starts at -60 when opening downward.
  // Opening upward with three options, it starts at 100 and option 2 at 20, touching the control.
  return Rect{own.x, y, own.width, row};
}

bool Dropdown::GetOptionScreenCorners(int index, std::array<glm::vec2, 4>& corners) const {
  const RectTransform* rect = GetRectTransform();
  if (!rect || index < 0 || index >= OptionCount()) return false;
  return rect->LocalRectToScreen(GetOptionLocalRect(index), corners);
}

int Dropdown::OptionAt(glm::vec2 screenPoint) const {
  if (!expanded) return -1;
  std::array<glm::vec2, 4> corners{};
  for (int i = 0; i < OptionCount(); ++i) {
    if (GetOptionScreenCorners(i, corners) && RectTransform::QuadContains(corners, screenPoint)) return i;
  }
  return -1;
}

void Dropdown::SetValue(int index) {
  const int before = value;
  SetValueWithoutNotify(index);
  // The comparison follows the clamp: with three options and value 2, SetValue(9) stays at 2 and
  // notifies nobody.
  if (value == before) return;
  Ref<Dropdown> self(this);
  InvokeAll(onValueChanged, HandlerArg(value));
  // A binding may destroy this control, hence the check before touching members. If a binding
  // changes the value instead, listeners get the newer one.
  if (self.Get()) valueChanged.Raise(value);
}

void Dropdown::SetValueWithoutNotify(int index) {
  // An empty list is handled apart because clamp with an upper bound of -1 below 0 is undefined.
  value = options.empty() ? 0 : std::clamp(index, 0, OptionCount() - 1);
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  options.insert(options.end(), texts.begin(), texts.end());
  RefreshShownValue();
}

void Dropdown::AddOption(std::string textValue) {
  options.push_back(std::move(textValue));
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  Text* caption = captionText.Get();
  if (!caption) return;
  caption->text = value >= 0 && value < OptionCount() ? options[static_cast<std::size_t>(value)] : std::string();
}

void Dropdown::Show() {
  if (expanded || options.empty() || !IsInteractable()) return;
  expanded = true;
  // Reset before measuring, since GetOptionScreenCorners reads this flag and must test the
  // downward placement. Screen y grows downward, so the largest corner is the lowest.
  opensUpward = false;
  std::array<glm::vec2, 4> last{};
  if (GetOptionScreenCorners(OptionCount() - 1, last)) {
    const float lowest = std::max({last[0].y, last[1].y, last[2].y, last[3].y});
    opensUpward = lowest > static_cast<float>(Screen::Height());
  }
  if (UiSystem* ui = UiSystem::Current()) ui->SetOpenDropdown(this);
}

void Dropdown::Hide() {
  if (!expanded) return;
  expanded = false;
  if (UiSystem* ui = UiSystem::Current()) ui->SetOpenDropdown(nullptr, this);
}

void Dropdown::OnPointerClick(glm::vec2 screenPoint) {
  (void)screenPoint;
  if (expanded) {
    Hide();
  } else {
    Show();
  }
}

}  // namespace engine
