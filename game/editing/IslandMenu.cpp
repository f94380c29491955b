/*
 * Runs a panel that edits the unlocking resources of one island: one dropdown picks the slot,
 * another its type, and a text field its cost. The methods share _currentResourceIndex, which
 * CurrentSlot resolves to the slot that UpdateView shows and the type and cost handlers change.
 * UpdateView must follow a change of the index or of the slot list, or the widgets show the old
 * slot.
 */
#include "game/editing/IslandMenu.h"

#include <charconv>

#include "engine/core/Fields.h"
#include "engine/input/Input.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/editing/IslandsGrid.h"
#include "game/world/Island.h"
#include "game/world/ResourcesTypes.h"
#include "game/world/UnlockingResource.h"
#include "game/world/UnlockingZone.h"

namespace critlets {

void IslandMenu::Declare(Fields<IslandMenu>& f) {
  f.Add("island", &IslandMenu::island);
  f.Add("_resourcesDropdown", &IslandMenu::_resourcesDropdown);
  f.Add("_resourcesTypesDropdown", &IslandMenu::_resourcesTypesDropdown);
  f.Add("_placeHolder", &IslandMenu::_placeHolder);
  f.Add("_costText", &IslandMenu::_costText);
  f.Add("_grid", &IslandMenu::_grid);
}

UnlockingResource* IslandMenu::CurrentSlot() const {
  const Island* edited = island.Get();
  const UnlockingZone* zone = edited ? edited->unlockingZone.Get() : nullptr;
  // The index is checked on each call because the list can differ from the one it was picked from.
  // Callers must expect null, for instance for index 0 in a zone without resources.
  if (!zone || _currentResourceIndex < 0 || _currentResourceIndex >= static_cast<int>(zone->resources.size())) return nullptr;
  return zone->resources[static_cast<std::size_t>(_currentResourceIndex)].Get();
}

void IslandMenu::OnEnable() {
  // The type options are the same for every island, so they are filled once. Without a linked
  // dropdown the flag stays false and the next enable tries again.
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
  if (!click) return;
  const UiSystem* ui = UiSystem::Current();
  // With no UiSystem a press counts as outside the interface and closes the panel.
  if (ui && ui->IsPointerOverUI(Input::MousePosition())) return;
  Close();
}

void IslandMenu::UpdateView() {
  const Island* edited = island.Get();
  const UnlockingZone* zone = edited ? edited->unlockingZone.Get() : nullptr;
  if (Dropdown* slots = _resourcesDropdown.Get()) {
    slots->ClearOptions();
    const std::size_t count = zone ? zone->resources.size() : 0;
    for (std::size_t i = 0; i < count; ++i) slots->AddOption("Resource index: " + std::to_string(i));
    // Rebuilding the options must not lose the selection, so it is put back, without raising a
    // change event.
    slots->SetValueWithoutNotify(_currentResourceIndex);
  }
  const UnlockingResource* slot = CurrentSlot();
  if (Dropdown* kinds = _resourcesTypesDropdown.Get(); kinds && slot) {
    const std::string name = ResourcesTypes::Name(slot->resourceType);
    const auto& options = kinds->GetOptions();
    for (std::size_t i = 0; i < options.size(); ++i) {
      if (options[i] == name) kinds->SetValueWithoutNotify(static_cast<int>(i));
    }
  }
  // The field is emptied so that the stored cost appears as the hint; ChangeResourceCost ignores
  // empty text, so this writes nothing to the slot.
  if (InputField* field = _costText.Get()) field->SetTextWithoutNotify("");
  if (Text* hint = _placeHolder.Get()) hint->SetText("Cost: " + std::to_string(slot ? slot->cost : 0));
}

void IslandMenu::AddResource() {
  const Island* edited = island.Get();
  if (UnlockingZone* zone = edited ? edited->unlockingZone.Get() : nullptr) zone->AddResource();
  UpdateView();
}

void IslandMenu::ChangeCurrentResourceIndex() {
  const Dropdown* slots = _resourcesDropdown.Get();
  // Leaving early when the same slot is picked again also keeps a half-typed cost, which
  // UpdateView would clear.
  if (!slots || slots->GetValue() == _currentResourceIndex) return;
  _currentResourceIndex = slots->GetValue();
  UpdateView();
}

void IslandMenu::ChangeResourceCost() {
  const InputField* field = _costText.Get();
  if (!field || field->GetText().empty()) return;
  const std::string& text = field->GetText();
  int parsed = 0;
  // Both results are needed: "250" gives 250 with end at the last character's far side, "12a"
  // parses 12 but stops early, and a number too large for int sets the error.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // Anything but a whole decimal number leaves the cost as it is.
  if (error != std::errc() || end != text.data() + text.size()) return;
  _cost = parsed;
  if (UnlockingResource* slot = CurrentSlot()) slot->ChangeCost(_cost);
}

void IslandMenu::ChangeResourceType() {
  const Dropdown* kinds = _resourcesTypesDropdown.Get();
  UnlockingResource* slot = CurrentSlot();
  // The range check guards the indexing below when the dropdown is empty or has no selection.
  if (!kinds || !slot || kinds->GetValue() < 0 || kinds->GetValue() >= kinds->OptionCount()) return;
  const std::string& chosen = kinds->GetOptions()[static_cast<std::size_t>(kinds->GetValue())];
  for (int k = 0; k < ResourcesTypes::kCount; ++k) {
    // The kind is found by its name, as in UpdateView, so the position in the dropdown need not
    // equal the kind's number.
    if (chosen == ResourcesTypes::Name(static_cast<ResourceType>(k))) slot->ChangeResourceType(k);
  }
}

// Hiding keeps the component and its filled type options; the next OnEnable starts again at slot
// 0.
void IslandMenu::Close() { GetGameObject().SetActive(false); }

}  // namespace critlets
