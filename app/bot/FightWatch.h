// What a tester watches for frame by frame while the bot plays: two fights at once, a hit landing
// with no foe in reach, the team hurt while an advert covers the screen, a revive screen that
// stays up. Each finding is counted for the summary and said in the log.
#pragma once

#include <functional>
#include <utility>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class Object;
}

namespace critlets {
class Critlet;
class Enemy;
class EnemySpawn;
}

namespace services {
class LocalAdNetwork;
}

namespace app {

struct FightFindings {
  int overlappingFights = 0;  // times a second group started chasing while another fought
  int hitsOutOfReach = 0;     // HP lost with no foe within reach
  int hurtUnderAdvert = 0;    // team HP lost through a frame spent wholly under an advert
  int stuckRevives = 0;       // revive screens still up after kStuckAfter seconds
};

class FightWatch {
 public:
  static constexpr double kStuckAfter = 30;  // seconds a revive screen may stay before it counts as stuck
  static constexpr float kSlack = 0.25f;     // units past the hit reach a foe may have moved within the frame

  using Say = std::function<void(const std::string&)>;
  explicit FightWatch(Say sayLine) : say(std::move(sayLine)) {}

  /// Looks at the frame that just ran. `network` is the local ad network when there is one: what it
  /// shows is the truth the game's own flag is measured against.
  void Observe(double now, const services::LocalAdNetwork* network);
  [[nodiscard]] const FightFindings& Findings() const { return findings; }
  [[nodiscard]] bool AdvertShown() const { return advertNow; }

 private:
  void WatchHits(bool wholeFrameUnderAdvert);
  void WatchRevive(double now);

  /// Each one's HP at a look; a handful, so searched in order.
  using HpList = std::vector<std::pair<const engine::Object*, int>>;

  Say say;
  FightFindings findings;
  HpList enemyHp;                                  // each enemy's HP at the last look
  HpList critletHp;                                // each team Critlet's
  HpList hpNow;                                    // the look being taken
  std::vector<critlets::Critlet*> team;            // kept between looks, so a look allocates nothing
  std::vector<critlets::Enemy*> wild;
  std::vector<critlets::EnemySpawn*> spawns;
  std::vector<glm::vec3> wildBefore;
  std::vector<glm::vec3> wildPositions;            // where the enemies stood at the last look
  bool advertNow = false;        // a full-screen advert is displayed
  bool advertBefore = false;     // it was at the look before
  bool overlapping = false;      // two groups chase at the last look
  double reviveSince = -1;       // the revive screen shows since then
  bool reviveCounted = false;    // this showing was already counted as stuck
};

}  // namespace app
