#include "game/creatures/InfoOverMonster.h"

#include <iterator>

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace critlets {

namespace {
constexpr float kEmptyShare = 0.23f;     // the bar's start shows even at 0 HP
constexpr float kBadgeAside = -7.0f;     // the badge's horizontal place while the bar shows
constexpr Color kEnemyRed = Color::FromBytes(245, 29, 50);
const glm::vec3 kTiltAngles{45, 0, 0};  // degrees: facing the camera that looks down on the field
// The rarities' colours, as their gems show them on the species screens.
constexpr Color kRarityColours[] = {Color::FromBytes(184, 230, 194), Color::FromBytes(156, 196, 255),
                                    Color::FromBytes(213, 184, 255), Color::FromBytes(255, 224, 122),
                                    Color::FromBytes(217, 246, 255)};
}  // namespace

void InfoOverMonster::Declare(Fields<InfoOverMonster>& f) {
  f.Add("hpImage", &InfoOverMonster::hpImage);
  f.Add("fillHp", &InfoOverMonster::fillHp);
  f.Add("levelImage", &InfoOverMonster::levelImage);
  f.Add("levelNumber", &InfoOverMonster::levelNumber);
  f.Add("nameText", &InfoOverMonster::nameText);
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

void InfoOverMonster::NameOver(const std::string& species, Rarity rarity) {
  Text* label = nameText.Get();
  if (!label) return;
  const auto index = static_cast<std::size_t>(rarity);
  label->SetText(species + " \u00B7 " + RarityName(rarity));
  if (index < std::size(kRarityColours)) label->color = kRarityColours[index];
  label->GetGameObject().SetActive(true);
}

void InfoOverMonster::Follow(const glm::vec3& position) {
  static const glm::quat kTilt = math::Euler(kTiltAngles);  // the same every frame: worked out once
  Transform& t = GetTransform();
  const Transform* parent = t.GetParent();
  const glm::quat parentTurn = parent ? parent->GetRotation() : glm::quat(1, 0, 0, 0);
  // Compared bit for bit: the same turns give the same local turn, so setting it again would change nothing.
  if (!tilted || !math::SameBits(parentTurn, tiltParent) || !math::SameBits(t.GetLocalRotation(), tiltLocal)) {
    t.SetRotation(kTilt);
    tilted = true;
    tiltParent = parentTurn;
    tiltLocal = t.GetLocalRotation();
  }
  // Under a parent that has not moved, the same world position gives the same local one: SetPosition's
  // answer is kept, and only set again (a no-op unless something else moved the panel).
  const bool parentKept = placed && parent == placedParent && Transform::ParentChanges() == placedParentMoves &&
                          (!parent || parent->ChangeCount() == placedParentChanges);
  if (parentKept && math::SameBits(position, placedAt)) {
    t.SetLocalPosition(placedLocal);
    return;
  }
  t.SetPosition(position);  // reads the parent: its change count is noted after
  placed = true;
  placedAt = position;
  placedLocal = t.GetLocalPosition();
  placedParent = parent;
  placedParentMoves = Transform::ParentChanges();
  placedParentChanges = parent ? parent->ChangeCount() : 0;
}

}  // namespace critlets
