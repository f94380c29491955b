/*
 * Runs a level scene from its start-up to its finish, with fights, coin bursts and the treasure
 * chest in between. A fight begins when a spawn hands over its enemies; StartFight pairs them with
 * the team, and the RestartFight overloads drop a participant and pair again until one side is
 * empty. The lists `enemys` and `critlets`, the flag `attack` and the reference `enemySpawn` carry
 * the fight between these calls. A defeat is followed by Continue, which revives the team, or by
 * LoseRes, which leads to RestartLevel. FinishLevel stores the next level before it deletes the
 * save file.
 */
#include "game/core/GameManager.h"

#include <algorithm>

#include "engine/content/SceneManager.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/settings/SettingsStore.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/StatlogEvents.h"
#include "game/core/AdsConfig.h"
#include "game/core/Config.h"
#include "game/core/SaveManager.h"
#include "game/core/SaveSystem.h"
#include "game/core/StoredKeys.h"
#include "game/creatures/Critlet.h"
#include "game/creatures/CritletManager.h"
#include "game/creatures/CritletSpawn.h"
#include "game/creatures/Enemy.h"
#include "game/creatures/EnemySpawn.h"
#include "game/rewards/Chest.h"
#include "game/ui/AdsTimer.h"
#include "game/ui/UIManager.h"
#include "game/world/Character.h"
#include "game/world/CoinMath.h"
#include "game/world/CoinsSpawner.h"
#include "game/world/UnlockingResource.h"
#include "game/world/UnlockingZone.h"

