// Movement's hot paths on the largest map: a path search across open ground and through a maze, the
// searches of a computer side's whole turn on a generated map, and the movement radius of a fast
// unit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "bench/computersearches.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/mapobjects.h"
#include "game/forces/unitclass.h"
#include "game/map/mapgen.h"
#include "game/map/terrain.h"
#include "game/shell/heap.h"
#include "game/shell/random.h"
#include "game/turn/movecost.h"
#include "game/turn/pathfind.h"
#include "game/turn/radius.h"

namespace {

using benchkit::ClearUnits;
using benchkit::Unit;

void OpenMap() {
    ClearMapData();
    gMaxX = kMapColumns;
    gMaxY = kMapRows;
    for (int i = 0; i < kHexCount; ++i) {
        gTerrain[i] = 31;
        gTerId[i] = kTerrainSummerClear;
        gRoad[i] = gPaved[i] = gRiver[i] = gField[i] = kNoTile;
    }
}

// Across the whole width of an open 160 x 200 map, edge to edge.
void BM_FindPathAcrossOpenMap(benchmark::State& state) {
    ClearUnits();
    OpenMap();
    Unit(0, 0, 1, 1, 100);
    int16_t n = 0;
    for (auto _ : state) {
        ForgetKeptSearches(); // the search itself each time, not the one kept
        n = FindPath(0, kPathSearchPoints, 1, 100, 158, 100);
        benchmark::DoNotOptimize(n);
    }
    if (n != 157) state.SkipWithError("no route");
}
BENCHMARK(BM_FindPathAcrossOpenMap)->Unit(benchmark::kMicrosecond);

// Through a maze of walls across the map every fourth column, open at the top and the bottom in
// turn: a route of some 7,400 hexes, for which every hex of the map is searched.
void BM_FindPathThroughAMaze(benchmark::State& state) {
    ClearUnits();
    OpenMap();
    for (int16_t x = 4; x < 156; x += 4)
        for (int16_t y = 1; y < 199; ++y)
            if (y != ((x / 4) % 2 ? 197 : 2)) gBlock[HexIndex(x, y)].flags = kHexImpassable;
    Unit(0, 0, 13, 1, 2);
    int16_t n = 0;
    for (auto _ : state) {
        ForgetKeptSearches(); // the search itself each time, not the one kept
        n = FindPath(0, kPathSearchPoints, 1, 2, 158, 197);
        benchmark::DoNotOptimize(n);
    }
    if (n != kPathStepCount) state.SkipWithError("no route");
}
BENCHMARK(BM_FindPathThroughAMaze)->Unit(benchmark::kMicrosecond);

// A computer side's searches on a generated map (bench/computersearches.h).
void BM_FiveHundredSearchesForAComputerSide(benchmark::State& state) {
    benchkit::FiveHundredSearches(state, int(state.range(0)));
}
BENCHMARK(BM_FiveHundredSearchesForAComputerSide)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The movement radius of a speed-30 tank: on open ground, and on the generated map.
void BM_MarkMovementRadiusSpeedThirty(benchmark::State& state) {
    static const bool heap = CreateBlockHeap(8'000'000);
    ClearUnits();
    if (state.range(0) == 0) {
        OpenMap();
    } else {
        if (!heap) {
            state.SkipWithError("no heap");
            return;
        }
        benchkit::GenerateFarmlandMap(2);
    }
    UnitRecord& t = Unit(0, 0, 13, 80, 100);
    t.speed = 30;
    for (auto _ : state) {
        MarkMovementRadius(0);
        benchmark::DoNotOptimize(gRadiusHexCount);
    }
    state.counters["hexes"] = gRadiusHexCount;
}
BENCHMARK(BM_MarkMovementRadiusSpeedThirty)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
