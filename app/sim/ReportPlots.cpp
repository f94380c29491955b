/*
 * Draws the report's charts with gnuplot from the rows, summaries and adverts of finished runs.
 * DrawCharts checks its input, makes the folders and hands one chart after another to a
 * ScriptWriter, which writes the numbers to small data files at once and gathers the plot commands
 * in memory. The whole script is then saved and run in a child process. Paths inside the script
 * are relative to plots/, so gnuplot has to be started from that folder.
 */
#include "app/sim/ReportPlots.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace app {

namespace fs = std::filesystem;

namespace {

// Each simulation's line and band colours: blue, then orange.
constexpr const char* kLine[] = {"#1f5fa8", "#d9590b"};
// Both colour tables are indexed by the simulation's position and hold two entries, so no more
// than two simulations can be drawn together.
constexpr const char* kBand[] = {"#8fb5e0", "#f6b27d"};
// A target and not an exact count: NiceStep rounds the bin width up to a round number, which
// usually leaves fewer bins.
constexpr int kHistogramBins = 14;
// The chart titles say "5 minutes" in plain text, in Charts() and in DrawCharts, and have to
// change together with this value.
constexpr double kAdvertWindow = 300;  // seconds per bar of the advert-count chart

using RowValue = std::function<double(const RunData&, std::size_t row)>;

struct Panel {
  std::string title;
  RowValue value;
};

// The column is looked up by name for each run, so runs need not share a column order. A run
// without the column counts as 0 and the chart is still drawn.
RowValue ColumnValue(const std::string& name) {
  return [name](const RunData& run, std::size_t row) {
    const int column = run.Column(name);
    return column < 0 ? 0.0 : run.rows[row][static_cast<std::size_t>(column)];
  };
}

// Adds several columns of the same row, as for adverts of both kinds. A name without a column adds
// 0.
RowValue SumOf(std::vector<std::string> names) {
  return [names](const RunData& run, std::size_t row) {
    double sum = 0;
    for (const std::string& name : names) sum += ColumnValue(name)(run, row);
    return sum;
  };
}

std::string Fixed(double value, int decimals = 3) {
  char text[48];
  std::snprintf(text, sizeof(text), "%.*f", decimals, value);
  return text;
}

/// Text quoted for a gnuplot string.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // Gnuplot reads backslash escapes inside double quotes, so both characters need a backslash in
    // front to appear as themselves.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The length of the shortest run over all simulations: runs of 120 and 118 rows give 118. Bands
// relies on it to index the same row in every run without passing an end.
std::size_t RowCount(const std::vector<SimulationView>& sims) {
  std::size_t rows = SIZE_MAX;
  for (const SimulationView& sim : sims) {
    for (const RunData& run : *sim.runs) rows = std::min(rows, run.rows.size());
  }
  // SIZE_MAX is left over when there was no run to measure, and becomes 0 rows.
  return rows == SIZE_MAX ? 0 : rows;
}

/// A round step for about `bins` bins over `span`: 1, 2 or 5 times a power of ten.
double NiceStep(double span, int bins) {
  // A span of zero has no logarithm, so it gets a step of 1.
  if (span <= 0) return 1;
  const double raw = span / bins;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    // The smallest round step that is not below the raw one wins. A span of 40 over 14 bins gives
    // 2.86 and so a step of 5; a span of 400 gives 28.6 and a step of 50.
    if (raw <= m * power) return m * power;
  }
  // Reached just when rounding in the logarithm leaves the raw step slightly above ten times the
  // power.
  return 10 * power;
}

// Builds one gnuplot script for all the charts. A chart method opens a multiplot with Begin,
// writes a data file and a plot command per panel, and closes with End. Gnuplot settings last
// until changed, so a panel has to undo what the next should not inherit. The data folder must
// exist before the first chart is added.
class ScriptWriter {
 public:
  ScriptWriter(const fs::path& plots, const std::vector<SimulationView>& simulations) : folder(plots), sims(simulations) {
    script << "set encoding utf8\n"
              "set terminal pngcairo size 1280,820 font 'DejaVu Sans,11' linewidth 1.2\n"
              "set grid lc rgb '#dddddd'\n"
              "set key top left box opaque\n"
              "set style fill transparent solid 0.35 noborder\n";
  }

