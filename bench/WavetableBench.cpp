// Building the oscillators' wave tables, as an engine loader does before a
// screen can play: it must stay well under 50 ms on one core.

#include <benchmark/benchmark.h>
#include "engine/dsp/LfoTables.h"
#include "engine/dsp/SynthWavetables.h"

static void BM_WavetableBuild (benchmark::State& state)
{
    for (auto _ : state)
    {
        tonequill::SynthWavetables tables;
        benchmark::DoNotOptimize (tables.getSine());
    }

    state.SetLabel ("must stay under 50 ms");
}

BENCHMARK (BM_WavetableBuild)->Unit (benchmark::kMillisecond);

static void BM_LfoTablesBuild (benchmark::State& state)
{
    for (auto _ : state)
    {
        tonequill::LfoTables tables;
        benchmark::DoNotOptimize (tables.getTable (0));
    }
}

BENCHMARK (BM_LfoTablesBuild)->Unit (benchmark::kMicrosecond);
