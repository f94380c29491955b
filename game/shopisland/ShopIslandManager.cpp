/*
 * Takes the player to the shop island and back and sends each building's trigger to its screen,
 * farm or arena. In remembers where the player stood and Out returns there, with onIsland keeping
 * the two in turn. The farm panel is opened through Triggered, and FarmUIActive rearranges the HUD
 * around it both ways. Start must have run before In, as it looks up the player's agent.
 */
#include "game/shopisland/ShopIslandManager.h"

#include "engine/core/Fields.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/battles/HatArena.h"
#include "game/core/GameManager.h"
#include "game/core/ShopIslandConfig.h"
#include "game/shopisland/Farm.h"
#include "game/shopisland/FarmUI.h"
#include "game/shopisland/Skins.h"
#include "game/ui/UIManager.h"
#include "game/world/CameraFollow.h"
#include "game/world/Character.h"
#include "game/world/PlayerResource.h"

namespace critlets {

namespace {
void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get(); o && o->ActiveSelf() != shown) o->SetActive(shown);
}
}  // namespace

void ShopIslandManager::Declare(Fields<ShopIslandManager>& f) {
  f.Add("spawnPos", &ShopIslandManager::spawnPos);
  f.Add("config", &ShopIslandManager::config);
  f.Add("arena", &ShopIslandManager::arena);
  f.Add("farm", &ShopIslandManager::farm);
  f.Add("canvas", &ShopIslandManager::canvas);
  f.Add("skins", &ShopIslandManager::skins);
  f.Add("hats", &ShopIslandManager::hats);
  f.Add("farmUI", &ShopIslandManager::farmUI);
  f.Add("capacity", &ShopIslandManager::capacity);
  f.Add("farming", &ShopIslandManager::farming);
  f.Add("returnButton", &ShopIslandManager::returnButton);
  f.Handler("In", &ShopIslandManager::In);
  f.Handler("Out", &ShopIslandManager::Out);
}

void ShopIslandManager::Start() {
  // The prices have to be worked out here, before CheckButtons() compares the balance with them.
  if (FarmUI* button = capacity.Get()) button->UpdateText();
  if (FarmUI* button = farming.Get()) button->UpdateText();
  if (const Character* character = GameManager::Instance().GetCharacter()) player = character->navMesh;
  if (GameObject* island = canvas.Get()) {
    if (Canvas* surface = island->GetComponent<Canvas>()) surface->worldCamera = Camera::Main();
  }
  if (const ShopIslandConfig* tuning = GetConfig()) UIManager::Instance().IslandButton(tuning->needLevel);
}

ShopIslandConfig* ShopIslandManager::GetConfig() const { return config.Get(); }

HatArena* ShopIslandManager::GetArena() const { return arena.Get(); }

Farm* ShopIslandManager::GetFarm() const { return farm.Get(); }

void ShopIslandManager::MovePlayer(const glm::vec3& position) {
  NavMeshAgent* agent = player.Get();
  if (!agent) return;
  // The agent is off while the position is set directly, so that it does not work against the
  // jump, and comes back on at the new place.
  agent->SetEnabled(false);
  agent->GetTransform().SetPosition(position);
  agent->SetEnabled(true);
  // The sea between is not worth watching: the camera is there with the player.
  if (const Character* character = GameManager::Instance().GetCharacter()) {
    if (CameraFollow* follow = character->GetCameraFollow()) follow->Snap();
  }
}

void ShopIslandManager::ShowMoveButton(bool shown) {
  UIManager& hud = UIManager::Instance();
  if (!shown) {
    SetShown(hud.moveIslandButton, false);
  } else if (const ShopIslandConfig* tuning = GetConfig()) {
    // Not simply shown: the HUD is given the required level again, as in Start().
    hud.IslandButton(tuning->needLevel);
  }
}

void ShopIslandManager::In() {
  const NavMeshAgent* agent = player.Get();
  // A second entry would overwrite outPos with a place on the island, and the way back would be
  // lost.
  if (onIsland || !agent || GameManager::Instance().attack) return;
  onIsland = true;
  // Has to be read before the move below.
  outPos = agent->GetTransform().GetPosition();
  // Without a spawn point the manager's own position serves.
  MovePlayer(spawnPos.Get() ? spawnPos->GetPosition() : GetTransform().GetPosition());
  SetShown(canvas, true);
  ShowMoveButton(false);
}

void ShopIslandManager::Out() {
  if (!onIsland) return;
  onIsland = false;
  MovePlayer(outPos);
  SetShown(canvas, false);
  ShowMoveButton(true);
}

void ShopIslandManager::Triggered(BuildType buildType) {
  switch (buildType) {
    case BuildType::Skins:
      if (Skins* screen = skins.Get()) screen->Show();
      break;
    case BuildType::Hats:
      if (Skins* screen = hats.Get()) screen->Show();
      break;
    case BuildType::Farm:
      // The panel opens first, so CoinsOnScreen() has been called before the burst starts.
      FarmUIActive(true);
      if (Farm* producer = farm.Get()) producer->GetReward();
      // Judged by the balance of this moment; later changes reach the buttons through their own
      // PlayerGetCoins handler.
      CheckButtons();
      break;
    case BuildType::Arena:
      if (HatArena* hatArena = arena.Get()) hatArena->StartFight();
      break;
    case BuildType::Map:
      Out();
      break;
  }
}

void ShopIslandManager::FarmUIActive(bool active) {
  const GameObject* panel = farmUI.Get();
  // Leaving the farm before its panel opened closes nothing (the HUD stays as it is).
  if (!active && (!panel || !panel->ActiveSelf())) return;
  UIManager& hud = UIManager::Instance();
  if (active) {
    if (panel) hud.CoinsOnScreen(&panel->GetTransform());
  } else {
    hud.CoinsOnStartPos();
  }
  // The return button and the HUD's screen info are the panel's opposite: off while it is open,
  // back when it closes.
  SetShown(returnButton, !active);
  hud.ScreenInfoActive(!active);
  SetShown(farmUI, active);
}

void ShopIslandManager::CheckButtons() {
  // Both buttons are checked, since buying one upgrade leaves less for the other.
  const int coins = UIManager::Instance().GetCoins();
  if (FarmUI* button = capacity.Get()) button->CheckButton(coins);
  if (FarmUI* button = farming.Get()) button->CheckButton(coins);
}

}  // namespace critlets
