// SQLite's mutexes, made to wait on the processor for a moment before they put a thread to sleep.
#pragma once

namespace engine {

/// The settings store and its checkpoint thread share SQLite's mutex on the log's index, which is
/// held for a few microseconds at a time (one lock call on the -shm file). A write that finds it
/// taken would sleep, and waking a sleeper takes 0.1 ms and at times over a millisecond on a virtual
/// machine whose idle processors halt. So a waiter first retries for a few tens of microseconds.
class SqliteMutexes {
 public:
  /// Installs that wait once per process, before SQLite starts: call it before any other thread
  /// uses SQLite. True when it is in place. False when SQLite had already started (its mutexes can
  /// no longer change) or cannot be configured: SQLite then waits as it always does.
  static bool SpinBeforeSleeping();
};

}  // namespace engine
