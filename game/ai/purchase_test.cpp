#include "game/ai/purchase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/ai/purchasefixture.h"
#include "game/forces/oobentries.h"
#include "game/forces/oobfixture.h"
#include "game/forces/unitclass.h"

namespace {

using aitest::ResetBattleState;

struct Outcome {
    std::vector<int> formations; // OOB formation of every formation slot the side holds, in slot order
    int spent = 0, mines = 0, marked = 0, units = 0;
    std::string Text() const {
        std::ostringstream out;
        out << "spent " << spent << " mines " << mines << " marked " << marked << " units " << units
            << " bought";
        for (int f : formations)
            out << " " << f;
        return out.str();
    }
};

Outcome Buy(int16_t side, uint16_t points, uint32_t seed) {
    SeedRandom(seed);
    gAllowed = points;
    gMineBuy = 0;
    gCurrentPlayer = side;
    BuyForceFromPickLists(side, gScenario.nation[side]);
    Outcome o;
    for (int f = 0; f < kFormationSlots; ++f)
        if (gForm[f].inUse == 1 && gForm[f].side == uint16_t(side))
            o.formations.push_back(gForm[f].oobFormation);
    o.spent = gSpent;
    o.mines = gMineBuy;
    o.units = CountUnits(side);
    for (int u = 0; u < kUnitSlots; ++u)
        if (gUnit[u].inUse == 1 && gUnit[u].side == side && gUnit[u].pickMark == 1) ++o.marked;
    return o;
}

class PurchaseTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetBattleState(); }
    aitest::SampleFolder sample_;
};

