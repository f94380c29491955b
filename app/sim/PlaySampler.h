// Follows a run for the economy tools: a row of every play column each `every` simulated seconds
// (the time series), and the first time each milestone column reached each value.
#pragma once

#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

namespace critlets {
class CoinLedger;
}

namespace engine {
class SettingsStore;
}

namespace app {

class Bot;

class PlaySampler {
 public:
  static constexpr double kLookEvery = 0.25;  // simulated seconds between two looks at the milestones

  /// Writes the CSV header to `series` when there is one.
  PlaySampler(const engine::SettingsStore& settings, const critlets::CoinLedger& ledger, double every, std::ostream* series);

  /// After each frame, at `now` simulated seconds.
  void AfterFrame(double now, const Bot* bot);
  /// {"level": {"1": 0.02, "2": 95.25, ...}, "evolutions": {...}}: seconds at the first look that
  /// saw each value; values skipped over count as reached then.
  [[nodiscard]] nlohmann::ordered_json Reached() const;

 private:
  void Look(double now, const Bot* bot);
  void WriteRow(double at, const Bot* bot);

  const engine::SettingsStore& settings;
  const critlets::CoinLedger& ledger;
  double every;                   // simulated seconds between two rows
  std::ostream* series;           // null: no time series
  double nextRow = 0;             // simulated seconds of the next row
  double nextLook = 0;            // ... of the next look at the milestones
  int sceneLevel = -1;            // the level of the scene the islands were last counted in
  int sceneIslands = 0;           // islands opened in it so far
  int islandsBefore = 0;          // islands opened in the levels before it
  std::vector<std::map<int, double>> reached;  // per play column: value -> first time seen
};

}  // namespace app
