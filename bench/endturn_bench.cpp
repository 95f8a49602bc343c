// The end of a side's turn over a whole battle: two sides of 500 units of the sample forces on a
// full 160 x 200 map, three turns into the fighting, the whole pass from the reinforcement guard to
// the sighting refresh. Every iteration starts from the same saved battle.
#include <benchmark/benchmark.h>

#include "bench/smoke.h"

#include <vector>

#include "bench/battle_snapshot.h"

namespace {

// The tables the pass reads and writes.
benchkit::Snapshot EndTurnTables() {
    return benchkit::Snapshot(gUnit, gUnitCount, gLoc, gForm, gLeader, gBlock, gSmoke, gMine, gMineDetect,
                              gDragon, gWire, gScenario, gUnitExp, gLeadExp, gLosList, gSideBroken,
                              gUnitTypeTable, gWeaponTable);
}

void BM_EndSideTurnOf1000Units(benchmark::State& state) {
    battletest::HeadlessBattle battle;
    battletest::BattleSetup setup;
    setup.unitsPerSide = benchkit::Smoke() ? 40 : 500;
    setup.width = benchkit::Smoke() ? 40 : kMapColumns;
    setup.height = benchkit::Smoke() ? 40 : kMapRows;
    battle.Start(setup);
    battle.Run(3, [](int16_t, int) { return std::string(); });
    gScenario.turn = 4;
    benchkit::Snapshot saved = EndTurnTables();
    saved.Take();
    const uint64_t seed = RandomState();
    for (auto _ : state) {
        state.PauseTiming();
        saved.Restore();
        SetRandomState(seed);
        state.ResumeTiming();
        EndSideTurn(0);
    }
    int units = 0;
    for (int16_t u = 0; u < gUnitCount; ++u)
        units += gUnit[u].inUse == 1;
    state.counters["units"] = units;
}
BENCHMARK(BM_EndSideTurnOf1000Units)->Unit(benchmark::kMillisecond)->Iterations(benchkit::Repetitions(20));

} // namespace

BENCHMARK_MAIN();
