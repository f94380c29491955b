#include "game/shopisland/ShopManager.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/core/ShopConfig.h"
#include "game/creatures/CritletManager.h"
#include "game/rewards/DailyManager.h"
#include "game/ui/UIManager.h"
#include "game/world/Character.h"

namespace critlets {

namespace {
void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get(); o && o->ActiveSelf() != shown) o->SetActive(shown);
}
Character* Player() { return GameManager::Instance().GetCharacter(); }
}  // namespace

void ShopManager::Declare(Fields<ShopManager>& f) {
  f.Add("screen", &ShopManager::screen);
  f.Add("dailyManager", &ShopManager::dailyManager);
  f.Add("shopConfig", &ShopManager::shopConfig);
  f.Add("cameraMain", &ShopManager::cameraMain);
  f.Add("shopButton", &ShopManager::shopButton);
  f.Add("inactiveTabs", &ShopManager::inactiveTabs);
  f.Add("activeTabs", &ShopManager::activeTabs);
  f.Add("products", &ShopManager::products);
  f.Handler("Show", &ShopManager::Show);
  f.Handler("Hide", &ShopManager::Hide);
  f.Handler("Tab", &ShopManager::Tab);
}

void ShopManager::Start() {
  if (GameManager::Instance().level < ShowFromLevel()) SetShown(shopButton, false);
}

int ShopManager::ShowFromLevel() const {
  const ShopConfig* config = shopConfig.Get();
  return config ? config->showFromLevel : 0;
}

Camera* ShopManager::MainCamera() {
  if (!cameraMain.Get()) cameraMain = Camera::Main();
  return cameraMain.Get();
}

bool ShopManager::IsShown() const {
  const GameObject* panel = screen.Get();
  return panel && panel->ActiveInHierarchy();
}

void ShopManager::Show() {
  UIManager& hud = UIManager::Instance();
  hud.HideAllMenu();
  if (Character* player = Player()) player->StopPlayer();
  GameObject* panel = screen.Get();
  if (panel) panel->SetActive(true);
  if (Camera* camera = MainCamera()) camera->farClipPlane = kShopFarClip;
  if (panel) hud.CoinsOnScreen(&panel->GetTransform());
  if (DailyManager* daily = dailyManager.Get()) daily->Show();
  Tab(0);
}

void ShopManager::Hide() {
  if (DailyManager* daily = dailyManager.Get()) daily->Hide();
  GameObject* panel = screen.Get();
  // Closing a shop that was not open must not release a player another screen is holding.
  if (!panel || !panel->ActiveSelf()) return;
  panel->SetActive(false);
  if (Camera* camera = MainCamera()) camera->farClipPlane = kFieldFarClip;
  UIManager::Instance().CoinsOnStartPos();
  if (Character* player = Player()) player->MovePlayer();
}

void ShopManager::Tab(int ID) {
  const std::size_t count = std::max({inactiveTabs.size(), activeTabs.size(), products.size()});
  for (std::size_t i = 0; i < count; ++i) {
    const bool selected = static_cast<int>(i) == ID;
    if (i < inactiveTabs.size()) SetShown(inactiveTabs[i], !selected);
    if (i < activeTabs.size()) SetShown(activeTabs[i], selected);
    if (i < products.size()) SetShown(products[i], selected);
  }
}

void ShopManager::BuyCritlet(int ID) {
  AddCritletToQueue(ID);
  CheckCritletIDs(false);
}

void ShopManager::AddCritletToQueue(int ID) {
  if (ID == showCritletID || std::find(critletIDs.begin(), critletIDs.end(), ID) != critletIDs.end()) return;
  critletIDs.push_back(ID);
}

void ShopManager::CheckCritletIDs(bool ignore) {
  // An award is on screen: its screen continues the queue when it closes.
  if (buyCritlet && !ignore) return;
  // The award on screen has closed: a later award of the same species is a new one.
  if (ignore) showCritletID = -1;
  if (!critletIDs.empty()) {
    // Set for every award of the chain, so a Critlet queued meanwhile waits for its own screen.
    buyCritlet = true;
    showCritletID = critletIDs.front();
    NextCritlet(showCritletID);
    return;
  }
  if (returnShop) {
    returnShop = false;
    Show();
  }
  buyCritlet = false;
}

void ShopManager::NextCritlet(int ID) {
  Hide();
  if (GameManager::Instance().level >= ShowFromLevel()) returnShop = true;
  // Off the queue before its screen opens, so nothing that screen sets off can grant it twice.
  std::erase(critletIDs, ID);
  CritletManager::Instance().NewCritlet(ID);
}

}  // namespace critlets
