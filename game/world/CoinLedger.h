// The books of a whole run: coins earned by source and spent by sink, across scenes. Only the economy
// tools read them; the game never does, so keeping them changes nothing in play.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace critlets {

/// Where coins come from and go to. A flow is named where the coins change hands; coins that change
/// hands without a name are booked as "other", which a report shows, so a new source is noticed.
namespace coinflow {
inline constexpr std::string_view kNone = "";  // not a flow: the stored balance loaded at scene start
inline constexpr std::string_view kOther = "other";
inline constexpr std::string_view kFights = "fights";          // wild groups' coin bursts
inline constexpr std::string_view kCoaches = "coaches";        // a beaten coach's reward
inline constexpr std::string_view kDuplicates = "duplicates";  // a caught species already owned
inline constexpr std::string_view kAdBreak = "adBreak";        // the ad break's gift
inline constexpr std::string_view kDoubled = "doubledCoins";   // the doubled-coins bonus's extra half of a burst
inline constexpr std::string_view kChests = "chests";          // treasure chests
inline constexpr std::string_view kDailyGifts = "dailyGifts";  // the shop's daily gifts
inline constexpr std::string_view kDebugTools = "debugTools";  // coins added by the development tools
inline constexpr std::string_view kZones = "zones";            // paid into unlocking zones
inline constexpr std::string_view kUpgrades = "upgrades";      // levels bought with coins
inline constexpr std::string_view kEvolutions = "evolutions";  // evolutions bought with coins
inline constexpr std::string_view kDefeats = "defeats";        // the share lost when a revive is declined
inline constexpr std::string_view kShop = "shop";              // rare Critlets bought in the shop
inline constexpr std::string_view kFarm = "farm";              // the farm's coins, collected
inline constexpr std::string_view kFarmUpgrades = "farmUpgrades";  // the farm's upgrades
inline constexpr std::string_view kHatArena = "hatArena";      // hat arena wins once every hat is won
inline constexpr std::string_view kSkins = "skins";            // skins bought with coins
}  // namespace coinflow

class CoinLedger {
 public:
  using Accounts = std::map<std::string, int64_t, std::less<>>;

  /// The ledger coins are booked in; null (the default) books nothing.
  [[nodiscard]] static CoinLedger* Current();
  static void SetCurrent(CoinLedger* ledger);
  /// Books a change of the balance in the current ledger, if there is one.
  static void Book(std::string_view flow, int amount);

  /// Coins earned by source, spent by sink (as positive numbers).
  [[nodiscard]] const Accounts& Earned() const { return earned; }
  [[nodiscard]] const Accounts& Spent() const { return spent; }
  [[nodiscard]] int64_t TotalEarned() const { return totalEarned; }
  [[nodiscard]] int64_t TotalSpent() const { return totalSpent; }

  /// A positive amount is earned from `flow`, a negative one spent on it.
  void Record(std::string_view flow, int amount);

 private:
  Accounts earned;
  Accounts spent;
  int64_t totalEarned = 0;  // coins
  int64_t totalSpent = 0;   // coins
};

}  // namespace critlets
