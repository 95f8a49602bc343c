// Movement's hot paths on the largest map: a path search across open ground and through a maze, the
// searches of a computer side's whole turn on a generated map, and the movement radius of a fast
// unit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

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

void ClearUnits() {
    std::memset(gUnit, 0, sizeof gUnit);
    for (MapObjectRecord& o : gLoc) {
        o.x = -1;
        o.y = -1;
    }
    gUnitCount = 0;
    std::memset(&gScenario, 0, sizeof gScenario);
    gScenario.season = kSeasonSummer;
    gScenario.region = 2;
    gScenario.month = 6;
    gScenario.year = 80;
    gCompSide = 2;
    gCurrentPlayer = 0;
    gPref = PreferencesRecord{};
}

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

UnitRecord& Unit(int16_t i, int16_t side, uint8_t cls, int16_t x, int16_t y) {
    UnitRecord& u = gUnit[i];
    std::memset(&u, 0, sizeof u);
    u.inUse = 1;
    u.side = uint8_t(side);
    u.unitClass = cls;
    u.moveClass = classMoveClass[cls];
    u.vehicle = u.moveClass != kMoveFoot;
    u.men = 5;
    u.speed = 10;
    u.firstPassenger = u.carriedBy = -1;
    gLoc[i].owner = uint16_t(side);
    if (gUnitCount <= i) gUnitCount = int16_t(i + 1);
    PlaceObject(i, x, y);
    return u;
}

// Across the whole width of an open 160 x 200 map, edge to edge.
void BM_FindPathAcrossOpenMap(benchmark::State& state) {
    ClearUnits();
    OpenMap();
    Unit(0, 0, 1, 1, 100);
    int16_t n = 0;
    for (auto _ : state) {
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
        n = FindPath(0, kPathSearchPoints, 1, 2, 158, 197);
        benchmark::DoNotOptimize(n);
    }
    if (n != kPathStepCount) state.SkipWithError("no route");
}
BENCHMARK(BM_FindPathThroughAMaze)->Unit(benchmark::kMicrosecond);

// A computer side's turn on a generated 160 x 200 farmland map with towns, woods and streams: 500
// units deployed on its third of the map, with wrecks and demolition charges about, each search a
// way to one of the objectives on the far side (argument 0) or to a hex 8 to 20 hexes ahead
// (argument 1, the moves of a turn).
void BM_FiveHundredSearchesForAComputerSide(benchmark::State& state) {
    static const bool heap = CreateBlockHeap(8'000'000);
    if (!heap) {
        state.SkipWithError("no heap");
        return;
    }
    ClearUnits();
    gScenario.location = 0;
    gScenario.mission[1] = kMissionDefend;
    gScenario.mapSide[1] = 1;
    gMaxX = kMapColumns;
    gMaxY = kMapRows;
    gRailwayChance = 40;
    SeedRandom(1);
    GenerateMapForRegion(false);
    gCompSide = 0;
    gCurrentPlayer = 0;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> left(2, 52), row(2, 197), pct(0, 99);
    const uint8_t classes[] = {1, 1, 1, 13, 27, 23, 25, 5};
    for (int16_t u = 0; u < 500; ++u) {
        UnitRecord& r = Unit(u, 0, classes[u % 8], int16_t(left(rng)), int16_t(row(rng)));
        if (pct(rng) < 5) r.status = kStatusDestroyed;
    }
    std::uniform_int_distribution<int> right(107, 157);
    for (int16_t c = 500; c < 530; ++c) {
        Unit(c, 1, kClassDemolition, int16_t(right(rng)), int16_t(row(rng)));
        gLoc[c].hidden = uint8_t(pct(rng) < 50);
    }
    std::vector<PathHex> goals;
    std::uniform_int_distribution<int> ahead(8, 20), aside(-6, 6);
    for (int16_t u = 0; u < 500; ++u) {
        const int k = u % 21;
        int16_t gx = gScenario.vhX[k], gy = gScenario.vhY[k];
        if (gx == 222) gx = 130, gy = 100;
        if (state.range(0) == 1) {
            gx = int16_t(gLoc[u].x + ahead(rng));
            gy = int16_t(std::clamp(gLoc[u].y + aside(rng), 1, 198));
        }
        goals.push_back({gx, gy});
    }
    int routes = 0;
    for (auto _ : state) {
        routes = 0;
        for (int16_t u = 0; u < 500; ++u)
            routes += FindPath(u, kPathSearchPoints, gLoc[u].x, gLoc[u].y, goals[size_t(u)].x,
                               goals[size_t(u)].y) > 0;
        benchmark::DoNotOptimize(routes);
    }
    state.counters["routes"] = routes;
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
        gScenario.location = 0;
        gScenario.mission[1] = kMissionDefend;
        gScenario.mapSide[1] = 1;
        gMaxX = kMapColumns;
        gMaxY = kMapRows;
        gRailwayChance = 40;
        SeedRandom(2);
        GenerateMapForRegion(false);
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
