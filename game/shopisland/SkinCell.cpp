#include "game/shopisland/SkinCell.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/core/StoredKeys.h"
#include "game/shopisland/Skins.h"
#include "game/ui/UIManager.h"
#include "game/world/CoinLedger.h"

namespace critlets {

namespace {
void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get(); o && o->ActiveSelf() != shown) o->SetActive(shown);
}
}  // namespace

void SkinCell::Declare(Fields<SkinCell>& f) {
  f.Add("cellType", &SkinCell::cellType);
  f.Add("count", &SkinCell::count);
  f.Add("outline", &SkinCell::outline);
  f.Add("icon", &SkinCell::icon);
  f.Add("checkmark", &SkinCell::checkmark);
  f.Add("rvButton", &SkinCell::rvButton);
  f.Add("coinsButton", &SkinCell::coinsButton);
  f.Add("rvText", &SkinCell::rvText);
  f.Add("coinsText", &SkinCell::coinsText);
  f.Handler("Choose", &SkinCell::Choose);
  f.Handler("ShowRV", &SkinCell::ShowRV);
  f.Handler("Buy", &SkinCell::Buy);
}

int SkinCell::Progress() const { return SettingsStore::Current().GetInt(keys::Skin(ID)); }

bool SkinCell::IsUnlocked() const {
  // A count above the videos needed (a damaged store) unlocks as well: nothing paid for is taken back.
  // Skin 0 is every player's: a player who put on another can always go back to it.
  if (ID == 0) return true;
  return cellType == SkinCellType::RV ? Progress() >= count : Progress() != 0;
}

void SkinCell::Init(bool chosen, int _ID, Skins* _manager, const SpriteId& sprite) {
  manager = _manager;
  ID = _ID;
  if (Image* picture = icon.Get(); picture && sprite.IsSet()) picture->SetSprite(sprite);
  IsChosen(chosen);
  Check();
  if (Text* label = rvText.Get()) label->SetText(std::to_string(Progress()) + "/" + std::to_string(count));
}

void SkinCell::IsChosen(bool active) {
  Image* frame = outline.Get();
  if (!frame || frame->IsEnabled() == active) return;
  frame->SetEnabled(active);
  SetShown(checkmark, active);
}

void SkinCell::Check() {
  if (cellType == SkinCellType::RV) {
    if (IsUnlocked()) SetShown(rvButton, false);
    return;
  }
  if (IsUnlocked()) {
    SetShown(coinsButton, false);
    return;
  }
  // A price out of reach greys the button: a tap would do nothing.
  if (const GameObject* buy = coinsButton.Get()) {
    if (Button* control = buy->GetComponent<Button>()) control->SetInteractable(UIManager::Instance().GetCoins() >= count);
  }
}

void SkinCell::Choose() {
  if (!IsUnlocked()) return;
  if (Skins* screen = manager.Get()) screen->ChangeSkin(ID);
  IsChosen(true);
  SettingsStore::Current().SetInt(keys::kChosenSkin, ID);
}

void SkinCell::ShowRV() {
  if (cellType != SkinCellType::RV || IsUnlocked()) return;
  AdsManager::Instance().ShowSkinRV(*this);
}

void SkinCell::RVWatched() {
  if (cellType != SkinCellType::RV) return;
  // A payout once the skin is unlocked (a second request that paid) counts no further.
  const int watched = std::min(Progress() + 1, std::max(count, Progress()));
  SettingsStore::Current().SetInt(keys::Skin(ID), watched);
  if (Text* label = rvText.Get()) label->SetText(std::to_string(watched) + "/" + std::to_string(count));
  Check();
  Choose();
}

void SkinCell::Buy() {
  // Bought once: a second tap, or a tap with too few coins, changes nothing.
  if (cellType != SkinCellType::Coins || IsUnlocked()) return;
  UIManager& hud = UIManager::Instance();
  if (hud.GetCoins() < count) return;
  hud.GetCoins(-count, coinflow::kSkins);
  SettingsStore::Current().SetInt(keys::Skin(ID), 1);
  Check();
  Choose();
  // The other prices may be out of reach now.
  if (Skins* screen = manager.Get()) screen->CheckCells();
}

}  // namespace critlets
