#include "game/progression/CollectionMenu.h"

#include "game/core/GameManager.h"
#include "game/world/Character.h"

namespace critlets {

void CollectionMenu::ShowCollection() { GetGameObject().SetActive(true); }

void CollectionMenu::HideCollection() {
  const bool wasShown = GetGameObject().ActiveSelf();
  GetGameObject().SetActive(false);
  if (!wasShown) return;
  if (Character* player = GameManager::Instance().GetCharacter()) player->MovePlayer();
}

void CollectionMenu::Collection() {}

}  // namespace critlets
