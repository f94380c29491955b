// A counter of one player resource: a number with an icon and a label in compact form (1.25k).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/world/ResourcesTypes.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace critlets {

class UnlockingResource;

class PlayerResource final : public Component {
 public:
  static constexpr const char* TypeName = "PlayerResource";
  static void Declare(Fields<PlayerResource>& f);

  /// Shows the raw number; the first change switches the label to the compact form.
  void Start() override;

  [[nodiscard]] int GetCoins() const { return count; }
  /// Below 1000 the plain number; up to 9999 "1.25k"; up to 99999 "12.3k"; above "123k". Always a
  /// point as decimal separator, whatever the device's language.
  [[nodiscard]] static std::string Reduction(int value);
  /// value ÷ 1000 with the given number of decimals ("0", "0.0", "0.00"), rounded, then "k".
  [[nodiscard]] static std::string ReductionText(int value, const std::string& format);

  /// The balance kept in the stored settings: the counter plus the coins on their way to it.
  [[nodiscard]] int StoredBalance() const;

  /// Adds (or with a negative amount takes) coins, stopping at the 32-bit limits; the new balance is
  /// stored at the end of the frame.
  void GetCoins(int amount);
  /// Coins already won that are still flying here (negative when they land): the shown count waits
  /// for them, the stored balance does not, so a kill or quit meanwhile loses none.
  void CoinsOnTheWay(int amount);
  // A burst or a zone payment changes the balance many times a frame and every store write is a
  // committed transaction: the balance is written once, after the frame's changes (and after the
  // zone costs those changes paid, so a kill between the two writes can only favour the player).
  void LateUpdate() override { StoreBalance(); }
  void OnDisable() override { StoreBalance(); }
  void OnDestroy() override { StoreBalance(); }
  void OnApplicationPause(bool paused) override {
    if (paused) StoreBalance();
  }
  void OnApplicationQuit() override { StoreBalance(); }
  /// Writes the balance now if it changed since the last write, the zone costs it paid first.
  void StoreBalance();
  /// A coin landing in a zone lowers its price by one while the player has coins.
  /// Returns whether it did, so the coin is only taken from the player when it paid.
  bool SpendResource(UnlockingResource& slot);

  ResourceType resourceType = ResourceType::Coins;  // kind counted
  Ref<Image> resourceImage;                        // icon of the kind
  Ref<Text> countText;                             // shown number
  int count = 0;                                   // current amount; may go below 0

 private:
  int onTheWay = 0;             // coins flying to this counter, stored with the balance already
  bool balanceChanged = false;  // the stored balance is behind
};

}  // namespace critlets
