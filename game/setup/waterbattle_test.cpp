// Battles across water on the sample orders of battle as the build writes them: the seaborne side of
// a beach landing is carried ashore by its landing craft instead of drowning before it fires, a side
// without landing craft at the date is not sent across the sea, the rafts of a river crossing carry
// the attacker over, and an airmobile force is on the map at its first turn. The seeded water report
// at the end is run by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "game/ai/landingcraft.h"
#include "game/forces/oobentries.h"
#include "game/forces/oobfile.h"
#include "game/setup/waterbattle_fixture.h"

namespace {

using namespace watertest;

BattleChoice Choice(uint32_t seed, uint8_t attacker, uint8_t defender, uint8_t year, uint8_t water) {
    BattleChoice c;
    c.seed = seed;
    c.nation[0] = attacker;
    c.nation[1] = defender;
    c.year = year;
    c.month = 6;
    c.missions = 4; // side 0 assaults, side 1 defends
    c.width = 40;
    c.height = 30;
    c.water = water;
    c.visibility = 20;
    c.riverWidth = '2';
    return c;
}

constexpr uint8_t kRiver = 1, kBeach = 2;

TEST_F(WaterBattle, EverySampleNationThatWouldHaveThemHasLandingCraftAtItsDates) {
    struct Case {
        int16_t nation;
        int month, year;
        bool craft;
    } const kCases[] = {
        {12, 6, 50, true}, {12, 12, 58, true}, {12, 1, 59, true},  {12, 6, 110, true},
        {7, 6, 46, true},  {11, 6, 80, true},  {44, 1, 56, true},  {44, 6, 100, true},
        {4, 6, 48, true},  {4, 6, 73, true},   {17, 6, 80, false}, {30, 6, 80, false},
    };
    for (const Case& k : kCases)
        EXPECT_EQ(NationHasLandingCraft(k.nation, k.month, k.year), k.craft)
            << "nation " << k.nation << " " << k.month << "/" << 1900 + k.year;
    // Every sample landing craft and assault boat swims; a nation's amphibians swim too.
    for (int16_t nation : {12, 7, 11, 44, 4, 17, 30}) {
        const uint8_t* oob = LoadOobFile(nation);
        ASSERT_NE(oob, nullptr) << nation;
        for (int e = 1; e < kOobUnitEntries; ++e) {
            const OobUnitEntry u = GetOobUnit(oob, e);
            if (u.name[0] == 0) continue;
            const uint8_t m = classMoveClass[u.unitClass];
            if (m != kMoveBoat && m != kMoveAssaultBoat) continue;
            EXPECT_GT(u.swimSpeed, 3) << nation << " " << std::string(u.name, strnlen(u.name, 15));
        }
    }
}

// Every land vehicle a sample nation fields at a date when it has landing craft fits, on its own,
// into the biggest of its vehicle craft of that date: none is left behind by a beach landing.
TEST_F(WaterBattle, EverySampleVehicleFitsItsNationsLandingCraft) {
    for (int16_t nation : {12, 7, 11, 44, 4, 17, 30, 29}) {
        const uint8_t* oob = LoadOobFile(nation);
        ASSERT_NE(oob, nullptr) << nation;
        for (int year = 46; year <= 120; ++year) {
            int lift = -1;
            for (int e = 1; e < kOobUnitEntries; ++e) {
                const OobUnitEntry u = GetOobUnit(oob, e);
                const bool craft = (u.unitClass == 41 || u.unitClass == 239) && u.liftCapacity > 247;
                if (u.name[0] != 0 && craft && u.firstYear <= year && year <= u.lastYear &&
                    u.radioChance % 10 != 3)
                    lift = std::max(lift, u.liftCapacity % 100);
            }
            if (lift < 0) continue;
            for (int e = 1; e < kOobUnitEntries; ++e) {
                const OobUnitEntry u = GetOobUnit(oob, e);
                const uint8_t m = classMoveClass[u.unitClass];
                if (u.name[0] == 0 || year < u.firstYear || year > u.lastYear || u.swimSpeed > 3 ||
                    (m != kMoveWheeled && m != kMoveWheeledArmoured && m != kMoveTracked))
                    continue;
                EXPECT_LE(u.loadCost, lift) << "nation " << nation << " in " << 1900 + year << ": "
                                            << std::string(u.name, strnlen(u.name, 15));
            }
        }
    }
}

// Before the boats swam, the whole seaborne force drowned at the end of its first turn; before every
// tank had a craft that carries it, the heaviest drowned on the sea edge before the first turn. One
// battle for each pairing (attacker, defender, year), counted from the end of the purchases.
struct Pairing {
    uint8_t attacker, defender, year;
    // Against a defence dug in at the water line a landing may lose the beach fight by its third
    // turn, as the rules of play give it (the craft unload only on the shore, under the fire of the
    // defenders placed at the water line): for it the first two turns are held.
    bool thirdTurnHeld = true;
};
class SeaborneSide : public WaterBattle, public ::testing::WithParamInterface<Pairing> {};

TEST_P(SeaborneSide, LivesThroughItsFirstTurnsOfABeachLanding) {
    const Pairing& k = GetParam();
    const BattleChoice c = Choice(uint32_t(11 + k.attacker), k.attacker, k.defender, k.year, kBeach);
    SCOPED_TRACE(c.Text());
    Play(c, 3);
    ASSERT_EQ(beach_, 1) << "a beach landing";
    const Count& first = counts_[0][0];
    EXPECT_GT(first.onMap, 10);
    EXPECT_GT(counts_[1][0].onMap, 10);
    // Its second turn, and its third unless the battle ended before it (a side broke on the beach).
    const bool thirdPlayed = counts_[0][2].alive > 0;
    for (int turn = 1; turn <= (thirdPlayed && k.thirdTurnHeld ? 2 : 1); ++turn) {
        const Count& later = counts_[0][turn];
        EXPECT_GE(2 * later.alive, first.alive) << "the seaborne force lived through its turn " << turn;
        EXPECT_GE(2 * later.onMap, first.onMap) << turn;
    }
    EXPECT_GT(bought_[0].size(), 10u);
    // The defender may lose units to the attacker's fire before the first turn; the seaborne side
    // meets no enemy before it.
    EXPECT_EQ(lostBeforeFirstTurn_[0], 0) << "every unit bought is alive at the first turn: " << LostEarlyText(0);
}

INSTANTIATE_TEST_SUITE_P(Sample, SeaborneSide,
                         ::testing::Values(Pairing{12, 11, 55}, Pairing{7, 17, 85, false}, Pairing{11, 44, 80},
                                           Pairing{44, 11, 75}, Pairing{4, 17, 73}, Pairing{7, 11, 105},
                                           Pairing{4, 17, 110}, Pairing{29, 11, 105}),
                         [](const ::testing::TestParamInfo<Pairing>& info) {
                             return "Nation" + std::to_string(info.param.attacker) + "In" +
                                    std::to_string(1900 + info.param.year);
                         });

// A side without landing craft at the date is not sent across the sea: the battle is fought on the
// coast without the landing, and both sides are on the map at turn 1.
TEST_F(WaterBattle, ASideWithoutLandingCraftFightsWithoutTheLanding) {
    for (const uint8_t attacker : {17, 30}) {
        const BattleChoice c = Choice(attacker, attacker, 12, 80, kBeach);
        SCOPED_TRACE(c.Text());
        Play(c, 2);
        EXPECT_EQ(beach_, 0);
        for (int side = 0; side < 2; ++side) {
            EXPECT_GT(counts_[side][0].onMap, 10) << side;
            EXPECT_GE(2 * counts_[side][1].alive, counts_[side][0].alive) << side;
        }
    }
}

// The attacker launches its rafts at the river, and the loaded rafts cross it.
class RiverCrossing : public WaterBattle, public ::testing::WithParamInterface<Pairing> {};

TEST_P(RiverCrossing, TheRaftsCarryTheAttackerOver) {
    const Pairing& k = GetParam();
    const BattleChoice c = Choice(uint32_t(21 + k.attacker), k.attacker, k.defender, k.year, kRiver);
    SCOPED_TRACE(c.Text());
    Play(c, 6);
    ASSERT_EQ(river_, 1) << "a river crossing";
    EXPECT_GT(counts_[0][0].onMap, 10);
    EXPECT_GT(counts_[1][0].onMap, 10);
    EXPECT_GT(boatMoves_, 0) << "a loaded boat moved on the river";
    EXPECT_GT(crossed_.size(), 0u) << "units crossed the river";
}

INSTANTIATE_TEST_SUITE_P(Sample, RiverCrossing,
                         ::testing::Values(Pairing{12, 11, 85}, Pairing{11, 7, 70}, Pairing{17, 4, 80}),
                         [](const ::testing::TestParamInfo<Pairing>& info) {
                             return "Nation" + std::to_string(info.param.attacker) + "In" +
                                    std::to_string(1900 + info.param.year);
                         });

// An attacker that buys only airmobile platoons has its helicopters and their riflemen on the map at
// turn 1 and through its first turns.
TEST_F(WaterBattle, AnAirmobileForceIsOnTheMapAtItsFirstTurn) {
    static int16_t airmobile;
    gPurchaseScreenCall = [](int16_t side) {
        gCurrentPlayer = side;
        BuildAvailableUnitTable(side);
        const uint8_t* oob = LoadOobFile(gScenario.nation[side]);
        airmobile = 0;
        for (int f = 1; f < kOobFormationEntries && oob; ++f)
            if (std::strncmp(GetOobFormation(oob, f).name, "Airmobile Plt", 15) == 0) airmobile = int16_t(f);
        for (int n = 0; n < 6 && airmobile > 0; ++n) {
            const int32_t cost = PlanFormationPurchase(airmobile, side);
            if (cost <= 0 || gSpent + cost > gAllowed) break;
            BuyFormation(side, airmobile);
        }
        return true;
    };
    BattleChoice c = Choice(31, 12, 11, 85, 0);
    c.players = soaktest::Players::kHumanAndComputer;
    SCOPED_TRACE(c.Text());
    Play(c, 2);
    ASSERT_GT(airmobile, 0);
    EXPECT_GE(counts_[0][0].alive, 6);
    EXPECT_EQ(counts_[0][0].onMap, counts_[0][0].alive);
    EXPECT_GE(2 * counts_[0][1].alive, counts_[0][0].alive);
    EXPECT_GT(counts_[1][0].onMap, 10);
}

// Seeded battles across water, the computer on both sides, each printing a row of the water table:
// the pairing (the attacking nation against the defending one, by beach landing or river crossing;
// a beach landing of a side without landing craft is fought as a land battle), the attacker's units
// alive at turn 1 and those that stood on land beyond the water, the attacker's result (-2 .. 2) and
// the longest side's turn. Seed s plays pairing s % 14 with the rest of the battle from the seed. Run
// by hand, with --gtest_also_run_disabled_tests --gtest_filter='*WaterReport*'.
class WaterReport : public WaterBattle, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(WaterReport, DISABLED_BattleAcrossWater) {
    static const uint8_t kPairings[7][2] = {{12, 11}, {7, 17}, {11, 44}, {44, 11},
                                            {4, 17},  {17, 4}, {30, 11}};
    const uint32_t seed = GetParam();
    BattleChoice c = soaktest::ChoiceFromSeed(seed, 60, 60);
    const uint8_t* pairing = kPairings[seed % 7];
    const bool sideOne = seed / 14 % 2 == 1; // the attacker plays side 1 every other round
    c.nation[sideOne ? 1 : 0] = pairing[0];
    c.nation[sideOne ? 0 : 1] = pairing[1];
    c.missions = sideOne ? 0 : 4;
    c.water = seed % 14 < 7 ? kBeach : kRiver;
    c.width = std::max(c.width, 40);
    c.height = std::max(c.height, 30);
    Play(c, 0);
    const int attacker = Attacker();
    int aboard = 0;
    for (int16_t u = 0; u < kUnitSlots; ++u)
        if (Alive(gUnit[u]) && gUnit[u].side == attacker && gUnit[u].carriedBy >= 0) ++aboard;
    char row[300];
    std::snprintf(row, sizeof row,
                  "water table: seed | kind | attacker/defender | year | map | turns | attacker alive t1 | "
                  "crossed | still aboard | lost before t1 | result | longest side-turn ms\n"
                  "water table: %u | %s | %d/%d | %d | %dx%d | %d | %d | %zu | %d | %d | %d | %lld\n",
                  seed,
                  beach_   ? "beach"
                  : river_ ? "river"
                           : "land",
                  int(gScenario.nation[attacker]), int(gScenario.nation[1 - attacker]), 1900 + c.year,
                  int(c.width), int(c.height), int(gScenario.turn), counts_[attacker][0].alive,
                  crossed_.size(), aboard, lostBeforeFirstTurn_[attacker], int(gScenario.lastResult[attacker]),
                  static_cast<long long>(longestMs_));
    std::cout << row;
}

INSTANTIATE_TEST_SUITE_P(Battle, WaterReport, ::testing::Range(1u, 141u),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

// Seeded beach landings of the sample nations at the dates they field their heaviest tanks, the
// computer on both sides and the battle cut after turn 1: each prints the attacker's units bought,
// those lost before turn 1 and those that stayed behind. Run by hand, with
// --gtest_also_run_disabled_tests --gtest_filter='*LandingReport*'.
struct Landing {
    uint32_t seed;
    uint8_t attacker, defender, year;
};
class LandingReport : public WaterBattle, public ::testing::WithParamInterface<Landing> {};

TEST_P(LandingReport, DISABLED_UnitsLostBeforeTheFirstTurn) {
    const Landing& k = GetParam();
    BattleChoice c = soaktest::ChoiceFromSeed(k.seed, 60, 60);
    c.nation[0] = k.attacker;
    c.nation[1] = k.defender;
    c.year = k.year;
    c.missions = 4;
    c.water = kBeach;
    c.width = std::max(c.width, 40);
    c.height = std::max(c.height, 30);
    Play(c, 1);
    int behind = 0, heavy = 0;
    for (int16_t u : bought_[0]) {
        behind += gUnit[u].heldOffMap == 1 && gLoc[u].x < 0 && gUnit[u].offMap == 1;
        heavy += gUnit[u].vehicle != 0 && gUnit[u].loadWeight > 50;
    }
    std::printf("landing table: seed | attacker/defender | year | beach | bought | heavier than 50 | "
                "lost before t1 | kept behind\n"
                "landing table: %u | %d/%d | %d | %d | %zu | %d | %d | %d\n",
                k.seed, int(k.attacker), int(k.defender), 1900 + k.year, int(beach_), bought_[0].size(), heavy,
                lostBeforeFirstTurn_[0], behind);
    for (const Lost& l : lostEarly_[0])
        std::printf("landing table: lost before t1: %.15s (class %d, weight %d) at %d,%d%s\n",
                    gUnit[l.unit].name, int(gUnit[l.unit].unitClass), int(gUnit[l.unit].loadWeight), int(l.x),
                    int(l.y), IsWater(l.x, l.y) ? " on water" : "");
}

INSTANTIATE_TEST_SUITE_P(Battle, LandingReport,
                         ::testing::Values(Landing{1, 7, 11, 80}, Landing{2, 7, 17, 90}, Landing{3, 7, 11, 105},
                                           Landing{4, 7, 17, 115}, Landing{5, 4, 17, 110}, Landing{6, 4, 11, 115},
                                           Landing{7, 29, 11, 105}, Landing{8, 29, 11, 115}, Landing{9, 12, 11, 100},
                                           Landing{10, 11, 44, 110}, Landing{11, 44, 11, 100}),
                         [](const ::testing::TestParamInfo<Landing>& info) {
                             return "Seed" + std::to_string(info.param.seed);
                         });

} // namespace
