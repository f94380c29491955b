// The results of a simulation: each finished run read back from its folder, the series of all
// runs in one CSV, and the summary of percentiles across runs that the report is made from.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/sim/SimulationPlan.h"

namespace app {

/// A full-screen advert that came on screen, from the run's analytics events.
struct AdvertShown {
  double at = 0;          // simulated seconds
  std::string kind;       // "interstitial" or "rewarded"
  std::string placement;
};

struct RunData {
  std::filesystem::path folder;           // where the run's files are
  uint64_t seed = 0;
  nlohmann::json summary;                 // the run's summary line
  std::vector<std::string> columns;       // the series' columns after t
  std::vector<double> times;              // t of each row, simulated seconds
  std::vector<std::vector<double>> rows;  // [row][column]
  std::vector<AdvertShown> adverts;       // in the order shown

  /// The column's position, or -1.
  [[nodiscard]] int Column(const std::string& name) const;
};

/// The files a finished run leaves in its folder.
namespace runfiles {
inline constexpr const char* kRecord = "run.json";  // written last: a folder without it did not finish
inline constexpr const char* kSeries = "series.csv";
inline constexpr const char* kLog = "log.txt";
inline constexpr const char* kData = "data";
}  // namespace runfiles

/// After a run ended well: its summary (the last line of its log) and its adverts into run.json.
bool RecordRun(const std::filesystem::path& folder, uint64_t seed, long maxRssKb, double wallSeconds, std::string& error);
/// A finished run's record and series; false with the reason when the folder holds no finished run.
bool LoadRun(const std::filesystem::path& folder, RunData& run, std::string& error);

/// p10, p50 and p90 by nearest rank, and the mean; a value never reached is +infinity and makes the
/// percentiles it falls in null.
struct Spread {
  double p10 = 0;
  double p50 = 0;
  double p90 = 0;
  double mean = 0;
  int reached = 0;  // values that are finite
};
[[nodiscard]] Spread SpreadOf(std::vector<double> values);
[[nodiscard]] nlohmann::ordered_json ToJson(const Spread& spread, bool withReached = false);
inline constexpr double kNever = std::numeric_limits<double>::infinity();

/// Every run's rows under one header, "seed" first, runs by seed.
bool WriteAllSeries(const std::filesystem::path& file, const std::vector<RunData>& runs, std::string& error);

/// The summary of the runs (sorted by seed first): time to each milestone, where runs end, coins by
/// source and sink, adverts and idle time. The same runs give the same bytes, however they were split.
[[nodiscard]] nlohmann::ordered_json Summarize(const SimulationPlan& plan, const std::string& contentDigest,
                                               std::vector<RunData>& runs);

/// The value at a path of keys, or null when any key is missing (a const json's [] would not say).
template <typename Json, typename Path = std::initializer_list<std::string>>
[[nodiscard]] const Json& Lookup(const Json& object, const Path& path) {
  static const Json none;
  const Json* at = &object;
  for (const auto& key : path) {
    if (!at->is_object()) return none;
    const auto it = at->find(key);
    if (it == at->end()) return none;
    at = &*it;
  }
  return *at;
}

/// Seconds between consecutive adverts of a kind ("" any kind), pooled over the runs.
[[nodiscard]] std::vector<double> AdvertGaps(const std::vector<RunData>& runs, const std::string& kind);

}  // namespace app
