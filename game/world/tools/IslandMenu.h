// The layout tools' panel for one zone's prices: pick a slot, set its kind and its cost, add slots.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class Dropdown;
class InputField;
class Text;
}  // namespace engine

namespace critlets {

class Island;
class IslandsGrid;
class UnlockingResource;

class IslandMenu final : public Component {
 public:
  static constexpr const char* TypeName = "IslandMenu";
  static void Declare(Fields<IslandMenu>& f);

  /// Shown: the kinds list is filled once, slot 0 is selected.
  void OnEnable() override;
  /// A click outside the interface closes the panel.
  void Update() override;

  /// Puts the panel's top left corner at a screen point, kept inside the rectangle it hangs in.
  void MoveTo(glm::vec2 screenPoint);

  void AddResource();
  void ChangeCurrentResourceIndex();
  void ChangeResourceCost();
  void ChangeResourceType();
  void Close();

  Ref<Island> island;                     // the island being edited, set by the tool that opens the panel
  Ref<Dropdown> _resourcesDropdown;       // one entry per price slot
  Ref<Dropdown> _resourcesTypesDropdown;  // one entry per kind
  Ref<Text> _placeHolder;                 // "Cost: " and the slot's cost
  Ref<InputField> _costText;              // the new cost
  Ref<IslandsGrid> _grid;
  Ref<Text> _title;                       // names the island being edited
  bool _isInitialized = false;            // the kinds list is filled
  int _cost = 0;                          // last cost entered
  int _currentResourceIndex = 0;          // slot being edited

 private:
  [[nodiscard]] UnlockingResource* CurrentSlot() const;
  void UpdateView();
  uint64_t shownInFrame = 0;  // the press that opened the panel does not close it
};

}  // namespace critlets
