// Whole turns and a whole battle with the computer on both sides and the display delays off: two
// sides of 500 units of the sample forces on a full 160 x 200 map. A turn is what the battle loop
// does in one: side 0's computer turn and the end of its turn, side 1's the same, and the end test.
// The turn starts two turns into the fighting, every iteration from the same saved battle; the
// battle is bought, deployed and played for 15 turns.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "game/ai/computerturn.h"
#include "game/common/mapdata.h"
#include "game/files/recorder.h"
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
            if (h && !IsEdgeHex(x, y) && h->elevation >= 0 &&
                (h->flags & (kHexWater | kHexImpassable | kHexSwamp)) == 0) {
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
    GatherFormations();
    ResetComputerPlayerForBattle();
    battle.Run(2, [](int16_t, int) { return std::string(); });
    gScenario.turn = 3;
    const std::vector<uint8_t> saved = Save();
    const uint64_t seed = RandomState();
    int cycles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Restore(saved);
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
        GatherFormations();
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
