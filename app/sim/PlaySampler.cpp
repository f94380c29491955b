/*
 * Samples a run while it plays. AfterFrame brings the island count up to date first, because the
 * milestone look and the rows that follow both put it in their PlayView. Looks and rows have
 * separate clocks that start at 0 and advance in fixed steps, so their spacing does not drift with
 * the frame length. The milestone maps grow during the run, and Reached turns them into JSON.
 */
#include "app/sim/PlaySampler.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "app/sim/PlayColumns.h"
#include "game/core/GameManager.h"

namespace app {

namespace {

std::string Number(double value, int decimals) {
  char text[48];
  std::snprintf(text, sizeof(text), "%.*f", decimals, value);
  return text;
}

/// Seconds as short as they are exact: "10", "12.5".
std::string Seconds(double value) {
  std::string text = Number(value, 3);
  while (text.back() == '0') text.pop_back();
  // "10.000" loses its zeros and then its point. The point stops the stripping, so 10 does not
  // shrink to 1.
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

PlaySampler::PlaySampler(const engine::SettingsStore& storedSettings, const critlets::CoinLedger& coinLedger, double rowEvery,
                         std::ostream* seriesOut)
    : settings(storedSettings), ledger(coinLedger), every(rowEvery), series(seriesOut), reached(PlayColumns().size()) {
  if (!series) return;
  *series << 't';
  for (const PlayColumn& column : PlayColumns()) *series << ',' << column.name;
  *series << '\n';
}

void PlaySampler::AfterFrame(double now, const Bot* bot) {
  // The scene's own level, not the stored one: the next level is stored before its scene loads.
  if (const critlets::GameManager* game = critlets::GameManager::Find()) {
    if (game->level != sceneLevel) {
      // The finished level's islands are banked before the count is overwritten. On the first
      // frame this adds 0.
      islandsBefore += sceneIslands;
      sceneLevel = game->level;
    }
    sceneIslands = game->progress;
  }
  if (now + 1e-9 >= nextLook) {
    Look(now, bot);
    nextLook += kLookEvery;
  }
  // A long frame can owe several rows: with rows every 10 seconds, a step from 9 to 31 writes rows
  // for 10, 20 and 30, all with the present figures. The interval must be above 0 for the loop to
  // end.
  while (series && now + 1e-9 >= nextRow) {
    WriteRow(nextRow, bot);
    nextRow += every;
  }
}

void PlaySampler::Look(double now, const Bot* bot) {
  const PlayView view{settings, ledger, bot, islandsBefore + sceneIslands};
  const auto columns = PlayColumns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (!columns[i].IsMilestone()) continue;
    const int value = static_cast<int>(std::floor(columns[i].read(view)));
    auto& seen = reached[i];
    // The first look records just the value found. Later a jump from 3 to 6 records 4, 5 and 6 at
    // the same time, and a falling value records nothing.
    const int from = seen.empty() ? value : seen.rbegin()->first + 1;
    for (int v = from; v <= value; ++v) seen.emplace(v, std::round(now * 1000) / 1000);
  }
}

void PlaySampler::WriteRow(double at, const Bot* bot) {
  const PlayView view{settings, ledger, bot, islandsBefore + sceneIslands};
  std::string row = Seconds(at);
  for (const PlayColumn& column : PlayColumns()) row += ',' + Number(column.read(view), column.decimals);
  row += '\n';
  *series << row << std::flush;  // the simulator follows a run's progress by its rows
}

nlohmann::ordered_json PlaySampler::Reached() const {
  nlohmann::ordered_json result = nlohmann::ordered_json::object();
  const auto columns = PlayColumns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (!columns[i].IsMilestone()) continue;
    nlohmann::ordered_json times = nlohmann::ordered_json::object();
    for (const auto& [value, at] : reached[i]) times[std::to_string(value)] = at;
    result[std::string(columns[i].name)] = times;
  }
  return result;
}

}  // namespace app
