// Fifty battles of the computer against itself, each from its own seed: nations, date, missions,
// map size and water from the seed, everything else as the game plays it. Every side's turn keeps
// the battle's invariants, the battle reaches its report, and a second run of the seed ends in the
// same state. Most maps are small, so that the fifty fit the test run; every tenth seed plays on a
// map up to the full 160 by 200.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "game/setup/soak_fixture.h"

namespace {

using namespace soaktest;

class SoakTest : public SoakBattle, public ::testing::WithParamInterface<uint32_t> {};

BattleChoice ChoiceOf(uint32_t seed) {
    const bool large = seed % 10 == 0;
    return ChoiceFromSeed(seed, large ? 160 : 60, large ? 200 : 60);
}

TEST_P(SoakTest, ComputerBattleKeepsItsInvariantsAndReplaysFromItsSeed) {
    const BattleChoice c = ChoiceOf(GetParam());
    SCOPED_TRACE(c.Text());
    const uint64_t first = PlayBattle(c);
    EXPECT_GT(sideTurns_, 0) << c.Text() << ": the battle was played";
    EXPECT_GE(invariants_.Checks(), 2 * sideTurns_);
    EXPECT_GT(gScenario.score[0] + gScenario.score[1], 0u) << c.Text() << ": nothing was scored";
    // What each side did, turn by turn: units moved and units that fired by class category, and shots.
    std::cout << c.Text() << "\n" << activity_.Text() << EndText();
    const int turns = sideTurns_;
    // Every fifth seed plays again: the same seed gives the same battle.
    if (GetParam() % 5 != 1) return;
    const uint64_t second = PlayBattle(c);
    EXPECT_EQ(sideTurns_, turns) << c.Text();
    EXPECT_EQ(first, second) << c.Text() << ": the same seed ended in another state";
}

// Named by the seed, so that a test stopped by its time limit still tells which battle hung.
INSTANTIATE_TEST_SUITE_P(Battle, SoakTest, ::testing::Range(1u, 51u),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

} // namespace
