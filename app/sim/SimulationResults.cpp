/*
 * Reduces each finished run to a record on disk, loads records back, and condenses many runs into
 * one joined series and one summary. RecordRun has to come before LoadRun, which takes a folder
 * without a record as unfinished and also needs the run's series file. Summarize and its helpers
 * mostly take one number per run and pass the list through SpreadOf, so long and short runs weigh
 * the same. A milestone that a run missed travels as kNever, and numbers that are not finite end
 * up as null in the JSON.
 */
#include "app/sim/SimulationResults.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "services/analytics/LocalAnalytics.h"

namespace app {

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

/// Two decimals: the summary's numbers are for reading, and the same runs give the same text.
double Round(double value) { return std::round(value * 100) / 100; }

// JSON has no infinity, so a value that is not finite is written as null.
ordered_json Rounded(double value) { return std::isfinite(value) ? ordered_json(Round(value)) : ordered_json(); }

// Leaves text unchanged when the file cannot be opened; an empty file is a success with empty
// text.
bool ReadText(const fs::path& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  return true;
}

// Writes beside the target and renames over it, so a failed write leaves the previous file whole.
// The inner block closes the stream before the rename, and the flush brings out write errors that
// buffering would hide.
bool WriteReplacing(const fs::path& file, const std::string& text, std::string& error) {
  const fs::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
      error = "cannot write " + temporary.string();
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temporary, file, ec);
  if (ec) error = "cannot rename " + temporary.string() + " to " + file.string() + ": " + ec.message();
  return !ec;
}

// Gives an empty string when the key is absent or its value is not a string, so callers can
// compare the result directly.
std::string ParamText(const services::AnalyticsParams& params, const std::string& key) {
  for (const auto& [name, value] : params) {
    if (const auto* text = std::get_if<std::string>(&value); name == key && text) return *text;
  }
  return {};
}

// A missing key, a value that is not a number, or an object that is not one counts as 0.
double Number(const json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_number() ? it->get<double>() : 0.0;
}

// The tiny lower bound keeps rates from dividing by zero when simSeconds is 0 or absent; 5400
// seconds give 1.5.
double Hours(const RunData& run) { return std::max(1e-9, Number(run.summary, "simSeconds") / 3600); }

/// Each run's value of `per`, spread over the runs.
template <typename Per>
ordered_json SpreadOver(const std::vector<RunData>& runs, Per per) {
  std::vector<double> values;
  for (const RunData& run : runs) values.push_back(per(run));
  return ToJson(SpreadOf(std::move(values)));
}

/// The names under an object of every run's summary, in name order.
std::set<std::string> KeysUnder(const std::vector<RunData>& runs, const char* key) {
  std::set<std::string> names;
  for (const RunData& run : runs) {
    if (const auto it = run.summary.find(key); it != run.summary.end() && it->is_object()) {
      for (const auto& [name, value] : it->items()) names.insert(name);
    }
  }
  return names;
}

// Goes over the runs twice for each column: first to gather the values that at least one run
// reached, then to take each run's time to each of them. The values are held as ints so that 2
// comes before 10, which the text keys would not give.
ordered_json TimesTo(const std::vector<RunData>& runs) {
  ordered_json result = ordered_json::object();
  for (const std::string& column : KeysUnder(runs, "reached")) {
    std::set<int> values;
    for (const RunData& run : runs) {
      const json& times = Lookup(run.summary, {"reached", column});
      for (const auto& [value, at] : times.items()) values.insert(std::stoi(value));
    }
    ordered_json byValue = ordered_json::object();
    for (int value : values) {
      std::vector<double> times;
      for (const RunData& run : runs) {
        const json& seen = Lookup(run.summary, {"reached", column});
        const auto it = seen.find(std::to_string(value));
        // A run that never got there stays in the sample as kNever, so the percentiles speak for
        // all runs and not just the successful ones.
        times.push_back(it != seen.end() && it->is_number() ? it->get<double>() : kNever);
      }
      // Where every run starts is no milestone.
      if (std::all_of(times.begin(), times.end(), [](double t) { return t < 1; })) continue;
      // The reached count is written here because the time alone does not tell how many runs got
      // this far.
      byValue[std::to_string(value)] = ToJson(SpreadOf(std::move(times)), true);
    }
    result[column] = byValue;
  }
  return result;
}

