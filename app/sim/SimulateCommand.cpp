/*
 * Turns the simulate command line into folders of played runs and their reports. Simulate and
 * Compare describe each folder as a Target and hand them to Play, which prepares the folders,
 * plays the missing runs in one RunPool, then loads, summarizes and reports what each folder
 * holds. Merge plays nothing: it loads the runs of several shard folders and concludes them as one
 * target. The folders carry the state between starts: a run counts as done when its record file
 * exists, and simulation.json tells which plan and content the folder belongs to. The exit status
 * is 0, 1 when runs failed, 2 when the work could not be done, or kInterrupted.
 */
#include "app/sim/SimulateCommand.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <thread>

#include "app/commands/ContentCommand.h"
#include "app/sim/EconomyReport.h"
#include "app/sim/RunPool.h"
#include "app/sim/SimulationResults.h"
#include "services/ads/LocalAdNetwork.h"

namespace app {

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

constexpr const char* kSimulationFile = "simulation.json";
// Returned after SIGINT and SIGTERM alike.
constexpr int kInterrupted = 130;

/// One simulation folder to fill: where, with which content, for which plan.
struct Target {
  std::string label;
  fs::path folder;
  fs::path content;
  // Tells contents apart when a folder is used again or merged; the path alone would not show that
  // files in it changed.
  std::string digest;
  SimulationPlan plan;
  std::vector<ordered_json> failures;  // runs that ended badly in this invocation
  std::vector<long> peakKb;            // the peak memory of each run played in this invocation
};

// Writes all four settings in a fixed order, so the same settings give the same text however they
// were typed, defaults included. The text is stored in the plan and passed to each run's --ads.
std::string AdsText(const services::LocalAdSettings& ads) {
  char text[128];
  std::snprintf(text, sizeof(text), "fill=%g,load=%g,fail=%g,length=%g", ads.fill, ads.load, ads.fail, ads.length);
  return text;
}

fs::path RunFolder(const Target& target, uint64_t seed) { return target.folder / "runs" / ("seed-" + std::to_string(seed)); }

// Parses without exceptions: a missing file and broken JSON both come back as false.
bool ReadJson(const fs::path& file, json& value) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  value = json::parse(in, nullptr, false);
  return !value.is_discarded();
}

// Writes a neighbouring temporary file and renames it over the target, so a reader finds the old
// content or the new, never half of it. The inner block closes the stream before the rename.
bool WriteJson(const fs::path& file, const ordered_json& value, std::string& error) {
  const fs::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << value.dump(2) << '\n';
    if (!out.flush()) {
      error = "cannot write " + temporary.string();
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temporary, file, ec);
  if (ec) error = "cannot write " + file.string() + ": " + ec.message();
  return !ec;
}

// The 1, 5 and 15 minute averages; they stay 0 where the file cannot be read.
std::vector<double> LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::vector<double> load(3, 0.0);
  in >> load[0] >> load[1] >> load[2];
  return load;
}

/// The charts are drawn by gnuplot: without it nothing starts.
bool HasGnuplot(const char* command, std::ostream& err) {
  std::string why;
  if (GnuplotAvailable(why)) return true;
  err << command << ": the report's charts need gnuplot: " << why << '\n';
  return false;
}

