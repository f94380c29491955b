// The named figures of a run that the economy tools follow, read from the stored state, the scene
// and the bot. Each is a column of the time series; a milestone column also gives the summary the
// time it first reached each value. A new figure is one line in the table in PlayColumns.cpp.
#pragma once

#include <span>
#include <string_view>

namespace critlets {
class CoinLedger;
}

namespace engine {
class SettingsStore;
}

namespace app {

class Bot;

/// What a column may look at, as the last frame left it.
struct PlayView {
  const engine::SettingsStore& settings;
  const critlets::CoinLedger& ledger;
  const Bot* bot = nullptr;  // null when nobody plays: the bot's figures read 0
  int islandsTotal = 0;      // islands opened over every level so far (the sampler keeps count)
};

struct PlayColumn {
  std::string_view name;              // the CSV header, camelCase like the summary's keys
  double (*read)(const PlayView&);
  int decimals = 0;                   // digits after the point in the CSV
  bool milestone = false;             // the summary times when it first reached each whole value
};

/// Every column, in the order of the CSV.
[[nodiscard]] std::span<const PlayColumn> PlayColumns();

/// Readers shared with the run's summary.
[[nodiscard]] int StoredLevel(const engine::SettingsStore& settings);
[[nodiscard]] int StoredDifficulty(const engine::SettingsStore& settings);
/// The coins in hand and those flying to it: what a restart gives back.
[[nodiscard]] int CoinsInHand(const engine::SettingsStore& settings);
[[nodiscard]] int SpeciesOwned(const engine::SettingsStore& settings);
/// The species in a team slot, -1 when it is empty.
[[nodiscard]] int TeamSpecies(const engine::SettingsStore& settings, int slot);
/// The level of the species in a team slot, -1 when it is empty.
[[nodiscard]] int TeamLevel(const engine::SettingsStore& settings, int slot);
/// Islands opened in the running scene.
[[nodiscard]] int IslandsOpened();

}  // namespace app
