/*
 * Fills the collection screen from the configs, the stored settings and the team, and carries a
 * swap from the first tap to the refresh. Collection is the full refresh: it leaves swap mode,
 * fills the rarity sections while counting owned species in critletOpen, and then judges the team
 * slots by that count. NonActiveCritlet enters swap mode by setting nonActiveCritlet, and
 * ActiveCritlet uses it for the swap. SwapComplete then waits briefly and goes through CancelSwap
 * back to Collection.
 */
#include "game/progression/CollectionMenu.h"

#include <algorithm>
#include <string>

#include "engine/core/Fields.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/AdsConfig.h"
#include "game/core/Config.h"
#include "game/core/CritletConfig.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/creatures/Critlet.h"
#include "game/creatures/CritletManager.h"
#include "game/progression/CritletCell.h"
#include "game/shopisland/ShopManager.h"
#include "game/ui/UIManager.h"

namespace critlets {

namespace {

constexpr int kAlwaysOpenSlots = 3;  // slots 0 to 2

void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

// An empty team slot passes -1, which gives 0 without reading a setting. InitCritletCell shows a
// level of 0 as 1.
int StoredLevel(int species) {
  return species < 0 ? 0 : SettingsStore::Current().GetInt(keys::CritletLevel(species));
}

}  // namespace

void CollectionMenu::Declare(Fields<CollectionMenu>& f) {
  f.Add("activatedCells", &CollectionMenu::activatedCells);
  f.Add("commonCells", &CollectionMenu::commonCells);
  f.Add("epicCells", &CollectionMenu::epicCells);
  f.Add("legendaryCells", &CollectionMenu::legendaryCells);
  f.Add("leagueCells", &CollectionMenu::leagueCells);
  f.Add("diamondCells", &CollectionMenu::diamondCells);
  f.Add("countText", &CollectionMenu::countText);
  f.Add("scroll", &CollectionMenu::scroll);
  f.Add("swapCell", &CollectionMenu::swapCell);
  f.Add("cellsBack", &CollectionMenu::cellsBack);
  f.Add("helpText", &CollectionMenu::helpText);
  f.Handler("HideCollection", &CollectionMenu::HideCollection);
  f.Handler("CancelSwap", &CollectionMenu::CancelSwap);
}

const std::vector<int>& CollectionMenu::CritletIndexes() { return CritletManager::Instance().GetCritletIndexes(); }

bool CollectionMenu::InTeam(int species) {
  const std::vector<int>& team = CritletIndexes();
  return std::find(team.begin(), team.end(), species) != team.end();
}

void CollectionMenu::ShowCollection() {
  const ShopManager* shop = UIManager::Instance().shopManager.Get();
  if (shop && shop->screen.Get() && shop->screen->ActiveInHierarchy()) return;
  GetGameObject().SetActive(true);
  UIManager::Instance().UpdatePlayerHold();
  Collection();
}

void CollectionMenu::HideCollection() {
  // Read before hiding, so that closing a screen that is already hidden leaves the player's hold
  // alone.
  const bool wasShown = GetGameObject().ActiveSelf();
  GetGameObject().SetActive(false);
  if (!wasShown) return;
  UIManager::Instance().UpdatePlayerHold();
}

void CollectionMenu::Collection() {
  // InitCollectionCells only adds to the count; without the reset each refresh would count the
  // owned species again.
  critletOpen = 0;
  SetShown(helpText.Get(), true);
  CollectionSetUp();
  const Config& config = Config::Instance();
  // The sections come before the team slots, because the lock test below needs the finished count.
  InitCollectionCells(commonCells, config.commonConfigs, false);
  InitCollectionCells(epicCells, config.epicConfigs, false);
  InitCollectionCells(legendaryCells, config.legendaryConfigs, false);
  InitCollectionCells(leagueCells, config.leagueConfigs, true);
  InitCollectionCells(diamondCells, config.diamondConfigs, true);

  const bool openAll = GameManager::Instance().openAllCritlets;
  const std::vector<int>& counts = AdsConfig::Instance().critletsCountForUnlock;
  const std::vector<int>& team = CritletIndexes();
  SettingsStore& settings = SettingsStore::Current();
  for (std::size_t i = 0; i < activatedCells.size(); ++i) {
    CritletCell* cell = activatedCells[i].Get();
    if (!cell) continue;
    const int slot = static_cast<int>(i);
    if (!openAll && slot >= kAlwaysOpenSlots && settings.GetInt(keys::CritletCell(slot)) == 0) {
      // The counts start at the first lockable slot: slot 3 reads counts[0], slot 5 reads
      // counts[2].
      const std::size_t need = i - kAlwaysOpenSlots;
      // Without a count for the slot it cannot be opened.
      const int needed = need < counts.size() ? counts[need] : static_cast<int>(config.critletConfigs.size()) + 1;
      // With a count of 10, owning 9 species shows the slot as locked and owning 10 offers it as
      // new. It stays on offer until its stored setting is no longer 0.
      if (critletOpen < needed) {
        cell->Locked(critletOpen, needed);
      } else {
        cell->NewSlot();
      }
      continue;
    }
    // A team list shorter than the cells gives -1, which InitCritletCell shows as an empty slot.
    const int species = i < team.size() ? team[i] : -1;
    InitCritletCell(1, cell, slot, species, StoredLevel(species));
  }
  if (Text* count = countText.Get()) count->SetText(std::to_string(critletOpen));
}

void CollectionMenu::CollectionSetUp() {
  if (ScrollRect* view = scroll.Get()) view->SetEnabled(true);
  // Entry 0 is hidden and the rest shown, the reverse of what NonActiveCritlet does.
  for (std::size_t i = 0; i < cellsBack.size(); ++i) SetShown(cellsBack[i].Get(), i != 0);
  nonActiveCritlet = -1;
}

void CollectionMenu::InitCollectionCells(const std::vector<Ref<CritletCell>>& cells,
                                         const std::vector<AssetRef<CritletConfig>>& critletConfigs, bool league) {
  const bool openAll = GameManager::Instance().openAllCritlets;
  SettingsStore& settings = SettingsStore::Current();
  for (std::size_t i = 0; i < cells.size() && i < critletConfigs.size(); ++i) {
    CritletCell* cell = cells[i].Get();
    const CritletConfig* config = critletConfigs[i].Get();
    // The species number is taken from the first evolution's Critlet. A config without one is
    // skipped: its cell stays as it was and it is not counted.
    const GameObject* first = config && !config->evolutions.empty() ? config->evolutions.front().Get() : nullptr;
    const Critlet* form = first ? first->GetComponent<Critlet>() : nullptr;
    if (!cell || !form) continue;
    const int species = form->critletID;
    // With openAllCritlets on, species count as owned even when their setting is 0, so they raise
    // the shown total too.
    if (settings.GetInt(keys::CritletOpen(species)) != 0 || openAll) {
      ++critletOpen;
      cell->Show();
      InitCritletCell(0, cell, species, species, StoredLevel(species));
    } else {
      cell->InitBlack(species, league);
    }
  }
}

void CollectionMenu::InitCritletCell(int cellType, CritletCell* cell, int cellID, int critletID, int critletLevel) {
  if (!cell) return;
  const int level = critletLevel == 0 ? 1 : critletLevel;
  switch (cellType) {
    case 0:
      cell->Init(level, cellID, critletID, false);
      if (InTeam(critletID)) {
        cell->Active();
      } else {
        cell->NonActive();
        // The arrow shows only until the first swap, when ActiveCritlet sets kTutor to 1.
        cell->ArrowActive(SettingsStore::Current().GetInt(keys::kTutor) == 0);
      }
      break;
    case 1:
      if (critletID == -1) {
        cell->Empty(cellID);
      } else {
        cell->Init(level, cellID, critletID, true);
      }
      break;
    default:
      cell->Init(level, cellID, critletID, false);
      break;
  }
}

void CollectionMenu::NonActiveCritlet(int index) {
  // A species already in the team is not picked, since it could otherwise end up in two slots.
  if (InTeam(index)) return;
  nonActiveCritlet = index;
  if (ScrollRect* view = scroll.Get()) {
    view->SetEnabled(false);
    view->SetNormalizedPosition(glm::vec2(0, 1));
  }
  for (std::size_t i = 0; i < cellsBack.size(); ++i) SetShown(cellsBack[i].Get(), i == 0);
  SetShown(helpText.Get(), false);
  // Type 2 takes the default branch, which fills the cell without looking at the team or at empty
  // slots.
  InitCritletCell(2, swapCell.Get(), index, index, StoredLevel(index));
  for (const auto& cell : activatedCells) {
    if (CritletCell* target = cell.Get()) target->Active();
  }
}

void CollectionMenu::ActiveCritlet(int index) {
  // Outside swap mode a tap on a team slot ends here, so -1 is never handed to SwapCritlet.
  if (nonActiveCritlet == -1) return;
  UIManager& hud = UIManager::Instance();
  // The size must exceed the index: kSwapSound is 4, so at least five templates are needed.
  if (Config::Instance().soundActive && static_cast<int>(hud.soundTemplates.size()) > kSwapSound) {
    if (GameObject* click = Instantiate(hud.soundTemplates[kSwapSound], &hud.GetTransform())) Destroy(*click, 2.0f);
  }
  CritletManager::Instance().SwapCritlet(index, nonActiveCritlet);
  // Stored before SwapComplete refreshes the cells, so that refresh already draws them without the
  // arrow.
  SettingsStore::Current().SetInt(keys::kTutor, 1);
  hud.CheckTutor();
  StartRoutine(SwapComplete());
}

void CollectionMenu::CancelSwap() {
  for (const auto& cell : activatedCells) {
    // Takes off the marks NonActiveCritlet set on the team slots; Collection then refills the
    // cells and clears nonActiveCritlet through CollectionSetUp.
    if (CritletCell* slot = cell.Get()) slot->NonActive();
  }
  Collection();
}

Routine CollectionMenu::SwapComplete() {
  co_await Seconds(kSwapSettle);
  CancelSwap();
}

}  // namespace critlets
