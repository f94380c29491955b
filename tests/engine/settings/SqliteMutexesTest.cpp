#include "engine/settings/SqliteMutexes.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

/// Runs the calling thread on `cpu` alone.
void RunOn(int cpu) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

/// This thread's context switches so far: those it asked for (it slept) and those forced on it.
struct Switches {
  long voluntary = 0;
  long forced = 0;
};
Switches SwitchesSoFar() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return {usage.ru_nvcsw, usage.ru_nivcsw};
}

// A mutex held a few microseconds past the moment another thread asks for it, as the settings
// store's write meets its checkpoint thread in SQLite's index mutex; the two threads run on
// processors of their own. SQLite's own wait puts the asking thread to sleep nearly every time.
// Only rounds in which neither thread was pre-empted count: on a busy machine a pre-empted holder
// keeps the mutex for longer than any waiter should spin, and that says nothing about the wait.
TEST(SqliteMutexes, AThreadWaitingForAMomentarilyHeldMutexStaysAwake) {
  if (!engine::SqliteMutexes::SpinBeforeSleeping()) {
    GTEST_SKIP() << "SQLite started in this process before the wait could be installed";
  }
  cpu_set_t allowed;
  ASSERT_EQ(pthread_getaffinity_np(pthread_self(), sizeof allowed, &allowed), 0);
  int cpus[2] = {-1, -1};
  for (int cpu = 0, found = 0; cpu < CPU_SETSIZE && found < 2; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) cpus[found++] = cpu;
  }
  if (cpus[1] < 0) GTEST_SKIP() << "needs two processors";
  RunOn(cpus[0]);
  sqlite3_mutex* mutex = sqlite3_mutex_alloc(SQLITE_MUTEX_FAST);
  ASSERT_NE(mutex, nullptr);
  constexpr int kRounds = 20;
  constexpr int kMostTries = 400;
  int counted = 0;
  int slept = 0;
  for (int tries = 0; tries < kMostTries && counted < kRounds; ++tries) {
    sqlite3_mutex_enter(mutex);
    std::atomic<bool> asking{false};
    Switches waited;
    std::thread waiter([&] {
      RunOn(cpus[1]);
      const Switches before = SwitchesSoFar();
      asking.store(true);
      sqlite3_mutex_enter(mutex);
      const Switches after = SwitchesSoFar();
      waited = {after.voluntary - before.voluntary, after.forced - before.forced};
      sqlite3_mutex_leave(mutex);
    });
    while (!asking.load()) {
    }
    const Switches holding = SwitchesSoFar();
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(5);
    while (std::chrono::steady_clock::now() < until) {
    }
    const long holderForced = SwitchesSoFar().forced - holding.forced;
    sqlite3_mutex_leave(mutex);
    waiter.join();
    if (holderForced > 0 || waited.forced > 0) continue;
    ++counted;
    if (waited.voluntary > 0) ++slept;
  }
  sqlite3_mutex_free(mutex);
  pthread_setaffinity_np(pthread_self(), sizeof allowed, &allowed);
  if (counted < kRounds) GTEST_SKIP() << "the machine pre-empted nearly every round";
  EXPECT_LT(slept, kRounds / 2) << "waiters went to sleep";
}

}  // namespace
