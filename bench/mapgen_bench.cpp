// A full-size random map: every generator pass on the 160 by 200 map, for farmland with towns,
// forest country, desert and a river crossing.
#include <benchmark/benchmark.h>

#include <cstring>

#include "game/common/mapdata.h"
#include "game/common/scenario.h"
#include "game/forces/mapobjects.h"
#include "game/map/mapgen.h"
#include "game/shell/heap.h"
#include "game/shell/random.h"

namespace {

// Called before each map, inside the timed loop. The record is cleared before the fields are set,
// so whatever is not set here starts at 0 and nothing in it carries over from the previous map.
void SetUpBattle(int location, uint8_t season, uint8_t region) {
    std::memset(&gScenario, 0, sizeof gScenario);
    gScenario.location = uint16_t(location);
    gScenario.season = season;
    gScenario.region = region;
    gScenario.month = 6;
    gScenario.year = 44;
    gScenario.mission[1] = kMissionDefend;
    gScenario.mapSide[1] = 1;
    gMaxX = kMapColumns;
    gMaxY = kMapRows;
    gWideRiver = gBeach = 0;
    gRailwayChance = 40;
}

void BM_GenerateFullMap(benchmark::State& state) {
    // The library may enter this function several times, for each case and while it settles the
    // iteration count; the static makes one heap serve them all.
    static const bool heap = CreateBlockHeap(8'000'000);
    if (!heap) {
        state.SkipWithError("no heap");
        return;
    }
    for (int o = 0; o < kMapObjectCount; ++o) {
        gLoc[o].x = -1;
        gLoc[o].y = -1;
    }
    struct Case {
        int location;
        uint8_t season, region;
        bool river;
    };
    static constexpr Case kCases[] = {
        {0, kSeasonSummer, 2, false},
        {249, kSeasonWinter, 2, false},
        {3, kSeasonDesert, 0, false},
        {0, kSeasonSummer, 2, true},
    };
    const Case& c = kCases[state.range(0)];
    uint32_t seed = 1;
    for (auto _ : state) {
        SetUpBattle(c.location, c.season, c.region);
        gRiverRequested = c.river;
        gPresetRiverWidth = c.river ? 3 : -1;
        // The seed restarts at 1 on every entry and grows by one per map, so the third iteration
        // always uses seed 3 and runs of equal length time the same seeds.
        SeedRandom(seed++);
        GenerateMapForRegion(false);
        uint32_t flags = gBlock[HexIndex(80, 100)].flags; // a copy: the packed field is not aligned
        benchmark::DoNotOptimize(flags);
    }
}
// The arguments 0 to 3 index the four rows of kCases; a fifth row needs the upper bound raised to
// 4.
BENCHMARK(BM_GenerateFullMap)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
