/*
 * Turns the summaries of one or two simulations into a Markdown report on disk. WriteReport draws
 * the charts first if asked, then goes through the sections in order, and the Markdown helper
 * appends its tables and pictures to the same text stream as the prose; the file is written only
 * at the end. A row of a spread table is a label and a path into the summary JSON, and the same
 * path is read from every simulation. With two simulations a table also shows the second minus the
 * first.
 */
#include "app/sim/EconomyReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/sim/PlayColumns.h"

namespace app {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

// Divides by scale, then prints no decimals from 100 up and one below, without a trailing .0: 90
// at scale 60 gives 1.5, and 120 gives 2. A small negative such as -0.04 rounds to -0.0, loses its
// .0 and comes out as 0. Anything but a number becomes a dash.
std::string Format(const ordered_json& value, double scale = 1) {
  if (!value.is_number()) return "—";
  const double v = value.get<double>() / scale;
  char text[32];
  std::snprintf(text, sizeof(text), std::fabs(v) >= 100 ? "%.0f" : "%.1f", v);
  std::string out = text;
  if (out.size() > 2 && out.compare(out.size() - 2, 2, ".0") == 0) out.resize(out.size() - 2);
  return out == "-0" ? "0" : out;
}

// Gives b minus a, with its share of a: 600 and 900 at scale 60 give +5 (+50 %). The share uses
// the unscaled values, as the scale would cancel out, and divides by the size of a, so its sign
// follows the change even when a is negative.
std::string Delta(const ordered_json& a, const ordered_json& b, double scale) {
  if (!a.is_number() || !b.is_number()) return "—";
  const double d = b.get<double>() - a.get<double>();
  std::string text = Format(ordered_json(d), scale);
  if (d > 0) text = "+" + text;
  // No share when a is zero or nearly so, where the division would have no meaning.
  if (std::fabs(a.get<double>()) > 1e-9) {
    char share[32];
    std::snprintf(share, sizeof(share), " (%+.0f %%)", 100 * d / std::fabs(a.get<double>()));
    text += share;
  }
  return text;
}

const ordered_json& At(const ordered_json& object, const std::vector<std::string>& path) { return Lookup(object, path); }

class Markdown {
 public:
  explicit Markdown(const std::vector<SimulationView>& simulations) : sims(simulations) {}

  /// A table of spreads: one row per label, the spread found at each simulation's summary path.
  /// `reached` adds a column of how many runs reached it (milestones).
  void SpreadTable(const std::string& what, const std::vector<std::pair<std::string, std::vector<std::string>>>& rows,
                   double scale, bool reached) {
    out << "| " << what;
    if (reached) {
      for (const SimulationView& sim : sims) out << " | " << Who(sim) << "runs reaching";
    }
    // The comparison layout is made for two simulations: its separator row has a fixed number of
    // cells, and the differences below read sims[0] and sims[1].
    if (sims.size() == 1) {
      out << " | p10 | median | p90 |\n|---" << (reached ? "|---:" : "") << "|---:|---:|---:|\n";
    } else {
      for (const SimulationView& sim : sims) out << " | " << sim.label << " p10 / median / p90";
      out << " | difference p10 / median / p90 |\n|---" << (reached ? "|---:|---:" : "") << "|---:|---:|---:|\n";
    }
    for (const auto& [label, path] : rows) {
      out << "| " << label;
      if (reached) {
        for (const SimulationView& sim : sims) {
          const ordered_json& spread = At(sim.summary, path);
          // Reads as runs that got there out of all runs, such as 37/50; a milestone that this
          // simulation does not hold counts as 0.
          out << " | " << (spread.is_object() ? std::to_string(spread.value("reached", 0)) : "0") << "/"
              << sim.summary.value("runs", 0);
        }
      }
      if (sims.size() == 1) {
        const ordered_json& spread = At(sims[0].summary, path);
        for (const char* p : {"p10", "p50", "p90"}) out << " | " << Format(At(spread, {p}), scale);
      } else {
        for (const SimulationView& sim : sims) {
          const ordered_json& spread = At(sim.summary, path);
          out << " | " << Format(At(spread, {"p10"}), scale) << " / " << Format(At(spread, {"p50"}), scale) << " / "
              << Format(At(spread, {"p90"}), scale);
        }
        const ordered_json& a = At(sims[0].summary, path);
        const ordered_json& b = At(sims[1].summary, path);
        out << " | " << Delta(At(a, {"p10"}), At(b, {"p10"}), scale) << " / " << Delta(At(a, {"p50"}), At(b, {"p50"}), scale)
            << " / " << Delta(At(a, {"p90"}), At(b, {"p90"}), scale);
      }
      out << " |\n";
    }
    out << "\n";
  }

