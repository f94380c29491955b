/*
 * Runs the upgrade screen as a loop of showing, paying and showing again. SetInfo stores the slot,
 * species, level and price on display, and the buttons act on those stored values. CoinsUpgrade
 * pays through Upgrade with the price, while a video's reward comes in as Upgrade with 0. Upgrade
 * changes the slot's Critlet, or the stored level if that Critlet has left, and then asks the HUD
 * to show or hide the screen. `showFX` and `afterAd` carry the effect from Upgrade over to the
 * next SetInfo, which starts FX.
 */
#include "game/progression/CritletMenu.h"

#include <glm/vec3.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Objects.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/StatlogEvents.h"
#include "game/core/AdsConfig.h"
#include "game/core/Config.h"
#include "game/core/CritletConfig.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/creatures/Critlet.h"
#include "game/creatures/CritletManager.h"
#include "game/creatures/Rotator.h"
#include "game/progression/ScreenModel.h"
#include "game/ui/UIManager.h"
#include "game/ui/Vibration.h"

namespace critlets {

namespace {
void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}
void Say(Text* label, const std::string& value) {
  if (label) label->SetText(value);
}
}  // namespace

void CritletMenu::Declare(Fields<CritletMenu>& f) {
  f.Add("nameText", &CritletMenu::nameText);
  f.Add("levelText", &CritletMenu::levelText);
  f.Add("hpText", &CritletMenu::hpText);
  f.Add("damageText", &CritletMenu::damageText);
  f.Add("costText", &CritletMenu::costText);
  f.Add("upgradeText", &CritletMenu::upgradeText);
  f.Add("button", &CritletMenu::button);
  f.Add("critletIcon", &CritletMenu::critletIcon);
  f.Add("greenButton", &CritletMenu::greenButton);
  f.Add("pinkButton", &CritletMenu::pinkButton);
  f.Add("pinkRVButton", &CritletMenu::pinkRVButton);
  f.Add("orangeRVButton", &CritletMenu::orangeRVButton);
  f.Add("stars", &CritletMenu::stars);
  f.Add("textsUnderStars", &CritletMenu::textsUnderStars);
  f.Add("starSprites", &CritletMenu::starSprites);
  f.Add("fx", &CritletMenu::fx);
  f.Add("turnSpeed", &CritletMenu::turnSpeed);
  f.Handler("CoinsUpgrade", &CritletMenu::CoinsUpgrade);
  f.Handler("RVUpgrade", &CritletMenu::RVUpgrade);
}

