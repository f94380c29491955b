/*
 * Edits the price slots of one island's unlocking zone. Whoever opens the panel sets island before
 * activating it; OnEnable then selects slot 0 and UpdateView fills the widgets from the zone. The
 * dropdown and input handlers work on the slot CurrentSlot finds, and changes to the layout are
 * reported to the LayoutEditor if there is one. Widgets are refilled without notifying, so a
 * refresh does not call back into the handlers.
 */
#include "game/world/tools/IslandMenu.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/world/Island.h"
#include "game/world/ResourcesTypes.h"
#include "game/world/UnlockingResource.h"
#include "game/world/UnlockingZone.h"
#include "game/world/tools/IslandsGrid.h"
#include "game/world/tools/LayoutEditor.h"
#include "game/world/tools/WholeNumber.h"

namespace critlets {

void IslandMenu::Declare(Fields<IslandMenu>& f) {
  f.Add("island", &IslandMenu::island);
  f.Add("_resourcesDropdown", &IslandMenu::_resourcesDropdown);
  f.Add("_resourcesTypesDropdown", &IslandMenu::_resourcesTypesDropdown);
  f.Add("_placeHolder", &IslandMenu::_placeHolder);
  f.Add("_costText", &IslandMenu::_costText);
  f.Add("_grid", &IslandMenu::_grid);
  f.Add("_title", &IslandMenu::_title);
  f.Handler("AddResource", &IslandMenu::AddResource);
  f.Handler("ChangeCurrentResourceIndex", &IslandMenu::ChangeCurrentResourceIndex);
  f.Handler("ChangeResourceCost", &IslandMenu::ChangeResourceCost);
  f.Handler("ChangeResourceType", &IslandMenu::ChangeResourceType);
  f.Handler("Close", &IslandMenu::Close);
}

// Null when there is no island or zone, when the index lies outside the zone's slots (as in a zone
// with none) or when the slot's reference is empty, so each caller has to check.
UnlockingResource* IslandMenu::CurrentSlot() const {
  const Island* edited = island.Get();
  const UnlockingZone* zone = edited ? edited->unlockingZone.Get() : nullptr;
  if (!zone || _currentResourceIndex < 0 || _currentResourceIndex >= static_cast<int>(zone->resources.size())) return nullptr;
  return zone->resources[static_cast<std::size_t>(_currentResourceIndex)].Get();
}

void IslandMenu::OnEnable() {
  shownInFrame = Time::FrameCount();
  // The kinds do not depend on the island, so they are filled on the first showing only; the slots
  // list is rebuilt by each UpdateView.
  if (Dropdown* kinds = _resourcesTypesDropdown.Get(); kinds && !_isInitialized) {
    _isInitialized = true;
    kinds->ClearOptions();
    for (int k = 0; k < ResourcesTypes::kCount; ++k) kinds->AddOption(ResourcesTypes::Name(static_cast<ResourceType>(k)));
  }
  if (Dropdown* slots = _resourcesDropdown.Get()) slots->SetValueWithoutNotify(0);
  _currentResourceIndex = 0;
  UpdateView();
}

void IslandMenu::Update() {
  const bool click = Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1);
  // The secondary press that makes the cursor tool open the panel is still down in this frame and
  // would otherwise count as a click outside.
  if (!click || Time::FrameCount() == shownInFrame) return;
  const UiSystem* ui = UiSystem::Current();
  // A click made while a dropdown is open leaves the panel open, even when it lands outside the
  // interface.
  if (ui && (ui->IsPointerOverUI(Input::MousePosition()) || ui->GetOpenDropdown())) return;
  Close();
}

