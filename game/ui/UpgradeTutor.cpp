/*
 * Walks the player through a first upgrade, driven by three events that Start subscribes to. A
 * coin event reaches Show, which may put up the overlay; a tap on its card reaches Open, which
 * swaps the overlay for the hand and hides the back buttons; the menu's upgrade event ends it all
 * in Upgrade. Update watches for the menu closing early and undoes what Open did.
 */
#include "game/ui/UpgradeTutor.h"

#include "engine/core/Fields.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/AdsConfig.h"
#include "game/core/CritletConfig.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/creatures/Critlet.h"
#include "game/creatures/CritletManager.h"
#include "game/progression/CritletInfo.h"
#include "game/progression/CritletMenu.h"
#include "game/ui/UIManager.h"

namespace critlets {

namespace {
constexpr int kFirstSlot = 0;

bool Shown(const GameObject* object) { return object && object->ActiveInHierarchy(); }
void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

void UpgradeTutor::Declare(Fields<UpgradeTutor>& f) {
  f.Add("screen", &UpgradeTutor::screen);
  f.Add("hand", &UpgradeTutor::hand);
  f.Add("backButton", &UpgradeTutor::backButton);
  f.Add("critletInfo", &UpgradeTutor::critletInfo);
  f.Add("critletMenu", &UpgradeTutor::critletMenu);
  f.Handler("Later", &UpgradeTutor::Later);
}

void UpgradeTutor::Start() {
  upgrade = SettingsStore::Current().GetInt(keys::kUpgrade) == 1;
  // Once the tutorial is done no handler is subscribed, and Update has nothing to do because
  // pointing stays false.
  if (upgrade) return;
  (void)UIManager::Instance().PlayerGetCoins.Add(*this, [this](int coins) { Show(coins); });
  if (CritletInfo* card = critletInfo.Get()) (void)card->PlayerOpen.Add(*this, [this] { Open(); });
  if (CritletMenu* menu = critletMenu.Get()) (void)menu->PlayerUpgrade.Add(*this, [this] { Upgrade(); });
}

void UpgradeTutor::Update() {
  const CritletMenu* menu = critletMenu.Get();
  // A missing menu counts as closed. Open does not activate the menu itself, so the menu has to be
  // active by the next Update or the hand is withdrawn again.
  if (pointing && !(menu && menu->GetGameObject().ActiveInHierarchy())) {
    pointing = false;
    SetShown(hand.Get(), false);
    ShowBackButtons(true);
  }
}

bool UpgradeTutor::Offered() const { return Shown(screen.Get()); }

int UpgradeTutor::UpgradePrice(const Critlet& critlet) {
  const CritletConfig* species = CritletManager::Instance().Species(critlet.critletID);
  if (!species || critlet.level >= species->maxLevel) return 0;
  // The second evolution after the first one is a video's, never the coins'.
  if (CritletConfig::Evolves(critlet.critletID) && critlet.level == CritletConfig::kSecondEvolution &&
      AdsConfig::Instance().evolve2 && SettingsStore::Current().GetInt(keys::kFirstEvolve) != 0) {
    return 0;
  }
  return species->PriceAt(critlet.level);
}

void UpgradeTutor::Show(int coins) {
  // Show runs on coin events, so an offer refused here for a passing reason gets another chance
  // with the next one; only upgrade and later are lasting refusals.
  if (upgrade || later || pointing || GameManager::Instance().level == 1 || Offered()) return;
  UIManager& hud = UIManager::Instance();
  if (hud.UIActive()) return;
  const Critlet* first = CritletManager::Instance().CritletInSlot(kFirstSlot);
  if (!first || first->hp <= 0) return;
  const int price = UpgradePrice(*first);
  // A price of 0 means coins cannot buy the level. Without the first test any balance would pass
  // the second one and the overlay would appear for nothing.
  if (price <= 0 || coins < price) return;
  SetShown(screen.Get(), true);
  SetShown(hand.Get(), false);
  if (CritletInfo* card = critletInfo.Get()) card->SetInfo(first->hp, first->fullHp, kFirstSlot);
  hud.UpdatePlayerHold();
}

void UpgradeTutor::Open() {
  if (upgrade || !Offered()) return;
  UIManager& hud = UIManager::Instance();
  // The card leads to this Critlet's upgrade: whatever the balance did meanwhile, that level is paid for.
  const Critlet* first = CritletManager::Instance().CritletInSlot(kFirstSlot);
  const int price = first ? UpgradePrice(*first) : 0;
  // Tops the balance up by just the shortfall: a price of 100 with 70 coins passes 30. The overlay
  // is still shown at this point, so a coin event raised by the top-up finds Offered() true and
  // Show returns.
  if (hud.GetCoins() < price) hud.GetCoins(price - hud.GetCoins());
  SetShown(screen.Get(), false);
  SetShown(hand.Get(), true);
  ShowBackButtons(false);
  pointing = true;
}

// Has no guard on the current state: an upgrade made before the overlay was ever offered finishes
// the tutorial too.
void UpgradeTutor::Upgrade() {
  ShowBackButtons(true);
  SetShown(hand.Get(), false);
  SetShown(screen.Get(), false);
  pointing = false;
  upgrade = true;
}

void UpgradeTutor::Later() {
  later = true;
  SetShown(screen.Get(), false);
  UIManager::Instance().UpdatePlayerHold();
}

void UpgradeTutor::ShowBackButtons(bool shown) {
  for (const Ref<GameObject>& back : backButton) SetShown(back.Get(), shown);
}

}  // namespace critlets
