// A player stand-in for headless runs: it walks with the joystick, taps the buttons that show and
// decides from what is on screen (creatures, zones, portals, the HUD). It never moves the player or
// writes game state itself.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/bot/DuelPlay.h"
#include "app/bot/FightWatch.h"
#include "app/bot/TeamPlanner.h"
#include "app/bot/RewardPlay.h"
#include "app/bot/ShopIslandPlay.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Engine;
class GameObject;
class Object;
}  // namespace engine

namespace critlets {
class ReviveScreen;
class UIManager;
}

namespace app {

class IslandRoutes;

struct BotOptions {
  bool declineRevive = false;  // answer the revive offer with the coin loss instead of the video
  unsigned seed = 1;           // the bot's own choices (offers, chests): the run's seed
};

/// A stretch with nothing to do at least this long counts as idle time (seconds).
inline constexpr double kIdleGap = 15;

struct BotStats {
  int fightsWon = 0;
  int fightsLost = 0;
  int caught = 0;    // Critlets caught: the first one and wild ones
  int adsShown = 0;  // full-screen adverts that came on screen
  int interstitials = 0;   // of them, interstitials
  int idleGaps = 0;        // stretches of kIdleGap seconds or more in the field with nothing to do
  double idleSeconds = 0;  // their total length
  int rewardedShown = 0;   // full-screen adverts that were rewarded videos
  int revivesWatched = 0;  // revive videos asked for from the revive screen
  int restarts = 0;        // revive offers answered with the coin loss and a restart
  FightFindings findings;  // what the watch found amiss
  RewardStats rewards;     // chests, gifts and bonuses
  DuelStats duels;         // coach duels won and lost
  int rateUs = -1;                  // stars given to the rate-us prompt; 0 closed it; -1 never asked
  bool upgradeTutorial = false;     // upgraded where the tutorial's hand pointed
  bool collectionTutorial = false;  // went into the collection from its tip
  bool followedPath = false;        // went for a wild Critlet because the path bar showed it next
  ShopIslandStats shopIsland;  // visits, the farm, skins and hats
};

class Bot {
 public:
  Bot(engine::Engine& engine, BotOptions options, std::ostream& log);
  ~Bot();
  Bot(const Bot&) = delete;
  Bot& operator=(const Bot&) = delete;

  /// Looks at the last frame and feeds this frame's input.
  void BeforeFrame();
  [[nodiscard]] BotStats Stats() const;
  [[nodiscard]] const TeamStats& Team() const { return team.Stats(); }
  /// One progress line, stamped with the simulated time.
  void Say(const std::string& line);

 private:
  enum class Goal { None, FirstCritlet, Portal, Chest, Heal, Coach, Catchable, Group, Zone, Shop, Ride, Wait };
  struct Target {
    Goal goal = Goal::None;
    glm::vec3 point{0.0f};
    float arrive = 1;               // close enough, in units
    engine::Ref<engine::Object> thing;
    std::string what;               // for the log
  };

  void Observe();
  void Think();
  bool AnswerScreens();
  bool AnswerRevive(const critlets::ReviveScreen& revive);
  /// The rate-us prompt and the tutorials; true when one of them is up.
  bool AnswerGuides(critlets::UIManager& hud);
  bool AnswerRateUs(const engine::GameObject& prompt);
  /// The path bar shows a wild Critlet to catch as the step reached.
  [[nodiscard]] static bool PathPointsToCritlet();
  [[nodiscard]] Target Choose(const IslandRoutes& routes);
  void Steer(const IslandRoutes& routes);
  void Walk(glm::vec2 direction);
  void Stop();
  bool Tap(engine::Button& button, const std::string& why);
  bool TapAt(glm::vec2 point, const std::string& why);
  [[nodiscard]] double Now() const;
  [[nodiscard]] float TeamHealth(int* members) const;
  [[nodiscard]] bool Blocked(const engine::Object* thing) const;
  /// What the cheapest zone still to pay within reach costs; 0 when none is left.
  [[nodiscard]] int NextZoneCost() const;
  /// Coins the upgrades must leave: that zone's price when it is the cheaper purchase.
  [[nodiscard]] int ZoneReserve() const;
  /// The cheaper purchase is an upgrade: coins are saved for it rather than paid into zones.
  [[nodiscard]] bool SavingForUpgrade(int coins) const;
  /// Times the stretches in the field with nothing to do: no fight, screen, advert or duel, and
  /// nothing worth walking to.
  void CountIdle(bool idle);

  engine::Engine& engine;
  BotOptions options;
  std::ostream& log;
  BotStats stats;
  FightWatch watch;
  TeamPlanner team;                // upgrades, videos, swaps and slots between fights
  RewardPlay rewards;

  DuelPlay duel;
  ShopIslandPlay shop;
  Target target;
  std::unique_ptr<IslandRoutes> openLand;  // the open islands at the last decision
  std::vector<glm::vec3> route;    // the walk to the target, worked out again each frame
  double nextThink = 0;
  double tapReadyAt = 0;           // taps are spaced like a person's
  bool releasePointer = false;     // a tap went down last frame
  glm::vec2 pointerAt{0.0f};
  glm::vec3 progressFrom{0.0f};    // stuck check: where the player was
  double progressSince = 0;
  double nudgeUntil = 0;           // walking sideways out of a corner
  int nudgeSide = 1;
  double arrivedAt = -1;           // standing at the target since
  int lastCoins = -1;              // zone payment: still paying?
  double coinsChangedAt = 0;
  std::map<const engine::Object*, double> blockedUntil;  // targets given up on for a while

  // What the last frames showed.
  int scene = -1;
  bool fighting = false;
  bool catchFight = false;
  engine::Ref<engine::Object> fightSpawn;
  engine::Ref<engine::Object> lostTo;   // the spawn of the last fight the team lost
  double countObjectsAt = -1;      // when to note the object count after a fight
  double walkedAt = -1000;         // the last frame the bot walked
  bool advertOnScreen = false;
  bool reviveShown = false;
  int videoTries = 0;              // revive videos asked for since the revive screen opened
  bool firstCaught = false;
  double idleSince = -1;           // the current stretch with nothing to do began; -1: busy
};

}  // namespace app
