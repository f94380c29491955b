// A frame of a real loop scene: busy (a team of six fighting four enemies, two coin bursts of 50 coins
// in flight, a zone being paid, the HUD counting) against idle (the same scene, the team standing by);
// and the busy frame with the field copied N times beside itself, for how the cost grows.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameRuntime.h"
#include "app/HeadlessRunner.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Objects.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/Config.h"
#include "game/core/CritletConfig.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/creatures/Critlet.h"
#include "game/creatures/CritletManager.h"
#include "game/creatures/Enemy.h"
#include "game/creatures/EnemySpawn.h"
#include "game/ui/UIManager.h"
#include "game/world/Character.h"
#include "game/world/CoinsSpawner.h"
#include "game/world/Island.h"
#include "game/world/UnlockingResource.h"
#include "game/world/UnlockingZone.h"

namespace {

using namespace critlets;
namespace fs = std::filesystem;

constexpr int kLoopScene = 3;
constexpr int kTeam = 6;
constexpr int kEnemies = 4;
constexpr int kBurstCoins = 50;
constexpr int kUnbeatable = 100000000;
// The dearest zone the content has at the highest difficulty: its payment batches are the largest
// a player meets.
constexpr int kZonePrice = 750;
// Copies of the field stand this far apart along x: further than the islands of a scene reach.
constexpr float kFieldSpacing = 400.0f;

/// The real game on a private data folder, in the first loop scene, with a stored team of six.
class LoopScene {
 public:
  LoopScene() {
    dataFolder = fs::temp_directory_path() / ("critlets-frame-bench-" + std::to_string(::getpid()));
    fs::remove_all(dataFolder);
    app::RuntimeOptions options;
    options.contentFolder = CRITLETS_CONTENT_DIR;
    options.dataFolder = dataFolder.string();
    options.offline = true;  // no adverts over the field
    runtime = std::make_unique<app::GameRuntime>(options);
    if (!runtime->Boot(std::cerr)) std::abort();
    SettingsStore& settings = runtime->GetSettings();
    for (int slot = 0; slot < kTeam; ++slot) {
      settings.SetInt(keys::CritletOpen(slot), 1);
      settings.SetInt(keys::CritletTeam(slot), slot + 1);
    }
    runtime->StartGame();
    SceneManager::LoadScene(kLoopScene);
    Steps(120);  // the scene loads, the team comes out, the groups appear
  }
  ~LoopScene() {
    runtime.reset();
    fs::remove_all(dataFolder);
  }

  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) runtime->GetEngine().Step();
  }
  void Step() { runtime->GetEngine().Step(); }

  /// Four unbeatable enemies round the player and an unbeatable team fighting them.
  void StartFight() {
    GameManager& game = GameManager::Instance();
    for (const auto& ref : CritletManager::Instance().GetCritlets()) {
      if (Critlet* critlet = ref.Get()) critlet->hp = critlet->fullHp = kUnbeatable;
    }
    const glm::vec3 centre = game.GetCharacter()->GetTransform().GetPosition();
    EnemySpawn& spawn = BenchSpawn(centre);
    std::vector<Ref<Enemy>> group = Enemies(centre);
    spawn.SetEnemys(group);
    spawn.fight = true;
    game.StartFight(group, &spawn);
  }

  /// Another busy field `copy` spacings along x: every island of the scene copied there, a team of six
  /// (the stored species) fighting four enemies where the player stands in the first field, and two
  /// coin bursts. The zone payment stays in the first field: it needs the player.
  void AddField(int copy) {
    const glm::vec3 offset(kFieldSpacing * static_cast<float>(copy), 0, 0);
    if (islands.empty()) {
      for (const auto& object : runtime->GetEngine().GetActiveScene().Objects()) {
        if (!object->IsDestroyed() && !object->GetTransform().GetParent() && object->GetComponent<Island>()) {
          islands.emplace_back(object.get());
        }
      }
    }
    for (const Ref<GameObject>& island : islands) {
      const Transform& t = island->GetTransform();
      Instantiate(*island, t.GetPosition() + offset, t.GetRotation());
    }
    const glm::vec3 centre = GameManager::Instance().GetCharacter()->GetTransform().GetPosition() + offset;
    BenchSpawn(centre);
    const std::vector<Ref<Enemy>> group = Enemies(centre);
    const auto& species = Config::Instance().critletConfigs;
    for (int slot = 0; slot < kTeam; ++slot) {
      const CritletConfig* config = species[static_cast<std::size_t>(slot)].Get();
      const glm::vec3 at = centre + glm::vec3(static_cast<float>(slot % 3) - 1.0f, 0, slot < 3 ? 1.0f : -1.0f);
      GameObject* copyObject = Instantiate(config->evolutions[0], at, glm::quat(1, 0, 0, 0));
      Critlet* critlet = copyObject->GetComponent<Critlet>();
      critlet->SetCritletInfo(slot);
      critlet->Upgrade(false);
      critlet->hp = critlet->fullHp = kUnbeatable;
      Enemy* enemy = group[static_cast<std::size_t>(slot % kEnemies)].Get();
      critlet->Target(&enemy->GetTransform(), true);
      if (slot < kEnemies) enemy->Target(&critlet->GetTransform());
    }
    fieldCentres.push_back(centre);
  }

  /// A zone at the player's feet being paid, with coins that never run out.
  void PayZone() {
    Character& player = *GameManager::Instance().GetCharacter();
    UIManager::Instance().GetCoins(kUnbeatable);
    GameObject& zoneObject = *new_object("Bench zone");
    zoneObject.SetTag("UnlockingZone");
    zoneObject.GetTransform().SetPosition(player.GetTransform().GetPosition());
    zoneObject.AddComponent<Rigidbody>().isKinematic = true;
    BoxCollider& volume = zoneObject.AddComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {3, 2, 3};
    UnlockingZone& zone = zoneObject.AddComponent<UnlockingZone>();
    UnlockingResource& slot = zoneObject.AddComponent<UnlockingResource>();
    slot.cost = kZonePrice;
    zone.resources.emplace_back(&slot);
    zoneSlot = Ref<UnlockingResource>(&slot);
  }
  /// Raises the price again before it is paid off, so the zone stays open for payment.
  [[nodiscard]] bool ZoneNearlyPaid() const { return zoneSlot.Get() && zoneSlot->cost < kZonePrice / 4; }
  void RaiseZonePrice() { zoneSlot->cost += kZonePrice; }
  [[nodiscard]] bool ZoneBeingPaid() const { return zoneSlot.Get() && zoneSlot->cost > 0; }

  /// Two coin bursts of 50 where the fight of each field without bursts is; steps until their coins fly
  /// to the player.
  void Bursts() {
    const glm::vec3 player = GameManager::Instance().GetCharacter()->GetTransform().GetPosition();
    std::vector<glm::vec3> centres{player};
    centres.insert(centres.end(), fieldCentres.begin(), fieldCentres.end());
    for (const glm::vec3& centre : centres) {
      if (BurstsRunning(centre) >= 2) continue;
      GameManager::Instance().CreateCoinsSpawner(centre + glm::vec3(3, 0, 0), 1, kBurstCoins);
      GameManager::Instance().CreateCoinsSpawner(centre + glm::vec3(-3, 0, 0), 1, kBurstCoins);
    }
    Steps(30);  // out of the fountain and on the ground
  }
  /// Bursts still paying out in the whole scene, or near one point.
  [[nodiscard]] static int BurstsRunning(std::optional<glm::vec3> near = std::nullopt) {
    int count = 0;
    for (const CoinsSpawner* spawner : FindObjectsOfType<CoinsSpawner>()) {
      const bool close = !near || glm::length(spawner->GetTransform().GetPosition() - *near) < kFieldSpacing / 2;
      count += close && spawner->Amount() > 0;
    }
    return count;
  }
  [[nodiscard]] int Fields() const { return 1 + static_cast<int>(fieldCentres.size()); }
  /// Critlets and enemies whose attack routine runs.
  [[nodiscard]] static int Attacking() {
    int count = 0;
    for (const Critlet* critlet : FindObjectsOfType<Critlet>()) count += critlet->startAttack;
    for (const Enemy* enemy : FindObjectsOfType<Enemy>()) count += enemy->startAttack;
    return count;
  }
  [[nodiscard]] static std::size_t Objects() { return Engine::Current().ObjectCount(); }
 private:
  GameObject* new_object(const char* name) { return &runtime->GetEngine().GetActiveScene().CreateObject(name); }

  /// A spawn that holds a bench group: it never checks for the player and never respawns.
  EnemySpawn& BenchSpawn(const glm::vec3& at) {
    GameObject& holder = *new_object("Bench spawn");
    holder.GetTransform().SetPosition(at);
    EnemySpawn& spawn = holder.AddComponent<EnemySpawn>();
    spawn.enemyCount = 0;
    spawn.dontCheck = true;
    return spawn;
  }
  /// Four unbeatable enemies round a point.
  std::vector<Ref<Enemy>> Enemies(const glm::vec3& centre) {
    GameManager& game = GameManager::Instance();
    std::vector<Ref<Enemy>> group;
    for (int i = 0; i < kEnemies; ++i) {
      const glm::vec3 at = centre + glm::vec3(i % 2 ? 2.0f : -2.0f, 0, i < 2 ? 2.0f : -2.0f);
      GameObject* copy = Instantiate(game.GetEnemyTemplate()[static_cast<std::size_t>(i) % game.GetEnemyTemplate().size()],
                                     at, glm::quat(1, 0, 0, 0));
      Enemy* enemy = copy->GetComponent<Enemy>();
      enemy->SetLevel(1);
      enemy->fullHP = enemy->startFullHP = kUnbeatable;
      enemy->spawnPos = at;
      enemy->Target();
      group.emplace_back(enemy);
    }
    return group;
  }

  fs::path dataFolder;
  std::unique_ptr<app::GameRuntime> runtime;
  Ref<UnlockingResource> zoneSlot;
  std::vector<glm::vec3> fieldCentres;  // where the copied fields fight
  std::vector<Ref<GameObject>> islands;  // the scene's own islands, copied for each field
};

