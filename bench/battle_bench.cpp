// Whole turns and a whole battle with the computer on both sides and the display delays off: two
// sides of 500 units of the sample forces on a full 160 x 200 map. A turn is what the battle loop
// does in one: side 0's computer turn and the end of its turn, side 1's the same, and the end test.
// The turn starts two turns into the fighting, every iteration from the same saved battle; the
// battle is bought, deployed and played for 15 turns. And the side-turns of seeded battles, each
// computer side-turn timed on its own: what a player waits for at the screen, less the delays.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/battle_snapshot.h"
#include "bench/smoke.h"
#include "game/ai/computerturn.h"
#include "game/files/recorder.h"
#include "game/turn/battle_fixture.h"

namespace {

void ComputerOrders(int16_t side) {
    gCompSide = 3;
    ComputerTurn(side);
}

battletest::BattleSetup FullBattle() {
    battletest::BattleSetup setup;
    setup.unitsPerSide = benchkit::Smoke() ? 40 : 500;
    setup.width = benchkit::Smoke() ? 40 : kMapColumns;
    setup.height = benchkit::Smoke() ? 40 : kMapRows;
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
    battle.AddIcons();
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
BENCHMARK(BM_ComputerTurnOfBothSides)->Unit(benchmark::kMillisecond)->Iterations(benchkit::Repetitions(3));

void BM_ComputerBattleOf15Turns(benchmark::State& state) {
    battletest::HeadlessBattle battle;
    battle.AddIcons();
    uint32_t seed = 1;
    for (auto _ : state) {
        battletest::BattleSetup setup = FullBattle();
        setup.seed = seed++;
        battle.Start(setup);
        benchkit::GatherFormations();
        ResetComputerPlayerForBattle();
        const int turns = benchkit::Smoke() ? 1 : 15;
        gScenario.length = uint8_t(turns);
        battle.Run(turns, [](int16_t, int) { return std::string(); });
        benchmark::DoNotOptimize(gUnit[0].men);
    }
    state.counters["units0"] = UnitsOfSide(0);
    state.counters["units1"] = UnitsOfSide(1);
    CloseRecorderChannels();
}
BENCHMARK(BM_ComputerBattleOf15Turns)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every computer side-turn of seeded battles of 500 a side on the full map, eight turns each: the
// least, the median and the longest, by processor time.
std::vector<double> gSideTurnMs;

void TimedComputerOrders(int16_t side) {
    const double t0 = benchkit::CpuMs();
    ComputerOrders(side);
    gSideTurnMs.push_back(benchkit::CpuMs() - t0);
}

void BM_SideTurnsOfSeededBattles(benchmark::State& state) {
    battletest::HeadlessBattle battle;
    battle.AddIcons();
    const int battles = benchkit::Smoke() ? 1 : int(state.range(0)), turns = benchkit::Smoke() ? 1 : 8;
    gSideTurnMs.clear();
    for (auto _ : state) {
        for (int b = 0; b < battles; ++b) {
            battletest::BattleSetup setup = FullBattle();
            setup.seed = uint32_t(101 + b);
            setup.orders = TimedComputerOrders;
            battle.Start(setup);
            benchkit::GatherFormations();
            ResetComputerPlayerForBattle();
            gScenario.length = uint8_t(turns);
            battle.Run(turns, [](int16_t, int) { return std::string(); });
        }
    }
    std::vector<double> ms = gSideTurnMs;
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["side_turns"] = double(ms.size());
        state.counters["min_ms"] = ms.front();
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["max_ms"] = ms.back();
        state.counters["over_1s"] =
            double(std::count_if(ms.begin(), ms.end(), [](double t) { return t > 1000; }));
    }
    CloseRecorderChannels();
}
BENCHMARK(BM_SideTurnsOfSeededBattles)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