// A run without a given flow counts as 0 for it. 300 coins in 5400 simulated seconds are 200 per
// hour.
ordered_json CoinsPerHour(const std::vector<RunData>& runs, const char* key) {
  ordered_json result = ordered_json::object();
  for (const std::string& flow : KeysUnder(runs, key)) {
    result[flow] = SpreadOver(runs, [&](const RunData& run) { return Number(Lookup(run.summary, {key}), flow.c_str()) / Hours(run); });
  }
  return result;
}

}  // namespace

// The index also fits a row of the run, because LoadRun keeps the time column out of both; -1
// means there is no such column.
int RunData::Column(const std::string& name) const {
  const auto it = std::find(columns.begin(), columns.end(), name);
  return it == columns.end() ? -1 : static_cast<int>(it - columns.begin());
}

// The record is written last, once the log and the analytics have both been read, so a failure on
// the way writes none.
bool RecordRun(const fs::path& folder, uint64_t seed, long maxRssKb, double wallSeconds, std::string& error) {
  std::string log;
  if (!ReadText(folder / runfiles::kLog, log)) {
    error = "no log in " + folder.string();
    return false;
  }
  while (!log.empty() && log.back() == '\n') log.pop_back();
  // Trailing newlines are gone by now, so this finds the break before the last line that has text;
  // without one the whole log is that line.
  const std::size_t lastLine = log.rfind('\n');
  // With exceptions off, bad JSON comes back as a discarded value, which fails the is_object test
  // below like other wrong input.
  const json summary = json::parse(log.substr(lastLine == std::string::npos ? 0 : lastLine + 1), nullptr, false);
  if (!summary.is_object() || !summary.contains("simSeconds") || !summary.contains("reached")) {
    error = "the last line of " + (folder / runfiles::kLog).string() + " is not a bot run's summary";
    return false;
  }
  std::string why;
  const auto events = services::LocalAnalytics::ReadAll(folder / runfiles::kData / "analytics.db", &why);
  if (!events) {
    error = "the run's analytics cannot be read: " + why;
    return false;
  }
  ordered_json adverts = ordered_json::array();
  // Keeps only adverts that really started and have a play time. Each becomes an array of time,
  // kind and placement, which LoadRun reads by position.
  for (const services::AnalyticsEvent& event : *events) {
    if (event.name != "video_ads_started" || ParamText(event.params, "result") != "start" || !event.playSeconds) continue;
    adverts.push_back({*event.playSeconds, ParamText(event.params, "ad_type"), ParamText(event.params, "placement")});
  }
  ordered_json record = {{"seed", seed},
                         {"summary", summary},
                         {"adverts", adverts},
                         {"maxRssKb", maxRssKb},
                         {"wallSeconds", std::round(wallSeconds * 1000) / 1000}};
  return WriteReplacing(folder / runfiles::kRecord, record.dump() + "\n", error);
}

bool LoadRun(const fs::path& folder, RunData& run, std::string& error) {
  std::string text;
  if (!ReadText(folder / runfiles::kRecord, text)) {
    error = folder.string() + " holds no finished run";
    return false;
  }
  const json record = json::parse(text, nullptr, false);
  if (!record.is_object() || !record.contains("seed") || !record.contains("summary")) {
    error = (folder / runfiles::kRecord).string() + " is not a run record";
    return false;
  }
  // Clears what an earlier load left, as columns, times and rows are appended below. After a false
  // return the run may be partly filled.
  run = RunData{};
  run.folder = folder;
  run.seed = record["seed"].get<uint64_t>();
  run.summary = record["summary"];
  // A record without adverts loads as a run that showed none.
  for (const json& advert : record.value("adverts", json::array())) {
    run.adverts.push_back({advert.at(0).get<double>(), advert.at(1).get<std::string>(), advert.at(2).get<std::string>()});
  }
  if (!ReadText(folder / runfiles::kSeries, text)) {
    error = folder.string() + " has no series";
    return false;
  }
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  std::istringstream header(line);
  std::string name;
  // The first header name is dropped because its values go to times, not rows.
  std::getline(header, name, ',');  // t
  while (std::getline(header, name, ',')) run.columns.push_back(name);
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    std::vector<double> row;
    const char* at = line.c_str();
    char* end = nullptr;
    // strtod leaves end at the first character it did not use, and each comma there leads to the
    // next cell: "0.5,3,7" gives time 0.5 and the row 3, 7.
    run.times.push_back(std::strtod(at, &end));
    while (*end == ',') {
      at = end + 1;
      row.push_back(std::strtod(at, &end));
    }
    // Later code indexes rows by column, so a short or long row, or text left after the last
    // number, fails the whole load.
    if (row.size() != run.columns.size() || *end != '\0') {
      error = (folder / runfiles::kSeries).string() + ": a row does not match the header: " + line;
      return false;
    }
    run.rows.push_back(std::move(row));
  }
  return true;
}