// The golden purchases: one line per case, the formations in slot order (sub-formations by their
// own entries).
TEST_F(PurchaseTest, GoldenPurchasesOverNationsDatesMissionsMapsPointsAndSeeds) {
    struct Case {
        const char* name;
        uint8_t nation, enemy, year, mission, enemyMission;
        uint8_t beach, river, urban;
        uint16_t points;
        uint32_t seed;
        int16_t side;
    };
    const Case cases[] = {
        {"us assault 1985", 12, 11, 85, 0, 3, 0, 0, 0, 6000, 1, 0},
        {"us assault 1985 seed 2", 12, 11, 85, 0, 3, 0, 0, 0, 6000, 2, 0},
        {"soviet defend 1985", 11, 12, 85, 3, 0, 0, 0, 0, 6000, 1, 1},
        {"soviet defend wide river", 11, 12, 85, 3, 0, 0, 1, 0, 6000, 1, 1},
        {"british advance 1955", 7, 11, 55, 1, 2, 0, 0, 0, 3000, 3, 0},
        {"british meeting 1965 urban", 7, 11, 65, 1, 1, 0, 0, 1, 4000, 4, 0},
        {"bundeswehr delay 1975", 44, 11, 75, 2, 0, 0, 0, 0, 8000, 5, 1},
        {"israel assault beach 1973", 4, 17, 73, 0, 3, 1, 0, 0, 9000, 6, 0},
        {"iraq defend 1991", 17, 12, 91, 3, 0, 0, 0, 0, 2500, 7, 1},
        {"iraq defend beach 1991", 17, 4, 91, 3, 0, 1, 0, 0, 5000, 8, 1},
        {"us assault wide river 2005", 12, 17, 105, 0, 3, 0, 1, 0, 12000, 9, 0},
        {"soviet assault 1950 small", 11, 7, 50, 0, 3, 0, 0, 0, 600, 10, 0},
        {"us advance 2015 rich", 12, 11, 115, 1, 3, 0, 0, 0, 30000, 11, 0},
        {"israel delay 1982 urban", 4, 17, 82, 2, 0, 0, 0, 1, 7000, 12, 1},
    };
    std::ostringstream all;
    for (const Case& c : cases) {
        ResetBattleState();
        gScenario.year = c.year;
        const int16_t other = int16_t(1 - c.side);
        gScenario.nation[c.side] = c.nation;
        gScenario.nation[other] = c.enemy;
        gScenario.mission[c.side] = c.mission;
        gScenario.mission[other] = c.enemyMission;
        gBeach = c.beach;
        gWideRiver = c.river;
        gLargeTowns = c.urban;
        gAirControl[c.side] = uint8_t(c.seed % 6);
        const Outcome o = Buy(c.side, c.points, c.seed);
        // What every purchase keeps: the headquarters first, nothing beyond the points, no mark left.
        ASSERT_FALSE(o.formations.empty()) << c.name;
        EXPECT_EQ(o.formations.front(), 1) << c.name;
        EXPECT_LE(o.spent, c.points + 1) << c.name << ": the last pass may take the last point";
        EXPECT_EQ(gPickMark, 0) << c.name;
        EXPECT_GT(o.units, 1) << c.name;
        all << c.name << ": " << o.Text() << "\n";
    }
    // Kept here, case by case; after a deliberate change the test prints the new lines to paste.
    const std::string expected =
        "us assault 1985: spent 6001 mines 0 marked 29 units 66 bought 1 1 14 3 18 5 5 5 6 1 6 8 9 7 7 3 "
        "18 5 1 1\n"
        "us assault 1985 seed 2: spent 6000 mines 0 marked 25 units 107 bought 1 1 14 3 18 5 5 5 6 1 6 3 "
        "4 7 3 17 1 1 1 3 17 1 1 1 3 1 5 14 1\n"
        "soviet defend 1985: spent 6000 mines 120 marked 28 units 69 bought 1 1 15 3 6 5 1 1 9 10 9 4 8 3 "
        "19 5 5 5\n"
        "soviet defend wide river: spent 6000 mines 640 marked 28 units 69 bought 1 1 15 3 6 5 1 1 9 10 9 "
        "4 8 3 19 5 5 5\n"
        "british advance 1955: spent 3000 mines 0 marked 37 units 105 bought 1 1 3 1 8 8 7 3 15 1 1 1 3 1 "
        "7 1 7 3 1 3 4 7 1 7 1 1 1\n"
        "british meeting 1965 urban: spent 4000 mines 0 marked 22 units 52 bought 1 1 3 5 1 3 4 7 3 16 5 "
        "5 5 1\n"
        "bundeswehr delay 1975: spent 8000 mines 0 marked 32 units 93 bought 1 1 2 1 1 7 8 7 3 3 2 13 4 4 "
        "4 4 3 5 2 13 4 4 4 1\n"
        "israel assault beach 1973: spent 9000 mines 0 marked 22 units 174 bought 1 1 3 6 2 1 1 6 3 1 2 6 "
        "1 6 1 2 2 6 6 1 2 6 1 2 6 1 2 1 2 6 1 2 6 1 2 1 2 6 1 2 1 1\n"
        "iraq defend 1991: spent 2500 mines 120 marked 24 units 54 bought 1 1 3 1 5 5 7 7 3 10 4 4\n"
        "iraq defend beach 1991: spent 5000 mines 160 marked 50 units 145 bought 1 1 3 1 1 1 7 7 3 9 1 1 "
        "1 3 4 5 1 3 9 1 1 1 3 4 1 1 1 3 4 1 1\n"
        "us assault wide river 2005: spent 12000 mines 0 marked 23 units 92 bought 1 1 14 3 5 18 5 5 5 6 "
        "5 1 6 8 3 7 1 17 1 1 1 3 18 5 1\n"
        "soviet assault 1950 small: spent 600 mines 0 marked 11 units 27 bought 1 1 7 1 3 4 4\n"
        "us advance 2015 rich: spent 30000 mines 0 marked 29 units 164 bought 1 1 14 3 5 18 5 5 5 1 3 3 4 "
        "7 3 18 5 5 5 17 1 1 1 3 10 10 5 13 14 13 12 3 11 11 18 5 5 5 18 5 5 5 1 4 7 10 5 1 1\n"
        "israel delay 1982 urban: spent 7000 mines 0 marked 24 units 75 bought 1 1 3 11 4 4 4 1 1 7 7 1 3 "
        "11 4 4 4 4 1\n";
    EXPECT_EQ(expected, all.str()) << "the purchases changed; the new lines:\n" << all.str();
}

// Every draw at its top (RandomBelow(n) gives n - 1, RandomOneTo(n) gives n): no roll under a chance
// succeeds, so only the steps that the pick list, the points and the nations open buy anything. The
// one draw of 2000 is the leader names' way out of their search for an unused name, which a draw at
// its top would never take; it gives 0.
int32_t TopDraws(RandomDraw kind, int32_t bound) {
    if (bound <= 0) return 0;
    if (kind == RandomDraw::Below && bound == 2000) return 0;
    return kind == RandomDraw::OneTo ? bound : bound - 1;
}

