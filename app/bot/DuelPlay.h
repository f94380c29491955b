// How the bot fights a duel in the arena, from what the screen shows: it sends its strongest Critlet
// (the highest level on the choice screen), taps the timing scale while the arrow stands over the zone
// with the highest multiplier, watches the league climb to its end and goes on.
#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"

namespace engine {
class Button;
class Object;
}  // namespace engine

namespace app {

struct DuelStats {
  int coachesBeaten = 0;  // coach duels won
  int coachesLost = 0;    // coach duels lost
};

class DuelPlay {
 public:
  using TapButton = std::function<bool(engine::Button&, const std::string&)>;
  using TapPoint = std::function<bool(glm::vec2, const std::string&)>;
  using Say = std::function<void(const std::string&)>;

  DuelPlay(TapButton tapButton, TapPoint tapPoint, Say say);

  /// Each frame: follows a duel from its start to its end and counts how it went, and answers its
  /// screens when `canAct` (not while an advert covers them). True while the arena holds the player:
  /// nothing else is played meanwhile.
  bool Play(double now, bool canAct);
  [[nodiscard]] const DuelStats& Stats() const { return stats; }

 private:
  bool Choose();
  bool Strike();
  bool League();

  TapButton tapButton;
  TapPoint tapPoint;
  Say say;
  DuelStats stats;
  bool inDuel = false;         // a duel was running at the last look
  bool againstCoach = false;   // ...and a coach had sent it
  bool climbSeen = false;      // the league table showed during it: the duel was won
  bool struck = false;         // tapped the timing scale in this turn
  double chosenAt = -1;        // when a Critlet was chosen on the choice screen
  double now = 0;
};

}  // namespace app
