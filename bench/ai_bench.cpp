// One computer side-turn over a whole battle: two sides of 500 units of the sample forces on a full
// 160 x 200 map, two turns into the fighting, the computer playing both sides with the display
// delays off. Every iteration starts from the same saved battle.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "game/ai/computerturn.h"
#include "game/common/mapdata.h"
#include "game/forces/mapobjects.h"
#include "game/shell/hexgeom.h"
#include "game/turn/battle_fixture.h"

namespace {

std::vector<std::pair<void*, size_t>> BattleTables() {
    std::vector<std::pair<void*, size_t>> parts;
    auto add = [&parts](auto& table) { parts.emplace_back(static_cast<void*>(&table), sizeof table); };
    add(gUnit);
    add(gUnitCount);
    add(gLoc);
    add(gForm);
    add(gFormCon);
    add(gWay);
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

// The fixture scatters the units over the whole height of the map; the computer's own deployment
// keeps a formation together, so each unit joins its formation's HQ on the nearest open hex.
void GatherFormations() {
    for (int16_t u = 0; u < gUnitCount; ++u) {
        const UnitRecord& r = gUnit[u];
        if (r.inUse != 1 || r.formation >= kFormationSlots || gLoc[u].x < 0) continue;
        const uint16_t hq = gForm[r.formation].hqUnit;
        if (hq >= kUnitSlots || hq == uint16_t(u) || gLoc[hq].x < 0) continue;
        for (int16_t ring = 1; ring < 6; ++ring) {
            const int16_t x = int16_t(gLoc[hq].x + (u % 3) - 1), y = int16_t(gLoc[hq].y + ring * ((u & 1) ? 1 : -1));
            const HexRecord* h = IsOnMap(x, y) ? HexAt(x, y) : nullptr;
            if (h && !IsEdgeHex(x, y) && h->elevation >= 0 && (h->flags & (kHexWater | kHexImpassable | kHexSwamp)) == 0) {
                PlaceObject(u, x, y);
                break;
            }
        }
    }
}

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
    GatherFormations();
    ResetComputerPlayerForBattle();
    battle.Run(2, [](int16_t, int) { return std::string(); });
    gScenario.turn = 3;
    gCompSide = 3;
    const std::vector<uint8_t> saved = Save();
    const uint64_t seed = RandomState();
    int cycles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Restore(saved);
        SetRandomState(seed);
        ResetComputerPlayerForBattle();
        state.ResumeTiming();
        ComputerTurn(0);
        cycles = gComputerTurnTally.cycles;
    }
    int units = 0;
    for (int16_t u = 0; u < gUnitCount; ++u)
        units += gUnit[u].inUse == 1 && gUnit[u].side == 0;
    state.counters["units"] = units;
    state.counters["cycles"] = cycles;
}
BENCHMARK(BM_ComputerSideTurnOf500Units)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