// A nation of three formations: the headquarters (1), a support formation (5) of one 10-point unit
// and a line formation (6) of one 50-point unit; its pick list gives the values named, 0 for every
// other parameter, and holds for every enemy and date.
void WriteSmallNation(const testkit::TempGameFolder& folder, int16_t nation,
                      std::initializer_list<std::pair<int, int>> params) {
    auto img = BlankOobImage();
    const uint16_t cost[] = {0, 20, 10, 50};
    for (int e = 1; e <= 3; ++e) {
        OobUnitEntry u = MakeUnit(e == 1 ? "HQ Squad" : "Squad", e == 1 ? kClassHq : 1, uint8_t(nation));
        u.cost = cost[e];
        u.crew = 5;
        PutOobUnit(img.data(), e, u);
    }
    for (auto [f, e] : {std::pair<int, uint16_t>{1, 1}, {5, 2}, {6, 3}}) {
        OobFormationEntry form{};
        std::snprintf(form.name, sizeof form.name, "Formation %d", f);
        form.country = uint8_t(nation);
        form.fromYear = 46;
        form.toYear = 120;
        form.fromMonth = 1;
        form.toMonth = 12;
        form.members[0] = e;
        PutOobFormation(img.data(), f, form);
    }
    WriteNationFile(nation, img);
    ForgetOobCache();
    char name[64];
    std::string index;
    for (int n = 1; n <= 99; ++n)
        index += "1\n";
    std::snprintf(name, sizeof name, "game data/picklists/PK2%3.3d00.dat", nation);
    ASSERT_TRUE(folder.Write(name, index));
    std::snprintf(name, sizeof name, "game data/picklists/PK%3.3d001.dat", nation);
    ASSERT_TRUE(folder.Write(name, std::string("1 46 12 120 1\n")));
    int values[147] = {};
    for (auto [n, v] : params)
        values[n] = v;
    std::string list;
    for (int n = 1; n <= 146; ++n)
        list += std::to_string(values[n]) + "\n";
    std::snprintf(name, sizeof name, "game data/picklists/P%3.3d0001.dat", nation);
    ASSERT_TRUE(folder.Write(name, list));
}

int CountBought(const Outcome& o, int formation) {
    return int(std::count(o.formations.begin(), o.formations.end(), formation));
}

// The support step buys while its count is below the quota of the side's air sorties: 4 for 0 or 1
// sorties, 3 for 2, 2 for 3, 1 for 4 or more; from 2 sorties on it also buys only while its count is
// below 2 after the first pass. 1400 points keep the opening and the early support steps closed.
TEST_F(PurchaseTest, TheSupportQuotaFollowsTheAirSorties) {
    WriteSmallNation(sample_.Folder(), 12, {{1, 1000}, {28, 5}});
    const int want[] = {4, 4, 2, 2, 1, 1};
    for (uint8_t air = 0; air <= 5; ++air) {
        ResetBattleState();
        gAirControl[0] = air;
        gRandomHook = &TopDraws;
        const Outcome o = Buy(0, 1400, 1);
        gRandomHook = nullptr;
        EXPECT_EQ(CountBought(o, 5), want[air]) << int(air) << " sorties: " << o.Text();
    }
}

// The nation sets test the enemy's nation. The extra line step buys one line formation in every
// pass against a nation of its set (22), where a nation of that set against another buys only its
// opening line formation and the first pass's (3000 points stay above the 2000 below which a small
// force buys one in every pass anyway, and let the set-38 step repeat its empty cycle once only).
// The support step buys 4 formations at 0 sorties, only 2 against a nation of set A (19) and none
// against one of set C (8), whose support choice is dropped; those nations as the buyer change
// nothing.
TEST_F(PurchaseTest, NationSetsTestTheEnemysNation) {
    const std::initializer_list<std::pair<int, int>> line = {{1, 1000}, {2, 6}, {9, 6}};
    const std::initializer_list<std::pair<int, int>> support = {{1, 1000}, {28, 5}};
    struct Case {
        uint8_t own, enemy;
        bool supportStep;
        int want; // formations bought; -1: one in every pass
    } cases[] = {{12, 22, false, -1}, {22, 12, false, 2}, {12, 11, true, 4}, {12, 19, true, 2},
                 {12, 8, true, 0},    {19, 11, true, 4},  {8, 11, true, 4}};
    for (const Case& c : cases) {
        ResetBattleState();
        WriteSmallNation(sample_.Folder(), c.own, c.supportStep ? support : line);
        gScenario.nation[0] = c.own;
        gScenario.nation[1] = c.enemy;
        gRandomHook = &TopDraws;
        const Outcome o = Buy(0, c.supportStep ? 1400 : 3000, 1);
        gRandomHook = nullptr;
        const int bought = CountBought(o, c.supportStep ? 5 : 6);
        const std::string what =
            std::to_string(c.own) + " against " + std::to_string(c.enemy) + ": " + o.Text();
        if (c.want < 0) {
            EXPECT_GE(bought, 50) << what;
        } else {
            EXPECT_EQ(bought, c.want) << what;
        }
    }
}