// No values give a default Spread.
Spread SpreadOf(std::vector<double> values) {
  Spread spread;
  if (values.empty()) return spread;
  std::sort(values.begin(), values.end());
  // Nearest rank, counted from 1, so the result is a value some run really had: with 64 values p10
  // is ceil(6.4), the 7th smallest. The small subtraction stops a rounding error just above a
  // whole number from moving to the next rank, and the clamp keeps the rank inside the list.
  const auto rank = [&](double p) {
    const auto index = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size()) - 1e-9));
    return values[std::clamp<std::size_t>(index, 1, values.size()) - 1];
  };
  spread.p10 = rank(0.1);
  spread.p50 = rank(0.5);
  spread.p90 = rank(0.9);
  double sum = 0;
  for (double v : values) {
    if (std::isfinite(v)) {
      sum += v;
      ++spread.reached;
    }
  }
  // One value that is not finite makes a mean meaningless, so it is given only when all were
  // counted as reached.
  spread.mean = spread.reached == static_cast<int>(values.size()) ? sum / static_cast<double>(values.size()) : kNever;
  return spread;
}

ordered_json ToJson(const Spread& spread, bool withReached) {
  ordered_json out = ordered_json::object();
  if (withReached) out["reached"] = spread.reached;
  out["p10"] = Rounded(spread.p10);
  out["p50"] = Rounded(spread.p50);
  out["p90"] = Rounded(spread.p90);
  out["mean"] = Rounded(spread.mean);
  return out;
}

// Copies the lines of the series files instead of printing the loaded rows, so the numbers keep
// their exact text. No runs give an empty file.
bool WriteAllSeries(const fs::path& file, const std::vector<RunData>& runs, std::string& error) {
  const fs::path temporary = file.string() + ".tmp";
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  for (const RunData& run : runs) {
    // The joined file has a single header, so all runs must share the columns of the first;
    // otherwise the target is not replaced.
    if (run.columns != runs.front().columns) {
      error = "the run of seed " + std::to_string(run.seed) + " has other columns than the run of seed " +
              std::to_string(runs.front().seed) + ": were they played by different builds?";
      return false;
    }
    // Each row as the run wrote it, after its seed.
    std::ifstream in(run.folder / runfiles::kSeries, std::ios::binary);
    std::string line;
    const bool header = std::getline(in, line).good();
    // The first run is told by its address, which works because the loop takes runs by reference.
    if (header && &run == &runs.front()) out << "seed," << line << '\n';
    const std::string seed = std::to_string(run.seed) + ",";
    while (std::getline(in, line)) {
      if (!line.empty()) out << seed << line << '\n';
    }
  }
  if (!out.flush()) {
    error = "cannot write " + temporary.string();
    return false;
  }
  // The stream has to let go of the file before it is renamed.
  out.close();
  std::error_code ec;
  fs::rename(temporary, file, ec);
  if (ec) error = "cannot rename " + temporary.string() + ": " + ec.message();
  return !ec;
}

