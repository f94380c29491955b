// Plays runs as separate processes of the critlets program, a number at a time: the engine and the
// game keep process-wide registries, so processes are what keeps runs apart. Shows a progress bar
// and stops cleanly on Ctrl+C (or SIGTERM), keeping what finished.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

struct RunTask {
  uint64_t seed = 0;
  std::filesystem::path folder;         // the run's own folder, made when it starts: its output files go here
  std::vector<std::string> arguments;   // after the program's name
  double simSeconds = 0;                // how long the run plays
  std::filesystem::path series;         // the series file it writes, a row each sampleEvery seconds
  double sampleEvery = 10;
};

struct RunOutcome {
  bool finished = false;    // ended by itself with status 0
  bool interrupted = false; // stopped by an interrupt of the simulation
  std::string problem;      // why it failed, when it did
  long maxRssKb = 0;        // the process's peak memory
  double wallSeconds = 0;
};

class RunPool {
 public:
  /// `program` is started with each task's arguments; stdout goes to folder/log.txt, stderr to
  /// folder/stderr.txt. Progress is drawn on `progress`, redrawn in place when it is a terminal.
  RunPool(std::filesystem::path program, int jobs, std::ostream& progress, bool terminal);

  /// Runs every task; `done` is called as each one ends, in the order they end. Returns early,
  /// once the running processes are stopped, when an interrupt came.
  void Run(const std::vector<RunTask>& tasks, const std::function<void(const RunTask&, const RunOutcome&)>& done);
  [[nodiscard]] bool Interrupted() const;
  [[nodiscard]] double WallSeconds() const { return wallSeconds; }

 private:
  struct Running;
  void DrawProgress(const std::vector<RunTask>& tasks, std::size_t finished, double finishedSeconds,
                    std::vector<Running>& running, double elapsed, bool last);

  std::filesystem::path program;
  int jobs;
  std::ostream& progress;
  bool terminal;
  double wallSeconds = 0;  // of the last Run
};

/// This program, as the system started it.
[[nodiscard]] std::filesystem::path ThisProgram(const char* argv0);

}  // namespace app
