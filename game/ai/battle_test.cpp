// Whole battles played by the computer on both sides on the headless driver: every turn of every
// seed runs to its end with the battle's invariants kept.
#include <gtest/gtest.h>

#include "game/ai/computerturn.h"
#include "game/files/recorder.h"
#include "game/turn/battle_fixture.h"

namespace {

void ComputerOrders(int16_t side) {
    gCompSide = 3;
    if (gScenario.turn == 1 && side == 0) ResetComputerPlayerForBattle();
    ComputerTurn(side);
}

// The computer turn records into channels in the battle's heap, which goes with the battle: declared
// after the battle, this closes them first.
struct RecorderChannelsClosed {
    ~RecorderChannelsClosed() {
        CloseRecorderChannel(0);
        CloseRecorderChannel(1);
    }
};

struct Totals {
    int cycles = 0, shots = 0, moves = 0;
};
Totals gTotals;

std::string Check(int16_t, int) {
    gTotals.cycles += gComputerTurnTally.cycles;
    gTotals.shots += gComputerTurnTally.shots;
    gTotals.moves += gComputerTurnTally.moves;
    if (gComputerTurnTally.cycles < 6 || gComputerTurnTally.cycles > 50)
        return "cycles " + std::to_string(gComputerTurnTally.cycles);
    return battletest::HeadlessBattle::BrokenInvariants();
}

TEST(ComputerBattle, TwentySeedsRunToTheLastTurn) {
    battletest::HeadlessBattle battle;
    RecorderChannelsClosed closed;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        battletest::BattleSetup setup;
        setup.seed = seed;
        setup.unitsPerSide = 60;
        setup.width = 50;
        setup.height = 40;
        setup.orders = ComputerOrders;
        battle.Start(setup);
        gScenario.length = 8;
        gTotals = {};
        EXPECT_EQ(battle.Run(8, Check), "") << "seed " << seed;
        EXPECT_GT(gTotals.moves, 0) << "seed " << seed << ": the computer moved nothing";
        EXPECT_GT(gTotals.shots, 0) << "seed " << seed << ": the computer fired nothing";
    }
}

// The main battle tanks of the attacker in a seeded battle, turn by turn: the first cycle in which
// each stood on another hex; and whether a unit that moved without firing kept every shot: its fire
// signature, which takes shots away and makes it easier to see, stays clear.
struct ArmourWatch {
    int tanksMoved = 0, earlyMoves = 0, moversWithShotsLost = 0;
    int firedBefore[kUnitSlots];
    uint16_t typeBefore[kUnitSlots]; // a slot whose unit changed was filled in the turn (a crew)
};
ArmourWatch gWatch;

int ShotsFired(int16_t u) {
    const UnitRecord& r = gUnit[u];
    return r.shots[0] + r.shots[1] + r.shots[2] + r.shots[3];
}

void WatchedOrders(int16_t side) {
    gCompSide = 3;
    if (side == 0)
        for (int16_t u = 0; u < kUnitSlots; ++u) {
            gWatch.firedBefore[u] = ShotsFired(u);
            gWatch.typeBefore[u] = gUnit[u].inUse == 1 ? gUnit[u].unitType : 0xFFFF;
        }
    ComputerTurn(side);
    if (side != 0) return;
    for (int16_t u = 0; u < gUnitCount; ++u) {
        const UnitRecord& r = gUnit[u];
        const int8_t first = gComputerTurnTally.firstMovedCycle[u];
        if (r.inUse != 1 || r.side != 0 || first < 0) continue;
        if (r.unitClass == 59) {
            ++gWatch.tanksMoved;
            if (first < 4) ++gWatch.earlyMoves;
        }
        if (r.unitType != gWatch.typeBefore[u]) continue;
        if (ShotsFired(u) == gWatch.firedBefore[u] && r.fireSignature != 0) ++gWatch.moversWithShotsLost;
    }
}

TEST(ComputerBattle, AttackingTanksWaitForTheFourthCycleThenMoveAndMovingCostsNoShots) {
    battletest::HeadlessBattle battle;
    RecorderChannelsClosed closed;
    battletest::BattleSetup setup;
    setup.seed = 3;
    setup.unitsPerSide = 120;
    setup.width = 60;
    setup.height = 40;
    setup.orders = WatchedOrders;
    battle.Start(setup);
    ResetComputerPlayerForBattle();
    gWatch = {};
    EXPECT_EQ(battle.Run(2, [](int16_t, int) { return std::string(); }), "");
    EXPECT_GT(gWatch.tanksMoved, 4) << "the attacker's tank platoons advance";
    EXPECT_EQ(gWatch.earlyMoves, 0) << "no tank moves in cycles 0 to 3";
    EXPECT_EQ(gWatch.moversWithShotsLost, 0) << "of the units that moved without firing";
}

} // namespace
