/*
 * Keeps two amounts: the count shown on the label and the coins still flying to it; the stored
 * balance is their sum. A change only sets a flag, and StoreBalance, called from the frame-end,
 * disable, destroy, pause and quit hooks, writes the sum once. Paying a zone is split in two:
 * SpendResource lowers the slot's price, and its caller then takes the coin through GetCoins.
 */
#include "game/world/PlayerResource.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/SaveManager.h"
#include "game/core/StoredKeys.h"
#include "game/world/CoinMath.h"
#include "game/world/UnlockingResource.h"

namespace critlets {

void PlayerResource::Declare(Fields<PlayerResource>& f) {
  f.Add("resourceType", &PlayerResource::resourceType);
  f.Add("resourceImage", &PlayerResource::resourceImage);
  f.Add("countText", &PlayerResource::countText);
  f.Add("count", &PlayerResource::count);
}

void PlayerResource::Start() {
  if (Text* text = countText.Get()) text->SetText(std::to_string(count));
}

std::string PlayerResource::Reduction(int value) {
  // Negative counts also end here, so a debt of 12000 reads "-12000", not in thousands.
  if (value < 1000) return std::to_string(value);
  if (value <= 9999) return ReductionText(value, "0.00");
  if (value <= 99999) return ReductionText(value, "0.0");
  return ReductionText(value, "0");
}

std::string PlayerResource::ReductionText(int value, const std::string& format) {
  const std::size_t point = format.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(format.size() - point - 1);
  // Formatted by hand: no locale can put a comma in, and halves round away from zero.
  const float thousands = static_cast<float>(value) / 1000.0f;
  double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const double magnitude = std::fabs(static_cast<double>(thousands)) * scale;
  // 9999 with "0.00" gives 999.9, rounded to 1000, so the label reads "10.00k".
  const auto scaled = static_cast<long long>(std::floor(magnitude + 0.5));
  const auto whole = static_cast<long long>(static_cast<double>(scaled) / scale);
  std::string text = (thousands < 0 && scaled != 0 ? "-" : "") + std::to_string(whole);
  if (decimals > 0) {
    std::string fraction = std::to_string(scaled - static_cast<long long>(static_cast<double>(whole) * scale));
    // Leading zeros are put back: 1050 gives scaled 105, whole 1 and fraction "5", padded to "05"
    // for "1.05k".
    text += "." + std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0') + fraction;
  }
  return text + "k";
}

int PlayerResource::StoredBalance() const { return CoinMath::Add(count, onTheWay); }

void PlayerResource::GetCoins(int amount) {
  count = CoinMath::Add(count, amount);
  if (Text* text = countText.Get()) text->SetText(Reduction(count));
  balanceChanged = true;
}

void PlayerResource::CoinsOnTheWay(int amount) {
  onTheWay = CoinMath::Add(onTheWay, amount);
  balanceChanged = true;
}

void PlayerResource::StoreBalance() {
  if (!balanceChanged) return;
  balanceChanged = false;
  // The costs go first: a kill between the two writes then leaves coins both paid and in hand, never
  // coins gone from the hand that no zone received.
  if (SaveManager* save = SaveManager::Find()) save->SaveIfChanged();
  SettingsStore::Current().SetInt(keys::kCoins, StoredBalance());
}

bool PlayerResource::SpendResource(UnlockingResource& slot) {
  // The count is only tested here, never lowered; a slot already at 0 refuses the coin, so its
  // price cannot go negative.
  if (count <= 0 || slot.cost <= 0) return false;
  slot.ChangeCost(slot.cost - 1);
  return true;
}

}  // namespace critlets
