/*
 * Sells one of the farm's two upgrades and keeps its button in step with the coin balance.
 * UpdateText turns the stored level into the price and the shown value, and CheckButton compares a
 * balance with that price, so UpdateText has to run first. Upgrade takes the coins, stores the new
 * level, then has the farm reread it and both buttons judged again.
 */
#include "game/shopisland/FarmUI.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ShopIslandConfig.h"
#include "game/core/StoredKeys.h"
#include "game/shopisland/Farm.h"
#include "game/shopisland/ShopIslandManager.h"
#include "game/ui/UIManager.h"
#include "game/world/CoinLedger.h"
#include "game/world/CoinMath.h"

namespace critlets {

void FarmUI::Declare(Fields<FarmUI>& f) {
  f.Add("farmType", &FarmUI::type);  // "type" names the component in a content file
  f.Add("titleText", &FarmUI::titleText);
  f.Add("coinsText", &FarmUI::coinsText);
  f.Add("priceText", &FarmUI::priceText);
  f.Add("sprites", &FarmUI::sprites);
  f.Add("button", &FarmUI::button);
  f.Add("colors", &FarmUI::colors);
  f.Add("config", &FarmUI::config);
  f.Add("startCoins", &FarmUI::startCoins);
  f.Add("plusCoins", &FarmUI::plusCoins);
  f.Handler("Upgrade", &FarmUI::Upgrade);
}

void FarmUI::Start() {
  UIManager::Instance().PlayerGetCoins.Add(*this, [this](int coins) { CheckButton(coins); });
}

// Looked up on first use and kept. A config set in the scene is left alone, and startCoins and
// plusCoins then stay as the scene gave them.
ShopIslandConfig* FarmUI::Tuning() {
  if (!config.Get()) {
    // Unset in the scene: the island's tuning, with the values of this upgrade's kind.
    if (const ShopIslandManager* island = ShopIslandManager::Find()) config = island->config;
    if (const ShopIslandConfig* tuning = config.Get()) {
      const bool capacity = type == FarmType::Capacity;
      startCoins = capacity ? tuning->startCapacity : tuning->startFarming;
      plusCoins = capacity ? tuning->plusCapacity : tuning->plusFarming;
    }
  }
  return config.Get();
}

void FarmUI::UpdateText() {
  const ShopIslandConfig* tuning = Tuning();
  level = std::max(0, SettingsStore::Current().GetInt(keys::Farm(static_cast<int>(type))));
  // Start price 100 and rise 50 give 250 at level 3.
  price = tuning ? CoinMath::Add(tuning->startPrice, CoinMath::Times(level, tuning->plusPrice)) : 0;
  if (Text* label = priceText.Get()) label->SetText(std::to_string(price));
  if (Text* label = coinsText.Get()) {
    label->SetText(std::to_string(CoinMath::Add(startCoins, CoinMath::Times(plusCoins, level))) + " coins");
  }
}

void FarmUI::Upgrade() {
  UIManager& hud = UIManager::Instance();
  // Without its tuning the price is unknown: nothing is sold.
  if (!Tuning() || hud.GetCoins() < price) return;
  hud.GetCoins(-price, coinflow::kFarmUpgrades);
  ++level;
  SettingsStore::Current().SetInt(keys::Farm(static_cast<int>(type)), level);
  // Recomputes the price for the new level before CheckButtons() below compares the balance with
  // it.
  UpdateText();
  if (ShopIslandManager* island = ShopIslandManager::Find()) {
    // The farm holds its own copy of the level and would otherwise go on with the old capacity and
    // batch.
    if (Farm* farm = island->GetFarm()) farm->GetLevel();
    island->CheckButtons();
  }
}

void FarmUI::CheckButton(int coins) {
  affordable = coins >= price;
  const std::size_t look = affordable ? 1 : 0;
  // A list too short for this index leaves the look as it is.
  if (Text* label = titleText.Get(); label && look < colors.size()) label->SetColor(colors[look]);
  if (Image* picture = button.Get(); picture && look < sprites.size()) picture->SetSprite(sprites[look]);
}

}  // namespace critlets
