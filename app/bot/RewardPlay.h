// How the bot plays the timed rewards: the doubled-coins and boost offers, treasure chests, the shop's
// daily gifts and rare Critlets. It decides by its own seeded draws, as a person would sometimes take
// an offer and sometimes not, and only through what the screen shows.
#pragma once

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace critlets {
class UIManager;
}

namespace app {

struct RewardStats {
  int chestsOpened = 0;   // chests the bot walked into (their popup opened)
  int giftsClaimed = 0;   // daily gifts claimed
  int bonusesTaken = 0;   // doubled-coins and boost videos that paid out
};

class RewardPlay {
 public:
  /// Taps a button as the bot does (spaced like a person's); false when it is too soon.
  using Tapper = std::function<bool(engine::Button& button, const std::string& why)>;
  using Sayer = std::function<void(const std::string& line)>;

  RewardPlay(unsigned seed, Tapper tap, Sayer say);

  /// Notes what the last frame showed: offers appearing, countdowns starting, popups opening.
  void Observe(double now);
  /// Answers the rewards' screens (chest popup, shop, a boost offer it chose to take); true when it
  /// has one of them in hand, so the bot's general rule of closing screens waits.
  [[nodiscard]] bool AnswerScreens();
  /// With the field free: a ready daily gift, an offer the bot wants. True when it tapped one.
  [[nodiscard]] bool TakeOffers();
  [[nodiscard]] const RewardStats& Stats() const { return stats; }

 private:
  bool Draw(double chance);
  bool TapFirstUnder(const std::vector<engine::Button*>& pressable, const std::string& path, const std::string& why);
  bool AnswerChest(const std::vector<engine::Button*>& pressable);
  bool AnswerShop();

  std::mt19937 random;
  Tapper tap;
  Sayer say;
  RewardStats stats;
  double now = 0;
  engine::Ref<critlets::UIManager> seenHud;  // the scene's HUD at the last look: a new one is a new scene
  double sceneSince = 0;          // when the current scene's HUD was first seen

  bool offerShown = false;      // the doubled-coins offer was on the HUD last frame
  bool wantOffer = false;       // the bot chose to take the offer on show
  bool offerAsked = false;      // its video was asked for; the countdown says it paid
  bool countdownShown = false;  // the bonus countdown was on the HUD last frame
  bool boostShown = false;      // the boost widget was on the HUD last frame
  bool wantBoost = false;       // ... and the bot chose to take it
  bool boostAsked = false;      // the boost video was asked for on the open boost screen
  double boostAskedAt = 0;      // when
  bool boostOpen = false;       // the boost screen was open last frame
  bool chestOpen = false;       // the chest popup was open last frame
  bool watchChest = false;      // ... and the bot chose its video
  int chestTries = 0;           // videos asked for on this popup
  bool shopOpen = false;        // the shop was open last frame
  bool lookedAtCritlets = false;  // this visit to the shop has looked at the rare Critlets
};

}  // namespace app