/// Makes the folder or checks that it holds this simulation (a second start goes on where the
/// first stopped); removes runs that never finished.
bool Prepare(const Target& target, std::string& error) {
  std::error_code ec;
  const fs::path file = target.folder / kSimulationFile;
  if (fs::exists(file, ec)) {
    json stored;
    SimulationPlan before;
    std::string why;
    if (!ReadJson(file, stored) || !SimulationPlan::FromJson(stored.value("plan", json::object()), before, why)) {
      error = file.string() + " cannot be read" + (why.empty() ? "" : ": " + why);
      return false;
    }
    // Runs already in the folder are kept and reported with the new ones, so they must come from
    // the same game, shard and content. The shard index is compared by itself here, while Merge
    // accepts parts whose index differs. This check comes before anything is removed below.
    if (!before.SameGame(target.plan) || before.shardIndex != target.plan.shardIndex ||
        stored.value("content", json::object()).value("digest", "") != target.digest) {
      error = target.folder.string() + " holds a simulation of other runs or other content; choose another --out or remove it";
      return false;
    }
  } else if (fs::exists(target.folder, ec) && !fs::is_empty(target.folder, ec)) {
    error = target.folder.string() + " is not empty and holds no simulation; choose another --out";
    return false;
  }
  fs::create_directories(target.folder / "runs", ec);
  if (ec) {
    error = "cannot make " + (target.folder / "runs").string() + ": " + ec.message();
    return false;
  }
  // A run folder without a record is left from a stopped or failed run. It is removed whole so the
  // seed starts anew in an empty folder; folders with a record stay untouched.
  for (uint64_t seed : target.plan.Seeds()) {
    const fs::path run = RunFolder(target, seed);
    if (fs::exists(run, ec) && !fs::exists(run / runfiles::kRecord, ec)) fs::remove_all(run, ec);
  }
  // Written before any run starts, so that a start cut short can be recognized and continued.
  // WriteState replaces it at the end.
  ordered_json state = {{"plan", target.plan.ToJson()},
                        {"content", {{"folder", target.content.string()}, {"digest", target.digest}}},
                        {"status", "running"}};
  return WriteJson(file, state, error);
}

// Builds a task for each seed of the plan that has no record yet; when all are done the list is
// empty and Play goes straight to the report.
std::vector<RunTask> Tasks(const Target& target) {
  std::vector<RunTask> tasks;
  for (uint64_t seed : target.plan.Seeds()) {
    const fs::path folder = RunFolder(target, seed);
    std::error_code ec;
    if (fs::exists(folder / runfiles::kRecord, ec)) continue;  // finished by an earlier start
    RunTask task;
    task.seed = seed;
    task.folder = folder;
    task.simSeconds = target.plan.SimSeconds();
    task.series = folder / runfiles::kSeries;
    char seconds[32];
    // Fixed notation, so a long run is never passed with an exponent: 3600 becomes 3600.000000.
    std::snprintf(seconds, sizeof(seconds), "%.6f", task.simSeconds);
    // Each run has a data folder of its own: never the player's.
    task.arguments = {"--data-dir", (folder / runfiles::kData).string(), "--content", target.content.string(), "run",
                      "--headless", "--bot", "--seconds", seconds, "--seed", std::to_string(seed), "--series",
                      task.series.string(), "--ads", target.plan.ads};
    if (target.plan.offline) task.arguments.push_back("--offline");
    if (target.plan.botDecline) task.arguments.push_back("--bot-decline");
    tasks.push_back(std::move(task));
  }
  return tasks;
}

// Loads the finished runs in the plan's order of seeds, from this start and earlier ones. A seed
// without a record is skipped, but a record that cannot be loaded fails the whole call.
bool LoadRuns(const Target& target, std::vector<RunData>& runs, std::string& error) {
  for (uint64_t seed : target.plan.Seeds()) {
    const fs::path folder = RunFolder(target, seed);
    std::error_code ec;
    if (!fs::exists(folder / runfiles::kRecord, ec)) continue;
    RunData run;
    if (!LoadRun(folder, run, error)) return false;
    runs.push_back(std::move(run));
  }
  return true;
}

/// The series, the summary and (unless it is one share of a sweep) the report of a target.
bool Conclude(const Target& target, std::vector<RunData>& runs, bool report, const std::string& howMade,
              ordered_json& summary, std::string& error) {
  // The summary is written even with no runs; the series and the report need at least one.
  summary = Summarize(target.plan, target.digest, runs);
  if (!WriteJson(target.folder / "summary.json", summary, error)) return false;
  if (!runs.empty() && !WriteAllSeries(target.folder / "series.csv", runs, error)) return false;
  if (!report || runs.empty()) return true;
  return WriteReport(target.folder, {SimulationView{target.label, target.plan, summary, &runs}}, howMade, true, error);
}

