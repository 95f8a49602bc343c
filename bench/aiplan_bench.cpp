// The computer player's planning: one force purchase from the sample pick lists, and the per-turn
// fire planning of one side (mortar smoke, the spotters' bombard and smoke targets, the review of
// running missions and a direct-fire target choice for every unit) in a battle of 500 against 500
// units of the sample forces on a full 160 x 200 map, three turns into the fighting.
#include <benchmark/benchmark.h>

#include "bench/smoke.h"

#include <cstring>
#include <vector>

#include "bench/battle_snapshot.h"
#include "game/ai/fireplan.h"
#include "game/ai/purchase.h"
#include "game/ai/smoke.h"
#include "game/ai/spotters.h"
#include "game/ai/targetchoice.h"
#include "game/forces/emptybattle.h"
#include "game/turn/battle_fixture.h"
#include "game/turn/offmap.h"

namespace {

// A June 1985 battle of nation 12 assaulting nation 11, with its tables empty.
void ResetForPurchase() {
    ClearBattleTables();
    gScenario.month = 6;
    gScenario.year = 85;
    gScenario.nation[0] = 12;
    gScenario.nation[1] = 11;
    gScenario.mission[0] = kMissionAssault;
    gScenario.mission[1] = kMissionDefend;
    gPickMark = 0;
}

// Runs once for each Arg, with a sample folder and a heap of its own. Clearing the tables and
// reseeding happen with the clock stopped, so every iteration buys the same force for side 0 and
// the units counter, taken from the last one, stands for them all.
void BM_PurchaseFromPickLists(benchmark::State& state) {
    testkit::TempGameFolder folder;
    sample::RunStep(folder.Path(), "oobs");
    sample::RunStep(folder.Path(), "picklists");
    ForgetOobCache();
    CreateBlockHeap(8'000'000);
    gCompSide = 3;
    gMaxX = 160;
    gMaxY = 200;
    int units = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ResetForPurchase();
        SeedRandom(7);
        // The argument must fit 16 bits: 6000 and 30000 do, while 70000 would wrap to 4464.
        gAllowed = uint16_t(state.range(0));
        gAirControl[0] = 3;
        state.ResumeTiming();
        BuyForceFromPickLists(0, 12);
        units = CountUnits(0);
    }
    state.counters["units"] = units;
    DestroyBlockHeap();
    ForgetOobCache();
}
BENCHMARK(BM_PurchaseFromPickLists)
    ->Arg(6000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchkit::Repetitions(20));

// The tables fire planning reads and writes.
benchkit::Snapshot PlanningTables() {
    // The snapshot holds only addresses and sizes until Take copies the bytes. A table that
    // planning writes but that is not listed here would carry its changes into the next iteration.
    return benchkit::Snapshot(gUnit, gUnitCount, gLoc, gForm, gScenario, gLosList, gFormCon);
}

// Passes a manned unit that has arrived, rides on nothing and stands on the map, if its
// formation's gFormCon entry is 1. A unit in formationSlot 0 then qualifies with any class not
// ruled out below, one in slot 3 only with an observer class.
bool IsSpotter(int16_t u) {
    const UnitRecord& r = gUnit[u];
    if (r.inUse != 1 || r.men == 0 || r.reinforceTurn != 0 || r.carriedBy >= 0 ||
        !IsOnMap(gLoc[u].x, gLoc[u].y))
        return false;
    // The remainder keeps the index inside gFormCon whatever number the unit's formation holds.
    if (gFormCon[r.formation % kFormationSlots] != 1 || kDiveAttackClasses.Has(r.unitClass) ||
        r.unitClass == 215)
        return false;
    return r.formationSlot == 0 || kObserverClasses.Has(r.unitClass);
}

// The fire planning of one side's computer turn.
int PlanSideFire(int16_t side) {
    // Direct-fire targets are chosen for the whole side before the first spotter plans, and the
    // review comes after the last one.
    int missions = 0;
    PlanMortarSmokeScreen(side);
    for (int16_t u = 0; u < gUnitCount; ++u)
        if (gUnit[u].inUse == 1 && gUnit[u].side == side && gUnit[u].status < kStatusRetreating)
            ChooseDirectFireTarget(u, 0);
    for (int16_t u = 0; u < gUnitCount; ++u) {
        if (gUnit[u].side != side || !IsSpotter(u)) continue;
        PlanAttackSupportFire(u);
        SmokeTowardMainThreat(u);
        ChooseSpotterTarget(u);
    }
    ReviewBombardMissions(side);
    // Counted after the review, so the result reflects the orders as it left them. A fireOrder of
    // 1000 does not count, 1001 does.
    for (int16_t u = 0; u < gUnitCount; ++u)
        missions += gUnit[u].side == side && gUnit[u].fireOrder > 1000 && gUnit[u].fireOrder != kOrderNone;
    return missions;
}

void BM_FirePlanningPerTurn500Against500(benchmark::State& state) {
    battletest::HeadlessBattle battle;
    battletest::BattleSetup setup;
    setup.unitsPerSide = benchkit::Smoke() ? 40 : 500;
    setup.width = benchkit::Smoke() ? 40 : kMapColumns;
    setup.height = benchkit::Smoke() ? 40 : kMapRows;
    battle.Start(setup);
    battle.Run(3, [](int16_t, int) { return std::string(); });
    gScenario.turn = 4;
    gCompSide = 3;
    // IsSpotter turns down units whose formation entry is not 1. The fill has to come before Take,
    // or the first Restore would undo it.
    std::memset(gFormCon, 1, sizeof gFormCon);
    benchkit::Snapshot saved = PlanningTables();
    saved.Take();
    const uint64_t seed = RandomState();
    int missions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        saved.Restore();
        // The generator's state is not among the saved tables, so it is put back separately to
        // give each iteration the same random draws.
        SetRandomState(seed);
        state.ResumeTiming();
        missions = PlanSideFire(0);
    }
    // Counts both sides, although only side 0 does the planning being timed.
    int units = 0;
    for (int16_t u = 0; u < gUnitCount; ++u)
        units += gUnit[u].inUse == 1;
    state.counters["units"] = units;
    state.counters["missions"] = missions;
}
BENCHMARK(BM_FirePlanningPerTurn500Against500)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchkit::Repetitions(10));

// The battle is started but no turn is run, so planning sees the units as the fixture placed them.
// Side 1 plans on the tables as side 0 has just left them, and Restore undoes both before the next
// iteration.
void BM_PreBattlePlanBothSides(benchmark::State& state) {
    battletest::HeadlessBattle battle;
    battletest::BattleSetup setup;
    setup.unitsPerSide = benchkit::Smoke() ? 40 : 500;
    setup.width = benchkit::Smoke() ? 40 : kMapColumns;
    setup.height = benchkit::Smoke() ? 40 : kMapRows;
    battle.Start(setup);
    gCompSide = 3;
    std::memset(gFormCon, 1, sizeof gFormCon);
    benchkit::Snapshot saved = PlanningTables();
    saved.Take();
    for (auto _ : state) {
        state.PauseTiming();
        saved.Restore();
        SeedRandom(3);
        state.ResumeTiming();
        PlanComputerBombardment(0);
        PlanComputerBombardment(1);
    }
}
BENCHMARK(BM_PreBattlePlanBothSides)->Unit(benchmark::kMillisecond)->Iterations(benchkit::Repetitions(10));

} // namespace

BENCHMARK_MAIN();