  /// Percentile bands over simulated minutes: a panel per figure.
  void Bands(const char* file, const char* title, const std::vector<Panel>& panels, int columns) {
    Begin(file, title, panels.size(), columns);
    const std::size_t rows = RowCount(sims);
    for (std::size_t p = 0; p < panels.size(); ++p) {
      const std::string data = DataFile(file, p);
      std::ofstream out(folder / data);
      out << "# minutes, then p10 p50 p90 of each simulation\n";
      for (std::size_t r = 0; r < rows; ++r) {
        // The time is taken from the first run and stands for the row in all of them, so runs
        // drawn together must have been sampled at the same interval.
        out << Fixed(sims.front().runs->front().times[r] / 60);
        for (const SimulationView& sim : sims) {
          std::vector<double> values;
          for (const RunData& run : *sim.runs) values.push_back(panels[p].value(run, r));
          // The percentiles are taken over the runs afresh at each row, so the median curve may
          // pass from one run to another and need not match any single run.
          const Spread spread = SpreadOf(std::move(values));
          out << ' ' << Fixed(spread.p10) << ' ' << Fixed(spread.p50) << ' ' << Fixed(spread.p90);
        }
        out << '\n';
      }
      script << "set title " << Quoted(panels[p].title) << "\nset xlabel 'simulated minutes'\nset ylabel ''\n"
             << "set autoscale x\nset yrange [0:*]\nset offsets 0, 0, graph 0.3, 0\nplot ";
      for (std::size_t s = 0; s < sims.size(); ++s) {
        // Column 1 holds the minutes and each simulation takes three more: columns 2 to 4 for the
        // first, 5 to 7 for the second. The band is filled between c and c + 2, and the median
        // line is c + 1.
        const std::size_t c = 2 + 3 * s;
        script << (s ? ", " : "") << Quoted(data) << " using 1:" << c << ":" << c + 2 << " with filledcurves fc rgb '"
               << kBand[s] << "' title " << Quoted(Who(s) + "p10–p90") << ", '' using 1:" << c + 1
               << " with lines lw 2.5 lc rgb '" << kLine[s] << "' title " << Quoted(Who(s) + "median");
      }
      script << "\nset offsets 0, 0, 0, 0\n";  // the headroom above the curves keeps the legend off them
    }
    End();
  }

