// A whole battle without a screen: two sides of 300 units from the sample orders of battle fight
// ten turns on a generated map through the end-of-side-turn pass; the battle stays sound after
// every side's turn and the same seed plays the same battle.
#include <gtest/gtest.h>

#include <vector>

#include "game/turn/battle_fixture.h"

namespace {

using battletest::BattleSetup;
using battletest::HeadlessBattle;

// Checks the battle after each side's turn and keeps the hash of its whole state.
struct Recorder {
    std::vector<uint64_t> hashes;
    std::string operator()(int16_t, int) {
        hashes.push_back(HeadlessBattle::StateHash());
        return HeadlessBattle::BrokenInvariants();
    }
};

TEST(HeadlessBattleTest, TwoSidesOf300FightTenTurnsSoundlyAndTheSameSeedPlaysTheSameBattle) {
    HeadlessBattle battle;
    BattleSetup setup;
    setup.seed = 7;
    battle.Start(setup);
    EXPECT_EQ(CountUnits(0), 300);
    EXPECT_EQ(CountUnits(1), 300);
    EXPECT_EQ(HeadlessBattle::BrokenInvariants(), "");
    Recorder first;
    EXPECT_EQ(battle.Run(10, std::ref(first)), "");
    ASSERT_EQ(first.hashes.size(), 20u);
    // The script and the passes had a battle to work on: moves, fire, arrivals and losses.
    const battletest::BattleTally tally = battle.Tally();
    EXPECT_GT(tally.unitsMoved, 100);
    EXPECT_GT(tally.fireOrders, 100);
    EXPECT_GT(tally.arrivals, 0);
    int lost = 0;
    for (int16_t u = 0; u < gUnitCount; ++u)
        lost += gUnit[u].inUse == 1 && gUnit[u].status >= kStatusDestroyed;
    EXPECT_GT(lost, 10);

    battle.Start(setup);
    Recorder again;
    EXPECT_EQ(battle.Run(10, std::ref(again)), "");
    EXPECT_EQ(again.hashes, first.hashes) << "the same seed, side's turn by side's turn";

    setup.seed = 8;
    battle.Start(setup);
    Recorder other;
    EXPECT_EQ(battle.Run(2, std::ref(other)), "");
    ASSERT_EQ(other.hashes.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NE(other.hashes[i], first.hashes[i]) << i;
}

} // namespace
