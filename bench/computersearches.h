// The path searches of a computer side's turn on a generated map, shared by the path-search
// benchmarks and, as its baseline in the same run, the computer side-turn's benchmark; and the
// plain battle set-up they build on: the units and the scenario cleared, a unit made straight into
// its slot, and the generated farmland map.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "bench/smoke.h"
#include "game/common/battlestate.h"
#include "game/common/mapdata.h"
#include "game/common/mapobjects.h"
#include "game/common/prefs.h"
#include "game/common/records.h"
#include "game/common/scenario.h"
#include "game/forces/emptybattle.h"
#include "game/forces/mapobjects.h"
#include "game/forces/unitclass.h"
#include "game/map/mapgen.h"
#include "game/map/terrain.h"
#include "game/shell/heap.h"
#include "game/shell/random.h"
#include "game/turn/pathfind.h"

namespace benchkit {

// The battle's tables empty, a June 1980 summer battle in region 2, no computer side,
// the preferences as they start.
inline void ClearUnits() {
    ClearBattleTables();
    gScenario.season = kSeasonSummer;
    gScenario.region = 2;
    gScenario.month = 6;
    gScenario.year = 80;
    gCompSide = 2;
    gCurrentPlayer = 0;
    gPref = PreferencesRecord{};
}

// A unit of the side and class in slot i, five men of speed 10 on hex (x, y), carrying and carried
// by no one.
inline UnitRecord& Unit(int16_t i, int16_t side, uint8_t cls, int16_t x, int16_t y) {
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

// A full-size 160 x 200 farmland map (towns, woods, streams, roads, railways at a chance of 40)
// generated from the seed, side 1 defending on map side 1.
inline void GenerateFarmlandMap(uint32_t seed) {
    gScenario.location = 0;
    gScenario.mission[1] = kMissionDefend;
    gScenario.mapSide[1] = 1;
    gMaxX = kMapColumns;
    gMaxY = kMapRows;
    gRailwayChance = 40;
    SeedRandom(seed);
    GenerateMapForRegion(false);
}

// A computer side's turn on a generated 160 x 200 farmland map with towns, woods and streams: 500
// units deployed on its third of the map, with wrecks and demolition charges about, each search a
// way to one of the objectives on the far side (argument 0) or to a hex 8 to 20 hexes ahead
// (argument 1, the moves of a turn).
inline double FiveHundredSearches(benchmark::State& state, int kind) {
    static const bool heap = CreateBlockHeap(8'000'000);
    if (!heap) {
        state.SkipWithError("no heap");
        return 0;
    }
    ClearUnits();
    GenerateFarmlandMap(1);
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
        if (kind == 1) {
            gx = int16_t(gLoc[u].x + ahead(rng));
            gy = int16_t(std::clamp(gLoc[u].y + aside(rng), 1, 198));
        }
        goals.push_back({gx, gy});
    }
    int routes = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        ForgetKeptSearches(); // each search worked out, as a turn's first searches are
        const double t0 = benchkit::CpuMs();
        routes = 0;
        for (int16_t u = 0; u < 500; ++u)
            routes += FindPath(u, kPathSearchPoints, gLoc[u].x, gLoc[u].y, goals[size_t(u)].x,
                               goals[size_t(u)].y) > 0;
        benchmark::DoNotOptimize(routes);
        ms.push_back(benchkit::CpuMs() - t0);
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms.empty() ? 0.0 : ms[ms.size() / 2];
    state.counters["routes"] = routes;
    state.counters["median_ms"] = median;
    return median;
}

} // namespace benchkit