// Sorts the caller's runs by seed in place, so the caller sees the new order afterwards.
ordered_json Summarize(const SimulationPlan& plan, const std::string& contentDigest, std::vector<RunData>& runs) {
  std::sort(runs.begin(), runs.end(), [](const RunData& a, const RunData& b) { return a.seed < b.seed; });
  std::vector<uint64_t> seeds;
  for (const RunData& run : runs) seeds.push_back(run.seed);
  ordered_json summary;
  summary["runs"] = runs.size();
  summary["planned"] = plan.runs;
  summary["minutes"] = plan.minutes;
  summary["seeds"] = SeedRanges(seeds);
  summary["content"] = contentDigest;
  summary["ads"] = plan.ads;
  summary["offline"] = plan.offline;
  summary["botDecline"] = plan.botDecline;
  summary["timeTo"] = TimesTo(runs);

  ordered_json end = ordered_json::object();
  if (!runs.empty()) {
    // Takes the last row of each run, or 0 for a run without rows. The index comes from the first
    // run's columns, so all runs need the same layout, which WriteAllSeries checks.
    for (std::size_t c = 0; c < runs.front().columns.size(); ++c) {
      end[runs.front().columns[c]] =
          SpreadOver(runs, [&](const RunData& run) { return run.rows.empty() ? 0.0 : run.rows.back()[c]; });
    }
  }
  summary["end"] = end;
  summary["coins"] = {{"earnedPerHour", CoinsPerHour(runs, "coinsEarned")},
                      {"spentPerHour", CoinsPerHour(runs, "coinsSpent")}};

  ordered_json adverts;
  // An empty kind counts all adverts; 12 of them in 2 simulated hours are 6 per hour.
  const auto perHour = [&](const std::string& kind) {
    return SpreadOver(runs, [&](const RunData& run) {
      const auto count = std::count_if(run.adverts.begin(), run.adverts.end(),
                                       [&](const AdvertShown& a) { return kind.empty() || a.kind == kind; });
      return static_cast<double>(count) / Hours(run);
    });
  };
  adverts["perHour"] = {{"all", perHour("")}, {"interstitial", perHour("interstitial")}, {"rewarded", perHour("rewarded")}};
  // Placements are gathered over all runs first, so a run that never showed one counts as 0 there.
  std::set<std::string> placements;
  for (const RunData& run : runs) {
    for (const AdvertShown& advert : run.adverts) placements.insert(advert.placement);
  }
  ordered_json byPlacement = ordered_json::object();
  for (const std::string& placement : placements) {
    byPlacement[placement] = SpreadOver(runs, [&](const RunData& run) {
      const auto count = std::count_if(run.adverts.begin(), run.adverts.end(),
                                       [&](const AdvertShown& a) { return a.placement == placement; });
      return static_cast<double>(count) / Hours(run);
    });
  }
  adverts["perHourByPlacement"] = byPlacement;
  // Unlike the rates, gaps from all runs go into one list, so a run with more adverts weighs more.
  adverts["gapSeconds"] = {{"all", ToJson(SpreadOf(AdvertGaps(runs, "")))},
                           {"interstitial", ToJson(SpreadOf(AdvertGaps(runs, "interstitial")))}};
  summary["adverts"] = adverts;
  // Idle time as a part of simulated time: 900 of 3600 seconds give 0.25.
  summary["idleShare"] =
      SpreadOver(runs, [](const RunData& run) { return Number(run.summary, "idleSeconds") / std::max(1e-9, Hours(run) * 3600); });

  // These are totals, not spreads, because a single case among many runs would vanish from the
  // percentiles.
  ordered_json checks = ordered_json::object();
  for (const char* finding : {"overlappingFights", "hitsOutOfReach", "hurtUnderAdvert", "stuckRevives"}) {
    double total = 0;
    for (const RunData& run : runs) total += Number(run.summary, finding);
    checks[finding] = total;
  }
  summary["checks"] = checks;
  return summary;
}

// With a kind given, the gap runs from one advert of that kind to the next, whatever was shown
// between. Adverts at 100, 250 and 300 seconds give 150 and 50; a run with fewer than two adds
// nothing.
std::vector<double> AdvertGaps(const std::vector<RunData>& runs, const std::string& kind) {
  std::vector<double> gaps;
  for (const RunData& run : runs) {
    // Reset for each run so that no gap spans two games; -1 marks that no advert was seen yet,
    // since 0 is a valid time.
    double last = -1;
    for (const AdvertShown& advert : run.adverts) {
      if (!kind.empty() && advert.kind != kind) continue;
      if (last >= 0) gaps.push_back(advert.at - last);
      last = advert.at;
    }
  }
  return gaps;
}

}  // namespace app
