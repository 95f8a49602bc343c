// One 12-gun volley of four loaded slots onto a hex with 20 units round it.
#include <benchmark/benchmark.h>

#include "game/turn/offmap.h"
#include "game/turn/bombard.h"
#include "game/shell/hexgeom.h"
#include "game/turn/turnfixture.h"
#include "platform/winsys/scripted.h"

namespace {

void SetUpVolley(bool fast) {
    using namespace turntest;
    ResetTurnBattle(60, 60);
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
        int16_t x = 30, y = 30;
        HexStep(d, ring, 30, 30, x, y);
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
    u.targetX = 30;
    u.targetY = 30;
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

} // namespace

BENCHMARK_MAIN();