  /// The names under a summary object in any simulation.
  [[nodiscard]] std::set<std::string> Keys(const std::vector<std::string>& path) const {
    // The union over the simulations, so a coin source found in just one of them still gets a row.
    // The set keeps each name once and in text order.
    std::set<std::string> keys;
    for (const SimulationView& sim : sims) {
      const ordered_json& object = At(sim.summary, path);
      if (!object.is_object()) continue;
      for (const auto& [key, value] : object.items()) keys.insert(key);
    }
    return keys;
  }

  void Chart(const char* file) {
    // The app:: is needed because this method's name hides the type. A file name that Charts does
    // not list writes nothing.
    for (const app::Chart& chart : Charts()) {
      if (std::string(chart.file) == file) out << "![" << chart.caption << "](plots/" << chart.file << ")\n\n";
    }
  }

  std::ostringstream out;

 private:
  [[nodiscard]] std::string Who(const SimulationView& sim) const { return sims.size() > 1 ? sim.label + " " : ""; }
  // Held by reference, so the vector must outlive this object.
  const std::vector<SimulationView>& sims;
};

std::string Describe(const SimulationView& sim) {
  const ordered_json& s = sim.summary;
  std::ostringstream text;
  text << s.value("runs", 0) << " runs";
  if (s.value("runs", 0) != s.value("planned", 0)) text << " (of " << s.value("planned", 0) << " planned)";
  // Unlike the fields read with value, minutes and seeds have no fallback: indexing a const JSON
  // object requires the key to be there.
  text << " of " << Format(s["minutes"]) << " simulated minutes, seeds ";
  bool first = true;
  // Each range is a first and a last seed: [1, 40] prints as 1–40 and [50, 50] as 50.
  for (const auto& range : s["seeds"]) {
    text << (first ? "" : ", ") << range[0].get<uint64_t>();
    if (range[1] != range[0]) text << "–" << range[1].get<uint64_t>();
    first = false;
  }
  text << "; content `" << s.value("content", "") << "`; adverts `" << s.value("ads", "") << "`"
       << (s.value("offline", false) ? ", offline (no advert is shown)" : "")
       << (s.value("botDecline", false) ? "; the bot declines the revive video" : "; the bot watches the revive video");
  return text.str();
}

}  // namespace

