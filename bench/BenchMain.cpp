// Tonequill's benchmarks, one executable. Figures are comparable run to run.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
