/*
 * Turns a resource folder of catalogue items into dropdown entries and keeps a small, inert copy
 * of the chosen one at the preview spot. Awake builds the template list and the name list in step,
 * so a dropdown index is also a template index. ChangeEntry reads that index, stores the template
 * and rebuilds the preview; CreateChosen later copies the stored template at a world point.
 * Selecting the tool builds the preview and unselecting it removes it.
 */
#include "game/world/tools/CatalogueTool.h"

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Objects.h"
#include "engine/math/Math.h"
#include "engine/render/Look.h"
#include "engine/ui/Dropdown.h"
#include "game/world/tools/CatalogueItem.h"
#include "game/world/tools/MeshBounds.h"

namespace critlets {

namespace {

/// A preview only shows: nothing of it collides, walks, spawns or catches rays.
void MakeInert(GameObject& object) {
  object.SetLayer(layers::kIgnoreRaycast);
  for (const auto& component : object.Components()) {
    // Look components stay enabled so that the copy remains visible.
    if (!component->IsDestroyed() && !dynamic_cast<Look*>(component.get())) component->SetEnabled(false);
  }
  for (Transform* child : object.GetTransform().Children()) MakeInert(child->GetGameObject());
}

}  // namespace

void CatalogueTool::Awake() {
  Tool::Awake();
  _catalogue.clear();
  names.clear();
  for (const CatalogueItem* item : Resources::LoadAll<CatalogueItem>(preview.folder)) {
    // An item without a template is left out of both lists, which keeps their indices equal.
    if (!item->placed.Get()) continue;
    _catalogue.push_back(item->placed);
    names.push_back(item->GetName());
  }
  if (Dropdown* list = _dropdown.Get()) {
    list->ClearOptions();
    list->AddOptions(names);
  }
}

void CatalogueTool::SetSelected() {
  if (Dropdown* list = _dropdown.Get()) list->GetGameObject().SetActive(true);
  Tool::SetSelected();
  ChangeEntry();
}

void CatalogueTool::SetUnselected() {
  if (Dropdown* list = _dropdown.Get()) list->GetGameObject().SetActive(false);
  RemovePreview();
  Tool::SetUnselected();
}

void CatalogueTool::ChangeEntry() {
  RemovePreview();
  const int count = static_cast<int>(_catalogue.size());
  const Dropdown* list = _dropdown.Get();
  int value = list ? list->GetValue() : _currentToPlaceNumber;
  // With 5 entries, 5 becomes 0 and -1 becomes 4. With none, -1 stays -1 here and the max below
  // lifts it to 0.
  if (value >= count) value = 0;
  if (value < 0) value = count - 1;
  _currentToPlaceNumber = std::max(value, 0);
  if (count == 0) {
    _buildObjectTemplate = {};
    return;
  }
  _buildObjectTemplate = _catalogue[static_cast<std::size_t>(_currentToPlaceNumber)];
  Transform* spot = _toPlacePosition.Get();
  GameObject* copy = spot ? Instantiate(_buildObjectTemplate, spot) : nullptr;
  if (!copy) return;
  Transform& t = copy->GetTransform();
  // Replaces the local placement the copy got from its template, so each entry shows at the same
  // spot, scale and angle.
  t.SetLocalPosition(glm::vec3(0.0f));
  t.SetLocalScale(glm::vec3(preview.scale));
  t.SetLocalRotation(math::Euler(preview.rotation));
  MakeInert(*copy);
  SetHighlight(*copy, true);  // it reads as the chosen entry, not as part of the map
  _currentToPlace = copy;
}

GameObject* CatalogueTool::CreateChosen(const glm::vec3& position) const {
  const GameObject* original = _buildObjectTemplate.Get();
  if (!original) return nullptr;
  // Unlike the preview, a placed copy keeps the template's own rotation.
  return &Instantiate(*original, position, original->GetTransform().GetRotation());
}

void CatalogueTool::RemovePreview() {
  if (GameObject* shown = _currentToPlace.Get()) Destroy(*shown);
  _currentToPlace = nullptr;
}

}  // namespace critlets
