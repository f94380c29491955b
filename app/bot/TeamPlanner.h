// What the bot does with its team between fights, through the screens a player uses: it closes the
// presentation screens, upgrades the team Critlet that is cheapest to upgrade when it can afford it,
// sometimes takes the upgrade video, opens a team slot when the collection offers one and swaps a
// stronger owned species into the team there.
#pragma once

#include <array>
#include <functional>
#include <string>

namespace engine {
class Button;
}

namespace critlets {
class CollectionMenu;
class CritletCell;
class CritletMenu;
class UIManager;
}  // namespace critlets

namespace app {

struct TeamStats {
  int upgrades = 0;       // levels bought, for coins or for a video
  int videoUpgrades = 0;  // of those, levels a video paid for
  int evolutions = 0;     // evolution screens seen
  int swaps = 0;          // species put into a team slot in the collection
  int slotVideos = 0;     // videos asked for to open a team slot
};

class TeamPlanner {
 public:
  /// A tap spaced like a person's; false when it is too soon after the last one.
  using Tap = std::function<bool(engine::Button& button, const std::string& why)>;
  using Say = std::function<void(const std::string& line)>;

  TeamPlanner(Tap tapButton, Say sayLine) : tap(std::move(tapButton)), say(std::move(sayLine)) { leftAt.fill(-1000); }

  /// Answers the upgrade screen, the collection or a presentation screen when one is up; true
  /// when one is (the bot attends to it). `reserve` gives the coins kept for a zone close by, asked
  /// only on the upgrade screen.
  bool AnswerScreens(double now, const std::function<int()>& reserve);
  /// Between fights: opens a team card's upgrade screen or the collection when there is something
  /// to do there; true when it tapped.
  bool Idle(double now, int reserve);
  [[nodiscard]] const TeamStats& Stats() const { return stats; }
  /// The lowest price last read on a team Critlet's upgrade screen; 0 before any was read.
  [[nodiscard]] int CheapestPrice() const;

 private:
  static constexpr int kSlots = 6;

  bool AnswerUpgrade(critlets::UIManager& hud, critlets::CritletMenu& menu, double now, int reserve);
  bool AnswerCollection(critlets::UIManager& hud, critlets::CollectionMenu& menu, double now);
  /// How strong a cell's Critlet reads: its level, more for a rarer section; -1000 when it shows none.
  [[nodiscard]] static int Strength(const critlets::CollectionMenu& menu, const critlets::CritletCell& cell);
  /// The slot whose known price is lowest among the cards that hint at an upgrade; -1 when none.
  [[nodiscard]] int CheapestHinted(const critlets::UIManager& hud, double now, bool& unknown) const;
  void CountUpgrade(bool byVideo);
  /// A card that shows another Critlet than when its price was read has an unknown price again.
  void ForgetChangedPrices(const critlets::UIManager& hud);

  Tap tap;
  Say say;
  TeamStats stats;
  std::array<int, kSlots> price{};        // last price read on each slot's upgrade screen, 0 unknown
  std::array<double, kSlots> leftAt{};    // when each slot's screen was last closed without a purchase
  std::array<std::string, kSlots> cardPicture;  // the picture on each card when its price was read
  int openedSlot = -1;                    // the card tapped last
  int pendingLevel = -1;                  // the level shown when an upgrade was bought, until it rises
  bool pendingVideo = false;              // that upgrade is a video's
  double pendingSince = 0;
  double lastVideoAt = -1000;             // the last upgrade video asked for
  double lastSlotVideoAt = -1000;         // the last slot video asked for
  double lastCollectionAt = 0;            // the last visit to the collection
  bool wantCollection = false;            // a new species waits to be swapped in
  bool evolutionShown = false;            // the evolution screen was up at the last look
  int swapTarget = -1;                    // the slot chosen for the species being swapped in
  int swapsThisVisit = 0;
  int scrollsThisVisit = 0;
  bool scannedFromTop = false;            // this visit has scrolled up to the top once
};

}  // namespace app
