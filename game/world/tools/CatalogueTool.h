// A mouse tool that places copies from a catalogue: the catalogue's dropdown, the chosen template and
// its small preview. The island placer and the prop placer are both one.
#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/ui/Dropdown.h"
#include "game/world/tools/Tool.h"

namespace critlets {

class CatalogueTool : public Tool {
 public:
  /// Loads the catalogue from its resource folder and fills the dropdown with its names in that order.
  void Awake() override;

  /// Shows the dropdown and the chosen entry's preview.
  void SetSelected() override;
  /// Hides them.
  void SetUnselected() override;
  /// The dropdown's entry becomes the one placed (a value past the end picks the first, a negative
  /// one the last) and shows small at the preview spot.
  void ChangeEntry();

  [[nodiscard]] const std::vector<Template>& Catalogue() const { return _catalogue; }
  [[nodiscard]] const std::vector<std::string>& Names() const { return names; }

  Ref<Transform> _toPlacePosition;     // where the chosen entry's preview stands
  Ref<Dropdown> _dropdown;             // one entry per catalogue template
  Template _buildObjectTemplate;       // the chosen template
  std::vector<Template> _catalogue;    // from the resource folder, in load order
  Ref<GameObject> _currentToPlace;     // the preview
  int _currentToPlaceNumber = 0;       // chosen catalogue index

 protected:
  /// How a catalogue shows its preview.
  struct Preview {
    const char* folder;   // the resource folder of the catalogue
    float scale;          // of the preview, against the preview spot
    glm::vec3 rotation;   // local Euler degrees of the preview
  };
  explicit CatalogueTool(Preview look) : preview(look) {}

  /// The fields content sets, under the catalogue's own names ("_islandToPlacePosition", ...).
  template <class T>
  static void DeclareCatalogue(Fields<T>& f, const char* spotName, const char* dropdownName) {
    DeclareTool(f);
    f.Add(spotName, static_cast<Ref<Transform> T::*>(&CatalogueTool::_toPlacePosition));
    f.Add(dropdownName, static_cast<Ref<Dropdown> T::*>(&CatalogueTool::_dropdown));
  }

  /// A copy of the chosen template at a world point, or null when the catalogue is empty.
  [[nodiscard]] GameObject* CreateChosen(const glm::vec3& position) const;

 private:
  void RemovePreview();

  Preview preview;
  std::vector<std::string> names;  // shown in the dropdown
};

}  // namespace critlets