TEST_F(PurchaseTest, TheHeadquartersIsFreeAndEveryPassCostsAPoint) {
    // Nothing fits into 5 points: five passes, one point each.
    Outcome o = Buy(0, 5, 1);
    EXPECT_EQ(o.spent, 5);
    EXPECT_TRUE(o.formations.empty());
    // The headquarters is bought from the points allowed, then the spent points start again at 0.
    ResetBattleState();
    o = Buy(0, 600, 1);
    ASSERT_FALSE(o.formations.empty());
    EXPECT_EQ(o.formations.front(), 1);
    int32_t cost = 0;
    for (int u = 0; u < kUnitSlots; ++u)
        if (gUnit[u].inUse == 1 && gUnit[u].side == 0) cost += gUnit[u].cost;
    EXPECT_GT(cost, o.spent - 600 + int32_t(gSpent)) << "the headquarters' cost is not in the spent points";
    EXPECT_LE(o.spent, 601);
}

TEST_F(PurchaseTest, ANationWithoutFilesRunsOnTheDefaultsAndEndsByItsPasses) {
    gScenario.nation[0] = 66; // no OOB file, no pick lists
    EXPECT_EQ(LookUpPickListId(66, 11), 1);
    bool builtIn = true;
    const PickList p = EffectivePickList(0, 66, builtIn);
    EXPECT_FALSE(builtIn);
    EXPECT_EQ(p.p, DefaultPickList().p);
    const Outcome o = Buy(0, 300, 1);
    EXPECT_TRUE(o.formations.empty());
    EXPECT_EQ(o.spent, 300) << "every pass adds a point";
    // At 2000 points the passes end at the 600th.
    ResetBattleState();
    gScenario.nation[0] = 66;
    EXPECT_EQ(Buy(0, 2000, 1).spent, 600);
}

// The list a side buys from is the one its nation keeps against the enemy's nation: nation 3 holds a
// different list against each of nations 2, 3 and 4.
TEST_F(PurchaseTest, TheListIsTheOneKeptAgainstTheEnemysNation) {
    gScenario.month = 6;
    gScenario.year = 85;
    ASSERT_TRUE(sample_.Folder().Write("game data/picklists/PK200300.dat", "11\n12\n13\n14\n"));
    for (int set = 12; set <= 14; ++set) {
        const std::string id = std::to_string(set - 7); // sets 12, 13, 14 name lists 5, 6, 7
        ASSERT_TRUE(sample_.Folder().Write("game data/picklists/PK0030" + std::to_string(set) + ".dat",
                                           "1 46 12 120 " + id + "\n"));
        ASSERT_TRUE(sample_.Folder().Write("game data/picklists/P003000" + id + ".dat",
                                           std::to_string(set * 10) + "\n"));
    }
    const struct { int16_t side, other; int32_t first; } cases[] = {{0, 2, 120}, {1, 4, 140}};
    for (const auto& c : cases) {
        gScenario.nation[c.side] = 3;
        gScenario.nation[1 - c.side] = c.other;
        bool builtIn = true;
        EXPECT_EQ(EffectivePickList(c.side, 3, builtIn)[1], c.first) << "side " << c.side;
        EXPECT_FALSE(builtIn);
    }
}

