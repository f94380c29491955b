// One skin of the skins shop: unlocked by a number of rewarded videos or bought with coins, then
// worn with a tap.
#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"
#include "game/shopisland/ShopIslandTypes.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace critlets {

class Skins;

/// An RV skin moves from 0 videos through partial progress to unlocked ("Skin" + ID = count); a
/// Coins skin from locked to bought ("Skin" + ID = 1). Unlocking never reverts.
class SkinCell final : public Component {
 public:
  static constexpr const char* TypeName = "SkinCell";
  static void Declare(Fields<SkinCell>& f);

  /// Videos watched for an RV skin, 1 for a bought Coins skin (the stored "Skin" + ID).
  [[nodiscard]] int Progress() const;
  [[nodiscard]] bool IsUnlocked() const;

  /// Prepares the cell as its screen opens.
  void Init(bool chosen, int _ID, Skins* _manager, const SpriteId& sprite);
  /// Marks or unmarks the cell as worn.
  void IsChosen(bool active);
  /// Hides the buttons that no longer apply; a coin price out of reach greys its button.
  void Check();
  /// Handler of a tap on the cell: wears the skin if it is unlocked.
  void Choose();
  /// Handler of the watch-video button: asks for the "skin" video for this cell.
  void ShowRV();
  /// The reward of the "skin" video: one more video counted toward this skin, worn once it is enough.
  void RVWatched();
  /// Handler of the buy button: pays the price once and wears the skin.
  void Buy();

  SkinCellType cellType = SkinCellType::RV;  // how the skin is unlocked
  int count = 0;                             // videos needed (RV) or price in coins (Coins)
  Ref<Image> outline;                        // enabled while the cell is the one worn
  Ref<Image> icon;                           // the skin's icon
  Ref<GameObject> checkmark;                 // shown while the cell is the one worn
  Ref<GameObject> rvButton;                  // the watch-video button
  Ref<GameObject> coinsButton;               // the buy button
  Ref<Text> rvText;                          // videos watched, "/", videos needed
  Ref<Text> coinsText;                       // the price
  int ID = 0;                                // the skin index
  Ref<Skins> manager;                        // the owning screen
};

}  // namespace critlets
