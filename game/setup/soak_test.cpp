// Fifty battles of the computer against itself, each from its own seed: nations, date, missions,
// map size and water from the seed, everything else as the game plays it. Every side's turn keeps
// the battle's invariants, the battle reaches its report, and a second run of the seed ends in the
// same state. Most maps are small, so that the fifty fit the test run; every tenth seed plays on a
// map up to the full 160 by 200.
#include <gtest/gtest.h>

#include <cstdio>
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
    std::cout << c.Text() << "\n"
              << activity_.Text() << EndText() << "final state " << std::hex << first << std::dec << "\n";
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

// Twenty battles of an attacker (Assault or Advance) against a defender (Defend or Delay), the
// computer on both sides, each printing a row of a table of what the sides did: the units moved per
// turn by category (armour, carriers, infantry, weapon teams), the shots, the units lost, the victory
// hexes held at the end and the attacker's result (-2 .. 2). Run by hand, with
// --gtest_also_run_disabled_tests --gtest_filter='*AttackReport*'.
class AttackReport : public SoakBattle, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(AttackReport, DISABLED_AttackAgainstDefence) {
    static const int kAttackChoices[] = {4, 3, 0, 1}; // Assault/Defend, Advance/Delay, and the sides swapped
    const uint32_t seed = GetParam();
    BattleChoice c = ChoiceFromSeed(seed, 60, 60);
    c.missions = kAttackChoices[seed % 4];
    PlayBattle(c);
    std::cout << c.Text() << "\n" << activity_.Text() << EndText();
    const int attacker = gScenario.mission[0] <= kMissionAdvance ? 0 : 1;
    double moved[2][8] = {};
    int turns[2] = {0, 0}, shots[2] = {0, 0};
    for (const SideTurnActivity::Turn& t : activity_.Turns()) {
        const int role = t.side == attacker ? 0 : 1;
        ++turns[role];
        shots[role] += t.shots;
        for (int k = 1; k <= 7; ++k)
            moved[role][k] += t.moved[k];
    }
    int lost[2] = {0, 0}, held[2] = {0, 0}, hexes = 0;
    for (int16_t u = 0; u < kUnitSlots; ++u)
        if (gUnit[u].inUse == 1 && gUnit[u].side <= 1 && gUnit[u].status >= kStatusAbandoned)
            ++lost[gUnit[u].side == attacker ? 0 : 1];
    for (int k = 0; k < kVictoryHexes; ++k) {
        if (gScenario.vhValue[k] == 0) continue;
        ++hexes;
        if (gScenario.vhOwner[k] <= 1) ++held[gScenario.vhOwner[k] == attacker ? 0 : 1];
    }
    static const char* kMission[] = {"Assault", "Advance", "Delay", "Defend"};
    auto per = [&](int role, int k) { return turns[role] ? moved[role][k] / turns[role] : 0.0; };
    char row[400];
    std::snprintf(
        row, sizeof row,
        "attack table: seed | missions | map | turns | attacker moved a turn: afv apc inf team | defender "
        "afv apc inf team | shots a/d | lost a/d | hexes a/d of n | result\n"
        "attack table: %u | %s/%s | %dx%d | %d | %.1f %.1f %.1f %.1f | %.1f %.1f %.1f %.1f | %d/%d | %d/%d | "
        "%d/%d of %d | %d\n",
        seed, kMission[gScenario.mission[attacker] & 3], kMission[gScenario.mission[1 - attacker] & 3],
        int(c.width), int(c.height), turns[0], per(0, 1), per(0, 2), per(0, 4), per(0, 5), per(1, 1),
        per(1, 2), per(1, 4), per(1, 5), shots[0], shots[1], lost[0], lost[1], held[0], held[1], hexes,
        int(gScenario.lastResult[attacker]));
    std::cout << row;
}

INSTANTIATE_TEST_SUITE_P(Battle, AttackReport, ::testing::Range(1u, 21u),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

} // namespace