  /// Histograms of the seconds in `values` (per simulation), shown in `unit` seconds.
  void Histograms(const char* file, const char* title, const std::vector<std::string>& titles,
                  const std::vector<std::vector<std::vector<double>>>& values, double unit, const char* axis, int columns) {
    // The values are nested by panel, then simulation, then single value; the titles follow the
    // panel order.
    Begin(file, title, titles.size(), columns);
    for (std::size_t p = 0; p < titles.size(); ++p) {
      double low = kNever;
      double high = -kNever;
      // The range covers all the simulations of the panel, so they share the same bins and their
      // bars can be compared side by side.
      for (const auto& sim : values[p]) {
        for (double v : sim) {
          low = std::min(low, v / unit);
          high = std::max(high, v / unit);
        }
      }
      // With no values at all the limits are still crossed; both become 0 and the panel is laid
      // out as if round a single value.
      if (low > high) low = high = 0;
      // All alike (or none): a few bins round the one value, so its bar reads as one value.
      const bool single = high - low < 1e-9;
      // Seconds spread from 12 to 47 give a raw step of 2.5 and so a step of 5. When all values
      // are 7, a fifth of 7 is 1.4 and the step becomes 2.
      const double step = single ? NiceStep(std::max(1.0, std::fabs(low)) / 5, 1) : NiceStep(high - low, kHistogramBins);
      // Bins start on a multiple of the step, so their edges are round numbers. A single value
      // gets two bins below its own: for 7 with a step of 2 the range is 2 to 12, and 7 falls in
      // the middle bin, 6 to 8.
      const double first = std::floor(low / step) * step - (single ? 2 * step : 0);
      // The extra bin holds the largest value, even when it lies exactly on an edge: from 10 to 47
      // in steps of 5 makes 8 bins, ending at 50.
      const auto bins = single ? std::size_t{5} : static_cast<std::size_t>(std::floor((high - first) / step)) + 1;
      std::vector<std::vector<int>> counts(values[p].size(), std::vector<int>(bins, 0));
      for (std::size_t s = 0; s < values[p].size(); ++s) {
        for (double v : values[p][s]) {
          const auto bin = static_cast<std::size_t>(std::floor((v / unit - first) / step));
          // Rounding in the division could put the largest value one bin past the end; the limit
          // keeps the index inside the vector.
          ++counts[s][std::min(bin, bins - 1)];
        }
      }
      const std::string data = DataFile(file, p);
      std::ofstream out(folder / data);
      out << "# bin centre, then the runs in it for each simulation\n";
      for (std::size_t b = 0; b < bins; ++b) {
        out << Fixed(first + (static_cast<double>(b) + 0.5) * step);
        for (const auto& sim : counts) out << ' ' << sim[b];
        out << '\n';
      }
      // The simulations share the width of a bin, so their bars stand next to each other instead
      // of on top of each other.
      const double width = step / static_cast<double>(sims.size());
      const bool none = std::all_of(values[p].begin(), values[p].end(), [](const auto& v) { return v.empty(); });
      // Starting at 1 gives the tick step below a positive span even when all the bins are empty.
      int most = 1;
      for (const auto& sim : counts) most = std::max(most, *std::max_element(sim.begin(), sim.end()));
      // A panel without values gets a fixed height and a note in its middle. Ticks are at least 1
      // apart because counts are whole: a highest bar of 20 gives a raw step of 3.3 and ticks
      // every 5.
      script << "set title " << Quoted(titles[p]) << "\nset xlabel " << Quoted(axis) << "\nset ylabel 'count'\n"
             << "set xrange [" << Fixed(first, 4) << ":" << Fixed(first + static_cast<double>(bins) * step, 4) << "]\n"
             << "set yrange [0:" << (none ? "1" : "*") << "]\n"
             << (none ? "set label 1 'none in these runs' at graph 0.5,0.5 center\n" : "")
             << "set ytics " << std::max(1.0, NiceStep(most, 6)) << "\n"
             << "set boxwidth " << Fixed(width * 0.9, 4) << " absolute\nplot ";
      for (std::size_t s = 0; s < sims.size(); ++s) {
        // Centres the group on the bin: one simulation has shift 0, two have minus and plus half a
        // bar width.
        const double shift = (static_cast<double>(s) - (static_cast<double>(sims.size()) - 1) / 2) * width;
        script << (s ? ", " : "") << Quoted(data) << " using ($1+" << Fixed(shift, 4) << "):" << s + 2
               << " with boxes fs solid 0.75 fc rgb '" << kLine[s] << "' " << Title(sims[s].label);
      }
      // Removes the note and the fixed ticks, which would otherwise carry over to the next panel.
      script << "\nunset label 1\nset ytics autofreq\n";
    }
    End();
  }

