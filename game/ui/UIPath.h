// The path bar of a level: one icon per step (islands to open, Critlets to catch, the boss coach)
// whose pictures change as the steps are reached and done.
#pragma once

#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"
#include "game/ui/PathType.h"

namespace engine {
class Image;
}

namespace critlets {

/// Steps are numbered from 1 in path order. Islands keep their numbers in chain order (the stage
/// numbers of the analytics): island N is the N-th Island step, wherever the Critlet steps fall.
class UIPath final : public Singleton<UIPath> {
 public:
  static constexpr const char* TypeName = "UIPath";
  static void Declare(Fields<UIPath>& f);

  static constexpr int kCurrent = 1;   // picture of a step reached
  static constexpr int kComplete = 2;  // picture of a step done

  /// Registered at the first lookup, not at set-up; the first island is current from the start.
  void Awake() override;

  [[nodiscard]] int StepCount() const { return static_cast<int>(pathTypes.size()); }
  /// The step carries the big mark (a Critlet caught, the boss beaten).
  [[nodiscard]] bool Marked(int iconID) const;
  /// Icon index of the number-th island, or -1 when the path has no such island.
  [[nodiscard]] int IslandIcon(int number) const;

  /// Island `number` is open: the island before it is done, this one and the steps on it are reached.
  void IslandOpen(int number);
  void IslandComplete(int number);
  /// The ID-th catchable Critlet of the level (its spawner number) is caught.
  void CritletCaught(int ID);
  /// The boss coach is beaten.
  void BossComplete();
  /// Shows picture `spriteID` of the step's kind; a marked step keeps its mark over "done".
  void ChangeSprite(int iconID, int spriteID);

  std::vector<PathType> pathTypes;     // the kind of each step, in path order
  std::vector<Ref<Image>> icons;       // the icon of each step
  std::vector<SpriteId> islandSprites; // by picture: 1 current, 2 done (0 is the scene's own)
  std::vector<SpriteId> critletSprites;
  std::vector<SpriteId> bossSprites;
  SpriteId bigMark;                    // a Critlet caught, a boss beaten
  int lastOpened = 0;                  // number of the island opened last, 0 before any
  std::vector<bool> marks;             // per step: it carries the big mark

 private:
  void Mark(int iconID);
};

}  // namespace critlets
