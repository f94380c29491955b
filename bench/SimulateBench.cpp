// The economy simulator's throughput: 3 J runs played J at a time against runs played one at a time, the
// scaling a simulation of many runs gets from the machine's cores, and the memory of each run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr double kMinutes = 10;  // simulated minutes of each run: the first scenes of a fresh game
constexpr int kRunsPerJob = 3;
double baselineTimesRealTime = 0;  // one run alone, measured first in the same process

/// Plays `runs` runs `jobs` at a time with the critlets program; the seconds the runs took (the
/// report after them is not timed), or a negative number with the error set.
double Simulate(benchmark::State& state, int runs, int jobs, double& peakMb) {
  const fs::path out = fs::temp_directory_path() / ("critlets-simulate-bench-" + std::to_string(::getpid()));
  fs::remove_all(out);
  const std::string command = std::string("'") + CRITLETS_EXE + "' --content '" + CRITLETS_CONTENT_DIR +
                              "' simulate --runs " + std::to_string(runs) + " --jobs " + std::to_string(jobs) +
                              " --minutes " + std::to_string(kMinutes) + " --out '" + out.string() + "' > /dev/null 2>&1";
  if (std::system(command.c_str()) != 0) {
    state.SkipWithError("critlets simulate failed");
    return -1;
  }
  std::ifstream in(out / "simulation.json");
  const nlohmann::json stored = nlohmann::json::parse(in, nullptr, false);
  fs::remove_all(out);
  const nlohmann::json& start = stored.value("thisStart", nlohmann::json::object());
  peakMb = std::max(peakMb, start.value("peakMemoryPerRun", nlohmann::json::object()).value("maxMB", 0.0));
  return start.value("wallSeconds", -1.0);
}

void Measure(benchmark::State& state, int jobs) {
  double peakMb = 0;
  double wall = 0;
  for (auto _ : state) {
    // Three runs a job: the slowest seed of a batch then weighs less than when every job plays one.
    const double seconds = Simulate(state, kRunsPerJob * jobs, jobs, peakMb);
    if (seconds <= 0) return;
    state.SetIterationTime(seconds);
    wall += seconds;
  }
  const double timesRealTime =
      static_cast<double>(kRunsPerJob * jobs) * kMinutes * 60 * static_cast<double>(state.iterations()) / wall;
  state.counters["jobs"] = jobs;
  state.counters["timesRealTime"] = timesRealTime;
  state.counters["peakMemoryPerRunMB"] = peakMb;
  if (jobs == 1 && baselineTimesRealTime == 0) baselineTimesRealTime = timesRealTime;
  // Near-linear when J runs at a time play J times as fast as one run alone.
  if (baselineTimesRealTime > 0) state.counters["scaling"] = timesRealTime / (jobs * baselineTimesRealTime);
  state.counters["loadAverage"] = [] {
    double load = 0;
    std::ifstream("/proc/loadavg") >> load;
    return load;
  }();
}

/// One run alone: the single-run throughput every other figure is held against.
void BM_SimulateBaseline(benchmark::State& state) { Measure(state, 1); }
BENCHMARK(BM_SimulateBaseline)->Unit(benchmark::kSecond)->Iterations(3)->UseManualTime();

/// The most jobs to measure: the machine's cores, or CRITLETS_JOBS on a machine shared with others.
int MostJobs() {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const char* cap = std::getenv("CRITLETS_JOBS");
  const int asked = cap ? std::atoi(cap) : 0;
  return asked > 0 ? std::min(asked, cores) : cores;
}

/// J runs, J at a time, for J up to the cores (or CRITLETS_JOBS).
void BM_Simulate(benchmark::State& state) { Measure(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_Simulate)
    ->Unit(benchmark::kSecond)
    ->Iterations(3)
    ->UseManualTime()
    ->ArgName("jobs")
    ->Apply([](benchmark::internal::Benchmark* b) {
      const int most = MostJobs();
      for (int jobs = 2; jobs < most; jobs *= 2) b->Arg(jobs);
      if (most > 1) b->Arg(most);
    });

}  // namespace