  /// Bars of a spread per category (a name, then p10 p50 p90 for each simulation).
  void Bars(const char* file, const char* title, const std::vector<std::string>& titles,
            const std::vector<std::vector<std::pair<std::string, std::vector<Spread>>>>& bars, int columns) {
    Begin(file, title, titles.size(), columns);
    for (std::size_t p = 0; p < titles.size(); ++p) {
      const std::string data = DataFile(file, p);
      std::ofstream out(folder / data);
      out << "# name, then p10 p50 p90 of each simulation\n";
      for (const auto& [name, spreads] : bars[p]) {
        // The quotes make gnuplot read a name with spaces as one field, so the numbers stay in
        // their columns.
        out << Quoted(name);
        for (const Spread& spread : spreads) out << ' ' << Fixed(spread.p10) << ' ' << Fixed(spread.p50) << ' ' << Fixed(spread.p90);
        out << '\n';
      }
      const double width = 0.8 / static_cast<double>(sims.size());
      // Categories stand at 0, 1, 2 and so on, one unit apart. Four of them give the range -0.6 to
      // 3.6, which leaves room for the outer bars.
      script << "set title " << Quoted(titles[p]) << "\nset xlabel ''\nset ylabel 'coins per simulated hour'\n"
             << "set yrange [0:*]\nset xrange [-0.6:" << Fixed(static_cast<double>(bars[p].size()) - 0.4, 1)
             << "]\nset boxwidth " << Fixed(width * 0.9, 3) << " absolute\n"
             << "set xtics rotate by -30 left\nplot ";
      // A plot command needs something to draw. The NaN keeps the script valid and the empty panel
      // in its place in the grid.
      if (bars[p].empty()) script << "NaN notitle";
      for (std::size_t s = 0; s < sims.size() && !bars[p].empty(); ++s) {
        const double shift = (static_cast<double>(s) - (static_cast<double>(sims.size()) - 1) / 2) * width;
        const std::size_t c = 2 + 3 * s;
        // $0 is gnuplot's row number, which puts each category at its own whole number before the
        // shift.
        const std::string x = "($0+" + Fixed(shift, 3) + ")";
        // The bar is the median, and the whisker over it runs from p10 (c) to p90 (c + 2). The
        // first simulation alone sets the category names, and the whisker's legend entry is given
        // once, with the last.
        script << (s ? ", " : "") << Quoted(data) << " using " << x << ":" << c + 1 << (s == 0 ? ":xtic(1)" : "")
               << " with boxes fs solid 0.75 fc rgb '" << kLine[s] << "' title " << Quoted(Who(s) + "median") << ", '' using "
               << x << ":" << c + 1 << ":" << c << ":" << c + 2 << " with yerrorbars lc rgb '#333333' pt 0 title "
               << Quoted(s == sims.size() - 1 ? "p10–p90" : "");
      }
      script << "\nset xtics norotate\n";  // the names of sources are long: slanted, they never overlap
    }
    End();
  }

  /// Bars of a mean per window of simulated time, a bar for each kind of each simulation.
  void Windows(const char* file, const char* title, const std::vector<std::string>& kinds,
               const std::vector<std::vector<std::vector<double>>>& means) {
    Begin(file, title, 1, 1);
    const std::string data = DataFile(file, 0);
    std::ofstream out(folder / data);
    out << "# window centre in minutes, then each kind of each simulation\n";
    const std::size_t windows = means.empty() || means.front().empty() ? 0 : means.front().front().size();
    for (std::size_t w = 0; w < windows; ++w) {
      // The middle of the window in minutes: 2.5 for the first, 7.5 for the second.
      out << Fixed((static_cast<double>(w) + 0.5) * kAdvertWindow / 60);
      for (const auto& sim : means) {
        for (const auto& kind : sim) out << ' ' << Fixed(kind[w]);
      }
      out << '\n';
    }
    const std::size_t bars = means.size() * kinds.size();
    // The bars of a window fill 85% of its 5 minutes. Two simulations with two kinds make four
    // bars, each 1.0625 minutes wide; the lower limit of 1 avoids dividing by zero.
    const double width = kAdvertWindow / 60 * 0.85 / static_cast<double>(std::max<std::size_t>(1, bars));
    script << "set title ''\nset xlabel 'simulated minutes'\nset ylabel 'mean over the runs'\nset yrange [0:*]\n"
           << "set xrange [0:" << Fixed(static_cast<double>(windows) * kAdvertWindow / 60, 1) << "]\nset boxwidth "
           << Fixed(width, 3) << " absolute\nplot ";
    std::size_t bar = 0;
    for (std::size_t s = 0; s < means.size(); ++s) {
      // bar counts on across the simulations and matches the order in which the data columns were
      // written: the first kind of the second simulation is bar 2, in column 4.
      for (std::size_t k = 0; k < kinds.size(); ++k, ++bar) {
        const double shift = (static_cast<double>(bar) - (static_cast<double>(bars) - 1) / 2) * width;
        // The colour tells the simulations apart and the opacity the kinds: the first kind is
        // drawn strong, the others pale.
        script << (bar ? ", " : "") << Quoted(data) << " using ($1+" << Fixed(shift, 3) << "):" << bar + 2
               << " with boxes fs solid " << (k == 0 ? "0.85" : "0.4") << " fc rgb '" << kLine[s] << "' title "
               << Quoted(Who(s) + kinds[k]);
      }
    }
    if (bar == 0) script << "NaN notitle";
    script << "\n";
    End();
  }

