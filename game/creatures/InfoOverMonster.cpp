#include "game/creatures/InfoOverMonster.h"

#include "engine/core/Fields.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace critlets {

namespace {
constexpr float kEmptyShare = 0.23f;     // the bar's start shows even at 0 HP
constexpr float kBadgeAside = -7.0f;     // the badge's horizontal place while the bar shows
constexpr Color kEnemyRed = Color::FromBytes(245, 29, 50);
}  // namespace

void InfoOverMonster::Declare(Fields<InfoOverMonster>& f) {
  f.Add("hpImage", &InfoOverMonster::hpImage);
  f.Add("fillHp", &InfoOverMonster::fillHp);
  f.Add("levelImage", &InfoOverMonster::levelImage);
  f.Add("levelNumber", &InfoOverMonster::levelNumber);
}

void InfoOverMonster::SetInfo(int _fullHp, int hp, int level) {
  fullHp = _fullHp;
  LevelOver(level);
  BarOver(hp);
}

void InfoOverMonster::LevelOver(int level) {
  if (Text* label = levelNumber.Get()) label->SetText(std::to_string(level));
}

void InfoOverMonster::BarOver(int hp) {
  const float share = fullHp != 0 ? static_cast<float>(hp) / static_cast<float>(fullHp) : 0.0f;
  if (Image* bar = fillHp.Get()) bar->fillAmount = math::Clamp01(share * (1 - kEmptyShare) + kEmptyShare);
}

void InfoOverMonster::Show() {
  if (GameObject* bar = hpImage.Get()) bar->SetActive(true);
  if (RectTransform* badge = levelImage.Get()) badge->anchoredPosition.x = kBadgeAside;
}

void InfoOverMonster::Hide() {
  if (GameObject* bar = hpImage.Get()) bar->SetActive(false);
  if (RectTransform* badge = levelImage.Get()) badge->anchoredPosition.x = 0;
}

void InfoOverMonster::Recolor() {
  if (Image* bar = fillHp.Get()) bar->SetColor(kEnemyRed);
  if (RectTransform* badge = levelImage.Get()) {
    if (Image* image = badge->GetComponent<Image>()) image->SetColor(kEnemyRed);
  }
}

}  // namespace critlets
