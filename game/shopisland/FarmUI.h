// One upgrade button of the farm panel: more capacity, or more coins every cycle.
#pragma once

#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/core/GameNamespace.h"
#include "game/shopisland/ShopIslandTypes.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace critlets {

class ShopIslandConfig;

/// Either upgrade costs startPrice + plusPrice × its level; there is no top level.
class FarmUI final : public Component {
 public:
  static constexpr const char* TypeName = "FarmUI";
  static void Declare(Fields<FarmUI>& f);

  /// Follows the coin balance: the button turns to its affordable look as soon as a gain allows it.
  void Start() override;

  [[nodiscard]] int Price() const { return price; }
  [[nodiscard]] int Level() const { return level; }
  [[nodiscard]] bool IsAffordable() const { return affordable; }

  /// Level, price and texts from the stored level.
  void UpdateText();
  /// Handler of the buy button: one level for its price, when the balance allows it.
  void Upgrade();
  /// The title's colour and the button's look by whether `coins` pay the price.
  void CheckButton(int coins);

  FarmType type = FarmType::Capacity;   // which upgrade this button buys
  Ref<Text> titleText;                  // coloured by affordability
  Ref<Text> coinsText;                  // the current capacity or batch, " coins"
  Ref<Text> priceText;                  // the price of the next level
  std::vector<SpriteId> sprites;        // the button: [0] out of reach, [1] affordable
  Ref<Image> button;                    // the buy button's image
  std::vector<Color> colors;            // the title: [0] out of reach, [1] affordable
  AssetRef<ShopIslandConfig> config;    // tuning; when unset, the shop island's with its values
  int level = 0;                        // this upgrade's level
  int price = 0;                        // price of the next level
  int startCoins = 0;                   // the value shown at level 0
  int plusCoins = 0;                    // its rise per level

 private:
  [[nodiscard]] ShopIslandConfig* Tuning();

  bool affordable = false;              // the last balance paid the price
};

}  // namespace critlets