// Builds a new model on each call that has a Critlet, and picks the one purchase route that
// applies. The order of the button steps matters, because CoinsUpgrade later reads the visibility
// of the pink video button as a rule.
void CritletMenu::SetInfo(int _index, const std::string& _name, int _level, int _hp, int _damage, int _cost,
                          Critlet* critlet) {
  if (showFX) {
    StartRoutine(FX());
  } else {
    SetShown(fx.Get(), false);
  }
  // A copy's name may carry a mark in parentheses: the player sees the form's own name.
  Say(nameText.Get(), _name.substr(0, _name.find('(')));
  Say(levelText.Get(), "level " + std::to_string(_level));
  Say(hpText.Get(), std::to_string(_hp));
  Say(damageText.Get(), std::to_string(_damage));
  Say(costText.Get(), std::to_string(_cost));
  cost = _cost;
  index = _index;
  level = _level;
  // Without a Critlet the texts, price, slot and level are already replaced, but species, stars,
  // model and buttons stay as they were.
  if (!critlet) return;
  critletIndex = critlet->critletID;
  const bool evolves = CritletConfig::Evolves(critletIndex);

  for (std::size_t i = 0; i < stars.size(); ++i) {
    // Form numbers start at 0, so evolutionID 1 marks stars 0 and 1 as reached and star 2 as still
    // to come. A species that does not evolve has every star reached and no texts below.
    const bool toCome = evolves && critlet->evolutionID < static_cast<int>(i);
    if (Image* star = stars[i].Get(); star && starSprites.size() >= 2) star->SetSprite(starSprites[toCome ? 1 : 0]);
    if (i < textsUnderStars.size()) SetShown(textsUnderStars[i].Get(), evolves);
  }

  Destroy(_critlet.Get());
  // Cleared at once, so that a failed Create does not leave a reference to the destroyed model.
  _critlet = nullptr;
  const CritletConfig* species = CritletManager::Instance().Species(critletIndex);
  if (GameObject* model = ScreenModel::Create(species, critlet->evolutionID, critletIcon.Get())) {
    _critlet = model;
    ScaleCritlet(*model, critletIndex, critlet->evolutionID);
    if (turnSpeed != 0) model->AddComponent<Rotator>().direction = glm::vec3(0, turnSpeed, 0);
  }

  // Back to the plain state, coin button on and both video buttons off, because the branches below
  // only add to it or hide the coin button.
  Image* coinButton = button.Get();
  SetShown(coinButton ? &coinButton->GetGameObject() : nullptr, true);
  SetShown(pinkRVButton.Get(), false);
  SetShown(orangeRVButton.Get(), false);
  if (!species || level >= species->maxLevel) {
    SetShown(coinButton ? &coinButton->GetGameObject() : nullptr, false);
    return;
  }
  const bool affordable = UIManager::Instance().GetCoins() >= cost;
  // With `evolve2` on, the second evolution can be paid in coins only while kFirstEvolve is still
  // 0 and the coins suffice. Once it is 1, even a rich player gets the pink video button.
  if (evolves && level == CritletConfig::kSecondEvolution && AdsConfig::Instance().evolve2) {
    Say(upgradeText.Get(), "Evolve:");
    if (SettingsStore::Current().GetInt(keys::kFirstEvolve) == 0 && affordable) {
      if (coinButton) coinButton->SetSprite(pinkButton);
    } else {
      SetShown(pinkRVButton.Get(), true);
    }
    return;
  }
  const bool evolution = CritletConfig::EvolvesFrom(critletIndex, level);
  Say(upgradeText.Get(), evolution ? "Evolve:" : "Upgrade:");
  // When coins are short the coin button stays active with its price, and a video button appears
  // with it: pink for an evolution, orange for a level-up.
  if (affordable) {
    if (coinButton) coinButton->SetSprite(evolution ? pinkButton : greenButton);
  } else {
    SetShown(evolution ? pinkRVButton.Get() : orangeRVButton.Get(), true);
  }
}

void CritletMenu::CoinsUpgrade() {
  // Compares with the current balance, not the one SetInfo saw, since coins may have changed while
  // the screen was open.
  if (UIManager::Instance().GetCoins() < cost) return;
  // A video button over the coin button means this level is bought with a video only.
  const GameObject* video = pinkRVButton.Get();
  // The orange button needs no such test: it appears only when coins were short, and the balance
  // check above covers that.
  if (video && video->ActiveInHierarchy()) return;
  Upgrade(cost);
}