// The plan and content stay as Prepare wrote them, since the next start compares against them.
// runsFinished counts all finished runs in the folder, while thisStart covers only those played
// now.
bool WriteState(const Target& target, const std::string& status, double wallSeconds, int jobs, std::size_t finished,
                const std::vector<double>& load, std::string& error) {
  std::vector<long> peaks = target.peakKb;
  std::sort(peaks.begin(), peaks.end());
  ordered_json memory = ordered_json::object();
  if (!peaks.empty()) {
    // Peaks are in KB; dividing by 102.4, rounding and dividing by 10 gives MB with one decimal:
    // 51250 KB becomes 500.49, then 500, then 50.0 MB. The median is the lower middle one: of 4
    // sorted peaks, index 1.
    memory = {{"medianMB", std::round(static_cast<double>(peaks[(peaks.size() - 1) / 2]) / 102.4) / 10},
              {"maxMB", std::round(static_cast<double>(peaks.back()) / 102.4) / 10}};
  }
  // Only recorded runs of this start have a peak, so the count of peaks is the count of runs: 8
  // runs of 3600 s in 60 s of wall time are 480 times real time.
  const double simSeconds = static_cast<double>(target.peakKb.size()) * target.plan.SimSeconds();
  ordered_json state = {{"plan", target.plan.ToJson()},
                        {"content", {{"folder", target.content.string()}, {"digest", target.digest}}},
                        {"status", status},
                        {"runsFinished", finished},
                        {"runsFailed", target.failures},
                        {"thisStart",
                         {{"runsPlayed", target.peakKb.size()},
                          {"jobs", jobs},
                          {"wallSeconds", std::round(wallSeconds * 1000) / 1000},
                          {"timesRealTime", wallSeconds > 0 ? std::round(simSeconds / wallSeconds) : 0.0},
                          {"peakMemoryPerRun", memory},
                          {"cores", std::thread::hardware_concurrency()},
                          {"loadAverageAtStart", load}}}};
  return WriteJson(target.folder / kSimulationFile, state, error);
}

/// Plays the targets' runs in one pool; every target then gets its series, summary and report.
int Play(std::vector<Target>& targets, const fs::path& program, int jobs, bool reports, const std::string& howMade,
         std::vector<std::vector<RunData>>& allRuns, std::vector<ordered_json>& summaries, std::ostream& out,
         std::ostream& err) {
  // Read before the pool starts, so the load of these runs is not in it.
  const std::vector<double> load = LoadAverage();
  std::vector<RunTask> tasks;
  std::map<std::string, std::size_t> owner;  // run folder -> target
  for (std::size_t t = 0; t < targets.size(); ++t) {
    std::string error;
    // All targets are prepared before the pool is made, so a folder that cannot be used stops the
    // command before any run plays.
    if (!Prepare(targets[t], error)) {
      err << "simulate: " << error << '\n';
      return 2;
    }
    for (RunTask& task : Tasks(targets[t])) {
      // In a comparison both targets play the same seeds, so the run folder, not the seed, tells
      // whose run ended.
      owner[task.folder.string()] = t;
      tasks.push_back(std::move(task));
    }
  }
  // Progress goes to err, so it is descriptor 2 that decides between a bar redrawn in place and
  // plain lines.
  RunPool pool(program, jobs, err, ::isatty(2) == 1);
  pool.Run(tasks, [&](const RunTask& task, const RunOutcome& outcome) {
    Target& target = targets[owner[task.folder.string()]];
    std::error_code ec;
    // An interrupted run is no failure: its folder goes, and the next start plays the seed again.
    if (outcome.interrupted) {
      fs::remove_all(task.folder, ec);
      return;
    }
    std::string problem = outcome.problem;
    // Ending with status 0 is not enough: the run must also be recorded. RecordRun gets `problem`
    // to fill in, which is why it is a copy of the outcome's text.
    if (outcome.finished && RecordRun(task.folder, task.seed, outcome.maxRssKb, outcome.wallSeconds, problem)) {
      target.peakKb.push_back(outcome.maxRssKb);
      return;
    }
    // On a terminal the bar holds the current line, so the message begins on a new one.
    err << (::isatty(2) == 1 ? "\n" : "") << "simulate: the run of seed " << task.seed << " failed: " << problem
        << "; see " << (task.folder / runfiles::kLog).string() << " and " << (task.folder / "stderr.txt").string() << '\n';
    // The folder stays, so its logs can be read; without a record it is removed and played again
    // by the next start.
    target.failures.push_back({{"seed", task.seed}, {"problem", problem}, {"folder", task.folder.string()}});
  });

  const bool interrupted = pool.Interrupted();
  int status = interrupted ? kInterrupted : 0;
  // Sized once here and not resized after, as the report's views hold pointers to the inner
  // vectors.
  allRuns.assign(targets.size(), {});
  summaries.assign(targets.size(), {});
  for (std::size_t t = 0; t < targets.size(); ++t) {
    Target& target = targets[t];
    std::string error;
    // The order matters: the final status is written last, so a folder whose outputs could not be
    // written still says "running". An interrupted start goes through here too and reports the
    // runs it has; "interrupted" takes precedence over failures in the status.
    if (!LoadRuns(target, allRuns[t], error) ||
        !Conclude(target, allRuns[t], reports, howMade, summaries[t], error) ||
        !WriteState(target, interrupted ? "interrupted" : target.failures.empty() ? "finished" : "finished with failures",
                    pool.WallSeconds(), jobs, allRuns[t].size(), load, error)) {
      err << "simulate: " << error << '\n';
      return 2;
    }
    // Does not replace kInterrupted.
    if (!target.failures.empty() && status == 0) status = 1;
    const double simHours = static_cast<double>(target.peakKb.size()) * target.plan.SimSeconds() / 3600;
    out << "simulate: " << target.folder.string() << ": " << allRuns[t].size() << " of " << target.plan.Seeds().size()
        << " runs finished";
    if (!target.peakKb.empty()) {
      char figures[160];
      std::snprintf(figures, sizeof(figures), "; played %.1f simulated hours in %.1f s with %d jobs (%.0f× real time)",
                    simHours, pool.WallSeconds(), jobs, simHours * 3600 / std::max(1e-9, pool.WallSeconds()));
      out << figures;
    }
    const bool hasReport = reports && !allRuns[t].empty();
    out << (hasReport ? "; report: " + (target.folder / "report.md").string() : std::string()) << '\n';
  }
  return status;
}

}  // namespace