TEST_F(PurchaseTest, NationFortyUsesTheBuiltInListOnlyForItsSideOneInTwentyEleven) {
    gScenario.nation[0] = gScenario.nation[1] = 40;
    ASSERT_TRUE(sample_.Folder().Write("game data/picklists/P0400001.dat",
                                       "7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\n"));
    gScenario.year = 111;
    gScenario.month = 6;
    bool builtIn = false;
    PickList p = EffectivePickList(1, 40, builtIn);
    EXPECT_TRUE(builtIn);
    EXPECT_EQ(p.p, BuiltInPickList().p);
    p = EffectivePickList(0, 40, builtIn);
    EXPECT_FALSE(builtIn) << "side 0 reads its file";
    EXPECT_EQ(p[1], 7);
    // In June 2012 the file holds except p10..p16.
    gScenario.year = 112;
    p = EffectivePickList(1, 40, builtIn);
    EXPECT_FALSE(builtIn);
    EXPECT_EQ(p[9], 15);
    const int32_t changed[7] = {520, 36, 1250, 50, 40, 1750, 40};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(p[10 + i], changed[i]) << 10 + i;
    EXPECT_EQ(p[17], DefaultPickList()[17]) << "the file ended at p11: the rest are defaults";
    gScenario.year = 114;
    EXPECT_EQ(EffectivePickList(1, 40, builtIn)[10], 16);
}

// A list that names nothing but numbers out of the OOB's range buys nothing beyond the
// headquarters, whichever step reaches them, tested or not.
TEST_F(PurchaseTest, FormationNumbersOutsideTheTableBuyNothing) {
    std::string list;
    for (int n = 1; n <= 146; ++n)
        list += n == 59 ? "0\n" : (n % 2 ? "1000\n" : "-7\n"); // no landing range: p58 alone
    ASSERT_TRUE(sample_.Folder().Write("game data/picklists/P0120003.dat", list));
    ASSERT_TRUE(sample_.Folder().Write("game data/picklists/PK012001.dat", "1 46 12 120 3\n"));
    gBeach = 1;
    bool builtIn = false;
    ASSERT_EQ(EffectivePickList(0, 12, builtIn)[9], 1000);
    const Outcome o = Buy(0, 20000, 3);
    EXPECT_EQ(o.formations, std::vector<int>{1});
}

// Lists written with the extremes of their 32-bit values: every sum and step of the purchase stays in
// range (the sanitizer of the test build stops on an overflow), and numbers out of the table buy
// nothing. The last list keeps the defaults but for the thresholds and chances of the air, landing
// and tank steps.
TEST_F(PurchaseTest, ListValuesAtTheirLimitsNeitherOverflowNorBuyOutOfTheTable) {
    const auto write = [&](auto value) {
        std::string list;
        for (int n = 1; n <= 146; ++n)
            list += std::to_string(value(n)) + "\n";
        return sample_.Folder().Write("game data/picklists/P0120003.dat", list) &&
               sample_.Folder().Write("game data/picklists/PK012001.dat", "1 46 12 120 3\n");
    };
    for (uint8_t mission : {kMissionAssault, kMissionDefend, kMissionAdvance}) {
        for (int32_t extreme : {INT32_MAX, INT32_MIN}) {
            ResetBattleState();
            gScenario.mission[0] = mission;
            gPref.PREF_AITKHVY = 1;
            ASSERT_TRUE(write([&](int) { return extreme; }));
            EXPECT_EQ(Buy(0, 30000, 5).formations, std::vector<int>{1}) << int(mission) << " " << extreme;
        }
        ResetBattleState();
        gScenario.mission[0] = mission;
        gBeach = 1;
        gAirControl[0] = 3;
        ASSERT_TRUE(write([](int n) {
            const bool limit = n == 25 || n == 26 || n == 27 || n == 54 || n == 59 || n == 61 || n == 66 ||
                               n == 58 || n == 122 || n == 127;
            return limit ? INT32_MAX : DefaultPickList()[n];
        }));
        EXPECT_FALSE(Buy(0, 30000, 5).formations.empty());
        gBeach = 0;
    }
}

// Every bound the purchase asks the generator for, to see the landing range held to 0..999.
std::vector<int32_t> gBounds;
int32_t RecordBounds(RandomDraw kind, int32_t bound) {
    if (kind == RandomDraw::Below) gBounds.push_back(bound);
    return kind == RandomDraw::OneTo ? 1 : 0;
}

TEST_F(PurchaseTest, TheLandingRangeIsHeldToAThousandFormations) {
    std::string list;
    for (int n = 1; n <= 146; ++n)
        list += n == 58 ? "5\n" : n == 59 ? "70000\n" : std::to_string(DefaultPickList()[n]) + "\n";
    ASSERT_TRUE(sample_.Folder().Write("game data/picklists/P0120003.dat", list));
    ASSERT_TRUE(sample_.Folder().Write("game data/picklists/PK012001.dat", "1 46 12 120 3\n"));
    gBeach = 1;
    gBounds.clear();
    gRandomHook = RecordBounds;
    gAllowed = 9000;
    BuyForceFromPickLists(0, 12);
    gRandomHook = nullptr;
    EXPECT_NE(std::find(gBounds.begin(), gBounds.end(), 999), gBounds.end());
    EXPECT_EQ(std::find(gBounds.begin(), gBounds.end(), 32767), gBounds.end());
}