  // A copy of the commands gathered so far, so it has to be taken after the last chart was added.
  [[nodiscard]] std::string Text() const { return script.str(); }

 private:
  // Legend names carry the simulation's label when two are compared; a single one needs no prefix.
  [[nodiscard]] std::string Who(std::size_t s) const { return sims.size() > 1 ? sims[s].label + " " : std::string(); }
  /// A legend entry only when there is more than one simulation to tell apart.
  [[nodiscard]] std::string Title(const std::string& label) const {
    return sims.size() > 1 ? "title " + Quoted(label) : std::string("notitle");
  }
  // The second panel of "coins.png" becomes "data/coins-2.dat". The same relative name is used to
  // write the file under the plots folder and to read it from the script, so the two cannot drift
  // apart.
  static std::string DataFile(const char* file, std::size_t panel) {
    std::string name = file;
    name = name.substr(0, name.rfind('.'));
    return "data/" + name + "-" + std::to_string(panel + 1) + ".dat";
  }
  void Begin(const char* file, const char* title, std::size_t panels, int columns) {
    const std::size_t across = std::min<std::size_t>(static_cast<std::size_t>(columns), std::max<std::size_t>(1, panels));
    // Division rounded up: 7 panels in 3 columns need 3 rows. A chart without panels is laid out
    // as one by one.
    const std::size_t down = (std::max<std::size_t>(1, panels) + across - 1) / across;
    // Resets the axis ranges and labels that the chart before may have left set.
    script << "\nset output " << Quoted(file) << "\nset autoscale\nunset label\nset multiplot layout " << down << "," << across << " title "
           << Quoted(title) << " font ',14'\n";
  }
  // Setting an empty output closes the picture, so that gnuplot finishes writing it.
  void End() { script << "unset multiplot\nset output\n"; }

  fs::path folder;
  const std::vector<SimulationView>& sims;
  std::ostringstream script;
};

// Runs gnuplot on a script named relative to `folder` and waits until it ends. The change of
// folder happens in the child, so the caller's working directory stays as it was.
bool RunGnuplot(const fs::path& folder, const std::string& script, std::string& error) {
  // Its warnings (an empty range in a short run) are for whoever edits the script: kept in a log.
  const fs::path log = folder / "gnuplot" / "gnuplot.log";
  // Opened before the fork, while a relative folder still resolves from the caller's directory. If
  // it fails, gnuplot's messages go to the caller's own error stream.
  const int logFile = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // _exit leaves the child at once, without running the exit handlers or flushing the stream
    // buffers it copied from the parent.
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    // The copy on descriptor 2 survives the exec, while the original descriptor is closed by
    // O_CLOEXEC.
    if (logFile >= 0) ::dup2(logFile, 2);
    const char* argv[] = {"gnuplot", script.c_str(), nullptr};
    ::execvp("gnuplot", const_cast<char* const*>(argv));
    ::_exit(127);
  }
  if (logFile >= 0) ::close(logFile);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) < 0) {
    error = "gnuplot could not be started";
    return false;
  }
  // Success needs a normal end with status 0. A child that could not start gnuplot ends with 127
  // and is reported as a failure below; one stopped by a signal is reported as -1.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  error = "gnuplot failed on " + (folder / script).string() + " (exit status " +
          std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + "); its messages are in " + log.string();
  return false;
}

std::vector<std::pair<std::string, std::vector<Spread>>> FlowBars(const std::vector<SimulationView>& sims, const char* key) {
  std::map<std::string, std::vector<Spread>> flows;
  for (std::size_t s = 0; s < sims.size(); ++s) {
    // The first pass collects the names from all the simulations, so a flow found in one alone
    // still has a place for each. Without it the bars of two simulations would not line up.
    for (const auto& [flow, spread] : Lookup(sims[s].summary, {"coins", key}).items()) flows[flow].resize(sims.size());
  }
  for (std::size_t s = 0; s < sims.size(); ++s) {
    for (const auto& [flow, spread] : Lookup(sims[s].summary, {"coins", key}).items()) {
      const auto number = [&](const char* p) {
        const auto& value = Lookup(spread, {p});
        // A figure that is absent or not a number counts as 0.
        return value.is_number() ? value.get<double>() : 0.0;
      };
      flows[flow][s] = Spread{number("p10"), number("p50"), number("p90"), number("mean"), 0};
    }
  }
  // The map hands the flows over sorted by name, so the order of the bars does not depend on which
  // simulation came first.
  return {flows.begin(), flows.end()};
}

}  // namespace

