/*
 * Makes display copies of form templates. The first Create checks that the form exists and hands
 * its template to the second, which copies it, turns off whatever would move it or make it act,
 * and sets its layer.
 */
#include "game/progression/ScreenModel.h"

#include "engine/core/Layers.h"
#include "engine/core/Objects.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/CritletConfig.h"
#include "game/creatures/Critlet.h"

namespace critlets {

// A null species, a negative form or one past the last gives null, so callers must test the
// result.
GameObject* ScreenModel::Create(const CritletConfig* species, int form, Transform* parent) {
  if (!species || form < 0 || form >= static_cast<int>(species->evolutions.size())) return nullptr;
  return Create(species->evolutions[static_cast<std::size_t>(form)], parent);
}

GameObject* ScreenModel::Create(const Template& form, Transform* parent) {
  GameObject* model = Instantiate(form, parent);
  if (!model) return nullptr;
  for (NavMeshAgent* agent : model->GetComponentsInChildren<NavMeshAgent>(true)) agent->SetEnabled(false);
  for (Collider* body : model->GetComponentsInChildren<Collider>(true)) body->SetEnabled(false);
  // A kinematic body is not moved by gravity or forces.
  for (Rigidbody* body : model->GetComponentsInChildren<Rigidbody>(true)) body->isKinematic = true;
  for (Critlet* behaviour : model->GetComponentsInChildren<Critlet>(true)) behaviour->SetEnabled(false);
  ToInterfaceLayer(*model);
  return model;
}

void ScreenModel::ToInterfaceLayer(GameObject& model) {
  const int ui = LayerMask::NameToLayer("UI");
  // A layer belongs to a single object and is not inherited by its children, so each part is set.
  for (Transform* part : model.GetComponentsInChildren<Transform>(true)) part->GetGameObject().SetLayer(ui);
}

}  // namespace critlets
