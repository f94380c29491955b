// A rare Critlet for sale on the shop screen: bought with coins, awarded through the shop's queue.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace critlets {

/// Shows the price while the species is not owned, "Owned" once it is; the buy button can only be
/// pressed while the balance covers the price.
class CritletOffer final : public Component {
 public:
  static constexpr const char* TypeName = "CritletOffer";
  static void Declare(Fields<CritletOffer>& f);

  void OnEnable() override;
  void Update() override;

  [[nodiscard]] bool Owned() const;
  [[nodiscard]] bool Affordable() const;

  /// Handler of the buy button: takes the price and queues the award. Nothing happens when the
  /// species is owned already or the coins do not cover it.
  void Buy();
  void Refresh();

  int critletID = 0;               // the species for sale
  int price = 0;                   // coins
  Ref<Text> priceText;             // the price on the buy button
  Ref<GameObject> buyButton;       // hidden once the species is owned
  Ref<GameObject> ownedLabel;      // shown once it is owned
};

}  // namespace critlets
