// The busiest field a player meets, on demand: the first loop scene with a team of six fighting four
// enemies, coin bursts in flight and a zone being paid, for the frame benchmarks and the frame tests.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace critlets {
class EnemySpawn;
class Enemy;
class UnlockingResource;
}  // namespace critlets

namespace app {

class GameRuntime;

/// The real game on a private data folder (removed again at the end), in the first loop scene, with
/// a stored team of six. Nothing is busy until asked: StartFight, PayZone, Bursts, AddField.
class BusyField {
 public:
  static constexpr int kTeam = 6;
  static constexpr int kEnemies = 4;

  /// `name` tells the data folders of concurrent users apart. Aborts when the content cannot boot.
  BusyField(const std::filesystem::path& contentFolder, const char* name);
  ~BusyField();
  BusyField(const BusyField&) = delete;
  BusyField& operator=(const BusyField&) = delete;

  void Step();
  void Steps(int frames);

  /// Four unbeatable enemies round the player and the unbeatable team fighting them.
  void StartFight();
  /// A zone at the player's feet being paid, with coins that never run out.
  void PayZone();
  /// Another busy field `copy` spacings along x: every island of the scene copied there with its zone,
  /// a team of six (the stored species) fighting four enemies where the player stands in the first
  /// field. Its coin bursts come with Bursts and fly to that spot. What the scene holds once stays in
  /// the first field: the player and the zone payment it makes, the coordinators, the arena and the
  /// shop island (one of each to a scene: a second removes itself), the screens.
  void AddField(int copy);
  /// Two coin bursts of 50 in each field whose bursts have ended; steps until their coins fly.
  void Bursts();
  /// Raises the price again before it is paid off, so the zone stays open for payment.
  void KeepZoneOpen();

  /// What the field holds, so a quiet scene cannot pass for a busy one.
  [[nodiscard]] int Fields() const { return 1 + static_cast<int>(playerSpots.size()); }
  [[nodiscard]] bool ZoneBeingPaid() const;
  /// Bursts still paying out in the whole scene, or near one point.
  [[nodiscard]] static int BurstsRunning(std::optional<glm::vec3> near = std::nullopt);
  /// Critlets and enemies whose attack routine runs.
  [[nodiscard]] static int Attacking();
  [[nodiscard]] static std::size_t Objects();
  /// The objects of the fields: the scene's objects (hidden ones too) but those under a screen canvas,
  /// which the copies of a field do not repeat.
  [[nodiscard]] static std::size_t FieldObjects();

 private:
  engine::GameObject& NewObject(const char* name);
  /// A spawn that holds a bench group: it never checks for the player and never respawns.
  critlets::EnemySpawn& HoldingSpawn(const glm::vec3& at);
  /// Four unbeatable enemies round a point.
  std::vector<engine::Ref<critlets::Enemy>> Enemies(const glm::vec3& centre);

  std::filesystem::path dataFolder;
  std::unique_ptr<GameRuntime> runtime;
  engine::Ref<critlets::UnlockingResource> zoneSlot;  // the slot PayZone made
  std::vector<engine::Ref<engine::GameObject>> islands;  // the scene's own islands, copied for each field
  std::vector<engine::Ref<engine::GameObject>> zones;    // the zones of its islands, copied with them
  std::vector<engine::Ref<engine::Transform>> playerSpots;  // where each copied field fights and its coins fly
};

}  // namespace app
