// A frame of a real loop scene: busy (a team of six fighting four enemies, two coin bursts of 50 coins
// in flight, a zone being paid, the HUD counting) against idle (the same scene, the team standing by);
// and the busy frame with the field copied N times beside itself, for how the cost grows.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameRuntime.h"
#include "app/HeadlessRunner.h"
#include "app/scenarios/BusyField.h"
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
  for (auto _ : state) {
    // Topping up is not part of the frame: checked six times a second, outside the timing.
    if (++frame % 10 == 0) {
      state.PauseTiming();
      const int running = BusyField::BurstsRunning();
      ++checks;
      burstsSeen += running;
      attackingSeen += BusyField::Attacking();
      if (running < 2 * scene.Fields()) scene.Bursts();  // only the fields whose bursts ended
      scene.KeepZoneOpen();
      state.ResumeTiming();
    }
    scene.Step();
  }
  // What the frames held, so a quiet scene cannot pass for a busy one.
  state.counters["fields"] = scene.Fields();
  state.counters["team"] = static_cast<double>(critlets::CritletManager::Instance().CritletsCount());
  state.counters["fighting"] = critlets::GameManager::Instance().attack ? 1 : 0;
  state.counters["objects"] = static_cast<double>(BusyField::Objects());
  state.counters["bursts"] = checks > 0 ? burstsSeen / checks : 0;  // bursts in flight, on average
  state.counters["attacking"] = checks > 0 ? attackingSeen / checks : 0;  // fighters in their attack cycle
  state.counters["zonePaid"] = scene.ZoneBeingPaid() ? 1 : 0;
}
BENCHMARK(BM_LoopSceneFrame)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_LoopSceneFrameBaseline(benchmark::State& state) {
  BusyField scene(CRITLETS_CONTENT_DIR, "frame-bench");
  for (auto _ : state) scene.Step();
  state.counters["team"] = static_cast<double>(critlets::CritletManager::Instance().CritletsCount());
  state.counters["objects"] = static_cast<double>(BusyField::Objects());
}
BENCHMARK(BM_LoopSceneFrameBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

/// Ten simulated minutes of the bot playing from a fresh install, headless, in simulated seconds per
/// wall second; the peak memory of the process is reported too (run this benchmark alone for it).
void RunTenMinutes(benchmark::State& state, bool bot) {
  std::string log;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path data = fs::temp_directory_path() / ("critlets-run-bench-" + std::to_string(::getpid()));
    fs::remove_all(data);
    app::RuntimeOptions options;
    options.contentFolder = CRITLETS_CONTENT_DIR;
    options.dataFolder = data.string();
    app::HeadlessOptions headless;
    headless.seconds = 600;
    headless.bot = bot;
    std::ostringstream out;
    std::ostringstream err;
    state.ResumeTiming();
    if (app::RunHeadless(options, headless, out, err) != 0) state.SkipWithError(err.str().c_str());
    state.PauseTiming();
    log = out.str();
    fs::remove_all(data);
    state.ResumeTiming();
  }
  state.counters["simPerWall"] = benchmark::Counter(600.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peakRssMB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  // The bot notes the object count after each fight: the first and last of the last scene show a leak.
  std::istringstream lines(log);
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

void BM_HeadlessBotRun(benchmark::State& state) { RunTenMinutes(state, true); }
BENCHMARK(BM_HeadlessBotRun)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

/// The same ten minutes with nobody playing: the game standing in its first scene.
void BM_HeadlessBotRunBaseline(benchmark::State& state) { RunTenMinutes(state, false); }
BENCHMARK(BM_HeadlessBotRunBaseline)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

}  // namespace
