// The save file: writing and reading a level's record with 64 costs, next to the same bytes moved raw.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "bench/Repeated.h"
#include "game/core/SaveSystem.h"

namespace {

using critlets::SaveData;
using critlets::SaveSystem;
namespace fs = std::filesystem;

fs::path Scratch(const char* name) {
  const fs::path dir = fs::temp_directory_path() / ("critlets-save-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir / name;
}

SaveData Level() {
  std::vector<int> costs(64);
  std::iota(costs.begin(), costs.end(), 100);
  return SaveData(costs, {1234});
}

/// Serialise and write through a temporary file, flush, sync and rename.
void BM_SaveWrite(benchmark::State& state) {
  const fs::path path = Scratch("write.sv");
  const SaveData data = Level();
  for (auto _ : state) benchmark::DoNotOptimize(SaveSystem::WriteFile(path, data));
}
BENCHMARK(BM_SaveWrite)->UseRealTime()->Apply(bench::Repeated);

/// The same bytes written raw with the same flush, sync and rename.
void BM_SaveWriteBaseline(benchmark::State& state) {
  const fs::path path = Scratch("raw.sv");
  const fs::path temporary = path.string() + ".tmp";
  const std::vector<uint8_t> bytes = Level().Serialize();
  for (auto _ : state) {
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fflush(f);
    ::fsync(::fileno(f));
    std::fclose(f);
    std::rename(temporary.c_str(), path.c_str());
  }
}
BENCHMARK(BM_SaveWriteBaseline)->UseRealTime()->Apply(bench::Repeated);

/// Read and parse the record strictly.
void BM_SaveRead(benchmark::State& state) {
  const fs::path path = Scratch("read.sv");
  SaveSystem::WriteFile(path, Level());
  for (auto _ : state) benchmark::DoNotOptimize(SaveSystem::ReadFile(path, nullptr));
}
BENCHMARK(BM_SaveRead)->UseRealTime()->Apply(bench::Repeated);

/// The same bytes read raw into memory.
void BM_SaveReadBaseline(benchmark::State& state) {
  const fs::path path = Scratch("read-raw.sv");
  SaveSystem::WriteFile(path, Level());
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_SaveReadBaseline)->UseRealTime()->Apply(bench::Repeated);

}  // namespace
