// The named figures of a run that the economy tools follow, read from the stored state, the scene
// and the bot. Each is a column of the time series and, with a label, a row of the report's headline
// table; a milestone column also gives the summary and the report the time it first reached each
// value. A new figure is one line in the table in PlayColumns.cpp, and nothing else.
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

/// A milestone column's table in the report: its title, and its rows' names around the value.
struct Milestone {
  std::string_view title;       // "Minutes to reach each level"
  std::string_view before;      // a row reads before + value + after: "Level 3", "5 species"
  std::string_view after;
};

struct PlayColumn {
  std::string_view name;              // the CSV header, camelCase like the summary's keys
  double (*read)(const PlayView&);
  std::string_view label = {};        // its row in the report's headline table; empty: not shown there
  int decimals = 0;                   // digits after the point in the CSV
  Milestone milestone = {};           // with a title, the summary times when it first reached each whole value

  [[nodiscard]] bool IsMilestone() const { return !milestone.title.empty(); }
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

/// The league being climbed and the player's place in it: the first not finished, at its start
/// place until entered; index -1 once every league is finished.
struct LeagueStanding {
  int index = -1;
  int place = 1;
};
[[nodiscard]] LeagueStanding CurrentLeague(const engine::SettingsStore& settings);

}  // namespace app
