/*
 * Looks after the team between fights by reading screens and tapping their buttons. Idle opens a
 * card's upgrade screen or the collection; on later calls AnswerScreens finds whichever screen is
 * up and works it one action at a time until it closes. The two share the opened slot, the prices
 * read so far and the time each slot was last left, which decide what is worth opening again. The
 * effects of a tap are recorded only when the tap is accepted, so a refused one is simply tried
 * again.
 */
#include "app/bot/TeamPlanner.h"

#include <climits>
#include <vector>

#include "app/bot/ScreenReading.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/progression/CollectionMenu.h"
#include "game/progression/CritletCell.h"
#include "game/progression/CritletInfo.h"
#include "game/progression/CritletMenu.h"
#include "game/progression/ShowCritletMenu.h"
#include "game/ui/UIManager.h"

namespace app {

using namespace critlets;

namespace {

constexpr double kVideoEvery = 240;       // seconds between two upgrade videos
constexpr double kSlotVideoEvery = 60;    // seconds between two slot videos
constexpr double kCollectionEvery = 180;  // seconds between two visits to the collection
constexpr double kLeaveFor = 20;          // seconds a card whose screen was left stays closed
constexpr double kPendingFor = 8;         // seconds a bought level may take to show (an advert)
constexpr int kSwapsPerVisit = 3;
constexpr int kScrollsPerVisit = 12;
constexpr int kEmptySlot = -1000;         // an open empty slot is the weakest of all

/// A shown button on or under the screen whose caption holds one of the words.
engine::Button* Labelled(const engine::GameObject* screen, std::initializer_list<const char*> words) {
  if (!Shown(screen)) return nullptr;
  for (engine::Button* button : screen->GetComponentsInChildren<engine::Button>()) {
    if (Contains(LabelOf(*button), words) && Pressable(*button)) return button;
  }
  return nullptr;
}

std::string NameShown(const ShowCritletMenu& screen) { return TextShown(screen.nameText.Get()); }

/// The sections of the collection with the strength a rarer one adds.
std::vector<std::pair<const std::vector<engine::Ref<CritletCell>>*, int>> Sections(const CollectionMenu& menu) {
  return {{&menu.commonCells, 0}, {&menu.epicCells, 2}, {&menu.legendaryCells, 4}, {&menu.leagueCells, 4},
          {&menu.diamondCells, 5}};
}

// The sprite id serves as the species' identity when a team slot is matched with the collection.
// An empty result means no usable picture and must not be matched with another empty one.
std::string PictureOf(const CritletCell& cell) {
  const engine::Image* picture = cell.critletIcon.Get();
  return Shown(picture) && picture->IsEnabled() ? picture->sprite.id : std::string();
}

// AnswerCollection uses this mark to leave out species already in the team.
bool Highlighted(const CritletCell& cell) {
  const engine::Image* button = cell.GetComponent<engine::Image>();
  return button && cell.buttonSprites.size() > 1 && button->sprite == cell.buttonSprites[1];
}

}  // namespace

bool TeamPlanner::AnswerScreens(double now, const std::function<int()>& reserve) {
  UIManager* hud = UIManager::Find();
  if (!hud) return false;
  const ShowCritletMenu* evolution = hud->evolutionMenu.Get();
  const bool evolving = Shown(evolution);
  if (evolving && !evolutionShown) {
    ++stats.evolutions;
    // A bought level that led to an evolution is counted here, because the evolution screen is
    // answered before the upgrade screen can show the higher level. CountUpgrade clears the
    // pending level, so it is not counted again there.
    if (pendingLevel >= 0) CountUpgrade(pendingVideo);
    say("an evolution: " + NameShown(*evolution));
  }
  // Must be updated before the returns below, or the same evolution would be counted on every
  // look.
  evolutionShown = evolving;
  // The new-Critlet and duplicate screens lie over the evolution screen (a catch may end during an
  // evolution): the one on top is answered first.
  if (const ShowCritletMenu* caught = hud->newCritletMenu.Get(); Shown(caught)) {
    // The way to the collection is preferred to "continue", since it leads straight to swapping
    // the new species in.
    if (engine::Button* way = Labelled(&caught->GetGameObject(), {"collection"})) {
      if (tap(*way, "take " + NameShown(*caught) + " to the collection")) {
        wantCollection = true;
        // This route opens the collection without Idle, so the visit's limits have to be reset
        // here too.
        swapsThisVisit = scrollsThisVisit = 0;
        scannedFromTop = false;
      }
    } else if (engine::Button* go = Labelled(&caught->GetGameObject(), {"continue"})) {
      tap(*go, "welcome " + NameShown(*caught));
    }
    // Held even when neither button is ready, so nothing else is attempted while the screen is up.
    return true;
  }
  if (const ShowCritletMenu* duplicate = hud->freeCritletMenu.Get(); Shown(duplicate)) {
    if (engine::Button* claim = Labelled(&duplicate->GetGameObject(), {"claim"})) {
      tap(*claim, "claim " + TextShown(duplicate->coinsText.Get()) + " coins for a second " + NameShown(*duplicate));
    }
    return true;
  }
  if (evolving) {
    // Its button shows once the new form stands there.
    if (engine::Button* go = Labelled(&evolution->GetGameObject(), {"continue"})) {
      tap(*go, "admire " + NameShown(*evolution) + " and go on");
    }
    return true;
  }
  if (CritletMenu* menu = hud->critletMenu.Get(); Shown(menu)) return AnswerUpgrade(*hud, *menu, now, reserve());
  if (CollectionMenu* collection = hud->collectionMenu.Get(); Shown(collection)) return AnswerCollection(*hud, *collection, now);
  return false;
}

bool TeamPlanner::AnswerUpgrade(UIManager& hud, CritletMenu& menu, double now, int reserve) {
  const int level = NumberIn(TextShown(menu.levelText.Get()));
  // pendingLevel is the level before the purchase: bought at 4, the upgrade counts once the screen
  // reads 5. Counting clears it, so this same call can go on to the next purchase.
  if (pendingLevel >= 0 && level > pendingLevel) CountUpgrade(pendingVideo);
  // A bought level shows in a moment (after its advert, for a video).
  if (pendingLevel >= 0 && now - pendingSince < kPendingFor) return true;
  // The wait is over without a rise, so the purchase is forgotten uncounted and the screen is
  // judged afresh.
  pendingLevel = -1;
  const int slot = openedSlot;
  engine::Image* coinImage = menu.button.Get();
  const bool buyable = Shown(coinImage);
  // INT_MAX marks a level that coins cannot buy now. Unlike 0 it is a known price, so Idle does
  // not reopen the card just to read it, and it loses every comparison for the cheapest.
  const int cost = buyable ? NumberIn(TextShown(menu.costText.Get())) : INT_MAX;
  if (slot >= 0 && slot < kSlots) price[static_cast<std::size_t>(slot)] = cost;
  const int coins = hud.GetCoins();
  bool unknown = false;
  // Must follow the storing of this slot's price, or the comparison would use the old one.
  const int cheapest = CheapestHinted(hud, now, unknown);
  engine::Button* coinButton = buyable ? coinImage->GetComponent<engine::Button>() : nullptr;
  // Coins are spent here only if no hinted card is cheaper, or no card hints at all. The reserve
  // may be met exactly: 500 coins less a cost of 300 satisfies a reserve of 200.
  if (coinButton && Pressable(*coinButton) && coins - cost >= reserve && (cheapest == slot || cheapest < 0)) {
    if (tap(*coinButton, "upgrade " + TextShown(menu.nameText.Get()) + " from level " + std::to_string(level) + " for " +
                             std::to_string(cost) + " coins")) {
      pendingLevel = level;
      pendingVideo = false;
      pendingSince = now;
    }
    return true;
  }
  for (const auto& video : {menu.orangeRVButton, menu.pinkRVButton}) {
    engine::Button* watch = PressableIn(video.Get());
    // Both video buttons share one timer, so a video from either holds back the other for
    // kVideoEvery seconds.
    if (!watch || now - lastVideoAt < kVideoEvery) continue;
    if (tap(*watch, "watch a video to upgrade " + TextShown(menu.nameText.Get()) + " from level " + std::to_string(level))) {
      lastVideoAt = now;
      pendingLevel = level;
      pendingVideo = true;
      pendingSince = now;
    }
    return true;
  }
  if (engine::Button* close = Labelled(&menu.GetGameObject(), {"close"})) {
    // Without this time stamp Idle could reopen the same card at once; it is now passed over for
    // kLeaveFor seconds.
    if (tap(*close, "leave the upgrade for later") && slot >= 0 && slot < kSlots) leftAt[static_cast<std::size_t>(slot)] = now;
  }
  return true;
}

bool TeamPlanner::AnswerCollection(UIManager& hud, CollectionMenu& menu, double now) {
  (void)hud;
  // Second half of a swap: an earlier call tapped the species and set swapTarget, and this one
  // taps the slot it goes into.
  if (menu.InSwapMode()) {
    if (swapTarget >= 0 && swapTarget < static_cast<int>(menu.activatedCells.size())) {
      CritletCell* slot = menu.activatedCells[static_cast<std::size_t>(swapTarget)].Get();
      if (engine::Button* put = slot ? PressableIn(&slot->GetGameObject()) : nullptr) {
        if (tap(*put, "put it in team slot " + std::to_string(swapTarget + 1))) {
          ++stats.swaps;
          ++swapsThisVisit;
          // Cleared so that the slot is not tapped a second time while the screen is still in swap
          // mode.
          swapTarget = -1;
        }
      }
      return true;
    }
    // The swap is made: the screen refreshes in a moment.
    return true;
  }
  // A slot the collection offers to open.
  for (std::size_t i = 0; i < menu.activatedCells.size(); ++i) {
    const CritletCell* cell = menu.activatedCells[i].Get();
    engine::Button* open = cell ? PressableIn(cell->newSlot.Get()) : nullptr;
    if (!open || now - lastSlotVideoAt < kSlotVideoEvery) continue;
    if (tap(*open, "watch a video to open team slot " + std::to_string(i + 1))) {
      ++stats.slotVideos;
      lastSlotVideoAt = now;
    }
    return true;
  }
  // The weakest open slot against the strongest owned species outside the team in view.
  int weakest = -1;
  int weakestStrength = INT_MAX;
  for (std::size_t i = 0; i < menu.activatedCells.size(); ++i) {
    const CritletCell* cell = menu.activatedCells[i].Get();
    // Locked slots and those still offered for a video cannot take a species, so they do not
    // compete for weakest.
    if (!cell || Shown(cell->locked.Get()) || Shown(cell->newSlot.Get())) continue;
    const int strength = Shown(cell->available.Get()) ? kEmptySlot : Strength(menu, *cell);
    // Strictly less, so the first of equally weak slots is chosen. With levels 4 and 7 and one
    // empty slot, the empty one wins at -1000.
    if (strength < weakestStrength) {
      weakestStrength = strength;
      weakest = static_cast<int>(i);
    }
  }
  CritletCell* best = nullptr;
  int bestStrength = INT_MIN;
  for (const auto& [cells, bonus] : Sections(menu)) {
    for (const auto& ref : *cells) {
      CritletCell* cell = ref.Get();
      if (!cell || !cell->interactable || Highlighted(*cell) || !PressableIn(&cell->GetGameObject())) continue;
      const int strength = Strength(menu, *cell);
      if (strength > bestStrength) {
        bestStrength = strength;
        best = cell;
      }
    }
  }
  // Strictly stronger, so equals are not exchanged back and forth. A legendary at level 3 reads 7:
  // it replaces a common at level 6 but not one at level 7.
  if (best && weakest >= 0 && bestStrength > weakestStrength && swapsThisVisit < kSwapsPerVisit) {
    // The pressable button is certain to exist, because cells without one were skipped in the
    // search above.
    if (tap(*PressableIn(&best->GetGameObject()), "choose the " + TextShown(best->levelText.Get()) + " Critlet to swap in")) {
      swapTarget = weakest;
    }
    return true;
  }
  // The screen keeps where it was last left: a look starts at the top and goes down from there.
  const engine::ScrollRect* view = menu.scroll.Get();
  const engine::RectTransform* area = view ? view->GetViewport() : nullptr;
  const float shownFrom = view ? view->GetNormalizedPosition().y : 0.0f;
  // A position near 0 is the bottom, where scanning ends. A visit that has not yet scrolled still
  // gets its first move, even if the list was left at the bottom.
  if (area && scrollsThisVisit < kScrollsPerVisit && (shownFrom > 0.01f || !scannedFromTop)) {
    engine::Input::SetMousePosition(area->GetScreenRect().Center());
    // The first scroll of a visit is a large one up, the rest are small steps down. With a limit
    // of 12 that is one up and at most 11 down, and each new view is searched for a better species
    // before the next step.
    engine::Input::AddScroll({0, scannedFromTop ? -10.0f : 100.0f});
    scannedFromTop = true;
    ++scrollsThisVisit;
    return true;
  }
  if (engine::Button* close = Labelled(&menu.GetGameObject(), {"close"})) {
    if (tap(*close, "close the collection")) {
      wantCollection = false;
      lastCollectionAt = now;
    }
  }
  return true;
}

bool TeamPlanner::Idle(double now, int reserve) {
  UIManager* hud = UIManager::Find();
  if (!hud) return false;
  // Has to come first: it resets the price of a changed card to 0, which makes the loop below look
  // at that card again.
  ForgetChangedPrices(*hud);
  const int coins = hud->GetCoins();
  // What a team member's next level costs: a look at its screen tells.
  for (std::size_t i = 0; i < price.size(); ++i) {
    // Only slots with an unread price are opened here, whether or not the card hints at an
    // upgrade. leftAt starts at -1000, so no slot is held back at the start.
    if (price[i] != 0 || now - leftAt[i] < kLeaveFor) continue;
    const CritletInfo* card = hud->critletInfos[i].Get();
    engine::Button* open = card ? PressableIn(&card->GetGameObject()) : nullptr;
    if (!open) continue;
    if (tap(*open, "see what team slot " + std::to_string(i + 1) + "'s next level costs")) {
      openedSlot = static_cast<int>(i);
      return true;
    }
  }
  bool unknown = false;
  const int slot = CheapestHinted(*hud, now, unknown);
  if (slot >= 0) {
    const int known = price[static_cast<std::size_t>(slot)];
    // An unread price counts as affordable because only the upgrade screen can tell.
    const bool affordable = known == 0 || coins - known >= reserve;
    const CritletInfo* card = hud->critletInfos[static_cast<std::size_t>(slot)].Get();
    engine::Button* open = card ? PressableIn(&card->GetGameObject()) : nullptr;
    // A card too dear for coins is still worth opening once a video is due. When neither holds, it
    // stays closed and the collection gets its turn.
    if (open && (affordable || now - lastVideoAt >= kVideoEvery) &&
        tap(*open, "look at the upgrade of team slot " + std::to_string(slot + 1) + " (" + TextShown(card->infoText.Get()) + ")")) {
      openedSlot = slot;
      return true;
    }
  }
  // A new catch skips the interval. Otherwise, as lastCollectionAt starts at 0, the first routine
  // visit comes at 180 seconds.
  if (wantCollection || now - lastCollectionAt >= kCollectionEvery) {
    if (engine::Button* open = PressableIn(hud->collectionButton.Get()); open && tap(*open, "look through the collection")) {
      lastCollectionAt = now;
      swapsThisVisit = scrollsThisVisit = 0;
      scannedFromTop = false;
      return true;
    }
  }
  return false;
}

// A team slot's cell does not tell its rarity, so its picture is looked up in the sections and the
// first match supplies the bonus. A slot at level 6 showing an epic's picture reads 8; without a
// picture or a match the level stands alone.
int TeamPlanner::Strength(const CollectionMenu& menu, const CritletCell& cell) {
  const int level = NumberIn(TextShown(cell.levelText.Get()));
  if (level < 0) return kEmptySlot;
  const std::string picture = PictureOf(cell);
  for (const auto& [cells, bonus] : Sections(menu)) {
    for (const auto& ref : *cells) {
      if (ref.Get() && !picture.empty() && PictureOf(*ref.Get()) == picture) return level + bonus;
    }
  }
  return level;
}

int TeamPlanner::CheapestHinted(const UIManager& hud, double now, bool& unknown) const {
  unknown = false;
  int best = -1;
  for (int i = 0; i < kSlots; ++i) {
    const auto index = static_cast<std::size_t>(i);
    const CritletInfo* card = hud.critletInfos[index].Get();
    const engine::Image* arrow = card ? card->arrowIcon.Get() : nullptr;
    // A card without an upgrade arrow, or one left less than kLeaveFor seconds ago, does not
    // compete.
    if (!Shown(card) || !Shown(arrow) || now - leftAt[index] < kLeaveFor) continue;
    if (price[index] == 0) unknown = true;
    // An unread price is 0 and so beats any real one: prices 300, 0 and 120 give slot 1. Equal
    // prices keep the lower slot.
    if (best < 0 || price[index] < price[static_cast<std::size_t>(best)]) best = i;
  }
  return best;
}

void TeamPlanner::ForgetChangedPrices(const UIManager& hud) {
  for (std::size_t i = 0; i < price.size(); ++i) {
    const CritletInfo* card = hud.critletInfos[i].Get();
    const engine::Image* picture = card ? card->critletIcon.Get() : nullptr;
    const std::string shown = picture ? picture->sprite.id : std::string();
    // A missing card or picture reads as an empty string, so a Critlet that appears or disappears
    // also counts as a change.
    if (shown == cardPicture[i]) continue;
    cardPicture[i] = shown;
    price[i] = 0;
  }
}

int TeamPlanner::CheapestPrice() const {
  int cheapest = 0;
  for (const int known : price) {
    // Skips unread prices and those marked INT_MAX: from 0, 300, INT_MAX and 120 the result is
    // 120. With nothing usable it stays 0.
    if (known > 0 && known != INT_MAX && (cheapest == 0 || known < cheapest)) cheapest = known;
  }
  return cheapest;
}

void TeamPlanner::CountUpgrade(bool byVideo) {
  ++stats.upgrades;
  if (byVideo) ++stats.videoUpgrades;
  // Ends the wait in AnswerUpgrade and keeps the same purchase from being counted twice.
  pendingLevel = -1;
}

}  // namespace app
