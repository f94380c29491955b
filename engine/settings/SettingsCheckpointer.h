// Folds the settings log into its database on a thread of its own, so no write waits for a checkpoint.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "engine/settings/SettingsStore.h"

struct sqlite3;

namespace engine {

/// Runs PASSIVE checkpoints on its own connection when they are due (see SettingsOptions) and on
/// request. After a checkpoint that folded the whole log it starts the log afresh itself, so the
/// sync that costs is not a game write's. It keeps the log file allocated ahead of the log's end, so
/// a write overwrites blocks the file already has instead of growing it. It never logs (the engine
/// log belongs to the game thread); problems are kept for the store to report.
class SettingsCheckpointer {
 public:
  /// Allocates the log ahead before it returns; `pageBytes` is the database's page size.
  SettingsCheckpointer(std::string databasePath, const SettingsOptions& options, int pageBytes);
  /// Lets a checkpoint in progress finish, then stops the thread and closes its connection.
  ~SettingsCheckpointer();
  SettingsCheckpointer(const SettingsCheckpointer&) = delete;
  SettingsCheckpointer& operator=(const SettingsCheckpointer&) = delete;

  /// A problem met on the thread since the last call, or empty. Game thread.
  [[nodiscard]] std::string TakeProblem();
  [[nodiscard]] bool HasProblem() const { return problemPending.load(std::memory_order_relaxed); }

  /// Counts a committed write; wakes the thread once enough have piled up. Cheap: one atomic add.
  void NoteWrite();
  /// Runs a checkpoint that starts after this call and waits for it; true when the log was folded completely.
  bool CheckpointNow();

  /// Commits page 1 unchanged. The first commit after a complete checkpoint starts the log afresh and
  /// syncs its header, on the connection that commits it. False when another connection holds the
  /// write lock (busy) or the commit failed.
  static bool StartLog(sqlite3* connection);

 private:
  void Run();
  /// Waits until writing pauses, `everyWrites` pile up, or a request or stop comes; lock held.
  void WaitForQuiet(std::unique_lock<std::mutex>& lock);
  /// True when the log was folded completely; `logFrames` is the log's length it saw.
  bool RunCheckpoint(sqlite3* connection, int& logFrames);
  /// Allocates and reads in the log file up to kLogAhead past a log of `logFrames` frames.
  void KeepLogAhead(int64_t logFrames);
  void SetProblem(std::string message);

  std::string path;              // database file
  int everyWrites;               // pending writes that start a checkpoint at once
  std::chrono::duration<double> interval;  // a log holding writes is due this often
  std::chrono::duration<double> quiet;     // the pause in writing a due checkpoint waits for
  int64_t frameBytes;            // one page in the log, with its frame header
  int logFile = -1;              // the log, for allocating ahead; -1 when the file system cannot
  std::atomic<int> pendingWrites{0};      // committed since the last checkpoint began
  std::atomic<bool> problemPending{false};  // problem holds a message

  std::mutex mutex;              // guards everything below
  std::condition_variable wake;  // to the thread: work or stop
  std::condition_variable done;  // from the thread: a checkpoint finished
  bool stopping = false;         // the destructor asked the thread to end
  bool threadEnded = false;      // no more checkpoints will run
  uint64_t requested = 0;        // checkpoints asked for by CheckpointNow
  uint64_t served = 0;           // requests covered by a finished checkpoint
  bool lastComplete = false;     // the latest checkpoint folded the whole log
  std::string problem;           // first unreported problem

  std::thread thread;            // started once every field above is ready
};

}  // namespace engine
