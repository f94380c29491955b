// A frame of a real loop scene: busy (a team of six fighting four enemies, two coin bursts of 50 coins
// in flight, a zone being paid, the HUD counting) against idle (the same scene, the team standing by);
// and the busy frame with the field copied beside itself, N fields in all, for how the cost grows.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenarios/BusyField.h"
#include "bench/Repeated.h"
#include "game/core/GameManager.h"
#include "game/creatures/CritletManager.h"

namespace {

using app::BusyField;
namespace fs = std::filesystem;

/// The busy frame, with the field copied so that the scene holds state.range(0) busy fields.
void BM_LoopSceneFrame(benchmark::State& state) {
  BusyField scene(CRITLETS_CONTENT_DIR, "frame-bench");
  scene.StartFight();
  scene.PayZone();
  for (int copy = 1; copy < state.range(0); ++copy) scene.AddField(copy);
  scene.Steps(120);  // the copied islands grow and their groups appear
  scene.Bursts();
  int frame = 0;
  double checks = 0;
  double burstsSeen = 0;
  double attackingSeen = 0;
  double objectsSeen = 0;
  double fieldObjectsSeen = 0;
  for (auto _ : state) {
    // Topping up is not part of the frame: checked six times a second, outside the timing.
    if (++frame % 10 == 0) {
      state.PauseTiming();
      const int running = BusyField::BurstsRunning();
      ++checks;
      burstsSeen += running;
      attackingSeen += BusyField::Attacking();
      // Coins come and go with the bursts: the counts are averages, not one moment's.
      objectsSeen += static_cast<double>(BusyField::Objects());
      fieldObjectsSeen += static_cast<double>(BusyField::FieldObjects());
      if (running < 2 * scene.Fields()) scene.Bursts();  // only the fields whose bursts ended
      scene.KeepZoneOpen();
      state.ResumeTiming();
    }
    scene.Step();
  }
  // What the frames held, so a quiet scene cannot pass for a busy one.
  const auto average = [&](double seen) { return checks > 0 ? seen / checks : 0; };
  state.counters["fields"] = scene.Fields();
  state.counters["team"] = static_cast<double>(critlets::CritletManager::Instance().CritletsCount());
  state.counters["fighting"] = critlets::GameManager::Instance().attack ? 1 : 0;
  state.counters["objects"] = average(objectsSeen);
  state.counters["fieldObjects"] = average(fieldObjectsSeen);
  state.counters["bursts"] = average(burstsSeen);        // bursts in flight
  state.counters["attacking"] = average(attackingSeen);  // fighters in their attack cycle
  state.counters["zonePaid"] = scene.ZoneBeingPaid() ? 1 : 0;
}
BENCHMARK(BM_LoopSceneFrame)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);

void BM_LoopSceneFrameBaseline(benchmark::State& state) {
  BusyField scene(CRITLETS_CONTENT_DIR, "frame-bench");
  for (auto _ : state) scene.Step();
  state.counters["team"] = static_cast<double>(critlets::CritletManager::Instance().CritletsCount());
  state.counters["objects"] = static_cast<double>(BusyField::Objects());
}
BENCHMARK(BM_LoopSceneFrameBaseline)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);

}  // namespace

namespace {

extern "C" char** environ;

/// What a headless run left behind.
struct HeadlessResult {
  double wallSeconds = 0;   // the whole process
  double peakRssMB = 0;     // of the process that ran it
  std::string log;          // the bot's progress lines and the summary
  bool ok = false;
};

/// The high-water mark of a process's resident memory, in MB; 0 once it has gone.
double PeakMemoryOf(pid_t process) {
  std::ifstream status("/proc/" + std::to_string(process) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

/// One headless run of `seconds` by the `critlets` program, in a process of its own; the wall time
/// covers the whole process, start-up and content loading included. Its peak memory is read from the
/// process while it runs: what the system reports at its end also counts this process's memory, from
/// which it was started.
HeadlessResult RunInChild(double seconds, bool bot) {
  const fs::path data = fs::temp_directory_path() / ("critlets-run-bench-" + std::to_string(::getpid()));
  const fs::path log = data.string() + ".log";
  fs::remove_all(data);
  const std::string secondsText = std::to_string(seconds);
  const std::string dataText = data.string();
  std::vector<std::string> args{CRITLETS_EXE, "--content", CRITLETS_CONTENT_DIR, "--data-dir", dataText,
                                "run",        "--headless", "--seconds", secondsText};
  if (bot) args.emplace_back("--bot");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  HeadlessResult result;
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, CRITLETS_EXE, &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return result;
  int status = 0;
  double peak = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    peak = std::max(peak, PeakMemoryOf(child));
    usleep(1000);
  }
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  result.wallSeconds = wall.count();
  result.peakRssMB = peak;
  std::ifstream in(log);
  result.log.assign(std::istreambuf_iterator<char>(in), {});
  fs::remove_all(data);
  fs::remove(log);
  return result;
}

/// Headless runs of `seconds` from a fresh install, in simulated seconds per wall second, with the
/// peak memory of the process.
void RunHeadlessBench(benchmark::State& state, double seconds, bool bot) {
  HeadlessResult last;
  double peak = 0;
  for (auto _ : state) {
    last = RunInChild(seconds, bot);
    if (!last.ok) {
      state.SkipWithError("the headless run failed");
      return;
    }
    state.SetIterationTime(last.wallSeconds);
    peak = std::max(peak, last.peakRssMB);
  }
  state.counters["simPerWall"] = seconds / last.wallSeconds;
  state.counters["peakRssMB"] = peak;
  // The bot notes the object count after each fight: the first and last of the last scene show a leak.
  std::istringstream lines(last.log);
  std::vector<double> counts;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("] scene ") != std::string::npos) counts.clear();
    const auto at = line.find("objects in the scene: ");
    if (at != std::string::npos) counts.push_back(std::stod(line.substr(at + 22)));
  }
  if (!counts.empty()) {
    state.counters["fightsCounted"] = static_cast<double>(counts.size());
    state.counters["objectsAfterFirstFight"] = counts.front();
    state.counters["objectsAfterLastFight"] = counts.back();
  }
}

/// An hour of the bot playing: what the economy simulations wait on.
void BM_HeadlessBotHour(benchmark::State& state) { RunHeadlessBench(state, 3600, true); }
BENCHMARK(BM_HeadlessBotHour)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime()->Apply(bench::Repeated);

/// The same hour with nobody playing: the game standing in its first scene.
void BM_HeadlessBotHourBaseline(benchmark::State& state) { RunHeadlessBench(state, 3600, false); }
BENCHMARK(BM_HeadlessBotHourBaseline)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime()->Apply(bench::Repeated);

/// The bot's first ten minutes: their peak memory against the hour's shows whether memory stays flat.
void BM_HeadlessBotTenMinutes(benchmark::State& state) { RunHeadlessBench(state, 600, true); }
BENCHMARK(BM_HeadlessBotTenMinutes)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime()->Apply(bench::Repeated);

}  // namespace
