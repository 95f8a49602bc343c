// Sighting updates on a full-size map of mixed terrain: the end-of-turn refresh of every unit of two
// sides of 500 spread over the whole map, so that every unit is in contact (look-out updates, with
// the shortcuts and by the plain all-pairs loop, beside a plain trace of every opposing pair in the
// same run), at a hazy and a clear day's visibility, and the update after one move step among 1000
// units.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "game/combat/sightfixture.h"
#include "game/combat/sighting.h"
#include "game/combat/sightupdate.h"
#include "game/common/battlestate.h"
#include "game/common/mapobjects.h"
#include "game/common/records.h"
#include "game/forces/mapobjects.h"
#include "game/forces/unitrules.h"
#include "game/shell/hexgeom.h"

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

bool TakesPart(int16_t u) {
    const UnitRecord& r = gUnit[u];
    return r.inUse == 1 && r.men > 0 && r.finished == 0 && r.status < kStatusRetreating && r.carriedBy < 0 &&
           gLoc[u].x >= 0 && gLoc[u].x < kSightingColumns;
}

// The baseline of the refresh: every opposing pair within the observer's vision traced once, with
// the observer's own sight budget, and nothing else.
int PlainTraceOfEveryPair() {
    int clear = 0;
    for (int16_t o = 0; o < gUnitCount; ++o) {
        if (!TakesPart(o)) continue;
        const MapObjectRecord& a = gLoc[o];
        const int16_t vision = VisionRange(o), budget = VisionRangeCapped(o), h1 = UnitHeight(o);
        for (int16_t t = 0; t < gUnitCount; ++t) {
            if (gUnit[t].side == gUnit[o].side || !TakesPart(t)) continue;
            const MapObjectRecord& b = gLoc[t];
            if (RangeInHexes(a.x, a.y, b.x, b.y) > vision) continue;
            clear += TraceSightLineBothWays(a.x, a.y, b.x, b.y, h1, UnitHeight(t), budget,
                                            CanSpotBeyondVisibility(o, t)) >= 0;
        }
    }
    return clear;
}

// range(0): 1 the refresh with its shortcuts, 0 by the plain all-pairs loop; range(1): the
// visibility (30 a hazy day, where the visibility caps every unit's vision; 64 a clear day, where
// the units' own vision counts). Each iteration also times the plain trace of every pair in this
// run; the counters give the medians and their ratio.
void BM_SightingRefresh(benchmark::State& state) {
    gDisplayDelays = 0;
    SightingBattleSetup setup;
    setup.visibility = uint8_t(state.range(1));
    BuildSightingBattle(setup);
    Snapshot start;
    start.Take();
    gSightingShortcuts = state.range(0) != 0;
    int64_t seen = 0;
    std::vector<double> refresh, plain;
    for (auto _ : state) {
        state.PauseTiming();
        start.Restore();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        RefreshEveryUnit();
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        for (int o = 0; o < gUnitCount; ++o)
            for (int t = 0; t < gUnitCount; ++t)
                seen += gLosList[o][t];
        start.Restore();
        const auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(PlainTraceOfEveryPair());
        const auto t3 = std::chrono::steady_clock::now();
        refresh.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        plain.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
        state.ResumeTiming();
    }
    gSightingShortcuts = true;
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["sightings"] = double(seen) / double(state.iterations());
    state.counters["refresh_ms"] = median(refresh);
    state.counters["plain_trace_ms"] = median(plain);
    state.counters["ratio"] = median(plain) > 0 ? median(refresh) / median(plain) : 0;
    state.SetLabel(state.range(0) ? "shortcuts" : "plain all-pairs loop");
}
BENCHMARK(BM_SightingRefresh)
    ->Args({1, 30})
    ->Args({0, 30})
    ->Args({1, 64})
    ->Args({0, 64})
    ->Unit(benchmark::kMillisecond);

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
