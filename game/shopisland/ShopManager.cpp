#include "game/shopisland/ShopManager.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace critlets {

void ShopManager::Declare(Fields<ShopManager>& f) { f.Add("screen", &ShopManager::screen); }

void ShopManager::Hide() {
  if (GameObject* panel = screen.Get()) panel->SetActive(false);
}

}  // namespace critlets
