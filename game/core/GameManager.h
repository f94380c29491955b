// Coordinates one level scene: device settings, level and difficulty, island progress, fight
// pairing, coin bursts, what follows a defeat and the finish of a level.
#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Ref.h"
#include "game/core/Singleton.h"
#include "game/world/CoinLedger.h"

namespace critlets {

class Character;
class Chest;
class Critlet;
class Enemy;
class EnemySpawn;
class StatlogEvents;

class GameManager final : public Singleton<GameManager> {
 public:
  static constexpr const char* TypeName = "GameManager";
  static void Declare(Fields<GameManager>& f);

  /// Start-up: device settings, level and difficulty, the player, the zone count and the save file.
  /// Replaces the singleton registration: the first lookup registers it.
  void Awake() override;
  void Start() override;

  [[nodiscard]] Character* GetCharacter() const;
  [[nodiscard]] EnemySpawn* GetEnemySpawn() const;
  [[nodiscard]] bool Fight() const { return fight; }
  /// Islands opened in this scene as a percentage of its zones; level 1 always reports 100.
  [[nodiscard]] int GetProgress() const;
  /// Continues in this stage; they move into the running total.
  int GetContinueTimes();
  [[nodiscard]] int GetAllContinue() const { return continueTimesInStage + continueTimesAll; }
  [[nodiscard]] const std::vector<Template>& GetEnemyTemplate() const { return enemyTemplates; }
  [[nodiscard]] int GetCoinsForCritlet() const;

  void Fight(bool active) { fight = active; }
  void CoinsX2(bool active) { coinsX2 = active; }
  /// The first movement in the scene starts the level.
  void StartLevel();
  /// The level's spawn and coach flags are cleared, in one transaction with what `storeNext` stores
  /// (the next-level routine: the new level, difficulty and scene); then the save file goes and the
  /// level is reported as won.
  void FinishLevel(const std::function<void()>& storeNext = {});
  void RestartLevel();
  void DeleteData();
  /// A fight with the enemies of a spawn begins.
  void StartFight(std::vector<Ref<Enemy>> fightEnemys, EnemySpawn* fightSpawn);
  /// Pairs every enemy with a team Critlet and every Critlet with an enemy.
  void StartFight();
  /// The roster's live team after it (re)spawned.
  void GetCritlets(const std::vector<Ref<Critlet>>& teamCritlets);
  void RestartFight(Enemy* enemy);
  void RestartFight(Critlet* critlet);
  void RestartFight();
  void AttackEnd();
  /// After the revive video: the team comes back and may engage again.
  void Continue();
  /// The revive declined: coins are lost and the level restarts.
  void LoseRes();
  /// A coin burst of `count` coins (0: a wild enemy's pay at `burstLevel`), booked under `flow`.
  void CreateCoinsSpawner(const glm::vec3& pos, int burstLevel, int count, std::string_view flow = coinflow::kOther);
  void IslandsProgress(const glm::vec3& pos, bool withConfetti);
  void SpawnCoinsForCritlet();
  void SpawnCoinsForInter();

  // Treasure chest. A chest is due (chestOpen) once AdsTimer's cooldown has run out.
  /// After a won wild fight: an unopened chest goes; a due chest is placed near the fight when the
  /// device is online, and the next cooldown starts either way. An opened chest is left alone.
  void CreateChest();
  /// The popup was declined: the chest shrinks away.
  void HideChest();
  /// The popup's video paid out: the chest's coins fly to the player.
  void SpawnChestCoins();
  [[nodiscard]] int GetChestCoins() const { return chestCoins; }
  [[nodiscard]] bool IsChestOpened() const { return chestOpen; }
  [[nodiscard]] Chest* GetChest() const;

  bool isLevelStarted = false;             // the player has moved in this scene
  std::string catchText;                   // label of the fight-or-catch button
  int level = 0;                           // level number; 0 in the scene means the stored one
  int difficult = 0;                       // difficulty 1..18; 0 in the scene means the stored one
  bool chestOpen = false;                  // a chest may be offered
  Template coinsSpawnerTemplate;           // coin burst
  Template chestTemplate;                  // treasure chest
  std::vector<Template> enemyTemplates;    // generic enemies that spawns draw from
  Template openIslandFX;                   // island-opening effect
  bool openAllCritlets = false;            // test switch: the collection treats every species as owned
  Ref<Character> character;                // the player
  std::vector<Ref<Enemy>> enemys;          // enemies of the fight in progress
  std::vector<Ref<Critlet>> critlets;      // team Critlets in the fight in progress
  Ref<EnemySpawn> enemySpawn;              // spawn of the last engaged fight, kept after it ends
  Ref<StatlogEvents> statlogEvents;        // analytics sender on this object
  bool fight = false;                      // the player chose to fight the catchable spawn
  bool attack = false;                     // a fight is in progress
  bool coinsX2 = false;                    // doubled-coins bonus running
  Ref<Chest> chest;                        // the chest in the field, if any
  int chestCoins = 0;                      // coins in the chest
  glm::vec3 chestSpawnPos{0.0f};           // where the chest stands
  int continueTimesInStage = 0;            // continues since the stage counter was last read
  int continueTimesAll = 0;                // continues from earlier reads
  int progress = 0;                        // islands opened in this scene
  int islandsCount = 0;                    // unlocking zones at scene start

 private:
  Routine LoseResCor();
  /// A cooldown that ran out in an earlier scene makes a chest due here too.
  Routine CheckChestTimer();
};

}  // namespace critlets
