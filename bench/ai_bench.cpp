// One computer side-turn over a whole battle: two sides of 500 units of the sample forces on a full
// 160 x 200 map, two turns into the fighting, the computer playing both sides with the display
// delays off. Every iteration starts from the same saved battle.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/battle_snapshot.h"
#include "game/ai/computerturn.h"
#include "game/files/recorder.h"
#include "game/forces/unitclass.h"
#include "game/turn/battle_fixture.h"

namespace {

void ComputerOrders(int16_t side) {
    gCompSide = 3;
    ComputerTurn(side);
}

void BM_ComputerSideTurnOf500Units(benchmark::State& state) {
    battletest::HeadlessBattle battle;
    battletest::BattleSetup setup;
    setup.unitsPerSide = 500;
    setup.width = kMapColumns;
    setup.height = kMapRows;
    setup.orders = ComputerOrders;
    battle.Start(setup);
    benchkit::GatherFormations();
    ResetComputerPlayerForBattle();
    battle.Run(2, [](int16_t, int) { return std::string(); });
    gScenario.turn = 3;
    gCompSide = 3;
    benchkit::Snapshot saved = benchkit::ComputerTurnTables();
    saved.Take();
    const uint64_t seed = RandomState();
    int cycles = 0, shots = 0;
    for (auto _ : state) {
        state.PauseTiming();
        saved.Restore();
        SetRandomState(seed);
        ResetComputerPlayerForBattle();
        state.ResumeTiming();
        ComputerTurn(0);
        cycles = gComputerTurnTally.cycles;
        shots = gComputerTurnTally.shots;
    }
    int units = 0, armour = 0, armourMoved = 0, moved = 0;
    for (int16_t u = 0; u < gUnitCount; ++u) {
        if (gUnit[u].inUse != 1 || gUnit[u].side != 0) continue;
        const bool afv = classCategory[gUnit[u].unitClass] == kCategoryAfv;
        const bool went = gComputerTurnTally.firstMovedCycle[u] >= 0;
        ++units;
        armour += afv;
        armourMoved += afv && went;
        moved += went;
    }
    state.counters["units"] = units;
    state.counters["moved"] = moved;
    state.counters["armour"] = armour;
    state.counters["armour_moved"] = armourMoved;
    state.counters["shots"] = shots;
    state.counters["cycles"] = cycles;
    // The computer turn records into channels in the battle's heap, which goes with the battle.
    for (int16_t c = 0; c < 2; ++c)
        CloseRecorderChannel(c);
}
BENCHMARK(BM_ComputerSideTurnOf500Units)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