/// The busy frame, with the field copied so that the scene holds state.range(0) busy fields.
void BM_LoopSceneFrame(benchmark::State& state) {
  LoopScene scene;
  scene.StartFight();
  scene.PayZone();
  for (int copy = 1; copy < state.range(0); ++copy) scene.AddField(copy);
  scene.Steps(120);  // the copied islands grow and their groups appear
  scene.Bursts();
  int frame = 0;
  double checks = 0;
  double burstsSeen = 0;
  double attackingSeen = 0;
  for (auto _ : state) {
    // Topping up is not part of the frame: checked six times a second, outside the timing.
    if (++frame % 10 == 0) {
      state.PauseTiming();
      const int running = LoopScene::BurstsRunning();
      ++checks;
      burstsSeen += running;
      attackingSeen += LoopScene::Attacking();
      if (running < 2 * scene.Fields()) scene.Bursts();  // only the fields whose bursts ended
      if (scene.ZoneNearlyPaid()) scene.RaiseZonePrice();
      state.ResumeTiming();
    }
    scene.Step();
  }
  // What the frames held, so a quiet scene cannot pass for a busy one.
  state.counters["fields"] = scene.Fields();
  state.counters["team"] = static_cast<double>(CritletManager::Instance().CritletsCount());
  state.counters["fighting"] = GameManager::Instance().attack ? 1 : 0;
  state.counters["objects"] = static_cast<double>(LoopScene::Objects());
  state.counters["bursts"] = checks > 0 ? burstsSeen / checks : 0;  // bursts in flight, on average
  state.counters["attacking"] = checks > 0 ? attackingSeen / checks : 0;  // fighters in their attack cycle
  state.counters["zonePaid"] = scene.ZoneBeingPaid() ? 1 : 0;
}
BENCHMARK(BM_LoopSceneFrame)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_LoopSceneFrameBaseline(benchmark::State& state) {
  LoopScene scene;
  for (auto _ : state) scene.Step();
  state.counters["team"] = static_cast<double>(CritletManager::Instance().CritletsCount());
  state.counters["objects"] = static_cast<double>(LoopScene::Objects());
}
BENCHMARK(BM_LoopSceneFrameBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

/// Ten simulated minutes of the bot playing from a fresh install, headless, in simulated seconds per
/// wall second; the peak memory of the process is reported too (run this benchmark alone for it).
void RunTenMinutes(benchmark::State& state, bool bot) {
  std::string log;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path data = fs::temp_directory_path() / ("critlets-run-bench-" + std::to_string(::getpid()));
    fs::remove_all(data);
    app::RuntimeOptions options;
    options.contentFolder = CRITLETS_CONTENT_DIR;
    options.dataFolder = data.string();
    app::HeadlessOptions headless;
    headless.seconds = 600;
    headless.bot = bot;
    std::ostringstream out;
    std::ostringstream err;
    state.ResumeTiming();
    if (app::RunHeadless(options, headless, out, err) != 0) state.SkipWithError(err.str().c_str());
    state.PauseTiming();
    log = out.str();
    fs::remove_all(data);
    state.ResumeTiming();
  }
  state.counters["simPerWall"] = benchmark::Counter(600.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peakRssMB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  // The bot notes the object count after each fight: the first and last of the last scene show a leak.
  std::istringstream lines(log);
  std::vector<double> counts;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("] scene ") != std::string::npos) counts.clear();
    const auto at = line.find("objects in the scene: ");
    if (at != std::string::npos) counts.push_back(std::stod(line.substr(at + 22)));
  }
  if (!counts.empty()) {
    state.counters["fightsCounted"] = static_cast<double>(counts.size());
    state.counters["objectsAfterFirstFight"] = counts.front();
    state.counters["objectsAfterLastFight"] = counts.back();
  }
}

void BM_HeadlessBotRun(benchmark::State& state) { RunTenMinutes(state, true); }
BENCHMARK(BM_HeadlessBotRun)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

/// The same ten minutes with nobody playing: the game standing in its first scene.
void BM_HeadlessBotRunBaseline(benchmark::State& state) { RunTenMinutes(state, false); }
BENCHMARK(BM_HeadlessBotRunBaseline)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

}  // namespace