// The options write straight into this object's members, so it must outlive the parsing and stay
// where it is. The content folder is asked for only when Simulate runs.
SimulateCommand::SimulateCommand(CLI::App& parent, std::function<fs::path()> contentFolderFn, std::string programPath,
                                 std::string howMade)
    : contentFolder(std::move(contentFolderFn)), program(std::move(programPath)), commandLine(std::move(howMade)) {
  simulate = parent.add_subcommand("simulate", "Play many fresh games with the bot and report on the economy");
  simulate->require_subcommand(0, 1);
  simulate->add_option("--runs", plan.runs, "Runs to play (default 64)")->check(CLI::Range(1, 1000000));
  simulate->add_option("--minutes", plan.minutes, "Simulated minutes of each run (default 60)")->check(CLI::Range(0.05, 100000.0));
  simulate->add_option("--seed", plan.seed, "Seed of the first run; run i plays seed + i (default 1)");
  simulate->add_option("--jobs", jobs, "Runs played at a time (default: the machine's cores)")->check(CLI::Range(1, 4096));
  simulate->add_option("--out", out, "Output folder (default ./simulation); a second start there goes on where one stopped");
  simulate->add_option("--ads", plan.ads, "The local ad network, as for run --ads")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            // Parses into throw-away settings just to check the text; for CLI11 an empty string
            // means valid and any other is the error shown.
            services::LocalAdSettings checked;
            std::string error;
            return services::LocalAdSettings::Parse(text, checked, error) ? std::string() : error;
          },
          "fill=F,load=S,fail=F,length=S"));
  simulate->add_flag("--offline", plan.offline, "Runs without internet reachability: no advert");
  simulate->add_flag("--bot-decline", plan.botDecline, "The bot declines the revive video");
  simulate->add_option("--compare", compare, "Two content folders played on the same seeds, reported side by side")
      ->expected(2);
  // Must follow --compare, which CLI11 looks up by name here.
  simulate->add_option("--shard", shard, "Play only the K-th of N equal shares of the seeds (K from 0); no report")
      ->excludes("--compare");
  merge = simulate->add_subcommand("merge", "Merge the output folders of a simulation's shards into one report");
  merge->add_option("DIR", mergeFolders, "The shards' output folders")->required()->check(CLI::ExistingDirectory);
  merge->add_option("--out", mergeOut, "Output folder (default ./merged)");
}

