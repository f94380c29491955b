#include "app/sim/PlayColumns.h"

#include <algorithm>
#include <array>

#include "app/bot/Bot.h"
#include "engine/content/SceneManager.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/GameManager.h"
#include "game/core/StoredKeys.h"
#include "game/ui/UIManager.h"
#include "game/world/CoinLedger.h"
#include "game/world/PlayerResource.h"

namespace app {

using namespace critlets;

namespace {

constexpr int kSpeciesCount = 44;
constexpr int kTeamSlots = 6;

double BotStat(const PlayView& v, int BotStats::*field) { return v.bot ? v.bot->Stats().*field : 0; }
double TeamStat(const PlayView& v, int TeamStats::*field) { return v.bot ? v.bot->Team().*field : 0; }
double RewardStat(const PlayView& v, int RewardStats::*field) { return v.bot ? v.bot->Stats().rewards.*field : 0; }

double TeamSize(const PlayView& v) {
  int members = 0;
  for (int slot = 0; slot < kTeamSlots; ++slot) members += TeamSpecies(v.settings, slot) >= 0;
  return members;
}

double TeamLevelMean(const PlayView& v) {
  int members = 0;
  int sum = 0;
  for (int slot = 0; slot < kTeamSlots; ++slot) {
    if (const int level = TeamLevel(v.settings, slot); level > 0) {
      ++members;
      sum += level;
    }
  }
  return members > 0 ? static_cast<double>(sum) / members : 0;
}

double TeamLevelMax(const PlayView& v) {
  int best = 0;
  for (int slot = 0; slot < kTeamSlots; ++slot) best = std::max(best, TeamLevel(v.settings, slot));
  return best;
}

const std::array kColumns = {
    PlayColumn{"scene", [](const PlayView&) -> double { return engine::SceneManager::ActiveSceneIndex(); }},
    PlayColumn{"level", [](const PlayView& v) -> double { return StoredLevel(v.settings); }, 0, true},
    PlayColumn{"difficulty", [](const PlayView& v) -> double { return StoredDifficulty(v.settings); }},
    PlayColumn{"coins", [](const PlayView& v) -> double { return CoinsInHand(v.settings); }},
    PlayColumn{"coinsEarned", [](const PlayView& v) { return static_cast<double>(v.ledger.TotalEarned()); }},
    PlayColumn{"coinsSpent", [](const PlayView& v) { return static_cast<double>(v.ledger.TotalSpent()); }},
    PlayColumn{"speciesOwned", [](const PlayView& v) -> double { return SpeciesOwned(v.settings); }, 0, true},
    PlayColumn{"teamSize", TeamSize},
    PlayColumn{"teamLevelMean", TeamLevelMean, 2},
    PlayColumn{"teamLevelMax", TeamLevelMax},
    PlayColumn{"islandsOpened", [](const PlayView&) -> double { return IslandsOpened(); }},
    PlayColumn{"islandsTotal", [](const PlayView& v) -> double { return v.islandsTotal; }},
    PlayColumn{"fightsWon", [](const PlayView& v) { return BotStat(v, &BotStats::fightsWon); }},
    PlayColumn{"fightsLost", [](const PlayView& v) { return BotStat(v, &BotStats::fightsLost); }},
    PlayColumn{"caught", [](const PlayView& v) { return BotStat(v, &BotStats::caught); }},
    PlayColumn{"upgrades", [](const PlayView& v) { return TeamStat(v, &TeamStats::upgrades); }},
    PlayColumn{"evolutions", [](const PlayView& v) { return TeamStat(v, &TeamStats::evolutions); }, 0, true},
    PlayColumn{"interstitials", [](const PlayView& v) { return BotStat(v, &BotStats::interstitials); }},
    PlayColumn{"rewardedVideos", [](const PlayView& v) { return BotStat(v, &BotStats::rewardedShown); }},
    PlayColumn{"revivesWatched", [](const PlayView& v) { return BotStat(v, &BotStats::revivesWatched); }},
    PlayColumn{"restarts", [](const PlayView& v) { return BotStat(v, &BotStats::restarts); }},
    PlayColumn{"chestsOpened", [](const PlayView& v) { return RewardStat(v, &RewardStats::chestsOpened); }},
    PlayColumn{"giftsClaimed", [](const PlayView& v) { return RewardStat(v, &RewardStats::giftsClaimed); }},
    PlayColumn{"bonusesTaken", [](const PlayView& v) { return RewardStat(v, &RewardStats::bonusesTaken); }},
    PlayColumn{"idleSeconds", [](const PlayView& v) { return v.bot ? v.bot->Stats().idleSeconds : 0.0; }, 1},
};

}  // namespace

std::span<const PlayColumn> PlayColumns() { return kColumns; }

int StoredLevel(const engine::SettingsStore& settings) { return std::max(1, settings.GetInt(keys::kLevel)); }

int StoredDifficulty(const engine::SettingsStore& settings) { return std::clamp(settings.GetInt(keys::kDifficult), 1, 18); }

int CoinsInHand(const engine::SettingsStore& settings) {
  const UIManager* hud = UIManager::Find();
  const PlayerResource* counter = hud ? hud->coins.Get() : nullptr;
  return counter ? counter->StoredBalance() : settings.GetInt(keys::kCoins);
}

int SpeciesOwned(const engine::SettingsStore& settings) {
  int owned = 0;
  for (int species = 0; species < kSpeciesCount; ++species) owned += settings.GetInt(keys::CritletOpen(species)) == 1;
  return owned;
}

int TeamSpecies(const engine::SettingsStore& settings, int slot) { return settings.GetInt(keys::CritletTeam(slot)) - 1; }

int TeamLevel(const engine::SettingsStore& settings, int slot) {
  const int species = TeamSpecies(settings, slot);
  return species < 0 ? -1 : std::max(1, settings.GetInt(keys::CritletLevel(species)));
}

int IslandsOpened() {
  const GameManager* game = GameManager::Find();
  return game ? game->progress : 0;
}

}  // namespace app
