// The simulate command end to end: short runs of the shipped content played by the critlets program.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifdef CRITLETS_DESKTOP
#include <stb/stb_image.h>
#endif

#include "tests/fixtures/CritletsCommand.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using testing_support::Quoted;
using testing_support::ReadAll;

// The last argument turns exceptions off: text that is not JSON gives a discarded value instead of
// a throw.
json JsonFile(const fs::path& path) { return json::parse(ReadAll(path), nullptr, false); }

// Each test works in a scratch folder of its own and runs the real program through a shell, then
// judges it by exit status, log and the files left behind.
class SimulateCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Runs start this program again, which an emulated test program cannot do.
    if (std::string(CRITLETS_EMULATOR).size() > 0) GTEST_SKIP() << "the simulator starts its runs natively";
    // A process id can come round again, so a folder left by an earlier process is removed before
    // this one is made.
    work = fs::path(::testing::TempDir()) / ("critlets-simulate-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
  }
  void TearDown() override {
    // `work` is still empty when SetUp skipped, and there is then nothing to remove.
    if (!work.empty()) fs::remove_all(work);
  }

  /// critlets with these arguments; its exit status, with stdout and stderr in `log`.
  int Critlets(const std::string& arguments, std::string& log) {
    // Every call writes the same file, so `log` must be read before the next call replaces it.
    // Both output streams end up in it, in the order they were written.
    const fs::path output = work / "command.log";
    const int status = std::system((testing_support::CritletsCommand() + " " + arguments + " > " + Quoted(output) + " 2>&1").c_str());
    log = ReadAll(output);
    // -1 means the shell did not end by a normal exit, which matches none of the statuses the
    // tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  /// A copy of the shipped content with one text replaced in one file.
  fs::path ContentWith(const std::string& name, const std::string& file, const std::regex& pattern, const std::string& with) {
    // The folder's name matters beyond the path: a comparison report uses it as the label of that
    // side, as in "richer against content".
    const fs::path copy = work / name;
    fs::copy(fs::path(CRITLETS_SOURCE_DIR) / "content", copy, fs::copy_options::recursive);
    const std::string text = ReadAll(copy / file);
    const std::string changed = std::regex_replace(text, pattern, with, std::regex_constants::format_first_only);
    // Without this check a pattern that no longer matches would leave the copy equal to the
    // shipped content, and the test would go on comparing a folder with itself.
    EXPECT_NE(text, changed) << "the pattern is not in " << file;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the program reads the file.
    std::ofstream(copy / file, std::ios::binary | std::ios::trunc) << changed;
    return copy;
  }

  fs::path work;
};

/// A chart that was drawn: a PNG of the size asked for, with the median's blue and the band's
/// lighter blue in it (a chart of blank panels has neither).
void ExpectDrawn(const fs::path& png) {
  // Names the picture in every failure below. An ASSERT here ends this function only, so the
  // calling test goes on to its next chart.
  SCOPED_TRACE(png.string());
  ASSERT_TRUE(fs::exists(png));
  EXPECT_GT(fs::file_size(png), 10000u) << "a chart with axes, labels and data is tens of kilobytes";
  // The first 8 bytes of a PNG are a fixed signature, so this tells a real picture from other
  // content of a plausible size.
  const std::string head = ReadAll(png).substr(0, 8);
  EXPECT_EQ(head, "\x89PNG\r\n\x1a\n");
#ifdef CRITLETS_DESKTOP
  int width = 0;
  int height = 0;
  int channels = 0;
  // The last argument makes the decoder deliver three bytes a pixel whatever the file holds, which
  // the step of 3 in the loop relies on.
  unsigned char* pixels = stbi_load(png.string().c_str(), &width, &height, &channels, 3);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(width, 1280);
  EXPECT_EQ(height, 820);
  int blue = 0;
  int white = 0;
  for (int i = 0; i < width * height; ++i) {
    const unsigned char* p = pixels + 3 * i;
    // The comparison adds 0 or 1. A pixel of (30, 120, 180) counts, as 180 is above both 140 and
    // 90. White does not: its blue of 255 is not above 255 + 60.
    blue += p[2] > 140 && p[2] > p[0] + 60;  // the line, the bars and the band
    white += p[0] > 245 && p[1] > 245 && p[2] > 245;
  }
  stbi_image_free(pixels);
  EXPECT_GT(blue, 2000) << "the data is drawn in blue";
  // A third of 1280 x 820 is 349866 pixels.
  EXPECT_GT(white, width * height / 3) << "on a white page";
#endif
}