bool SimulateCommand::Parsed() const { return simulate->parsed(); }

int SimulateCommand::Run(std::ostream& output, std::ostream& err) {
  if (merge->parsed()) return Merge(output, err);
  services::LocalAdSettings ads;
  std::string error;
  if (!plan.ads.empty()) services::LocalAdSettings::Parse(plan.ads, ads, error);  // checked when parsed
  // From here on the plan holds the full settings, even when --ads was not given.
  plan.ads = AdsText(ads);
  if (!shard.empty() && !ParseShard(shard, plan.shardIndex, plan.shardCount, error)) {
    err << "simulate: --shard: " << error << '\n';
    return 2;
  }
  // Each share needs a run: 2 runs in 3 shares would leave one with nothing to play.
  if (plan.shardCount > plan.runs) {
    err << "simulate: --shard " << shard << ": " << plan.runs << " runs cannot be split into " << plan.shardCount
        << " shares of at least one run\n";
    return 2;
  }
  // hardware_concurrency may return 0 when the count is unknown; then one run plays at a time.
  if (jobs <= 0) jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return compare.empty() ? Simulate(output, err) : Compare(output, err);
}

int SimulateCommand::Simulate(std::ostream& output, std::ostream& err) {
  std::error_code ec;
  Target target{"", fs::absolute(out, ec), fs::absolute(contentFolder(), ec), "", plan, {}, {}};
  target.label = target.content.filename().string();
  // A broken content folder stops here, before any run, with the file and field named.
  if (!CheckContentFolder(target.content, err)) return 2;
  target.digest = ContentDigest(target.content);
  // A shard has only part of the seeds and writes no report, so it needs no gnuplot either; Merge
  // makes the report later.
  const bool report = plan.shardCount == 1;
  if (report && !HasGnuplot("simulate", err)) return 2;
  std::vector<Target> targets{target};
  std::vector<std::vector<RunData>> runs;
  std::vector<ordered_json> summaries;
  return Play(targets, program, jobs, report, commandLine, runs, summaries, output, err);
}

// Plays both contents with the same plan, in the subfolders a and b. Each gets its own report from
// Play, and the one comparing them goes into the folder above.
int SimulateCommand::Compare(std::ostream& output, std::ostream& err) {
  std::error_code ec;
  const fs::path folder = fs::absolute(out, ec);
  std::vector<Target> targets;
  for (std::size_t i = 0; i < 2; ++i) {
    Target target{"", folder / (i == 0 ? "a" : "b"), fs::absolute(compare[i], ec), "", plan, {}, {}};
    if (!CheckContentFolder(target.content, err)) return 2;
    target.digest = ContentDigest(target.content);
    target.label = target.content.filename().string();
    targets.push_back(std::move(target));
  }
  // The labels must tell the two apart: v1/content and v2/content are both named "content", and a
  // path ending in a slash has no file name at all, so both fall back to letters.
  if (targets[0].label == targets[1].label || targets[0].label.empty() || targets[1].label.empty()) {
    targets[0].label = "A";
    targets[1].label = "B";
  }
  if (!HasGnuplot("simulate", err)) return 2;
  std::vector<std::vector<RunData>> runs;
  std::vector<ordered_json> summaries;
  int status = Play(targets, program, jobs, true, commandLine, runs, summaries, output, err);
  // Status 2 is tested first because Play may then have returned before filling `runs`, and
  // runs[0] would not exist. With a side that has no runs there is nothing to compare, which is at
  // least status 1.
  if (status == 2 || runs[0].empty() || runs[1].empty()) return status == 0 ? 1 : status;
  std::vector<SimulationView> views;
  // The views point into `runs`, which must stay unchanged until WriteReport returns.
  for (std::size_t i = 0; i < 2; ++i) views.push_back({targets[i].label, targets[i].plan, summaries[i], &runs[i]});
  std::string error;
  if (!WriteReport(folder, views, commandLine, true, error)) {
    err << "simulate: " << error << '\n';
    return 2;
  }
  output << "simulate: the comparison: " << (folder / "report.md").string() << '\n';
  return status;
}

