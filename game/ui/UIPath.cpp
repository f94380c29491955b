/*
 * Turns progress reports into icon pictures by searching pathTypes for the step they mean, since
 * callers pass island or Critlet numbers and not icon indexes. Island pictures go through
 * ChangeSprite, while catches and boss wins go through Mark, which also records the step in marks.
 * That record and lastOpened are the state that lets later calls leave finished steps alone.
 */
#include "game/ui/UIPath.h"

#include "engine/core/Fields.h"
#include "engine/ui/Image.h"

namespace critlets {

void UIPath::Declare(Fields<UIPath>& f) {
  f.Add("pathTypes", &UIPath::pathTypes);
  f.Add("icons", &UIPath::icons);
  f.Add("islandSprites", &UIPath::islandSprites);
  f.Add("critletSprites", &UIPath::critletSprites);
  f.Add("bossSprites", &UIPath::bossSprites);
  f.Add("bigMark", &UIPath::bigMark);
}

void UIPath::Awake() {
  marks.assign(pathTypes.size(), false);
  IslandOpen(1);
}

bool UIPath::Marked(int iconID) const {
  return iconID >= 0 && iconID < static_cast<int>(marks.size()) && marks[static_cast<std::size_t>(iconID)];
}

int UIPath::IslandIcon(int number) const {
  int islands = 0;
  for (std::size_t i = 0; i < pathTypes.size(); ++i) {
    // The count rises on Island steps only: for Island, Critlet, Island, number 2 gives index 2.
    if (pathTypes[i] == PathType::Island && ++islands == number) return static_cast<int>(i);
  }
  return -1;
}

void UIPath::IslandOpen(int number) {
  if (pathTypes.empty()) return;
  // With lastOpened at 3, opening 2 only shows island 2 as done; lastOpened stays 3.
  if (number < lastOpened) {
    IslandComplete(number);  // behind the way already made
    return;
  }
  if (lastOpened > 0 && lastOpened != number) IslandComplete(lastOpened);
  lastOpened = number;
  const int icon = IslandIcon(number);
  if (icon < 0) return;
  ChangeSprite(icon, kCurrent);
  // What stands on the island is reached with it: the steps up to the next island.
  for (int i = icon + 1; i < StepCount() && pathTypes[static_cast<std::size_t>(i)] != PathType::Island; ++i) {
    // ChangeSprite protects a mark only from kComplete, so without this test reopening an island
    // would replace the big mark with the current picture.
    if (!Marked(i)) ChangeSprite(i, kCurrent);
  }
}

void UIPath::IslandComplete(int number) {
  if (number > 0) ChangeSprite(IslandIcon(number), kComplete);
}

void UIPath::CritletCaught(int ID) {
  int critlets = 0;
  for (int i = 0; i < StepCount(); ++i) {
    if (pathTypes[static_cast<std::size_t>(i)] != PathType::Critlet) continue;
    // ID counts from 0 over Critlet steps alone, so ID 0 is the first one.
    if (critlets++ == ID) {
      Mark(i);
      return;
    }
  }
}

void UIPath::BossComplete() {
  // The boss is the last of its kind on the path; a path without one has nothing to mark.
  for (int i = StepCount() - 1; i >= 0; --i) {
    if (pathTypes[static_cast<std::size_t>(i)] == PathType::Boss) {
      Mark(i);
      return;
    }
  }
}

void UIPath::ChangeSprite(int iconID, int spriteID) {
  // Also absorbs the -1 that IslandIcon returns for an island not on the path.
  if (iconID < 0 || iconID >= static_cast<int>(icons.size()) || iconID >= StepCount()) return;
  if (spriteID == kComplete && Marked(iconID)) return;
  const std::vector<SpriteId>* sprites = &islandSprites;
  switch (pathTypes[static_cast<std::size_t>(iconID)]) {
    case PathType::Island: sprites = &islandSprites; break;
    case PathType::Critlet: sprites = &critletSprites; break;
    case PathType::Boss: sprites = &bossSprites; break;
  }
  Image* icon = icons[static_cast<std::size_t>(iconID)].Get();
  if (!icon || spriteID < 0 || spriteID >= static_cast<int>(sprites->size())) return;
  icon->SetSprite((*sprites)[static_cast<std::size_t>(spriteID)]);
}

void UIPath::Mark(int iconID) {
  if (iconID < 0 || iconID >= StepCount()) return;
  if (marks.size() < pathTypes.size()) marks.resize(pathTypes.size(), false);
  // Recorded before the icon is looked up, so the step counts as marked even without one.
  marks[static_cast<std::size_t>(iconID)] = true;
  if (iconID < static_cast<int>(icons.size())) {
    if (Image* icon = icons[static_cast<std::size_t>(iconID)].Get()) icon->SetSprite(bigMark);
  }
}

}  // namespace critlets
