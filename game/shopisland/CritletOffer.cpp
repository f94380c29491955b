/*
 * Sells one species for coins. Ownership is read from the settings store and the balance from
 * UIManager each time, with no copy kept here, so Refresh shows the current state every frame and
 * Buy checks the same two conditions again.
 */
#include "game/shopisland/CritletOffer.h"

#include "engine/core/Fields.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/StoredKeys.h"
#include "game/shopisland/ShopManager.h"
#include "game/ui/UIManager.h"
#include "game/core/ContentLimits.h"

namespace critlets {

namespace {
// Refresh runs every frame, so SetActive is called only when the state really changes.
void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get(); o && o->ActiveSelf() != shown) o->SetActive(shown);
}
}  // namespace

void CritletOffer::Declare(Fields<CritletOffer>& f) {
  f.Add("critletID", &CritletOffer::critletID);
  // The price must not be negative: Buy passes `-price` to GetCoins, which would then add coins.
  f.Add("price", &CritletOffer::price).Range(0, limits::kCoins);
  f.Add("priceText", &CritletOffer::priceText);
  f.Add("buyButton", &CritletOffer::buyButton);
  f.Add("ownedLabel", &CritletOffer::ownedLabel);
  f.Handler("Buy", &CritletOffer::Buy);
}

void CritletOffer::OnEnable() { Refresh(); }
// The balance changes while the shop is open (a claimed gift): the button follows it.
void CritletOffer::Update() { Refresh(); }

bool CritletOffer::Owned() const { return SettingsStore::Current().GetInt(keys::CritletOpen(critletID)) != 0; }
bool CritletOffer::Affordable() const { return UIManager::Instance().GetCoins() >= price; }

void CritletOffer::Refresh() {
  const bool owned = Owned();
  SetShown(buyButton, !owned);
  SetShown(ownedLabel, owned);
  if (Text* label = priceText.Get()) label->SetText(std::to_string(price));
  if (const GameObject* buy = buyButton.Get()) {
    if (Button* control = buy->GetComponent<Button>()) control->SetInteractable(!owned && Affordable());
  }
}

// A press counts only if the species is still unowned and affordable at that moment.
void CritletOffer::Buy() {
  if (Owned() || !Affordable()) return;
  UIManager& hud = UIManager::Instance();
  ShopManager* shop = hud.shopManager.Get();
  // Checked before the charge, so no coins are taken when there is no shop to hand over the
  // Critlet.
  if (!shop) return;
  // With an amount, GetCoins changes the balance: a price of 300 is passed as -300.
  hud.GetCoins(-price, coinflow::kShop);
  shop->BuyCritlet(critletID);
}

}  // namespace critlets
