// The benchmarks' entry point: Google Benchmark's own, after taking --cpus for ourselves.
#include <benchmark/benchmark.h>

#include "bench/bench_cpus.h"

int main(int argc, char** argv) {
    if (!bench::applyCpusOption(argc, argv)) return 2;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
