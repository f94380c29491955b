// Settings store writes next to a raw SQLite upsert committed on a connection with the same pragmas.
// The files live in a fresh folder under $CRITLETS_BENCH_DIR (default $TMPDIR, else /tmp): point it
// at the disk you care about, since a commit's cost is mostly the file system's.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/Repeated.h"
#include "engine/settings/SettingsStore.h"
#include "engine/settings/SqliteMutexes.h"

namespace {

constexpr int kKeys = 100;  // keys written in turn, about as many as the game keeps

class TempFolder {
 public:
  TempFolder() {
    const char* root = std::getenv("CRITLETS_BENCH_DIR");
    if (!root || !*root) root = std::getenv("TMPDIR");
    std::string pattern = std::string(root && *root ? root : "/tmp") + "/critlets-settings-bench-XXXXXX";
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  [[nodiscard]] std::string File() const { return path + "/settings.db"; }
  [[nodiscard]] bool Ok() const { return !path.empty(); }

 private:
  std::string path;
};

std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (int i = 0; i < kKeys; ++i) keys.push_back("CritletLevel" + std::to_string(i));
  return keys;
}

/// One committed SetInt through the store, cycling over the keys.
void BM_SettingsSetInt(benchmark::State& state) {
  TempFolder folder;
  engine::SettingsStore store(folder.File());
  if (!folder.Ok() || !store.IsPersistent()) {
    state.SkipWithError("cannot create the settings database");
    return;
  }
  const std::vector<std::string> keys = Keys();
  int32_t i = 0;
  for (auto _ : state) {
    store.SetInt(keys[static_cast<std::size_t>(i % kKeys)], i);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsSetInt)->UseRealTime()->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);

/// The same upsert on a bare connection with the store's pragmas: WAL, synchronous=NORMAL, no
/// automatic checkpoint. Back-to-back writes overtake every checkpoint, so the store's log grows here
/// just as this one does: the difference is what the store itself adds.
void BM_SettingsSetIntBaseline(benchmark::State& state) {
  // SQLite is set up as the store sets it up in the game, whichever of the pair runs first.
  engine::SqliteMutexes::SpinBeforeSleeping();
  TempFolder folder;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  const bool ready =
      folder.Ok() &&
      sqlite3_open_v2(folder.File().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) == SQLITE_OK &&
      sqlite3_exec(db,
                   "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;"
                   "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;",
                   nullptr, nullptr, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v3(db,
                         "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                         "ON CONFLICT(key) DO UPDATE SET value=excluded.value",
                         -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr) == SQLITE_OK;
  if (!ready) {
    state.SkipWithError("cannot create the baseline database");
  } else {
    const std::vector<std::string> keys = Keys();
    int32_t i = 0;
    for (auto _ : state) {
      const std::string& key = keys[static_cast<std::size_t>(i % kKeys)];
      sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      sqlite3_bind_int(upsert, 2, i);
      if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
      sqlite3_reset(upsert);
      ++i;
    }
    state.SetItemsProcessed(state.iterations());
  }
  sqlite3_finalize(upsert);
  sqlite3_close(db);
}
BENCHMARK(BM_SettingsSetIntBaseline)->UseRealTime()->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);

/// 100,000 committed writes, each timed on its own: the slowest one is the frame stall to fear.
void BM_SettingsSetIntMax(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  TempFolder folder;
  engine::SettingsStore store(folder.File());
  if (!folder.Ok() || !store.IsPersistent()) {
    state.SkipWithError("cannot create the settings database");
    return;
  }
  const std::vector<std::string> keys = Keys();
  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(state.max_iterations));
  int32_t i = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    store.SetInt(keys[static_cast<std::size_t>(i % kKeys)], i);
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    ++i;
  }
  std::sort(micros.begin(), micros.end());
  const auto at = [&](double fraction) {
    return micros[std::min(micros.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(micros.size())))];
  };
  state.counters["p50_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["p9999_us"] = at(0.9999);
  state.counters["max_us"] = micros.back();
  state.counters["over_1ms"] =
      static_cast<double>(micros.end() - std::upper_bound(micros.begin(), micros.end(), 1000.0));
}
BENCHMARK(BM_SettingsSetIntMax)
    ->Iterations(100000)
    ->Repetitions(3)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

}  // namespace
