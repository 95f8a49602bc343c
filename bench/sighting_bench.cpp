// Sighting updates on a full-size map of mixed terrain at visibility 30: the end-of-turn refresh of
// every unit of two sides of 500 (look-out updates, with the shortcuts and by the plain all-pairs
// loop, in the same run), and the update after one move step among 1000 units.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "game/combat/sightfixture.h"
#include "game/combat/sightupdate.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/common/saveglobals.h"
#include "game/forces/mapobjects.h"

namespace {

// The battle as built, restored before every refresh so each one starts from the same state.
struct Snapshot {
    std::vector<UnitRecord> units;
    std::vector<MapObjectRecord> objects;
    std::vector<uint8_t> sightings;
    void Take() {
        units.assign(gUnit, gUnit + kUnitSlots);
        objects.assign(gLoc, gLoc + kMapObjectCount);
        sightings.assign(&gLosList[0][0], &gLosList[0][0] + sizeof gLosList);
    }
    void Restore() const {
        std::copy(units.begin(), units.end(), gUnit);
        std::copy(objects.begin(), objects.end(), gLoc);
        std::memcpy(gLosList, sightings.data(), sizeof gLosList);
    }
};

void RefreshEveryUnit() {
    SightLineMemo memo;
    for (int16_t u = 0; u < gUnitCount; ++u) {
        const UnitRecord& r = gUnit[u];
        if (r.inUse == 1 && r.men > 0 && r.finished == 0 && r.status < kStatusRetreating)
            UpdateUnitSighting(u, kSightLookOut, kSightKeepRouted);
    }
}

void BM_SightingRefresh(benchmark::State& state) {
    gDisplayDelays = 0;
    BuildSightingBattle({});
    Snapshot start;
    start.Take();
    gSightingShortcuts = state.range(0) != 0;
    int64_t seen = 0;
    for (auto _ : state) {
        state.PauseTiming();
        start.Restore();
        state.ResumeTiming();
        RefreshEveryUnit();
        state.PauseTiming();
        for (int o = 0; o < gUnitCount; ++o)
            for (int t = 0; t < gUnitCount; ++t)
                seen += gLosList[o][t];
        state.ResumeTiming();
    }
    gSightingShortcuts = true;
    state.counters["sightings"] = double(seen) / double(state.iterations());
    state.SetLabel(state.range(0) ? "shortcuts" : "plain all-pairs loop");
}
BENCHMARK(BM_SightingRefresh)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// One unit steps to a neighbouring hex and back, updating its sighting after each step; the median
// of the single updates.
void BM_SightingAfterMove(benchmark::State& state) {
    gDisplayDelays = 0;
    BuildSightingBattle({});
    for (int16_t u = 0; u < gUnitCount; ++u)
        gUnit[u].engageRange = 255; // every enemy that sees the mover goes through the reaction rules
    std::vector<double> micros;
    int16_t mover = 0, step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        mover = int16_t((mover + 37) % gUnitCount);
        while (gUnit[mover].men == 0 || gUnit[mover].carriedBy >= 0 || gLoc[mover].x < 0)
            mover = int16_t((mover + 1) % gUnitCount);
        int16_t nx, ny;
        HexStep(int16_t(step++ % 6), 1, gLoc[mover].x, gLoc[mover].y, nx, ny);
        if (nx >= 1 && ny >= 1 && nx < gMaxX - 1 && ny < gMaxY - 1) PlaceObject(mover, nx, ny);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        UpdateUnitSighting(mover, kSightAfterMove, kSightSkipRouted);
        const auto t1 = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) state.counters["median_us"] = micros[micros.size() / 2];
}
BENCHMARK(BM_SightingAfterMove)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