// The file names have to match those DrawCharts passes to the ScriptWriter. The list is built at
// the first call, and the reference stays valid afterwards.
const std::vector<Chart>& Charts() {
  static const std::vector<Chart> charts = {
      {"progress.png", "Progress: level, islands opened, species owned, team level, coaches beaten and league over simulated time"},
      {"activity.png", "Activity: fights won, upgrades bought, adverts shown and idle time, cumulative"},
      {"coins.png", "Coins in hand, and coins earned and spent so far"},
      {"time-to-level.png", "How long the runs took to reach each level"},
      {"coins-by-flow.png", "Coins earned by source and spent by sink, per simulated hour"},
      {"advert-cadence.png", "Advert cadence: the time between two full-screen adverts"},
      {"adverts-over-time.png", "Full-screen adverts per 5 minutes of play, by kind"},
  };
  return charts;
}

bool GnuplotAvailable(std::string& why) {
  const char* path = std::getenv("PATH");
  // An unset PATH falls back to the two usual system folders.
  std::istringstream folders(path ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    // Empty entries of PATH are skipped. The file must be executable and not merely present.
    if (!folder.empty() && ::access((fs::path(folder) / "gnuplot").c_str(), X_OK) == 0) return true;
  }
  why = "gnuplot is not installed (scripts/setup installs it: apt-get install gnuplot-nox)";
  return false;
}

