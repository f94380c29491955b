// Benchmarks of a pair run several times and report medians: one run on a shared machine is noise.
#pragma once

#include <benchmark/benchmark.h>

namespace bench {

inline constexpr int kRepetitions = 9;  // the median of nine moves little from run to run

/// `BENCHMARK(BM_X)->Apply(bench::Repeated);` for both halves of a pair. Run them with
/// `--benchmark_enable_random_interleaving=true` (scripts/bench does) so that a slow patch of the
/// machine falls on both halves alike.
inline void Repeated(benchmark::internal::Benchmark* benchmark) {
  benchmark->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
}

}  // namespace bench
