/*
 * Shows either the usable building or its closed look, chosen from the player's level when Start
 * runs.
 */
#include "game/shopisland/Building.h"

#include "engine/core/Fields.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

namespace critlets {

void Building::Declare(Fields<Building>& f) {
  f.Add("needLevel", &Building::needLevel);
  f.Add("text", &Building::text);
  f.Add("place", &Building::place);
  f.Add("border", &Building::border);
}

// The level itself counts: with a `needLevel` of 5, level 4 is closed and level 5 is open.
bool Building::IsOpen() const { return GameManager::Instance().level >= needLevel; }

void Building::Start() {
  const bool open = IsOpen();
  if (GameObject* usable = place.Get()) usable->SetActive(open);
  if (GameObject* closed = border.Get()) closed->SetActive(!open);
}

}  // namespace critlets