// Works on the species last shown, in the slot last shown. It ends without effect at the top level
// or for an unknown species, and otherwise raises the level by one either in the team or in the
// settings.
void CritletMenu::Upgrade(int _cost) {
  CritletManager& roster = CritletManager::Instance();
  Critlet* member = roster.CritletInSlot(index);
  // The slot may hold another species by now (a video's reward after a swap).
  if (member && member->critletID != critletIndex) member = nullptr;
  const int stored = SettingsStore::Current().GetInt(keys::CritletLevel(critletIndex));
  // A stored 0 means no level was saved yet and counts as level 1. The old level is kept because
  // the evolution tests below need it after the Critlet has been raised.
  const int before = member ? member->level : (stored == 0 ? 1 : stored);
  const CritletConfig* species = roster.Species(critletIndex);
  if (!species || before >= species->maxLevel) return;
  // Coins buy an upgrade only for the Critlet on screen; a watched video is never wasted.
  if (!member && _cost > 0) return;
  // Tells FX to wait until the advert has gone.
  if (_cost == 0) afterAd = true;
  PlayerUpgrade.Raise();
  if (StatlogEvents* statlog = GameManager::Instance().statlogEvents.Get()) statlog->UpgradeLevel();
  SettingsStore::Current().SetInt(keys::kUpgrade, 1);
  UIManager& hud = UIManager::Instance();
  // Only a video's reward gets here without a member, so the amount booked is 0.
  if (!member) {
    hud.GetCoins(-_cost, coinflow::kUpgrades);
    UpgradeAway(before);
    return;
  }
  member->Upgrade(true);
  const bool evolves = CritletConfig::EvolvesFrom(critletIndex, before);
  hud.GetCoins(-_cost, evolves ? coinflow::kEvolutions : coinflow::kUpgrades);
  if (evolves) {
    // Receives the level from before the upgrade, the one that marks the evolution: 4 or 14, not 5
    // or 15.
    roster.Evolve(index, before);
    // From now on SetInfo offers this evolution for a video only, if `evolve2` is on.
    if (before == CritletConfig::kSecondEvolution) SettingsStore::Current().SetInt(keys::kFirstEvolve, 1);
  } else {
    // Must be set before the screen is shown again below, as SetInfo reads it to start the effect.
    // Evolutions do not set it.
    showFX = true;
  }
  hud.ShowCritletMenu(index);
  // A Critlet that fell meanwhile cannot be shown: the screen goes rather than show old numbers.
  const Critlet* shown = roster.CritletInSlot(index);
  if (!shown || shown->hp <= 0) hud.HideCritletMenu();
}

// Writes the level straight to the settings, so 14 becomes 15, and starts the collection's
// evolution if the old level was an evolution step. The upgrade screen closes in both cases, as
// the Critlet it showed is not in the slot.
void CritletMenu::UpgradeAway(int levelBefore) {
  SettingsStore::Current().SetInt(keys::CritletLevel(critletIndex), levelBefore + 1);
  if (CritletConfig::EvolvesFrom(critletIndex, levelBefore)) {
    CritletManager::Instance().EvolveInCollection(critletIndex, levelBefore);
    if (levelBefore == CritletConfig::kSecondEvolution) SettingsStore::Current().SetInt(keys::kFirstEvolve, 1);
  }
  UIManager::Instance().HideCritletMenu();
}

// Only requests the video; the level does not change here. The placement follows the level SetInfo
// stored.
void CritletMenu::RVUpgrade() {
  const char* placement = level == CritletConfig::kSecondEvolution ? "evolve2_monster" : "upgrade_monster";
  AdsManager::Instance().ShowRewardedVideo(placement, &GetGameObject());
}

// Multiplies the x and y scale the model already has, so it must run once per copy: 1.5 becomes
// 105. Depth is set outright to 1, or to 70 for the first form of species 32.
void CritletMenu::ScaleCritlet(GameObject& critlet, int _index, int evolutionIndex) {
  ScreenModel::ToInterfaceLayer(critlet);
  Transform& t = critlet.GetTransform();
  t.SetLocalEulerAngles(glm::vec3(15, 180, 0));
  const glm::vec3 scale = t.GetLocalScale();
  // The depth scale keeps the model from cutting through the screen's plane.
  t.SetLocalScale(glm::vec3(scale.x * kModelScale, scale.y * kModelScale, _index == 32 && evolutionIndex == 0 ? kModelScale : 1));
  glm::vec3 position(0, -100, -10);
  // Species 2 and 11 in any form, and species 7 in its first form, stand 20 units lower than the
  // rest.
  if (_index == 2 || _index == 11 || (_index == 7 && evolutionIndex == 0)) position = {0, -120, -10};
  if (_index == 39 && evolutionIndex == 2) position = {0, -100, -2};
  t.SetLocalPosition(position);
}

Routine CritletMenu::FX() {
  // Both flags are cleared before any wait, so a refresh during the wait does not start the effect
  // again.
  showFX = false;
  if (afterAd) {
    afterAd = false;
    co_await Until([] { return !AdsManager::Instance().StopTimer(); });
    co_await Seconds(kEffectDelay);
  }
  Vibration::Light();
  if (GameObject* effect = fx.Get()) {
    // Switched off first because the effect plays on being shown; one already active would not
    // restart.
    effect->SetActive(false);
    effect->SetActive(true);
  }
}

}  // namespace critlets