TEST_F(SimulateCommandTest, ShardsPlayedApartAndMergedEqualOneSimulationOfEverySeed) {
  // Four runs from seed 11 are seeds 11 to 14. Both ways of playing share this text, so they
  // cannot drift apart in their plan.
  const std::string plan = " simulate --runs 4 --minutes 1.5 --seed 11 ";
  std::string log;
  ASSERT_EQ(Critlets(plan + "--jobs 2 --out " + Quoted(work / "whole"), log), 0) << log;
  // The shares as a batch engine runs them: apart, each with its index. GNU parallel here.
  const std::string shards = "cd " + Quoted(work) + " && parallel --will-cite --halt now,fail=1 " +
                             testing_support::CritletsCommand() + plan + "--jobs 1 --shard {}/2 --out share-{} ::: 0 1";
  // GNU parallel puts 0 and 1 in place of {}, so share 0 plays seeds 11 and 12 and share 1 plays
  // 13 and 14. The `cd` makes the relative share folders land in `work`. With the halt option the
  // first failing share stops the other and gives a status other than 0.
  ASSERT_EQ(std::system((shards + " > shards.log 2>&1").c_str()), 0)
      << ReadAll(work / "shards.log") << "\n(GNU parallel comes with scripts/setup)";
  EXPECT_FALSE(fs::exists(work / "share-0" / "report.md")) << "a share leaves the report to the merge";
  ASSERT_EQ(Critlets("simulate merge " + Quoted(work / "share-0") + " " + Quoted(work / "share-1") + " --out " +
                         Quoted(work / "merged"),
                     log),
            0)
      << log;

  // Same seeds, same game: the other processes played every run alike, to the byte.
  const std::string series = ReadAll(work / "whole" / "series.csv");
  EXPECT_EQ(series, ReadAll(work / "merged" / "series.csv"));
  // This holds only while the summary carries nothing that depends on the number of jobs, the
  // shares or the output folder. A field of that kind would break the equality.
  EXPECT_EQ(ReadAll(work / "whole" / "summary.json"), ReadAll(work / "merged" / "summary.json"));
  const json summary = JsonFile(work / "merged" / "summary.json");
  EXPECT_EQ(summary["runs"], 4);
  EXPECT_EQ(summary["seeds"].dump(), "[[11,14]]");
  EXPECT_EQ(summary["timeTo"]["level"]["2"]["reached"], 4) << "every run leaves the start scene";
  EXPECT_GT(summary["coins"]["earnedPerHour"]["fights"]["p50"].get<double>(), 0);
  // Samples at 0, 10, up to 90 s are 10 rows a run, so four runs and one header make 41 lines.
  EXPECT_EQ(std::count(series.begin(), series.end(), '\n'), 1 + 4 * 10) << "a row each 10 s, from 0 to 90 s";
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(series.rfind("seed,t,scene,level,", 0), 0u);

  // The merge has to draw its own charts, since it is checked for the same pictures as the
  // simulation played whole.
  for (const fs::path& folder : {work / "whole", work / "merged"}) {
    const std::string report = ReadAll(folder / "report.md");
    EXPECT_NE(report.find("# Economy report"), std::string::npos);
    EXPECT_NE(report.find("| Level 2 | 4/4 |"), std::string::npos) << report;
    for (const char* chart : {"progress.png", "activity.png", "coins.png", "time-to-level.png", "coins-by-flow.png"}) {
      EXPECT_NE(report.find(std::string("(plots/") + chart + ")"), std::string::npos) << chart;
      ExpectDrawn(folder / "plots" / chart);
    }
  }

  // A run's analytics events carry their play time beside the UTC time.
  ASSERT_EQ(Critlets("events --json --data-dir " + Quoted(work / "whole" / "runs" / "seed-11" / "data"), log), 0) << log;
  // `log` also holds what went to stderr, so a stray message there would fail the object check
  // below just as a malformed event would.
  std::istringstream lines(log);
  std::string line;
  double before = 0;
  int events = 0;
  int levelStarts = 0;
  while (std::getline(lines, line)) {
    const json event = json::parse(line, nullptr, false);
    ASSERT_TRUE(event.is_object()) << line;
    // 20 characters is the length of the form YYYY-MM-DDThh:mm:ssZ.
    EXPECT_EQ(event["time"].get<std::string>().size(), 20u) << line;
    const double at = event["playSeconds"].get<double>();
    // Equal times are allowed, since several events can fall in one frame.
    EXPECT_GE(at, before) << "in the order they happened: " << line;
    before = at;
    ++events;
    // The increment is reached only for level_start events, so the check applies to the first of
    // them while the rest are still counted.
    if (event["name"] == "level_start" && ++levelStarts == 1) {
      EXPECT_LT(at, 5.0) << "the first level starts within its first seconds: " << line;
    }
  }
  EXPECT_GT(events, 10);
  EXPECT_GE(levelStarts, 1);
  // After the loop `before` holds the time of the last event.
  EXPECT_GT(before, 10.0) << "the last event came late in the 90 s run";
}

