// Allocation churn on the own heap: file images and shape sets of mixed sizes taken and given back
// in a shuffled order, the pattern of the shape cache during play.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "game/shell/heap.h"
#include "game/shell/random.h"

namespace {

void BM_HeapChurn(benchmark::State& state) {
    const int live = int(state.range(0));
    CreateBlockHeap(40'000'000);
    SeedRandom(1);
    std::vector<void*> slots(size_t(live), nullptr);
    for (auto& s : slots)
        s = AllocBlock(uint32_t(64 + RandomModulo(16000)));
    for (auto _ : state) {
        size_t i = size_t(RandomModulo(live));
        FreeBlock(slots[i]);
        slots[i] = AllocBlock(uint32_t(64 + RandomModulo(16000)));
        benchmark::DoNotOptimize(slots[i]);
    }
    DestroyBlockHeap();
}
BENCHMARK(BM_HeapChurn)->Arg(64)->Arg(512)->Arg(2048)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
