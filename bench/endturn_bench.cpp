// The end of a side's turn over a whole battle: two sides of 500 units of the sample forces on a
// full 160 x 200 map, three turns into the fighting, the whole pass from the reinforcement guard to
// the sighting refresh. Every iteration starts from the same saved battle.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "game/turn/battle_fixture.h"

namespace {

// The tables the pass reads and writes, copied out and back.
std::vector<std::pair<void*, size_t>> BattleTables() {
    std::vector<std::pair<void*, size_t>> parts;
    auto add = [&parts](auto& table) { parts.emplace_back(static_cast<void*>(&table), sizeof table); };
    add(gUnit);
    add(gUnitCount);
    add(gLoc);
    add(gForm);
    add(gLeader);
    add(gBlock);
    add(gSmoke);
    add(gMine);
    add(gMineDetect);
    add(gDragon);
    add(gWire);
    add(gScenario);
    add(gUnitExp);
    add(gLeadExp);
    add(gLosList);
    add(gSideBroken);
    add(gUnitTypeTable);
    add(gWeaponTable);
    return parts;
}

std::vector<uint8_t> Save() {
    std::vector<uint8_t> out;
    for (auto [p, n] : BattleTables())
        out.insert(out.end(), static_cast<uint8_t*>(p), static_cast<uint8_t*>(p) + n);
    return out;
}

void Restore(const std::vector<uint8_t>& saved) {
    size_t at = 0;
    for (auto [p, n] : BattleTables()) {
        std::memcpy(p, saved.data() + at, n);
        at += n;
    }
}

void BM_EndSideTurnOf1000Units(benchmark::State& state) {
    battletest::HeadlessBattle battle;
    battletest::BattleSetup setup;
    setup.unitsPerSide = 500;
    setup.width = kMapColumns;
    setup.height = kMapRows;
    battle.Start(setup);
    battle.Run(3, [](int16_t, int) { return std::string(); });
    gScenario.turn = 4;
    const std::vector<uint8_t> saved = Save();
    const uint64_t seed = RandomState();
    for (auto _ : state) {
        state.PauseTiming();
        Restore(saved);
        SetRandomState(seed);
        state.ResumeTiming();
        EndSideTurn(0);
    }
    int units = 0;
    for (int16_t u = 0; u < gUnitCount; ++u)
        units += gUnit[u].inUse == 1;
    state.counters["units"] = units;
}
BENCHMARK(BM_EndSideTurnOf1000Units)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
