/*
 * Keeps one HUD card in step with the Critlet in a team slot. SetInfo must come first: it stores
 * the slot, full HP, Critlet and species that HealthBar, ShowLevelUp and ShowCritletMenu then
 * read. The binding is a snapshot, so a change of the slot's Critlet needs another SetInfo.
 */
#include "game/progression/CritletInfo.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/CritletConfig.h"
#include "game/creatures/Critlet.h"
#include "game/creatures/CritletManager.h"
#include "game/ui/UIManager.h"

namespace critlets {

namespace {
constexpr Color kEvolvePink = Color::FromBytes(255, 81, 248);
constexpr Color kLevelYellow = Color::FromBytes(255, 230, 10);
}  // namespace

void CritletInfo::Declare(Fields<CritletInfo>& f) {
  f.Add("fillHp", &CritletInfo::fillHp);
  f.Add("infoText", &CritletInfo::infoText);
  f.Add("crossIcon", &CritletInfo::crossIcon);
  f.Add("arrowIcon", &CritletInfo::arrowIcon);
  f.Add("critletIcon", &CritletInfo::critletIcon);
  f.Handler("ShowCritletMenu", &CritletInfo::ShowCritletMenu);
}

// An empty slot or an unknown species leaves `critletConfig` null and the old icon in place, but
// the bar is still updated.
void CritletInfo::SetInfo(int hp, int _fullHp, int _index) {
  fullHp = _fullHp;
  index = _index;
  Critlet* bound = CritletManager::Instance().CritletInSlot(index);
  critlet = bound;
  critletConfig = nullptr;
  if (bound) {
    const auto& species = Config::Instance().critletConfigs;
    if (bound->critletID >= 0 && bound->critletID < static_cast<int>(species.size())) {
      critletConfig = species[static_cast<std::size_t>(bound->critletID)].Get();
    }
  }
  if (critletConfig && critletIcon.Get()) {
    const auto& sprites = critletConfig->sprites;
    const int form = bound->evolutionID;
    if (form >= 0 && form < static_cast<int>(sprites.size())) critletIcon->SetSprite(sprites[static_cast<std::size_t>(form)]);
  }
  HealthBar(hp);
}

void CritletInfo::HealthBar(int hp) {
  // A full HP of 0 counts as an empty bar instead of dividing by zero; 30 of 120 fills 0.25.
  const float fill = fullHp != 0 ? static_cast<float>(hp) / static_cast<float>(fullHp) : 0.0f;
  if (Image* bar = fillHp.Get()) bar->fillAmount = fill;
  if (GameObject* cross = crossIcon.Get()) cross->SetActive(fill <= 0);
}

void CritletInfo::ShowLevelUp(int coins) {
  const Critlet* bound = critlet.Get();
  Image* arrow = arrowIcon.Get();
  Text* text = infoText.Get();
  // Without a bound Critlet and species the hint stays as it was.
  if (!bound || !critletConfig) return;
  const int level = bound->level;
  auto show = [&](bool visible, const char* caption, const Color& colour) {
    if (arrow) {
      arrow->GetGameObject().SetActive(visible);
      arrow->SetColor(colour);
    }
    if (text) {
      text->SetText(caption);
      text->SetColor(colour);
    }
  };
  // Tested before PriceAt, so a price is only asked for below the top level.
  if (level >= critletConfig->maxLevel) {
    show(false, "", kWhite);
    return;
  }
  const int price = critletConfig->PriceAt(level);
  const bool evolves = CritletConfig::EvolvesFrom(bound->critletID, level);
  // An evolution is announced whatever the coins, and it takes precedence over the affordable
  // level-up.
  if (evolves) {
    show(true, "Evolve", kEvolvePink);
  } else if (coins >= price) {
    show(true, "New lvl", kLevelYellow);
  } else {
    show(false, "", kWhite);
  }
}

// Listeners are told before the screen is requested.
void CritletInfo::ShowCritletMenu() {
  PlayerOpen.Raise();
  UIManager::Instance().ShowCritletMenu(index);
}

}  // namespace critlets
