// How the bot plays the shop island, from what the screen shows: it takes the move-to-island button
// once a scene when it shows, collects the farm's coins and sometimes buys a farm upgrade, buys a skin
// when it has coins to spare, fights the hat arena when a Critlet waits there, and walks back through
// the map building.
#pragma once

#include <functional>
#include <random>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"

namespace engine {
class Button;
class Object;
}  // namespace engine

namespace critlets {
class UIManager;
}

namespace app {

struct ShopIslandStats {
  int shopVisits = 0;    // trips to the shop island
  int farmCoins = 0;     // coins the farm's bursts held when the bot collected them
  int farmUpgrades = 0;  // farm upgrades bought
  int skinsBought = 0;   // skins bought with coins
  int skinsOwned = 0;    // skins the player can wear (the free one included), at the last look
  int hatsWon = 0;       // hats the hat arena gave
  int hatDuels = 0;      // hat arena duels started
  int rides = 0;         // bike rides begun
};

class ShopIslandPlay {
 public:
  using Tapper = std::function<bool(engine::Button& button, const std::string& why)>;
  using Sayer = std::function<void(const std::string& line)>;

  /// A stop on the island: where to stand still and what it is.
  struct Stop {
    glm::vec3 point{0.0f};
    engine::Ref<engine::Object> thing;
    std::string what;
  };

  ShopIslandPlay(unsigned seed, Tapper tap, Sayer say);

  /// Notes what the last frame showed: arrivals, the farm panel, the shops, the hat arena's bubbles.
  void Observe(double now);
  /// Answers the island's screens (the shops, the farm panel) and the ride screen a ride point opened
  /// (the ride's video is watched); true while one is in hand.
  [[nodiscard]] bool AnswerScreens();
  /// With the field free and the team fit: the move-to-island button once a scene. `spare` is what
  /// purchases on the island must leave (the next zone or upgrade back on the chain). True when tapped.
  [[nodiscard]] bool Visit(bool fit, int spare);
  [[nodiscard]] bool OnIsland() const;
  /// The next building to stand in; the map building once everything planned is done.
  [[nodiscard]] bool NextStop(Stop& stop) const;
  /// The scene's ride point when it stands open and this scene has not offered a ride yet.
  [[nodiscard]] bool RidePoint(Stop& stop) const;
  [[nodiscard]] ShopIslandStats Stats() const;

 private:
  enum class Step { Farm, Skins, Arena, Map };
  bool Draw(double chance);
  void Plan();
  void Done(const std::string& why);
  bool AnswerSkins();
  bool AnswerFarm();
  bool AnswerRide();

  std::mt19937 random;
  Tapper tap;
  Sayer say;
  ShopIslandStats stats;
  double now = 0;
  engine::Ref<critlets::UIManager> seenHud;  // a new HUD is a new scene
  bool visitedHere = false;      // the island was visited in this scene
  int spare = 0;                 // coins this visit's purchases leave
  bool onIsland = false;         // on the island at the last look
  std::vector<Step> plan;        // what is left to do on this visit, first first
  double stepSince = 0;          // when the current step began: a step that leads nowhere is dropped
  bool stepOpened = false;       // the current step's screen or duel showed
  bool boughtHere = false;       // this visit's skin or upgrade purchase is done
  int farmShows = 0;             // coins the farm's bubble showed on arrival
  bool duelSeen = false;         // the hat arena's duel was running at the last look
  bool wonBubble = false;        // the hat arena's "new hat" bubble showed at the last look
  bool riding = false;           // a ride ran at the last look
  int rideTries = 0;             // ride videos asked for on the open ride screen
  bool rideOffered = false;      // this scene's ride screen has shown
};

}  // namespace app
