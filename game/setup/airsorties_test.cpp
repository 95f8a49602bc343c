/*
 * Checks the sortie table and the roll by feeding scripted random draws and comparing the
 * resulting gAirControl counts. Each script entry gives the bound the roll must ask for and the
 * value it gets back, in order. A draw added, dropped or moved in the roll therefore means
 * changing these scripts as well. The fixture sets a plain 1985 battle, and each test changes only
 * what its rule needs.
 */
#include "game/setup/airsorties.h"

#include <gtest/gtest.h>

#include "game/common/battlestate.h"
#include "game/common/prefs.h"
#include "game/common/scenario.h"
#include "testkit/scripted_random.h"

namespace {

using testkit::Below;
using testkit::ScriptedRandom;

class AirSortiesTest : public ::testing::Test {
  protected:
    // Summer and visibility 30 rule out the winter and haze draws, which leaves the 2 in 99 roll
    // as the only early exit. The scripts also count on both air preferences being unset in a
    // fresh record.
    void SetUp() override {
        ClearScenario();
        gPref = PreferencesRecord{};
        gPref.PREF_POINT0 = 0;
        gPref.PREF_POINT1 = 0;
        // With both point preferences at 0 this value alone sets the bonus, and 3000 is below the
        // 4000 where it starts.
        gAllowed = 3000;
        gScenario.season = kSeasonSummer;
        gScenario.visibility = 30;
        gScenario.month = 6;
        gScenario.year = 85;
        gScenario.nation[0] = 4; // Israel
        gScenario.nation[1] = 3; // Syria
    }
};

// Compares two rows in full, expects the Viet Cong row to be empty and holds every entry to 14 or
// less.
TEST(AirSortieTableTest, TheGivenRowsBandsAndRange) {
    const uint16_t gb[13] = {4, 4, 4, 5, 6, 7, 9, 10, 6, 6, 6, 8, 8};
    const uint16_t us[13] = {3, 3, 4, 4, 5, 8, 10, 12, 9, 9, 9, 10, 14};
    for (int b = 0; b < 13; ++b) {
        EXPECT_EQ(kAirSortieTable[7][b], gb[b]);
        EXPECT_EQ(kAirSortieTable[12][b], us[b]);
        EXPECT_EQ(kAirSortieTable[72][b], 0);
    }
    for (int n = 0; n < 100; ++n)
        for (int b = 0; b < 13; ++b)
            EXPECT_LE(kAirSortieTable[n][b], 14) << n << " " << b;
    // The pairs sit at the edges of the bands, and 120 shows that years past 1999 stay in the last
    // one.
    const struct {
        int year, band;
    } bands[] = {{38, 0}, {39, 1}, {44, 6}, {45, 7}, {49, 7}, {50, 8}, {69, 9}, {79, 10}, {89, 11}, {90, 12}, {120, 12}};
    for (auto c : bands)
        EXPECT_EQ(AirYearBand(int16_t(c.year)), c.band) << c.year;
}

TEST_F(AirSortiesTest, NineteenEightyFiveIsraelAgainstSyria) {
    // Side 0 rolls 0..11, side 1 0..1: 7 against 1 leaves 6 to side 0, doubled when 6 < RandomBelow(5)
    // (never); r = 40 adds no bonus at 3000 points.
    ScriptedRandom script({Below(99, 50), Below(12, 7), Below(2, 1), Below(5, 4), Below(100, 40)});
    RollAirSorties();
    EXPECT_EQ(script.Errors(), "");
    EXPECT_EQ(gAirControl[0], 6);
    EXPECT_EQ(gAirControl[1], 0);
}

TEST_F(AirSortiesTest, TheSmallerRollIsDoubledWhenTheDrawIsAboveItAndHighRollsGiveOneToThree) {
    // 2 against 1 leaves a margin of 1, and the draw of 3 is above it, so the count becomes 2. The
    // 85 is the last draw that keeps the netted counts.
    ScriptedRandom doubled({Below(99, 50), Below(12, 2), Below(2, 1), Below(5, 3), Below(100, 85)});
    RollAirSorties();
    EXPECT_EQ(doubled.Errors(), "");
    EXPECT_EQ(gAirControl[0], 2);
}

// The 86 is the first draw that replaces the counts. The netted 4 is thrown away, 11 is cut to 3
// and 0 is raised to 1. 10000 points would add 3, but the mask is empty.
TEST_F(AirSortiesTest, AHighRollGivesEachSideOneToThreeWithoutBonus) {
    gAllowed = 10000;
    ScriptedRandom script({Below(99, 50), Below(12, 5), Below(2, 1), Below(5, 0), Below(100, 86), Below(12, 11),
                           Below(2, 0)});
    RollAirSorties();
    EXPECT_EQ(script.Errors(), "");
    EXPECT_EQ(gAirControl[0], 3);
    EXPECT_EQ(gAirControl[1], 1);
}

TEST_F(AirSortiesTest, NoSortieRollsOfWinterAndPoorVisibility) {
    {
        gScenario.year = 60;
        gScenario.season = kSeasonWinter;
        // 19 is the highest draw that grounds both sides in winter, and nothing is drawn after it.
        ScriptedRandom winter({Below(50, 19)});
        RollAirSorties();
        EXPECT_EQ(winter.Errors(), "");
    }
    {
        gScenario.season = kSeasonSummer;
        gScenario.visibility = 10;
        // 2 is the lowest draw that passes the 2 in 99 roll, then 11 exceeds the visibility of 10.
        ScriptedRandom haze({Below(99, 2), Below(15, 11)});
        RollAirSorties();
        EXPECT_EQ(haze.Errors(), "");
    }
    {
        // The haze settings still apply from the block above, but a draw of 1 returns before the
        // haze draw is reached.
        ScriptedRandom clear({Below(99, 1)});
        RollAirSorties();
        EXPECT_EQ(clear.Errors(), "") << "2 in 99: no sorties at all";
    }
    EXPECT_EQ(gAirControl[0] + gAirControl[1], 0);
}

// Both entries are 0, so there are no side rolls and no margin to double. Even 99 cannot bring in
// the one to three rule, and 20000 points add nothing to an empty mask.
TEST_F(AirSortiesTest, NationsWithoutAirInTheBandDrawNothingForIt) {
    gScenario.nation[0] = 0;  // Germany of the war years
    gScenario.nation[1] = 72; // Viet Cong
    gAllowed = 20000;
    ScriptedRandom script({Below(99, 50), Below(100, 99)});
    RollAirSorties();
    EXPECT_EQ(script.Errors(), "");
    EXPECT_EQ(gAirControl[0] + gAirControl[1], 0);
}

TEST_F(AirSortiesTest, PointsBonusAboveFourThousandHeldWide) {
    struct Case {
        uint16_t allowed, point0;
        int want;
    } cases[] = {{4000, 0, 6}, {5999, 0, 6}, {6000, 0, 7}, {10000, 0, 9}, {3000, 40000, 6 + 18}, {0, 65000, 6 + 30}};
    for (const Case& c : cases) {
        gAllowed = c.allowed;
        gPref.PREF_POINT0 = c.point0;
        ScriptedRandom script({Below(99, 50), Below(12, 7), Below(2, 1), Below(5, 4), Below(100, 85)});
        RollAirSorties();
        EXPECT_EQ(script.Errors(), "");
        EXPECT_EQ(gAirControl[0], c.want) << c.allowed << " " << c.point0;
        EXPECT_EQ(gAirControl[1], 0) << "no bonus to a side without sorties";
    }
}

TEST_F(AirSortiesTest, OverridesSkipTheNoSortieRollsAndReplaceTheCountsOutsideCampaigns) {
    gPref.PREF_AIR0 = 5;
    gScenario.visibility = 5;
    gScenario.nation[1] = 12; // U.S.Army, entry 10 in 1985
    {
        // The script opens with the side rolls, so a single override has skipped the 99 and haze
        // draws. 2 against 6 leaves side 1 with 4, and the draw of 4 is not above it.
        ScriptedRandom script({Below(12, 2), Below(10, 6), Below(5, 4), Below(100, 0)});
        RollAirSorties();
        EXPECT_EQ(script.Errors(), "");
        EXPECT_EQ(gAirControl[0], 5);
        EXPECT_EQ(gAirControl[1], 4) << "side 1 keeps its roll";
    }
    gScenario.setupDone = 1; // a campaign battle: the rolled counts stay
    ScriptedRandom script({Below(12, 2), Below(10, 6), Below(5, 4), Below(100, 0)});
    RollAirSorties();
    EXPECT_EQ(script.Errors(), "");
    // Side 0 lost the netting, so without the override its count is 0 rather than 5.
    EXPECT_EQ(gAirControl[0], 0);
    EXPECT_EQ(gAirControl[1], 4);
}

TEST_F(AirSortiesTest, TheUsSideOverVietnamGetsAtLeastOneSortie) {
    gScenario.year = 68;
    gScenario.nation[0] = 72; // Viet Cong: no air
    gScenario.nation[1] = 13; // U.S.M.C.
    {
        // Side 0 has no entry and draws nothing. The Marines roll 0, and 81 is the lowest draw
        // that grants them a sortie; the next block shows 80 failing.
        ScriptedRandom script({Below(99, 50), Below(10, 0), Below(100, 0), Below(99, 81)});
        RollAirSorties();
        EXPECT_EQ(script.Errors(), "");
        EXPECT_EQ(gAirControl[1], 1);
    }
    {
        ScriptedRandom script({Below(99, 50), Below(10, 0), Below(100, 0), Below(99, 80)});
        RollAirSorties();
        EXPECT_EQ(script.Errors(), "");
        EXPECT_EQ(gAirControl[1], 0);
    }
    gScenario.year = 74;
    // 1974 falls in the next band, where the Marines' entry is 9 instead of 10, hence the new
    // bound.
    ScriptedRandom after({Below(99, 50), Below(9, 0), Below(100, 0)});
    RollAirSorties();
    EXPECT_EQ(after.Errors(), "") << "after 1973 the rule draws nothing";
}

} // namespace
