// What a simulation plays: how many runs of how many simulated minutes, from which seed, under
// which advert network, and which share of the seeds this machine takes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace app {

struct SimulationPlan {
  int runs = 64;               // runs of the whole simulation (every shard together)
  double minutes = 60;         // simulated minutes of each run
  uint64_t seed = 1;           // the first run's seed; run i plays seed + i
  std::string ads;             // the local ad network, in full ("fill=1,load=1.5,fail=0,length=5")
  bool offline = false;        // no internet reachability: no advert
  bool botDecline = false;     // the bot declines the revive video
  int shardIndex = 0;          // this share of the seeds, from 0
  int shardCount = 1;          // shares the seeds are split into

  /// The seeds of this share: the shardIndex-th of shardCount contiguous, equal (within one) shares.
  [[nodiscard]] std::vector<uint64_t> Seeds() const;
  [[nodiscard]] double SimSeconds() const { return minutes * 60; }
  /// Everything but the share: shards of one simulation play the same game.
  [[nodiscard]] bool SameGame(const SimulationPlan& other) const;

  [[nodiscard]] nlohmann::ordered_json ToJson() const;
  /// False, with the reason, when `json` is not a plan.
  static bool FromJson(const nlohmann::json& json, SimulationPlan& plan, std::string& error);
};

/// "K/N" with 0 <= K < N; false with the reason otherwise.
bool ParseShard(const std::string& text, int& index, int& count, std::string& error);

/// A fingerprint of every file in a content folder (names and bytes), so runs of different
/// content are never merged as one.
[[nodiscard]] std::string ContentDigest(const std::filesystem::path& folder);

/// Seeds as ranges: [[1, 32], [40, 40]].
[[nodiscard]] nlohmann::ordered_json SeedRanges(std::vector<uint64_t> seeds);

}  // namespace app
