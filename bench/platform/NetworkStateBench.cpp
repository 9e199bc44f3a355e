// What one read of the device's network state costs, against the 16.7 ms frame of 60 Hz. The
// no-internet check reads it once every few seconds, never every frame.
#include "engine/platform/NetworkState.h"

#include <benchmark/benchmark.h>

namespace {

void BM_NetworkStateReadSystem(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(es::NetworkState::ReadSystem());
}
BENCHMARK(BM_NetworkStateReadSystem)->Unit(benchmark::kMicrosecond);

void BM_NetworkStateFixedAnswer(benchmark::State& state) {
    es::NetworkState::UseFixed(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(es::NetworkState::IsOnline());
    es::NetworkState::SetReader(nullptr);
}
BENCHMARK(BM_NetworkStateFixedAnswer);

} // namespace

BENCHMARK_MAIN();
