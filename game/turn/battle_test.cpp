// A whole battle without a screen: two sides of 300 units from the sample orders of battle fight
// ten turns on a generated map through the end-of-side-turn pass; the battle stays sound after
// every side's turn and the same seed plays the same battle.
#include <gtest/gtest.h>

#include "game/turn/battle_fixture.h"

namespace {

using battletest::BattleSetup;
using battletest::HeadlessBattle;

std::string Check(int16_t, int) {
    return HeadlessBattle::BrokenInvariants();
}

TEST(HeadlessBattleTest, TwoSidesOf300FightTenTurnsSoundlyAndTheSameSeedPlaysTheSameBattle) {
    HeadlessBattle battle;
    BattleSetup setup;
    setup.seed = 7;
    battle.Start(setup);
    EXPECT_EQ(CountUnits(0), 300);
    EXPECT_EQ(CountUnits(1), 300);
    EXPECT_EQ(HeadlessBattle::BrokenInvariants(), "");
    EXPECT_EQ(battle.Run(10, Check), "");
    const uint64_t first = HeadlessBattle::StateHash();
    const battletest::BattleTally tally = battle.Tally();
    EXPECT_GT(tally.unitsMoved, 100);
    EXPECT_GT(tally.fireOrders, 0);
    EXPECT_GT(tally.arrivals, 0);

    battle.Start(setup);
    EXPECT_EQ(battle.Run(10, Check), "");
    EXPECT_EQ(HeadlessBattle::StateHash(), first);

    setup.seed = 8;
    battle.Start(setup);
    EXPECT_EQ(battle.Run(10, Check), "");
    EXPECT_NE(HeadlessBattle::StateHash(), first);
}

} // namespace
