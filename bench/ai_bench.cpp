// One computer side-turn over a whole battle: two sides of 500 units of the sample forces on a full
// 160 x 200 map, two turns into the fighting, the computer playing both sides with the display
// delays off. Every iteration starts from the same saved battle. After it, in the same run, its
// baseline: 500 path searches of a computer side on a generated map of the same kind and size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/battle_snapshot.h"
#include "bench/computersearches.h"
#include "bench/smoke.h"
#include "game/ai/computerturn.h"
#include "game/files/recorder.h"
#include "game/forces/unitclass.h"
#include "game/turn/battle_fixture.h"

namespace {

void ComputerOrders(int16_t side) {
    gCompSide = 3;
    ComputerTurn(side);
}

// The battle two turns in, built once for both benchmarks.
struct Battle {
    battletest::HeadlessBattle battle;
    benchkit::Snapshot saved = benchkit::ComputerTurnTables();
    uint64_t seed = 0;
    Battle() {
        battletest::BattleSetup setup;
        setup.unitsPerSide = benchkit::Smoke() ? 40 : 500;
        setup.width = benchkit::Smoke() ? 40 : kMapColumns;
        setup.height = benchkit::Smoke() ? 40 : kMapRows;
        setup.orders = ComputerOrders;
        battle.AddIcons();
        battle.Start(setup);
        benchkit::GatherFormations();
        ResetComputerPlayerForBattle();
        battle.Run(2, [](int16_t, int) { return std::string(); });
        gScenario.turn = 3;
        gCompSide = 3;
        saved.Take();
        seed = RandomState();
    }
    ~Battle() {
        // The computer turn records into channels in the battle's heap, which goes with the battle.
        for (int16_t c = 0; c < 2; ++c)
            CloseRecorderChannel(c);
    }
    void Restore() const {
        saved.Restore();
        SetRandomState(seed);
        ResetComputerPlayerForBattle();
    }
};

Battle& TheBattle() {
    static Battle battle;
    return battle;
}

// The side-turn's median, for the ratio to its baseline.
double gSideTurnMs = 0;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_ComputerSideTurnOf500Units(benchmark::State& state) {
    Battle& b = TheBattle();
    int cycles = 0, shots = 0;
    uint64_t hash = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        b.Restore();
        state.ResumeTiming();
        const double t0 = benchkit::CpuMs();
        ComputerTurn(0);
        ms.push_back(benchkit::CpuMs() - t0);
        cycles = gComputerTurnTally.cycles;
        shots = gComputerTurnTally.shots;
        state.PauseTiming();
        hash = battletest::HeadlessBattle::StateHash();
        state.ResumeTiming();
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
    gSideTurnMs = Median(ms);
    state.counters["median_ms"] = gSideTurnMs;
    // What the turn left, so that a change of speed can show it left the same battle.
    char label[40];
    std::snprintf(label, sizeof label, "state %016llx", static_cast<unsigned long long>(hash));
    state.SetLabel(label);
}
BENCHMARK(BM_ComputerSideTurnOf500Units)->Unit(benchmark::kMillisecond)->Iterations(benchkit::Repetitions(5));

// The baseline, after the battle (it lays its own map and units): 500 searches of a computer side
// on a generated map of the same kind and size, and the side-turn's median as a multiple of them.
void BM_FiveHundredSearchesForAComputerSide(benchmark::State& state) {
    const double searches = benchkit::FiveHundredSearches(state, 0);
    if (searches > 0 && gSideTurnMs > 0) state.counters["side_turn_per_searches"] = gSideTurnMs / searches;
}
BENCHMARK(BM_FiveHundredSearchesForAComputerSide)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