TEST_F(SimulateCommandTest, ABrokenContentFolderStopsBeforeAnyRunNamingTheFileAndField) {
  const fs::path broken = ContentWith("broken", "templates/core/Config.json", std::regex("\"startCoins\": 12"),
                                      "\"startCoins\": \"twelve\"");
  std::string log;
  // Status 2 is how the program refuses its input here, unlike 130 for an interrupted simulation.
  EXPECT_EQ(Critlets("--content " + Quoted(broken) + " simulate --runs 2 --minutes 1 --out " + Quoted(work / "out"), log), 2);
  EXPECT_NE(log.find("Config.json"), std::string::npos) << log;
  EXPECT_NE(log.find("startCoins"), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(work / "out" / "runs")) << "no run started";
  // The good folder comes first on purpose of the check: both have to be validated before either
  // is played, or its runs would already exist when the broken one is found.
  EXPECT_EQ(Critlets("simulate --compare " + Quoted(fs::path(CRITLETS_SOURCE_DIR) / "content") + " " + Quoted(broken) +
                         " --runs 2 --minutes 1 --out " + Quoted(work / "compared"),
                     log),
            2);
  EXPECT_NE(log.find("startCoins"), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(work / "compared")) << "nothing of the good folder is played either";
}

TEST_F(SimulateCommandTest, AnInterruptKeepsTheFinishedRunsAndAStartAgainGoesOnFromThem) {
  const fs::path out = work / "out";
  // One job plays the runs one after another, so when the first record appears there are still
  // runs left to interrupt.
  const std::string command = testing_support::CritletsCommand() + " simulate --runs 3 --minutes 1 --jobs 1 --out " +
                              Quoted(out) + " > " + Quoted(work / "first.log") + " 2>&1";
  // The command starts with `exec`, so the shell is replaced by the simulator and this process id
  // is the simulator's own. Otherwise the signal would go to the shell. If the shell cannot be
  // started, the child leaves by `_exit`, without running the test program's exit handlers a
  // second time.
  const pid_t simulator = ::fork();
  if (simulator == 0) {
    ::execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ASSERT_GT(simulator, 0);
  const fs::path firstRecord = out / "runs" / "seed-1" / "run.json";
  // The steady clock is not moved by changes to the system time. The limit ends the wait if the
  // simulator fails before its first record.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!fs::exists(firstRecord) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(fs::exists(firstRecord)) << ReadAll(work / "first.log");
  ::kill(simulator, SIGINT);  // Ctrl+C while the second run plays
  int status = 0;
  ASSERT_EQ(::waitpid(simulator, &status, 0), simulator);
  // A normal exit shows that the simulator caught the signal and finished by itself; a process
  // killed by SIGINT would not pass.
  ASSERT_TRUE(WIFEXITED(status));
  // 130 is the shell convention of 128 plus the signal number, 2 for SIGINT.
  EXPECT_EQ(WEXITSTATUS(status), 130) << ReadAll(work / "first.log");
  const json summary = JsonFile(out / "summary.json");
  const int kept = summary.value("runs", 0);
  EXPECT_GE(kept, 1);
  EXPECT_LT(kept, 3) << "the interrupt came before the end";
  EXPECT_EQ(JsonFile(out / "simulation.json")["status"], "interrupted");
  int folders = 0;
  // Together with the count below, this ties the folders on disk to the summary: each has its
  // record, and there are as many as the summary reports.
  for (const auto& run : fs::directory_iterator(out / "runs")) {
    ++folders;
    EXPECT_TRUE(fs::exists(run.path() / "run.json")) << run.path() << ": an unfinished run is not kept";
  }
  EXPECT_EQ(folders, kept);
  EXPECT_TRUE(fs::exists(out / "report.md")) << "what finished is reported";
  // Kept to compare after the second start, where a run played again would have rewritten the
  // record.
  const std::string firstRun = ReadAll(firstRecord);

  std::string log;
  ASSERT_EQ(Critlets("simulate --runs 3 --minutes 1 --jobs 1 --out " + Quoted(out), log), 0) << log;
  EXPECT_EQ(JsonFile(out / "summary.json")["runs"], 3);
  EXPECT_EQ(ReadAll(firstRecord), firstRun) << "a finished run is not played again";
  // If 1 run was kept, this start plays the other 2; if 2 were kept, it plays 1.
  EXPECT_EQ(JsonFile(out / "simulation.json")["thisStart"]["runsPlayed"], 3 - kept);
  // The folder now holds a plan of 3 runs, so asking for 4 in it is refused, even though the first
  // three seeds would be the same.
  EXPECT_EQ(Critlets("simulate --runs 4 --minutes 1 --out " + Quoted(out), log), 2) << "another plan never mixes in";
  EXPECT_NE(log.find("other runs"), std::string::npos) << log;
}

TEST_F(SimulateCommandTest, ACompareOfTwoContentFoldersShowsWhatAPriceChangeDoes) {
  // Wild groups pay 40 coins instead of 12 before their level's share.
  const fs::path richer = ContentWith("richer", "templates/core/Config.json", std::regex("\"startCoins\": 12"),
                                      "\"startCoins\": 40");
  std::string log;
  ASSERT_EQ(Critlets("simulate --compare " + Quoted(fs::path(CRITLETS_SOURCE_DIR) / "content") + " " + Quoted(richer) +
                         " --runs 2 --minutes 1.5 --jobs 2 --out " + Quoted(work / "compared"),
                     log),
            0)
      << log;
  // `a` is the folder named first after --compare, `b` the second.
  const json a = JsonFile(work / "compared" / "a" / "summary.json");
  const json b = JsonFile(work / "compared" / "b" / "summary.json");
  EXPECT_EQ(a["seeds"], b["seeds"]) << "the same seeds play both";
  EXPECT_NE(a["content"], b["content"]);
  // If `a` earns 100 an hour, `b` must earn over 150. That is well below the 40/12, about 3.3, by
  // which the changed price alone grows, so the earnings need not follow it in full.
  EXPECT_GT(b["coins"]["earnedPerHour"]["fights"]["p50"].get<double>(),
            a["coins"]["earnedPerHour"]["fights"]["p50"].get<double>() * 1.5);
  const std::string report = ReadAll(work / "compared" / "report.md");
  EXPECT_NE(report.find("# Economy comparison: richer against content"), std::string::npos) << report;
  EXPECT_NE(report.find("difference p10 / median / p90"), std::string::npos);
  EXPECT_NE(report.find("| earned: fights |"), std::string::npos);
  // The comparison has charts of its own beside the report, and each side keeps its full set in
  // its own folder.
  ExpectDrawn(work / "compared" / "plots" / "coins-by-flow.png");
  ExpectDrawn(work / "compared" / "a" / "plots" / "progress.png");
}

}  // namespace
