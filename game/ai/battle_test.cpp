// Whole battles played by the computer on both sides on the headless driver: every turn of every
// seed runs to its end with the battle's invariants kept.
#include <gtest/gtest.h>

#include "game/ai/computerturn.h"
#include "game/turn/battle_fixture.h"

namespace {

void ComputerOrders(int16_t side) {
    gCompSide = 3;
    if (gScenario.turn == 1 && side == 0) ResetComputerPlayerForBattle();
    ComputerTurn(side);
}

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

} // namespace
