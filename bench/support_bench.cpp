// One 12-gun volley of four loaded slots onto a hex with 20 units round it; and the same volley on
// a full-size map among a whole battle's units, beside the volley with only the 20 in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "game/shell/hexgeom.h"
#include "game/turn/bombard.h"
#include "game/turn/offmap.h"
#include "game/turn/turnfixture.h"
#include "platform/winsys/scripted.h"

namespace {

void SetUpVolley(bool fast, int width = 60, int height = 60, int16_t aimX = 30, int16_t aimY = 30) {
    using namespace turntest;
    ResetTurnBattle(width, height);
    gPref.PREF_FAST_ART = fast ? 1 : 0;
    // The shells' animations run on the scripted back end's virtual clock: an input event per
    // volley keeps its watchdog quiet.
    winsys::scripted::Call([] {});
    for (int16_t w = 0; w < 4; ++w) {
        WeaponRecord& r = gWeaponTable[10 + w];
        r = WeaponRecord{};
        r.weaponClass = 7;
        r.warheadSize = 6;
        r.range = 200;
        r.kill[kAmmoHE] = 25;
    }
    for (int16_t i = 1; i <= 20; ++i) {
        const int16_t d = int16_t(i % 6), ring = int16_t(i / 6);
        int16_t x = aimX, y = aimY;
        HexStep(d, ring, aimX, aimY, x, y);
        PutUnit(i, 0, uint8_t(i % 2 ? 4 : 1), x, y).men = 9;
    }
    UnitRecord& u = PutUnit(0, 1, 10, -1, -1);
    u.finished = 1;
    u.offMap = 1;
    u.rateOfFire = 12;
    for (int s = 0; s < 4; ++s) {
        u.weapon[s] = int16_t(10 + s);
        u.weaponActive[s] = 1;
        u.ammo[s][kAmmoHE] = 250;
    }
    u.fireOrder = kOrderBombard;
    u.targetX = uint8_t(aimX);
    u.targetY = uint8_t(aimY);
}

// range(0): 1 fast artillery (the explosions queued and shown together), 0 each shell animated.
void BM_TwelveGunVolley(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        SetUpVolley(state.range(0) != 0);
        state.ResumeTiming();
        ResolveOffMapSupport(1);
        benchmark::DoNotOptimize(gUnit[1].men);
    }
}
BENCHMARK(BM_TwelveGunVolley)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The battle's units away from the aim hex: a whole battle fills the tables with nearly 1000 units,
// of which the 20 round the aim hex are all a volley can touch. Infantry and vehicles of both sides
// spread over the full-size map, none within 8 hexes of the aim hex, so they count only through the
// volley's scans of the tables.
void AddDistantUnits(int16_t count) {
    using namespace turntest;
    SeedRandom(9);
    for (int16_t i = 0; i < count; ++i) {
        int16_t x, y;
        do {
            x = int16_t(1 + RandomBelow(int16_t(gMaxX - 2)));
            y = int16_t(1 + RandomBelow(int16_t(gMaxY - 2)));
        } while (HexDistance(x, y, 80, 100) <= 8);
        PutUnit(int16_t(21 + i), int16_t(i % 2), uint8_t(i % 3 ? 1 : 13), x, y).men = 6;
    }
}

// One volley on hex (80, 100) of a 160 x 200 map, with 21 units in the tables (range 0) or with
// 960 more far away (range 1); the counters give the medians of both in this run and their ratio.
void BM_VolleyAmongABattlesUnits(benchmark::State& state) {
    using namespace turntest;
    std::vector<double> few, many;
    for (auto _ : state) {
        for (int crowded = 0; crowded < 2; ++crowded) {
            state.PauseTiming();
            SetUpVolley(state.range(0) != 0, 160, 200, 80, 100);
            if (crowded) AddDistantUnits(960);
            state.ResumeTiming();
            const auto t0 = std::chrono::steady_clock::now();
            ResolveOffMapSupport(1);
            const auto t1 = std::chrono::steady_clock::now();
            (crowded ? many : few).push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["units21_ms"] = median(few);
    state.counters["units981_ms"] = median(many);
    state.counters["ratio"] = median(few) > 0 ? median(many) / median(few) : 0;
}
BENCHMARK(BM_VolleyAmongABattlesUnits)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