// Needs at least one simulation, as the heading takes its minutes from the first. Returns false,
// with the reason in error, when the charts or the file cannot be written.
bool WriteReport(const fs::path& folder, const std::vector<SimulationView>& sims, const std::string& howMade, bool charts,
                 std::string& error) {
  // Comes before any text, so when the drawing fails this function has not yet touched an existing
  // report.md.
  if (charts && !DrawCharts(folder, sims, error)) return false;
  Markdown md(sims);
  std::ostringstream& out = md.out;
  const double minutes = sims.front().summary.value("minutes", 0.0);
  if (sims.size() == 1) {
    out << "# Economy report\n\n" << Describe(sims[0]) << ".\n\n";
  } else {
    out << "# Economy comparison: " << sims[1].label << " against " << sims[0].label << "\n\n";
    for (const SimulationView& sim : sims) out << "- **" << sim.label << "**: " << Describe(sim) << ".\n";
    out << "\nThe same seeds play both; a difference is " << sims[1].label << " minus " << sims[0].label
        << ", with its share of " << sims[0].label << "'s figure.\n\n";
  }
  out << "Each run is a fresh game played by the bot, as `critlets run --headless --bot` plays it. Figures are across\n"
         "runs: p10 is the figure a tenth of the runs stay at or below, p90 the one nine tenths do (for a time to\n"
         "reach something, p10 is the quick players and p90 the slow ones; — is a share of runs that never got there).\n\n";

  out << "## After " << Format(ordered_json(minutes)) << " minutes\n\n";
  std::vector<std::pair<std::string, std::vector<std::string>>> rows;
  for (const PlayColumn& column : PlayColumns()) {
    if (!column.label.empty()) rows.push_back({std::string(column.label), {"end", std::string(column.name)}});
  }
  rows.push_back({"Full-screen adverts per hour", {"adverts", "perHour", "all"}});
  md.SpreadTable("Where the runs stand", rows, 1, false);
  // Scale 0.01 turns a share into per cent: 0.25 prints as 25.
  md.SpreadTable("Share of time with nothing worth doing (%)", {{"Idle", {"idleShare"}}}, 0.01, false);

  out << "## Progress\n\n";
  md.Chart("progress.png");
  // The columns' milestones, then any other the summary holds (from a build with other columns).
  struct Table {
    std::string column, title, before, after;
  };
  std::vector<Table> milestones;
  for (const PlayColumn& column : PlayColumns()) {
    if (!column.IsMilestone()) continue;
    milestones.push_back({std::string(column.name), std::string(column.milestone.title), std::string(column.milestone.before),
                          std::string(column.milestone.after)});
  }
  for (const std::string& column : md.Keys({"timeTo"})) {
    const auto known = std::find_if(milestones.begin(), milestones.end(), [&](const Table& m) { return column == m.column; });
    if (known == milestones.end()) milestones.push_back({column, "Minutes to reach each " + column, column + " ", ""});
  }
  for (const Table& milestone : milestones) {
    // Keys come in text order, where 10 stands before 2; the map sorts them as numbers. Each key
    // has to begin with a number, or std::stoi throws.
    std::map<int, std::string> byValue;
    for (const std::string& value : md.Keys({"timeTo", milestone.column})) byValue[std::stoi(value)] = value;
    if (byValue.empty()) continue;
    std::vector<std::pair<std::string, std::vector<std::string>>> rowsOf;
    for (const auto& [number, value] : byValue) {
      rowsOf.push_back({milestone.before + value + milestone.after, {"timeTo", milestone.column, value}});
    }
    // Scale 60 turns the summary's seconds into minutes.
    md.SpreadTable(milestone.title, rowsOf, 60, true);
  }
  md.Chart("time-to-level.png");
  md.Chart("activity.png");

  out << "## Coins\n\nCoins earned by source and spent by sink, per simulated hour (\"other\" is coins that changed hands\n"
         "where no source was named: a new source to name in the game's books).\n\n";
  // The same list is reused, so the rows of the earlier table have to go.
  rows.clear();
  for (const std::string& flow : md.Keys({"coins", "earnedPerHour"})) rows.push_back({"earned: " + flow, {"coins", "earnedPerHour", flow}});
  for (const std::string& flow : md.Keys({"coins", "spentPerHour"})) rows.push_back({"spent: " + flow, {"coins", "spentPerHour", flow}});
  md.SpreadTable("Coins per hour", rows, 1, false);
  md.Chart("coins-by-flow.png");
  md.Chart("coins.png");

  out << "## Adverts\n\n";
  rows = {{"all full-screen", {"adverts", "perHour", "all"}},
          {"interstitials", {"adverts", "perHour", "interstitial"}},
          {"rewarded videos", {"adverts", "perHour", "rewarded"}}};
  for (const std::string& placement : md.Keys({"adverts", "perHourByPlacement"})) {
    rows.push_back({"placement " + placement, {"adverts", "perHourByPlacement", placement}});
  }
  md.SpreadTable("Adverts per hour", rows, 1, false);
  md.SpreadTable("Seconds between two adverts",
                 {{"any kind", {"adverts", "gapSeconds", "all"}}, {"interstitials", {"adverts", "gapSeconds", "interstitial"}}},
                 1, false);
  md.Chart("advert-cadence.png");
  md.Chart("adverts-over-time.png");

  out << "## The bot's checks\n\nWhat the bot's watch found amiss, summed over the runs (each is a `CHECK:` line in a run's log):\n\n";
  // Built by hand, since a check is one total per simulation and has no spread for SpreadTable.
  out << "| Check";
  for (const SimulationView& sim : sims) out << " | " << (sims.size() > 1 ? sim.label : "runs together");
  out << " |\n|---";
  for (std::size_t i = 0; i < sims.size(); ++i) out << "|---:";
  out << "|\n";
  for (const std::string& check : md.Keys({"checks"})) {
    out << "| " << check;
    for (const SimulationView& sim : sims) out << " | " << Format(At(sim.summary, {"checks", check}));
    out << " |\n";
  }
  out << "\n## Made by\n\n```\n" << howMade << "\n```\n";

  const fs::path file = folder / "report.md";
  // Binary mode keeps the line ends the same on each platform, and trunc replaces an earlier
  // report.
  std::ofstream report(file, std::ios::binary | std::ios::trunc);
  report << out.str();
  // Flushing here brings out write errors that the destructor would swallow; a file that could not
  // be opened fails this test too.
  if (!report.flush()) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace app
