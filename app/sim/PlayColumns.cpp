/*
 * Turns the state of a running game into named numbers, one function per figure. The table pairs
 * each name with a reader that takes a PlayView, and the figures come from the stored settings,
 * from scene objects looked up through Find(), or from the bot's counters. Nothing is remembered
 * between calls except a list of key strings, so a reader gives the value at the moment it is
 * called. The readers outside the unnamed namespace serve both the table and other callers, and
 * they build on each other: a team level needs the slot's species first, and the league number
 * needs the league standing.
 */
#include "app/sim/PlayColumns.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/bot/Bot.h"
#include "engine/content/SceneManager.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/ui/UIManager.h"
#include "game/world/CoinLedger.h"
#include "game/world/PlayerResource.h"

namespace app {

using namespace critlets;

namespace {

// Team slots are numbered 0 to 5, and the team readers below loop over that whole range, empty
// slots included.
constexpr int kTeamSlots = 6;
constexpr int kAlwaysOpenSlots = 3;  // slots 0 to 2; 3 to 5 open in the collection

// The counter is picked by a pointer to member, so one helper serves the int counters of BotStats.
// The three helpers after it do the same for the team, reward and duel counters.
double BotStat(const PlayView& v, int BotStats::*field) { return v.bot ? v.bot->Stats().*field : 0; }
double TeamStat(const PlayView& v, int TeamStats::*field) { return v.bot ? v.bot->Team().*field : 0; }
double RewardStat(const PlayView& v, int RewardStats::*field) { return v.bot ? v.bot->Stats().rewards.*field : 0; }
double DuelStat(const PlayView& v, int DuelStats::*field) { return v.bot ? v.bot->Stats().duels.*field : 0; }

/// The league being climbed, counted from 1; one past the last once every league is finished.
double LeagueNumber(const PlayView& v) {
  // CurrentLeague gives index -1 both when every league is won and when there is no Config, so the
  // two cases are told apart below.
  const LeagueStanding standing = CurrentLeague(v.settings);
  if (standing.index >= 0) return standing.index + 1;
  const Config* config = Config::Find();
  // With four leagues the figure runs from 1 to 4 and becomes 5 when the last is won, which gives
  // the milestone one more value to record. Without a Config it is 0.
  return config ? static_cast<double>(config->ratingStart.size()) + 1 : 0;
}

double TeamSize(const PlayView& v) {
  int members = 0;
  // The comparison adds 1 for a filled slot and 0 for an empty one. Species 0 is a real species,
  // so the test must be >= 0 and not > 0.
  for (int slot = 0; slot < kTeamSlots; ++slot) members += TeamSpecies(v.settings, slot) >= 0;
  return members;
}

double TeamLevelMean(const PlayView& v) {
  int members = 0;
  int sum = 0;
  for (int slot = 0; slot < kTeamSlots; ++slot) {
    // An empty slot reads -1 and a filled one at least 1, so this test leaves empty slots out of
    // both the sum and the count.
    if (const int level = TeamLevel(v.settings, slot); level > 0) {
      ++members;
      sum += level;
    }
  }
  // The cast keeps the fraction: levels 3 and 4 give 3.5, not 3. An empty team gives 0 instead of
  // a division by zero.
  return members > 0 ? static_cast<double>(sum) / members : 0;
}

double TeamLevelMax(const PlayView& v) {
  // Starting from 0 hides the -1 of empty slots, so a team with no members reads 0.
  int best = 0;
  for (int slot = 0; slot < kTeamSlots; ++slot) best = std::max(best, TeamLevel(v.settings, slot));
  return best;
}

double TeamSlotsOpen(const PlayView& v) {
  int open = kAlwaysOpenSlots;
  // A stored value of exactly 1 means open. With cell 3 at 1 and cells 4 and 5 at 0 the result is
  // 4.
  for (int slot = kAlwaysOpenSlots; slot < kTeamSlots; ++slot) open += v.settings.GetInt(keys::CritletCell(slot)) == 1;
  return open;
}

// The headline table of the report lists the labelled columns in this order.
const std::array kColumns = {
    PlayColumn{.name = "scene", .read = [](const PlayView&) -> double { return engine::SceneManager::ActiveSceneIndex(); }},
    PlayColumn{.name = "level",
               .read = [](const PlayView& v) -> double { return StoredLevel(v.settings); },
               .label = "Level",
               .milestone = {"Minutes to reach each level", "Level ", ""}},
    PlayColumn{.name = "difficulty", .read = [](const PlayView& v) -> double { return StoredDifficulty(v.settings); }},
    PlayColumn{.name = "islandsOpened", .read = [](const PlayView&) -> double { return IslandsOpened(); }},
    PlayColumn{.name = "islandsTotal", .read = [](const PlayView& v) -> double { return v.islandsTotal; }, .label = "Islands opened, all levels"},
    PlayColumn{.name = "speciesOwned",
               .read = [](const PlayView& v) -> double { return SpeciesOwned(v.settings); },
               .label = "Species owned",
               .milestone = {"Minutes to own so many species", "", " species"}},
    PlayColumn{.name = "teamSize", .read = TeamSize, .label = "Team members"},
    PlayColumn{.name = "teamSlots", .read = TeamSlotsOpen, .label = "Team slots open"},
    PlayColumn{.name = "teamLevelMean", .read = TeamLevelMean, .label = "Team level (mean)", .decimals = 2},
    PlayColumn{.name = "teamLevelMax", .read = TeamLevelMax, .label = "Strongest team member's level"},
    PlayColumn{.name = "coins", .read = [](const PlayView& v) -> double { return CoinsInHand(v.settings); }, .label = "Coins in hand"},
    PlayColumn{.name = "coinsEarned", .read = [](const PlayView& v) { return static_cast<double>(v.ledger.TotalEarned()); }, .label = "Coins earned"},
    PlayColumn{.name = "coinsSpent", .read = [](const PlayView& v) { return static_cast<double>(v.ledger.TotalSpent()); }, .label = "Coins spent"},
    PlayColumn{.name = "fightsWon", .read = [](const PlayView& v) { return BotStat(v, &BotStats::fightsWon); }, .label = "Fights won"},
    PlayColumn{.name = "fightsLost", .read = [](const PlayView& v) { return BotStat(v, &BotStats::fightsLost); }, .label = "Fights lost"},
    PlayColumn{.name = "caught", .read = [](const PlayView& v) { return BotStat(v, &BotStats::caught); }, .label = "Critlets caught"},
    PlayColumn{.name = "upgrades", .read = [](const PlayView& v) { return TeamStat(v, &TeamStats::upgrades); }, .label = "Upgrades bought"},
    PlayColumn{.name = "videoUpgrades",
               .read = [](const PlayView& v) { return TeamStat(v, &TeamStats::videoUpgrades); },
               .label = "Of them, paid by a video"},
    PlayColumn{.name = "evolutions",
               .read = [](const PlayView& v) { return TeamStat(v, &TeamStats::evolutions); },
               .label = "Evolutions",
               .milestone = {"Minutes to each evolution", "Evolution ", ""}},
    PlayColumn{.name = "coachesBeaten", .read = [](const PlayView& v) { return DuelStat(v, &DuelStats::coachesBeaten); }, .label = "Coaches beaten"},
    PlayColumn{.name = "coachesLost", .read = [](const PlayView& v) { return DuelStat(v, &DuelStats::coachesLost); }, .label = "Coach duels lost"},
    PlayColumn{.name = "league",
               .read = LeagueNumber,
               .label = "League (1 the first; one past the last when all are won)",
               .milestone = {"Minutes to reach each league", "League ", ""}},
    PlayColumn{.name = "leaguePlace", .read = [](const PlayView& v) -> double { return CurrentLeague(v.settings).place; }, .label = "Place in that league"},
    PlayColumn{.name = "interstitials", .read = [](const PlayView& v) { return BotStat(v, &BotStats::interstitials); }},
    PlayColumn{.name = "rewardedVideos", .read = [](const PlayView& v) { return BotStat(v, &BotStats::rewardedShown); }},
    PlayColumn{.name = "revivesWatched", .read = [](const PlayView& v) { return BotStat(v, &BotStats::revivesWatched); }, .label = "Revive videos"},
    PlayColumn{.name = "restarts", .read = [](const PlayView& v) { return BotStat(v, &BotStats::restarts); }, .label = "Restarts after a defeat"},
    PlayColumn{.name = "chestsOpened", .read = [](const PlayView& v) { return RewardStat(v, &RewardStats::chestsOpened); }, .label = "Treasure chests opened"},
    PlayColumn{.name = "giftsClaimed", .read = [](const PlayView& v) { return RewardStat(v, &RewardStats::giftsClaimed); }, .label = "Daily gifts claimed"},
    PlayColumn{.name = "bonusesTaken",
               .read = [](const PlayView& v) { return RewardStat(v, &RewardStats::bonusesTaken); },
               .label = "Doubled-coins and boost videos taken"},
    PlayColumn{.name = "idleSeconds", .read = [](const PlayView& v) { return v.bot ? v.bot->Stats().idleSeconds : 0.0; }, .decimals = 1},
};

}  // namespace

// The span points at a constant that lives as long as the program, so callers may keep it. The
// order is fixed during a run, which lets PlaySampler use a column's index as the key to its
// milestone times.
std::span<const PlayColumn> PlayColumns() { return kColumns; }

// A stored value below 1 reads as level 1.
int StoredLevel(const engine::SettingsStore& settings) { return std::max(1, settings.GetInt(keys::kLevel)); }

// Values outside 1 to 18 are pulled to the nearer end: 0 reads as 1 and 25 as 18.
int StoredDifficulty(const engine::SettingsStore& settings) { return std::clamp(settings.GetInt(keys::kDifficult), 1, 18); }

int CoinsInHand(const engine::SettingsStore& settings) {
  const UIManager* hud = UIManager::Find();
  const PlayerResource* counter = hud ? hud->coins.Get() : nullptr;
  // The counter on screen is asked first. The stored setting stands in when the scene has no
  // UIManager or its coins reference is empty.
  return counter ? counter->StoredBalance() : settings.GetInt(keys::kCoins);
}

int SpeciesOwned(const engine::SettingsStore& settings) {
  const Config* config = Config::Find();
  // Without a Config the count is 0, so no key is read and the result is 0.
  const std::size_t speciesCount = config ? config->critletConfigs.size() : 0;
  // Sampled many times a second: each species' key is written once.
  thread_local std::vector<std::string> openKeys;
  while (openKeys.size() < speciesCount) openKeys.push_back(keys::CritletOpen(static_cast<int>(openKeys.size())));
  int owned = 0;
  // The loop is bounded by speciesCount and not by the length of openKeys, because the list never
  // shrinks and may be longer than the present Config needs.
  for (std::size_t species = 0; species < speciesCount; ++species) owned += settings.GetInt(openKeys[species]) == 1;
  return owned;
}

// The store holds the species number plus one, so that 0 can mean an empty slot: a stored 1 is
// species 0, and a stored 0 gives -1.
int TeamSpecies(const engine::SettingsStore& settings, int slot) { return settings.GetInt(keys::CritletTeam(slot)) - 1; }

int TeamLevel(const engine::SettingsStore& settings, int slot) {
  const int species = TeamSpecies(settings, slot);
  // The level is stored per species and not per slot, so it follows a species that moves to
  // another slot. A filled slot never reads below 1, which keeps it distinct from the -1 of an
  // empty one.
  return species < 0 ? -1 : std::max(1, settings.GetInt(keys::CritletLevel(species)));
}

LeagueStanding CurrentLeague(const engine::SettingsStore& settings) {
  const Config* config = Config::Find();
  const int leagues = config ? static_cast<int>(config->ratingStart.size()) : 0;
  for (int i = 0; i < leagues; ++i) {
    const int place = settings.GetInt(keys::NewPlayerTop(i));
    // First place finishes a league, so the search moves on to the next one.
    if (place == 1) continue;
    // A stored place of 2 or more is the player's own; anything lower means not entered yet, and
    // the start place from the Config is used. Stored places 1, 5, 0 give league index 1 at place
    // 5; stored 1, 0 with a start place of 20 for the second league give index 1 at place 20.
    return {i, place >= 2 ? place : config->ratingStart[static_cast<std::size_t>(i)]};
  }
  return {};
}

int IslandsOpened() {
  const GameManager* game = GameManager::Find();
  // This counts the present scene alone and starts again with another level; PlaySampler adds up
  // the levels for the islandsTotal column.
  return game ? game->progress : 0;
}

}  // namespace app