void IslandMenu::MoveTo(glm::vec2 screenPoint) {
  auto* panel = GetComponent<RectTransform>();
  const Canvas* canvas = panel ? panel->GetRootCanvas() : nullptr;
  if (!panel || !canvas) return;
  // Screen pixels are divided by this to get canvas units: at scale 2, an area 1080 pixels wide
  // has 540 units of room. The floor avoids dividing by 0.
  const float scale = std::max(canvas->GetScaleFactor(), 1e-3f);
  // Inside the rectangle it hangs in (the screen, or the part of it the content leaves for panels).
  const Transform* parent = GetTransform().GetParent();
  const auto* area = parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
  const Rect bounds = area ? area->GetScreenRect()
                           : Rect{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  const glm::vec2 room(bounds.width / scale, bounds.height / scale);
  const glm::vec2 size = panel->GetSize();
  // Units from the area's bottom left; the panel hangs from its top left corner.
  glm::vec2 at((screenPoint.x - bounds.x) / scale, (bounds.y + bounds.height - screenPoint.y) / scale);
  // With 540 units of room and a panel 200 wide, 500 becomes 340. A panel wider than the room
  // starts at 0.
  at.x = std::clamp(at.x, 0.0f, std::max(room.x - size.x, 0.0f));
  // This is the panel's top edge, so it may not go below the panel's own height: 300 tall in 960
  // of room allows 300 to 960. The inner min keeps the lower bound from passing the upper one,
  // which std::clamp requires; a panel that is too tall keeps its top in view.
  at.y = std::clamp(at.y, std::min(size.y, room.y), room.y);
  // The anchored position counts from the anchors to the pivot, so both have to match the corner
  // arithmetic above: the area's bottom left and the panel's top left.
  panel->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
  panel->pivot = glm::vec2(0.0f, 1.0f);
  panel->SetAnchoredPosition(at);
}

void IslandMenu::UpdateView() {
  const Island* edited = island.Get();
  const UnlockingZone* zone = edited ? edited->unlockingZone.Get() : nullptr;
  if (Text* title = _title.Get()) title->SetText(edited ? "Island " + std::to_string(edited->number) + " prices" : "Prices");
  if (Dropdown* slots = _resourcesDropdown.Get()) {
    slots->ClearOptions();
    const std::size_t count = zone ? zone->resources.size() : 0;
    for (std::size_t i = 0; i < count; ++i) slots->AddOption("Resource index: " + std::to_string(i));
    // Clearing the options must not lose the choice, so the index kept here is put back.
    slots->SetValueWithoutNotify(_currentResourceIndex);
  }
  const UnlockingResource* slot = CurrentSlot();
  if (Dropdown* kinds = _resourcesTypesDropdown.Get(); kinds && slot) {
    const std::string name = ResourcesTypes::Name(slot->resourceType);
    const auto& options = kinds->GetOptions();
    // The slot's kind is found by its shown name, not by its number.
    for (std::size_t i = 0; i < options.size(); ++i) {
      if (options[i] == name) kinds->SetValueWithoutNotify(static_cast<int>(i));
    }
  }
  // The input is left empty and the current cost appears as its hint; ChangeResourceCost ignores
  // empty text.
  if (InputField* field = _costText.Get()) field->SetTextWithoutNotify("");
  if (Text* hint = _placeHolder.Get()) hint->SetText("Cost: " + std::to_string(slot ? slot->cost : 0));
}

void IslandMenu::AddResource() {
  const Island* edited = island.Get();
  UnlockingZone* zone = edited ? edited->unlockingZone.Get() : nullptr;
  if (!zone) return;
  const std::size_t before = zone->resources.size();
  zone->AddResource();
  // The zone may add nothing, and then back() could be an older slot or, on an empty list,
  // undefined.
  if (zone->resources.size() > before) {
    UnlockingResource* slot = zone->resources.back().Get();
    // A name of its own, so that the zone's list can name it in the scene file.
    slot->GetGameObject().SetName("Price " + std::to_string(zone->resources.size()));
    if (LayoutEditor* editor = LayoutEditor::Find()) {
      // The editor hears of the new object first, then of the fields that link slot and zone.
      editor->Added(slot->GetGameObject(), LayoutEditor::TemplateName(zone->resourceViewTemplate));
      editor->Changed(*slot, "unlockingZone");
      editor->Changed(*zone, "resources");
      // The row of slots moved up to make room.
      if (Transform* row = slot->GetTransform().GetParent()) editor->Placed(row->GetGameObject());
    }
  }
  UpdateView();
}

void IslandMenu::ChangeCurrentResourceIndex() {
  const Dropdown* slots = _resourcesDropdown.Get();
  // Choosing the same slot again must not refresh, as UpdateView would wipe a cost being typed.
  if (!slots || slots->GetValue() == _currentResourceIndex) return;
  _currentResourceIndex = slots->GetValue();
  UpdateView();
}

void IslandMenu::ChangeResourceCost() {
  const InputField* field = _costText.Get();
  if (!field || field->GetText().empty()) return;
  // Anything but a whole decimal number leaves the cost as it is.
  if (!ParseWholeNumber(field->GetText(), _cost)) return;
  UnlockingResource* slot = CurrentSlot();
  if (!slot) return;
  slot->ChangeCost(_cost);
  if (LayoutEditor* editor = LayoutEditor::Find()) editor->Changed(*slot, "cost");
  // Empties the input and shows the new cost as the hint.
  UpdateView();
}

void IslandMenu::ChangeResourceType() {
  const Dropdown* kinds = _resourcesTypesDropdown.Get();
  UnlockingResource* slot = CurrentSlot();
  // The dropdown's value is checked against its options before it is used as an index, which also
  // covers an empty list.
  if (!kinds || !slot || kinds->GetValue() < 0 || kinds->GetValue() >= kinds->OptionCount()) return;
  const std::string& chosen = kinds->GetOptions()[static_cast<std::size_t>(kinds->GetValue())];
  // Matches the chosen text back to its kind, whose number k is what the slot takes. The dropdown
  // already shows the choice, so no refresh follows.
  for (int k = 0; k < ResourcesTypes::kCount; ++k) {
    if (chosen != ResourcesTypes::Name(static_cast<ResourceType>(k))) continue;
    slot->ChangeResourceType(k);
    if (LayoutEditor* editor = LayoutEditor::Find()) editor->Changed(*slot, "resourceType");
  }
}

// Only hides the panel; the next showing starts again at slot 0 through OnEnable.
void IslandMenu::Close() { GetGameObject().SetActive(false); }

}  // namespace critlets
