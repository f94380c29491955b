// The collection screen: every species in five rarity sections (owned ones in colour with their level
// and form, the others as silhouettes) under the player's team slots. Tapping an owned species outside
// the team picks it (swap mode), and tapping a team slot then puts it there. Team slots 3 to 5 start
// locked; each opens with a video once enough species are owned.
#pragma once

#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"

namespace engine {
class ScrollRect;
class Text;
}  // namespace engine

namespace critlets {

class CritletCell;
class CritletConfig;

class CollectionMenu final : public Singleton<CollectionMenu> {
 public:
  static constexpr const char* TypeName = "CollectionMenu";
  static void Declare(Fields<CollectionMenu>& f);

  static constexpr float kSwapSettle = 0.25f;  // seconds the chosen slot shows before the screen refreshes
  static constexpr int kSwapSound = 4;         // the HUD's interface sound of a team change

  /// Registered at the first lookup: the screen is hidden until opened.
  void Awake() override {}

  [[nodiscard]] bool InSwapMode() const { return nonActiveCritlet != -1; }

  /// Opens the screen, unless the shop screen is showing.
  void ShowCollection();
  /// Closes the screen and lets the player move.
  void HideCollection();
  /// Refreshes every cell and recounts the owned species; leaves swap mode.
  void Collection();
  /// Leaves swap mode: the sections show and scroll again.
  void CollectionSetUp();
  void InitCollectionCells(const std::vector<Ref<CritletCell>>& cells,
                           const std::vector<AssetRef<CritletConfig>>& critletConfigs, bool league);
  /// Fills one cell: 0 a species cell, 1 a team slot cell, 2 the swap cell.
  void InitCritletCell(int cellType, CritletCell* cell, int cellID, int critletID, int critletLevel);
  /// A species cell was tapped: an owned species outside the team starts swap mode.
  void NonActiveCritlet(int index);
  /// A team slot cell was tapped: in swap mode the chosen species goes into that slot.
  void ActiveCritlet(int index);
  /// Handler of the swap mode's cancel button, and the end of a swap.
  void CancelSwap();
  Routine SwapComplete();

  std::vector<Ref<CritletCell>> activatedCells;   // one per team slot of the roster
  std::vector<Ref<CritletCell>> commonCells;      // as long as Config.commonConfigs
  std::vector<Ref<CritletCell>> epicCells;        // as long as Config.epicConfigs
  std::vector<Ref<CritletCell>> legendaryCells;   // as long as Config.legendaryConfigs
  std::vector<Ref<CritletCell>> leagueCells;      // as long as Config.leagueConfigs
  std::vector<Ref<CritletCell>> diamondCells;     // as long as Config.diamondConfigs
  Ref<Text> countText;                            // owned species
  Ref<ScrollRect> scroll;                         // the sections scroll
  Ref<CritletCell> swapCell;                      // the species being swapped in
  std::vector<Ref<GameObject>> cellsBack;         // 0: the swap mode's panel; the others: section backgrounds
  Ref<GameObject> helpText;                       // the hint outside swap mode
  int nonActiveCritlet = -1;                      // species chosen to swap in; -1 none
  int critletOpen = 0;                            // owned species at the last refresh

 private:
  /// The roster's slot list (species per slot, -1 empty), read where it is kept.
  [[nodiscard]] static const std::vector<int>& CritletIndexes();
  [[nodiscard]] static bool InTeam(int species);
};

}  // namespace critlets
