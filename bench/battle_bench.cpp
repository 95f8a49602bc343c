// Whole turns and a whole battle with the computer on both sides and the display delays off: two
// sides of 500 units of the sample forces on a full 160 x 200 map. A turn is what the battle loop
// does in one: side 0's computer turn and the end of its turn, side 1's the same, and the end test.
// The turn starts two turns into the fighting, every iteration from the same saved battle; the
// battle is bought, deployed and played for 15 turns.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/ai/computerturn.h"
#include "game/files/recorder.h"
#include "game/turn/battle_fixture.h"
#include "bench/battle_snapshot.h"

namespace {

void ComputerOrders(int16_t side) {
    gCompSide = 3;
    ComputerTurn(side);
}

battletest::BattleSetup FullBattle() {
    battletest::BattleSetup setup;
    setup.unitsPerSide = 500;
    setup.width = kMapColumns;
    setup.height = kMapRows;
    setup.orders = ComputerOrders;
    return setup;
}

// The computer turn records into channels in the battle's heap, which goes with the battle.
void CloseRecorderChannels() {
    for (int16_t c = 0; c < 2; ++c)
        CloseRecorderChannel(c);
}

int UnitsOfSide(int16_t side) {
    int units = 0;
    for (int16_t u = 0; u < gUnitCount; ++u)
        units += gUnit[u].inUse == 1 && gUnit[u].side == side;
    return units;
}

void BM_ComputerTurnOfBothSides(benchmark::State& state) {
    battletest::HeadlessBattle battle;
    battle.Start(FullBattle());
    benchkit::GatherFormations();
    ResetComputerPlayerForBattle();
    battle.Run(2, [](int16_t, int) { return std::string(); });
    gScenario.turn = 3;
    benchkit::Snapshot saved = benchkit::ComputerTurnTables();
    saved.Take();
    const uint64_t seed = RandomState();
    int cycles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        saved.Restore();
        SetRandomState(seed);
        ResetComputerPlayerForBattle();
        state.ResumeTiming();
        cycles = 0;
        for (int16_t side = 0; side < 2; ++side) {
            ComputerOrders(side);
            cycles += gComputerTurnTally.cycles;
            EndSideTurn(side);
        }
        benchmark::DoNotOptimize(BattleContinues());
    }
    state.counters["units0"] = UnitsOfSide(0);
    state.counters["units1"] = UnitsOfSide(1);
    state.counters["cycles"] = cycles;
    CloseRecorderChannels();
}
BENCHMARK(BM_ComputerTurnOfBothSides)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ComputerBattleOf15Turns(benchmark::State& state) {
    battletest::HeadlessBattle battle;
    uint32_t seed = 1;
    for (auto _ : state) {
        battletest::BattleSetup setup = FullBattle();
        setup.seed = seed++;
        battle.Start(setup);
        benchkit::GatherFormations();
        ResetComputerPlayerForBattle();
        gScenario.length = 15;
        battle.Run(15, [](int16_t, int) { return std::string(); });
        benchmark::DoNotOptimize(gUnit[0].men);
    }
    state.counters["units0"] = UnitsOfSide(0);
    state.counters["units1"] = UnitsOfSide(1);
    CloseRecorderChannels();
}
BENCHMARK(BM_ComputerBattleOf15Turns)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
