/*
 * Builds a crowded game scene on demand by driving the real game through its managers and adding
 * hand-made objects to it. The constructor boots the runtime on a temporary data folder and steps
 * until the team is out; after that, frames pass only through Step. StartFight and AddField share
 * the helpers that make the enemies and their spawn, and AddField leaves a player spot by which
 * Bursts and Fields know the copy. The counting methods read the live scene, not stored totals.
 */
#include "app/scenarios/BusyField.h"

#include <unistd.h>

#include <cstdlib>
#include <glm/geometric.hpp>
#include <iostream>
#include <string>

#include "app/GameRuntime.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Objects.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Canvas.h"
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

namespace app {

using namespace critlets;
namespace fs = std::filesystem;

namespace {
constexpr int kLoopScene = 3;
constexpr int kBurstCoins = 50;
constexpr int kUnbeatable = 100000000;
// The dearest zone the content has at the highest difficulty: its payment batches are the largest
// a player meets.
constexpr int kZonePrice = 750;
// Copies of the field stand this far apart along x: further than the islands of a scene reach.
constexpr float kFieldSpacing = 400.0f;
}  // namespace

// The order matters: Boot comes before the settings are used, the team is stored in them, and only
// then does StartGame run, so the game starts with a full team.
BusyField::BusyField(const fs::path& contentFolder, const char* name) {
  dataFolder = fs::temp_directory_path() / ("critlets-" + std::string(name) + "-" + std::to_string(::getpid()));
  // Process ids are reused, so a folder left by a process that died may have this very name; its
  // old data must not leak into this run.
  fs::remove_all(dataFolder);
  RuntimeOptions options;
  options.contentFolder = contentFolder;
  options.dataFolder = dataFolder.string();
  options.offline = true;  // no adverts over the field
  runtime = std::make_unique<GameRuntime>(options);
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

// The runtime goes first, so that it has finished with the folder before the folder is deleted.
BusyField::~BusyField() {
  runtime.reset();
  fs::remove_all(dataFolder);
}

void BusyField::Step() { runtime->GetEngine().Step(); }

void BusyField::Steps(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

void BusyField::StartFight() {
  GameManager& game = GameManager::Instance();
  for (const auto& ref : CritletManager::Instance().GetCritlets()) {
    if (Critlet* critlet = ref.Get()) critlet->hp = critlet->fullHp = kUnbeatable;
  }
  const glm::vec3 centre = game.GetCharacter()->GetTransform().GetPosition();
  EnemySpawn& spawn = HoldingSpawn(centre);
  std::vector<Ref<Enemy>> group = Enemies(centre);
  spawn.SetEnemys(group);
  spawn.fight = true;
  game.StartFight(group, &spawn);
}

// Builds a zone by hand at the player's position, so the two overlap from the start. zoneSlot then
// remembers its price for KeepZoneOpen and ZoneBeingPaid; a second call points it at the new zone,
// and the earlier one is no longer topped up.
void BusyField::PayZone() {
  Character& player = *GameManager::Instance().GetCharacter();
  UIManager::Instance().GetCoins(kUnbeatable);
  GameObject& zoneObject = NewObject("Bench zone");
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

// Copy numbers start at 1 and must differ: 1 stands at x + 400, 2 at x + 800, and 0 would land on
// the original field.
void BusyField::AddField(int copy) {
  const glm::vec3 offset(kFieldSpacing * static_cast<float>(copy), 0, 0);
  // Gathered on the first call, before any copy exists; a later search would pick up the copies
  // too and copy them again.
  if (islands.empty()) {
    // The islands stand at the top of the scene, and so do their zones: an island still closed lets
    // its zone go at set-up, so that the zone shows while the island is hidden.
    for (const auto& object : runtime->GetEngine().GetActiveScene().Objects()) {
      if (object->IsDestroyed() || object->GetTransform().GetParent()) continue;
      if (object->GetComponent<Island>()) islands.emplace_back(object.get());
      const UnlockingZone* zone = object->GetComponent<UnlockingZone>();
      // A zone without an island is left out, and with it the one PayZone makes.
      if (zone && zone->island.Get()) zones.emplace_back(object.get());
    }
  }
  std::vector<std::pair<const Island*, Island*>> copied;  // each island of the scene and its copy
  for (const Ref<GameObject>& island : islands) {
    const Transform& t = island->GetTransform();
    GameObject& islandCopy = Instantiate(*island, t.GetPosition() + offset, t.GetRotation());
    copied.emplace_back(island->GetComponent<Island>(), islandCopy.GetComponent<Island>());
  }
  // A zone refers to its island and the island to its zone, across two trees: the copies are joined.
  for (const Ref<GameObject>& zone : zones) {
    const Transform& t = zone->GetTransform();
    UnlockingZone* zoneCopy = Instantiate(*zone, t.GetPosition() + offset, t.GetRotation()).GetComponent<UnlockingZone>();
    // A copied zone still names the original island, which is how its partner is found here.
    // Without the rewrite the copied zone would go on acting on the island of the first field.
    for (const auto& [island, islandCopy] : copied) {
      if (zoneCopy->island.Get() != island) continue;
      zoneCopy->island = islandCopy;
      islandCopy->unlockingZone = zoneCopy;
    }
  }
  const glm::vec3 centre = GameManager::Instance().GetCharacter()->GetTransform().GetPosition() + offset;
  HoldingSpawn(centre);
  const std::vector<Ref<Enemy>> group = Enemies(centre);
  const auto& species = Config::Instance().critletConfigs;
  // This field has no player, so its fight is not started through GameManager: the critlets and
  // enemies are aimed at each other directly.
  for (int slot = 0; slot < kTeam; ++slot) {
    const CritletConfig* config = species[static_cast<std::size_t>(slot)].Get();
    const glm::vec3 at = centre + glm::vec3(static_cast<float>(slot % 3) - 1.0f, 0, slot < 3 ? 1.0f : -1.0f);
    GameObject* copyObject = Instantiate(config->evolutions[0], at, glm::quat(1, 0, 0, 0));
    Critlet* critlet = copyObject->GetComponent<Critlet>();
    critlet->SetCritletInfo(slot);
    critlet->Upgrade(false);
    // After Upgrade, so that nothing it does to the hit points replaces these.
    critlet->hp = critlet->fullHp = kUnbeatable;
    // Six critlets share four enemies: slots 4 and 5 wrap round to enemies 0 and 1, and those two
    // keep slots 0 and 1 as their own targets.
    Enemy* enemy = group[static_cast<std::size_t>(slot % kEnemies)].Get();
    critlet->Target(&enemy->GetTransform(), true);
    if (slot < kEnemies) enemy->Target(&critlet->GetTransform());
  }
  GameObject& standIn = NewObject("Bench player spot");
  standIn.GetTransform().SetPosition(centre);
  playerSpots.emplace_back(&standIn.GetTransform());
}

void BusyField::Bursts() {
  Transform& player = GameManager::Instance().GetCharacter()->GetTransform();
  for (int field = 0; field < Fields(); ++field) {
    // A copy's coins fly to where its player would stand, as the first field's fly to the player:
    // not over the other fields to the one player there is.
    Transform& goal = field == 0 ? player : *playerSpots[static_cast<std::size_t>(field - 1)].Get();
    const glm::vec3 centre = goal.GetPosition();
    // Two running bursts are enough to skip the field. With one left it gets two more, so three
    // can overlap.
    if (BurstsRunning(centre) >= 2) continue;
    for (const float side : {3.0f, -3.0f}) {
      GameManager::Instance().CreateCoinsSpawner(centre + glm::vec3(side, 0, 0), 1, kBurstCoins);
      // Takes the last spawner in the list to be the one just made, so this has to follow its
      // creation at once.
      if (field > 0) FindObjectsOfType<CoinsSpawner>().back()->target = Ref<Transform>(&goal);
    }
  }
  Steps(30);  // out of the fountain and on the ground
}

void BusyField::KeepZoneOpen() {
  // kZonePrice / 4 is 187 in whole numbers: a price paid down to 186 goes back up to 936, while
  // 187 is left alone. This has to be called often enough that the last coins are not paid between
  // two calls.
  if (UnlockingResource* slot = zoneSlot.Get(); slot && slot->cost < kZonePrice / 4) slot->cost += kZonePrice;
}

bool BusyField::ZoneBeingPaid() const { return zoneSlot.Get() && zoneSlot->cost > 0; }

int BusyField::BurstsRunning(std::optional<glm::vec3> near) {
  int count = 0;
  for (const CoinsSpawner* spawner : FindObjectsOfType<CoinsSpawner>()) {
    // With a point given, only spawners less than 200 away count. That is half the spacing, so a
    // burst belongs to one field and not to its neighbour.
    const bool close = !near || glm::length(spawner->GetTransform().GetPosition() - *near) < kFieldSpacing / 2;
    count += close && spawner->Amount() > 0;
  }
  return count;
}

int BusyField::Attacking() {
  int count = 0;
  for (const Critlet* critlet : FindObjectsOfType<Critlet>()) count += critlet->startAttack;
  for (const Enemy* enemy : FindObjectsOfType<Enemy>()) count += enemy->startAttack;
  return count;
}

std::size_t BusyField::Objects() { return Engine::Current().ObjectCount(); }

std::size_t BusyField::FieldObjects() {
  std::size_t count = 0;
  Engine::Current().ForEachObject(
      [&](GameObject& object) {
        const Canvas* screen = object.GetTransform().GetRoot().GetGameObject().GetComponent<Canvas>();
        count += !(screen && screen->IsScreenSpace());
      },
      true);
  return count;
}

GameObject& BusyField::NewObject(const char* name) { return runtime->GetEngine().GetActiveScene().CreateObject(name); }

EnemySpawn& BusyField::HoldingSpawn(const glm::vec3& at) {
  GameObject& holder = NewObject("Bench spawn");
  holder.GetTransform().SetPosition(at);
  EnemySpawn& spawn = holder.AddComponent<EnemySpawn>();
  spawn.enemyCount = 0;
  spawn.dontCheck = true;
  return spawn;
}

std::vector<Ref<Enemy>> BusyField::Enemies(const glm::vec3& centre) {
  GameManager& game = GameManager::Instance();
  const auto& templates = game.GetEnemyTemplate();
  std::vector<Ref<Enemy>> group;
  for (int i = 0; i < kEnemies; ++i) {
    const glm::vec3 at = centre + glm::vec3(i % 2 ? 2.0f : -2.0f, 0, i < 2 ? 2.0f : -2.0f);
    // The templates are used in turn, so with two of them enemies 2 and 3 repeat 0 and 1. The list
    // must not be empty, as the remainder divides by its size.
    GameObject* copy = Instantiate(templates[static_cast<std::size_t>(i) % templates.size()], at, glm::quat(1, 0, 0, 0));
    Enemy* enemy = copy->GetComponent<Enemy>();
    enemy->SetLevel(1);
    enemy->fullHP = enemy->startFullHP = kUnbeatable;
    enemy->spawnPos = at;
    enemy->Target();
    group.emplace_back(enemy);
  }
  return group;
}

}  // namespace app
