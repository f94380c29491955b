// The hat arena of the shop island: a wild Critlet waits there, once per level, for a duel in the
// arena. Wins count toward the next hat of a series, each hat needing more wins than the one before;
// once every hat is won, a win pays coins.
#pragma once

#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameNamespace.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace critlets {

class CameraFollow;
class Critlet;
class CritletConfig;

/// Open (the Critlet waits) → Fighting (`StartFight` with a live team) → `EndFight`: back to Open on
/// a loss, Done for this level on a win. The series state is stored: the hats won ("ActiveHat"), the
/// wins toward the next one ("HatWin") and the level of the last win ("CompleteLevel").
/// The bubbles: 0 the hat to win with its progress, 1 a hat was just won, 2 done for this level,
/// 3 every hat is won.
class HatArena final : public Component {
 public:
  static constexpr const char* TypeName = "HatArena";
  static constexpr int kHatBubble = 0;
  static constexpr int kWonBubble = 1;
  static constexpr int kDoneBubble = 2;
  static constexpr int kAllHatsBubble = 3;
  static void Declare(Fields<HatArena>& f);

  void Start() override;
  /// The waiting Critlet faces the player.
  void Update() override;

  [[nodiscard]] bool CanFight() const { return canFigth; }
  [[nodiscard]] bool IsFighting() const { return fighting; }
  [[nodiscard]] Critlet* GetEnemy() const;
  [[nodiscard]] int EnemyLevel() const { return enemyLevel; }
  [[nodiscard]] int NeedWin() const { return needWin; }
  [[nodiscard]] int CurrentWin() const { return currentWin; }
  /// Every hat of the series is won.
  [[nodiscard]] bool AllHatsWon() const;

  /// The player stands still in the arena building: a duel when one is available here.
  void StartFight();
  /// The arena's answer to a duel this hat arena started; any other duel's is ignored.
  void EndFight(bool win);
  /// Books a won duel: the Critlet goes, a win toward the hat (or the coins once every hat is won).
  void GetReward();
  /// Shows bubble `ID` and hides the others.
  void ActiveBubble(int ID);
  /// A random species' first form waits at the arena, at startLevel plus the wins toward the hat.
  void Spawn();
  /// The progress toward the hat on its icon.
  void Slider();

  int startWin = 3;                             // wins for the first hat
  int plusWin = 2;                              // more wins per hat already won
  int coins = 0;                                // coins per win once every hat is won
  int startLevel = 1;                           // the Critlet's level at the first win of a hat's series
  std::vector<Ref<GameObject>> bubbles;         // one shown at a time (see above)
  Ref<GameObject> levelBubble;                  // shows the Critlet's level
  std::vector<SpriteId> hatSprites;             // the hats in winning order: entry k is hat k + 1
  SpriteId allWonSprite;                        // on the icons once no hat is left to win
  std::vector<Ref<Image>> hatIcons;             // the hat to win; [1] shows the progress as its fill
  Ref<Text> levelText;                          // "lvl\n" + the Critlet's level
  std::vector<AssetRef<CritletConfig>> critletConfigs;  // the species, Config.critletConfigs
  Ref<Critlet> enemy;                           // the waiting Critlet
  Ref<CameraFollow> cameraFollow;               // the field camera's follower during a duel
  Ref<Transform> player;                        // the player
  int currentWin = 0;                           // wins toward the hat
  int needWin = 0;                              // wins the hat needs
  int level = 0;                                // the level of the last win here
  int enemyLevel = 0;                           // the Critlet's level
  bool canFigth = false;                        // a duel is available at this level
  int hatID = 0;                                // hats won here; the next hat's index in hatSprites

 private:
  Routine StartFightCor();
  Routine CameraForward();
  Routine CameraBack(bool win);

  bool fighting = false;                        // a duel of this hat arena runs
};

}  // namespace critlets