// The first folder sets the plan and content that the others must match. Runs are gathered in the
// order the folders were given, and nothing is written until all of them have been read and
// checked.
int SimulateCommand::Merge(std::ostream& output, std::ostream& err) {
  std::error_code ec;
  Target merged;
  std::vector<RunData> runs;
  std::map<uint64_t, std::string> seen;  // seed -> the folder it came from
  std::vector<bool> shares;
  for (const std::string& given : mergeFolders) {
    const fs::path folder = fs::absolute(given, ec);
    json stored;
    SimulationPlan part;
    std::string error;
    if (!ReadJson(folder / kSimulationFile, stored) ||
        !SimulationPlan::FromJson(stored.value("plan", json::object()), part, error)) {
      err << "simulate merge: " << (folder / kSimulationFile).string() << " cannot be read"
          << (error.empty() ? "" : ": " + error) << "; is " << given << " a simulation's output folder?\n";
      return 2;
    }
    const std::string digest = stored.value("content", json::object()).value("digest", "");
    // An empty folder path marks that no part has been taken yet.
    if (merged.folder.empty()) {
      const fs::path content = stored["content"].value("folder", "");
      merged = Target{content.filename().string(), fs::absolute(mergeOut, ec), content, digest, part, {}, {}};
      shares.assign(static_cast<std::size_t>(part.shardCount), false);
    } else if (!part.SameGame(merged.plan) || digest != merged.digest) {
      err << "simulate merge: " << given << " played other runs or other content than " << mergeFolders.front()
          << ": only the shares of one simulation merge\n";
      return 2;
    }
    shares[static_cast<std::size_t>(part.shardIndex)] = true;
    // LoadRuns looks for the seeds of the target's plan in its folder, so it needs this part's own
    // plan and folder in place of the merged ones.
    Target source = merged;
    source.folder = folder;
    source.plan = part;
    std::vector<RunData> found;
    if (!LoadRuns(source, found, error)) {
      err << "simulate merge: " << error << '\n';
      return 2;
    }
    for (RunData& run : found) {
      // emplace leaves an existing entry alone, so `it` still names the folder that had the seed
      // first. Giving one folder twice ends here, as its runs would count double.
      if (const auto [it, fresh] = seen.emplace(run.seed, given); !fresh) {
        err << "simulate merge: the seed " << run.seed << " was played in both " << it->second << " and " << given << '\n';
        return 2;
      }
      runs.push_back(std::move(run));
    }
  }
  // A missing share is only a warning: the report is made from the runs there are.
  for (std::size_t k = 0; k < shares.size(); ++k) {
    if (!shares[k]) err << "simulate merge: share " << k << "/" << shares.size() << " is missing; the report has the rest\n";
  }
  // The result stands for the whole sweep, so its plan becomes share 0 of 1, and its seeds are
  // those of all the parts.
  merged.plan.shardIndex = 0;
  merged.plan.shardCount = 1;
  if (!HasGnuplot("simulate merge", err)) return 2;
  // Prepare is not called for a merge, so the output folder is made here.
  fs::create_directories(merged.folder, ec);
  ordered_json summary;
  std::string error;
  ordered_json state = {{"plan", merged.plan.ToJson()},
                        {"content", {{"folder", merged.content.string()}, {"digest", merged.digest}}},
                        {"status", "merged"},
                        {"runsFinished", runs.size()},
                        {"mergedFrom", mergeFolders}};
  if (!Conclude(merged, runs, true, commandLine, summary, error) || !WriteJson(merged.folder / kSimulationFile, state, error)) {
    err << "simulate merge: " << error << '\n';
    return 2;
  }
  output << "simulate merge: " << runs.size() << " runs from " << mergeFolders.size()
         << " folders; report: " << (merged.folder / "report.md").string() << '\n';
  return 0;
}

}  // namespace app