namespace critlets {

namespace {
constexpr int kMaxDifficulty = 18;
constexpr int kLowMemoryMB = 2000;     // below this the light casts no shadows
constexpr float kChestCheckDelay = 0.1f;  // seconds after the start before a due chest is looked for
/// A stored count that starts at 1: missing or 0 reads 1 (the rule), a negative one (tampered) too, said once.
int StoredAtLeastOne(const SettingsStore& settings, const char* key) {
  const int stored = settings.GetInt(key);
  if (stored < 0) {
    Log::WarningOnce(std::string("stored-below-one:") + key, "GAME",
                     std::string("[GameManager] stored \"") + key + "\" is " + std::to_string(stored) + "; read as 1");
  }
  return std::max(1, stored);
}

}  // namespace

void GameManager::Declare(Fields<GameManager>& f) {
  f.Add("level", &GameManager::level);
  f.Add("difficult", &GameManager::difficult);
  f.Add("chestOpen", &GameManager::chestOpen);
  f.Add("coinsSpawnerTemplate", &GameManager::coinsSpawnerTemplate);
  f.Add("chestTemplate", &GameManager::chestTemplate);
  f.Add("enemyTemplates", &GameManager::enemyTemplates);
  f.Add("openIslandFX", &GameManager::openIslandFX);
  f.Add("openAllCritlets", &GameManager::openAllCritlets);
}

void GameManager::Awake() {
  Application::SetScreenSleepNever(true);
  Application::SetTargetFrameRate(60);
  if (Application::SystemMemoryMB() < kLowMemoryMB) {
    if (Light* light = FindObjectOfType<Light>()) light->shadows = LightShadows::None;
  }
  SettingsStore& settings = SettingsStore::Current();
  if (level == 0) level = StoredAtLeastOne(settings, keys::kLevel);
  if (difficult == 0) difficult = StoredAtLeastOne(settings, keys::kDifficult);
  // Applies to both sources, the scene's own value and the stored one: a difficulty of 25 becomes
  // 18.
  difficult = std::min(difficult, kMaxDifficulty);
  if (GameObject* player = GameObject::FindWithTag("Player")) character = player->GetComponent<Character>();
  islandsCount = static_cast<int>(FindObjectsOfType<UnlockingZone>(true).size());
  statlogEvents = GetComponent<StatlogEvents>();
  // A scene without price slots (the start scene) keeps no save file: a keeper made there would
  // overwrite the stored level's costs with none when the player quits on the loading screen. The
  // layout-editing scene shows the prices its content sets, never a player's.
  const bool editing = SceneManager::ActiveSceneName() == UnlockingZone::kSetupSceneName;
  if (!editing && FindObjectOfType<UnlockingResource>(true)) SaveManager::Instance().StartData();
}

void GameManager::Start() {
  catchText = "Catch";
  StartRoutine(CheckChestTimer());
}

Routine GameManager::CheckChestTimer() {
  co_await Seconds(kChestCheckDelay);
  // Looks once and only raises the flag: a chest that the scene's content marks as due stays due.
  // CreateChest is what lowers it again.
  if (AdsTimer::Instance().ChestTime() <= 0) chestOpen = true;
}

Character* GameManager::GetCharacter() const { return character.Get(); }
EnemySpawn* GameManager::GetEnemySpawn() const { return enemySpawn.Get(); }

int GameManager::GetProgress() const {
  if (level == 1) return 100;
  // A scene without zones has nothing left to open: count it as complete.
  if (islandsCount == 0) return 100;
  // Divides as float, since integers would give 0 until every zone is open. The cast then cuts off
  // the fraction: 2 of 3 zones give 66.
  return static_cast<int>(static_cast<float>(progress) / static_cast<float>(islandsCount) * 100.0f);
}

// Reading empties the stage counter, so a second call returns 0. With 2 in the stage and 3 from
// before, it returns 2 and leaves 0 and 5; GetAllContinue gives 5 before and after.
int GameManager::GetContinueTimes() {
  const int inStage = continueTimesInStage;
  continueTimesAll += inStage;
  continueTimesInStage = 0;
  return inStage;
}

int GameManager::GetCoinsForCritlet() const {
  const EnemySpawn* spawn = enemySpawn.Get();
  const CritletSpawn* critletSpawn = spawn ? spawn->GetComponent<CritletSpawn>() : nullptr;
  // 300 is the pay when no fight was engaged yet or the spawn has no CritletSpawn beside it.
  return critletSpawn ? critletSpawn->coins : 300;
}

void GameManager::StartLevel() {
  isLevelStarted = true;
  if (StatlogEvents* statlog = statlogEvents.Get()) statlog->StartLevel(level);
}

void GameManager::FinishLevel(const std::function<void()>& storeNext) {
  SettingsStore& settings = SettingsStore::Current();
  // If these were stored one by one, a kill in between could start the next level with the flags
  // of this one.
  settings.Transaction([&] {
    if (storeNext) storeNext();
    for (int spawner = 0; spawner <= 2; ++spawner) settings.SetInt(keys::SpawnEnemyCritlet(spawner), 0);
    settings.SetInt(keys::kCoachDead, 0);
  });
  // After the stored level moved on: a kill in between leaves a file that the next level sees is not its own.
  DeleteData();
  if (StatlogEvents* statlog = statlogEvents.Get()) statlog->FinishLevel(level, "win", level == 1 ? 100 : GetProgress());
  // Reported won: a pause or quit before the next scene must not report it again as closed.
  isLevelStarted = false;
}

void GameManager::RestartLevel() {
  // Gives back the hold that LoseResCor took with the same owner; without it the player would stay
  // held after the restart.
  UIManager::Instance().ReleasePlayer(*this);
  if (Character* player = character.Get()) {
    player->MoveToStart();
    player->MovePlayer();
  }
  if (StatlogEvents* statlog = statlogEvents.Get()) {
    // The lost run is closed before a new one is reported as started. `progress` isn't set back,
    // so islands opened before the defeat still count.
    statlog->FinishLevel(level, "lose", progress + 1);
    statlog->StartLevel(level);
  }
  CritletManager::Instance().ResetCritlets(true);
  UIManager::Instance().ReviveScreenActive(false);
}

void GameManager::DeleteData() {
  // Without its component no later pause or quit in this scene writes the file again.
  if (SaveManager* save = SaveManager::Find()) Destroy(save->GetGameObject());
  SaveSystem::DeleteFile();
}

void GameManager::StartFight(std::vector<Ref<Enemy>> fightEnemys, EnemySpawn* fightSpawn) {
  enemys = std::move(fightEnemys);
  enemySpawn = fightSpawn;
  // Has to be set before the call below, which returns at once while `attack` is false.
  attack = true;
  if (Character* player = character.Get()) player->NavMeshPriority(true);
  StartFight();
}

void GameManager::StartFight() {
  // GetCritlets calls this after each team spawn, in a fight or not. After a lost fight `enemys`
  // still holds its entries, and without this test a respawned team would be paired with them.
  if (!attack) return;
  // With one side empty there is nobody to draw a partner from, so the spawn is told that the
  // fight is over.
  if (enemys.empty() || critlets.empty()) {
    if (EnemySpawn* spawn = enemySpawn.Get()) spawn->EndFight();
    return;
  }
  const int enemyCount = static_cast<int>(enemys.size());
  const int critletCount = static_cast<int>(critlets.size());
  auto pair = [](const Ref<Critlet>& critlet, const Ref<Enemy>& enemy, bool critletFirst) {
    Critlet* c = critlet.Get();
    Enemy* e = enemy.Get();
    // Both get a target or neither does: a participant that is gone leaves its partner's target as
    // it was.
    if (!c || !e) return;
    if (critletFirst) {
      c->Target(&e->GetTransform(), true);
      e->Target(&c->GetTransform());
    } else {
      e->Target(&c->GetTransform());
      c->Target(&e->GetTransform(), true);
    }
  };
  // Later assignments win, so every participant ends up with a target.
  for (int i = 0; i < std::max(enemyCount, critletCount); ++i) {
    const auto at = [](int index) { return static_cast<std::size_t>(index); };
    // Equal places are paired first, then the longer side's surplus draws partners at random. With
    // 3 enemies and 2 Critlets, enemies 0 and 1 get Critlets 0 and 1; if enemy 2 draws Critlet 0,
    // that Critlet turns to enemy 2 while enemy 0 keeps attacking it.
    if (i < enemyCount && i < critletCount) {
      pair(critlets[at(i)], enemys[at(i)], true);
    } else if (i < enemyCount) {
      // The drawn number is used directly as an index, so it must stay below `critletCount`.
      const int b = Random::Range(0, critletCount);
      pair(critlets[at(b)], enemys[at(i)], true);
    } else {
      const int a = Random::Range(0, enemyCount);
      pair(critlets[at(i)], enemys[at(a)], false);
    }
  }
}

// Takes the team in and returns nothing. Critlets already gone are left out; during a fight the
// new team is paired at once, otherwise just the list is replaced.
void GameManager::GetCritlets(const std::vector<Ref<Critlet>>& teamCritlets) {
  critlets.clear();
  for (const Ref<Critlet>& critlet : teamCritlets) {
    if (critlet.Get()) critlets.push_back(critlet);
  }
  StartFight();
}

void GameManager::RestartFight(Enemy* enemy) {
  // Removed ones go too, so neither list ever names an enemy that is gone.
  std::erase_if(enemys, [enemy](const Ref<Enemy>& e) { return e.Get() == enemy || !e.Get(); });
  EnemySpawn* spawn = enemySpawn.Get();
  // The spawn gets the shortened list before the next pairing, so both hold the same enemies.
  if (spawn) spawn->SetEnemys(enemys);
  if (!enemys.empty()) {
    StartFight();
    return;
  }
  // No enemy is left, so the fight is won. This is the one path here that places a chest; losing
  // the last Critlet ends the fight without one.
  AttackEnd();
  CreateChest();
  if (spawn) spawn->EndFight();
}

void GameManager::RestartFight(Critlet* critlet) {
  std::erase_if(critlets, [critlet](const Ref<Critlet>& c) { return c.Get() == critlet; });
  if (!critlets.empty()) {
    StartFight();
    return;
  }
  // The team is beaten. `enemys` keeps its entries, and `enemySpawn` stays set so that Continue
  // can restart the fight there.
  AttackEnd();
  if (EnemySpawn* spawn = enemySpawn.Get()) spawn->EndFight();
}

void GameManager::RestartFight() {
  if (EnemySpawn* spawn = enemySpawn.Get()) spawn->RestartFight();
}

// Undoes what starting a fight set, the flag and the player's priority. `enemySpawn` is kept on
// purpose: the chest's place and the pay for a Critlet are read from it after the fight.
void GameManager::AttackEnd() {
  attack = false;
  if (Character* player = character.Get()) player->NavMeshPriority(false);
}

void GameManager::Continue() {
  CritletManager::Instance().ResetCritlets(true);
  UIManager::Instance().ReviveScreenActive(false);
  if (Character* player = character.Get()) player->MovePlayer();
  if (EnemySpawn* spawn = enemySpawn.Get()) spawn->RestartFight();
  // Counts for the stage until GetContinueTimes moves it into the running total.
  ++continueTimesInStage;
}

void GameManager::LoseRes() { StartRoutine(LoseResCor()); }

Routine GameManager::LoseResCor() {
  // Used only before the wait. RestartLevel asks the reference again, as the player object could
  // be gone two seconds later.
  Character* player = character.Get();
  UIManager::Instance().HoldPlayer(*this);
  if (player) {
    GameObject* burst = Instantiate(coinsSpawnerTemplate, player->GetTransform().GetPosition(), glm::quat(1, 0, 0, 0));
    if (CoinsSpawner* spawner = burst ? burst->GetComponent<CoinsSpawner>() : nullptr) spawner->LoseRes();
  }
  // The hold lasts through this wait and ends in RestartLevel, which follows even when there was
  // no player or no burst.
  co_await Seconds(2.0f);
  RestartLevel();
}

void GameManager::CreateCoinsSpawner(const glm::vec3& pos, int burstLevel, int count, std::string_view flow) {
  GameObject* burst = Instantiate(coinsSpawnerTemplate, pos + glm::vec3(0, 1, 0), glm::quat(1, 0, 0, 0));
  CoinsSpawner* spawner = burst ? burst->GetComponent<CoinsSpawner>() : nullptr;
  if (!spawner) {
    Log::WarningOnce("gm-burst", "GAME", "[GameManager] coinsSpawnerTemplate has no CoinsSpawner; no coins paid");
    return;
  }
  // 0 is a marker for "work out the pay", not an empty burst. With startCoins 10,
  // plusCoinsForLevel 5 and burstLevel 3 the pay is 25, or maxCoins if that is lower. A count
  // given by the caller is not capped.
  if (count == 0) {
    const Config& config = Config::Instance();
    count = std::min(CoinMath::Add(config.startCoins, CoinMath::Times(burstLevel, config.plusCoinsForLevel)), config.maxCoins);
  }
  // Doubling comes after the cap, so a doubled pay may exceed maxCoins. For 25 coins it passes 50,
  // with 25 as the last argument for the added part; without the bonus that argument is 0.
  spawner->Spawn(coinsX2 ? CoinMath::Times(count, 2) : count, flow, coinsX2 ? count : 0);
}

void GameManager::IslandsProgress(const glm::vec3& pos, bool withConfetti) {
  // Counted ahead of the early returns, so GetProgress is right even when no effect is shown.
  ++progress;
  if (!Config::Instance().confetti || !withConfetti) return;
  const GameObject* effect = openIslandFX.Get();
  if (!effect) return;
  Destroy(Instantiate(*effect, pos, effect->GetTransform().GetRotation()), 3.0f);
}

void GameManager::SpawnCoinsForCritlet() {
  const EnemySpawn* spawn = enemySpawn.Get();
  // The spawn is still known after its fight; before any fight the coins appear at a place the
  // team manager picks.
  const glm::vec3 at = spawn ? spawn->GetTransform().GetPosition() : CritletManager::Instance().FindCritletForCoins();
  CreateCoinsSpawner(at, 1, GetCoinsForCritlet(), coinflow::kDuplicates);
}

void GameManager::SpawnCoinsForInter() {
  CreateCoinsSpawner(CritletManager::Instance().FindCritletForCoins(), 1, AdsConfig::Instance().breakReward,
                     coinflow::kAdBreak);
}

Chest* GameManager::GetChest() const { return chest.Get(); }

void GameManager::CreateChest() {
  if (Chest* current = chest.Get()) {
    // Returns before `chestOpen` is touched, so a chest that is due stays due for a later won
    // fight.
    if (current->Activated()) return;  // an opened chest is never replaced
    Destroy(current->GetGameObject());
    // Cleared at once: the returns below may leave without a new chest, and GetChest must not hand
    // out the one being destroyed.
    chest = nullptr;
  }
  if (!chestOpen) return;
  chestOpen = false;
  AdsTimer::Instance().StartChestTimer();
  // No connection, no video to pay the chest with: this chest is skipped.
  if (!AdsManager::Instance().GetConnectionIsAvailable()) return;
  const AdsConfig& ads = AdsConfig::Instance();
  // The draw rises with difficulty: 50 drawn at difficulty 3 with plusCoinsForLevel 10 makes 80
  // coins.
  chestCoins = Random::Range(ads.chestMinCoins, ads.chestMaxCoins) + ads.plusCoinsForLevel * difficult;
  glm::vec3 base(0.0f);
  if (const EnemySpawn* spawn = enemySpawn.Get()) {
    base = spawn->GetTransform().GetPosition();
  } else if (const Character* player = character.Get()) {
    base = player->GetTransform().GetPosition();
  }
  const glm::vec3 u = Random::InsideUnitSphere();
  const float r = Random::Range(0.0f, Config::Instance().critletRadius);
  // The sphere's y is dropped and the base height kept, so the chest moves sideways only and by no
  // more than critletRadius. With u.x 0.6 and r 2, x shifts by 1.2.
  chestSpawnPos = glm::vec3(base.x + u.x * r, base.y, base.z + u.z * r);
  const GameObject* original = chestTemplate.Get();
  if (!original) {
    Log::WarningOnce("gm-chest", "GAME", "[GameManager] chestTemplate is not set; no chest is placed");
    return;
  }
  GameObject& made = Instantiate(*original, chestSpawnPos, original->GetTransform().GetRotation());
  chest = made.GetComponent<Chest>();
}

void GameManager::HideChest() {
  // With no chest in the field the reference is empty and the call does nothing; SpawnChestCoins
  // works the same way.
  if (Chest* current = chest.Get()) current->HideChest();
}

void GameManager::SpawnChestCoins() {
  if (Chest* current = chest.Get()) current->SpawnCoins();
}

}  // namespace critlets