bool DrawCharts(const fs::path& folder, const std::vector<SimulationView>& sims, std::string& error) {
  for (const SimulationView& sim : sims) {
    // The chart methods take the first run of a simulation without asking, so a missing or empty
    // list has to be turned away here.
    if (!sim.runs || sim.runs->empty()) {
      error = sim.label + " has no finished run to draw";
      return false;
    }
  }
  const fs::path plots = folder / "plots";
  std::error_code ec;
  fs::create_directories(plots / "data", ec);
  fs::create_directories(plots / "gnuplot", ec);
  if (ec) {
    error = "cannot make " + plots.string() + ": " + ec.message();
    return false;
  }
  ScriptWriter charts(plots, sims);
  // The names given to ColumnValue must be those of the table in PlayColumns.cpp; a misspelt one
  // draws a flat line at 0 and raises no error.
  charts.Bands("progress.png", "Progress",
               {{"Level", ColumnValue("level")},
                {"Islands opened (all levels)", ColumnValue("islandsTotal")},
                {"Species owned", ColumnValue("speciesOwned")},
                {"Team level (mean of the team)", ColumnValue("teamLevelMean")},
                {"Coaches beaten", ColumnValue("coachesBeaten")},
                {"League (1 the first)", ColumnValue("league")}},
               3);
  charts.Bands("activity.png", "Activity",
               {{"Fights won", ColumnValue("fightsWon")},
                {"Upgrades bought", ColumnValue("upgrades")},
                {"Full-screen adverts shown", SumOf({"interstitials", "rewardedVideos"})},
                {"Idle minutes (nothing worth doing)",
                 [](const RunData& run, std::size_t row) { return ColumnValue("idleSeconds")(run, row) / 60; }}},
               2);
  charts.Bands("coins.png", "Coins",
               {{"Coins in hand", ColumnValue("coins")},
                {"Coins earned so far", ColumnValue("coinsEarned")},
                {"Coins spent so far", ColumnValue("coinsSpent")}},
               3);

  // Time to each level: only the runs that reached it.
  std::vector<std::string> levelTitles;
  std::vector<std::vector<std::vector<double>>> levelTimes;
  // Used as a sorted set of numbers. As text, "10" would come before "2".
  std::map<int, bool> levels;
  for (const SimulationView& sim : sims) {
    for (const auto& [level, spread] : Lookup(sim.summary, {"timeTo", "level"}).items()) {
      // A level joins the list if any simulation's summary has it, so one that a single simulation
      // reached still gets a panel for both.
      levels[std::stoi(level)] = true;
    }
  }
  for (const auto& [level, unused] : levels) {
    std::vector<std::vector<double>> perSim;
    std::string title = "Level " + std::to_string(level) + ": reached by";
    for (const SimulationView& sim : sims) {
      std::vector<double> times;
      for (const RunData& run : *sim.runs) {
        const auto& reached = Lookup(run.summary, {"reached", "level"});
        if (const auto it = reached.find(std::to_string(level)); it != reached.end()) times.push_back(it->get<double>());
      }
      // The title shows how many runs the histogram rests on, for each simulation in turn, as in
      // "Level 3: reached by 18/20 15/20".
      title += " " + std::to_string(times.size()) + "/" + std::to_string(sim.runs->size());
      perSim.push_back(std::move(times));
    }
    levelTitles.push_back(title);
    levelTimes.push_back(std::move(perSim));
    if (levelTitles.size() == 12) break;  // the first twelve levels reached are what a page holds
  }
  charts.Histograms("time-to-level.png", "Time to reach each level", levelTitles, levelTimes, 60, "simulated minutes", 3);

  charts.Bars("coins-by-flow.png", "Coins by source and sink", {"Earned, by source", "Spent, by sink"},
              {FlowBars(sims, "earnedPerHour"), FlowBars(sims, "spentPerHour")}, 2);

  // The outer index is the panel and the inner one the simulation, as Histograms expects.
  std::vector<std::vector<std::vector<double>>> gaps(2);
  for (const SimulationView& sim : sims) {
    gaps[0].push_back(AdvertGaps(*sim.runs, "interstitial"));
    gaps[1].push_back(AdvertGaps(*sim.runs, ""));
  }
  charts.Histograms("advert-cadence.png", "Advert cadence",
                    {"Between two interstitials", "Between two full-screen adverts of any kind"}, gaps, 1,
                    "seconds of play", 2);

  std::vector<std::vector<std::vector<double>>> windows;
  for (const SimulationView& sim : sims) {
    // 3600 seconds make 12 windows and 1000 seconds make 4, the last one partly filled. The small
    // subtraction keeps a rounding error from adding an empty window, and there is at least one.
    const auto count = std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(sim.plan.SimSeconds() / kAdvertWindow - 1e-9)));
    std::vector<std::vector<double>> lines(2, std::vector<double>(count, 0.0));
    for (const RunData& run : *sim.runs) {
      for (const AdvertShown& advert : run.adverts) {
        // An advert at 650 seconds falls in window 2. One shown exactly at the end, 3600, would
        // give 12 and is counted in the last window, 11; a negative time goes to window 0.
        const auto w = std::min(count - 1, static_cast<std::size_t>(std::max(0.0, advert.at) / kAdvertWindow));
        // Each advert adds its share of the mean directly: with 20 runs it adds 0.05. Kinds other
        // than "interstitial" go to the second line.
        lines[advert.kind == "interstitial" ? 0 : 1][w] += 1.0 / static_cast<double>(sim.runs->size());
      }
    }
    windows.push_back(std::move(lines));
  }
  charts.Windows("adverts-over-time.png", "Full-screen adverts per 5 minutes of play", {"interstitials", "rewarded videos"},
                 windows);

  const fs::path script = plots / "gnuplot" / "charts.gp";
  {
    std::ofstream out(script);
    out << "# Drawn by critlets simulate; run `gnuplot gnuplot/charts.gp` in plots/ to draw the charts again.\n"
        << charts.Text();
    // The flush brings a write error to light before gnuplot is started, and the end of the block
    // closes the file.
    if (!out.flush()) {
      error = "cannot write " + script.string();
      return false;
    }
  }
  // The script is named relative to plots, which becomes the child's working folder.
  return RunGnuplot(plots, "gnuplot/charts.gp", error);
}

}  // namespace app