TEST_F(PurchaseTest, DefendOnAWideRiverLaysFortyMinesEveryPass) {
    gScenario.nation[1] = 66; // nothing to buy: the passes run out the points
    gScenario.mission[1] = kMissionDefend;
    gWideRiver = 1;
    const Outcome o = Buy(1, 200, 1);
    EXPECT_EQ(o.spent, 200);
    EXPECT_GE(o.mines, 40 * 200) << "every pass, whatever the mine limit of 100";
}

// A hook that answers the small-map roll and nothing else: the first RandomBelow(99).
int gSmallMapRoll = 0;
int gDrawsSeen = 0;
int32_t SmallMapHook(RandomDraw kind, int32_t bound) {
    ++gDrawsSeen;
    if (gDrawsSeen == 1 && kind == RandomDraw::Below && bound == 99) return gSmallMapRoll;
    return kind == RandomDraw::OneTo ? 1 : 0;
}

TEST_F(PurchaseTest, ASmallMapLowersTheMineLimitOnItsRoll) {
    for (int roll : {98, 50}) {
        ResetBattleState();
        gScenario.nation[1] = 66;
        gScenario.mission[1] = kMissionDefend;
        gMaxY = 50;
        gSmallMapRoll = roll;
        gDrawsSeen = 0;
        gRandomHook = SmallMapHook;
        gAllowed = 2000;
        BuyForceFromPickLists(1, 66);
        gRandomHook = nullptr;
        EXPECT_EQ(gMineBuy, roll > 50 ? 80 : 120) << roll;
    }
}

TEST_F(PurchaseTest, AnAssaultOverABeachOrAWideRiverStopsAtItsUnitLimit) {
    for (int river : {0, 1}) {
        ResetBattleState();
        gBeach = uint8_t(1 - river);
        gWideRiver = uint8_t(river);
        const Outcome o = Buy(0, 65000, 4);
        const int limit = river ? 400 : 350;
        EXPECT_GE(o.units, limit) << river;
        EXPECT_LE(o.units, limit + 60) << "one formation at most beyond it";
    }
}

TEST_F(PurchaseTest, EverySampleListNamesFormationsAvailableThroughItsDates) {
    for (int16_t nation : {12, 7, 11, 44, 4, 17}) {
        const uint8_t* image = LoadOobFile(nation);
        ASSERT_NE(image, nullptr) << nation;
        for (int16_t enemy = 1; enemy <= 99; ++enemy) {
            const uint16_t set = LookUpPickListSet(nation, enemy);
            ASSERT_GE(set, 1) << nation;
            std::ifstream in(sample_.Folder().Path() + "/" + PickListSetPath(nation, set));
            int fm, fy, tm, ty, id, groups = 0;
            while (in >> fm >> fy >> tm >> ty >> id) {
                ++groups;
                const PickList p = ReadPickList(nation, uint16_t(id));
                for (int n = 1; n <= kPickListParams; ++n) {
                    // Points, chances and counts are small or fixed; formation numbers are the rest.
                    static const int kFormationParams[] = {
                        2,  3,  9,  10, 11,  17,  18,  19,  20,  23,  24,  28,  29,  30,  31, 32,
                        34, 35, 36, 38, 39,  41,  42,  44,  47,  55,  58,  60,  62,  65,  67, 73,
                        82, 91, 95, 99, 101, 110, 112, 113, 116, 118, 119, 128, 134, 141, 143};
                    if (std::find(std::begin(kFormationParams), std::end(kFormationParams), n) ==
                        std::end(kFormationParams))
                        continue;
                    if (p[n] == 0) continue;
                    ASSERT_GE(p[n], 1);
                    ASSERT_LE(p[n], 999);
                    const OobFormationEntry f = GetOobFormation(image, p[n]);
                    EXPECT_NE(f.name[0], 0) << nation << " list " << id << " p" << n;
                    EXPECT_LE(f.fromYear, fy) << nation << " list " << id << " p" << n;
                    EXPECT_GE(f.toYear, ty) << nation << " list " << id << " p" << n;
                }
            }
            EXPECT_EQ(groups, 4);
        }
    }
}

} // namespace
