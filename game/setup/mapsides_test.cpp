/*
 * Checks how two nations are put on the left (0) or right (1) of the map, and which colour scheme
 * each side gets. The tests write nations into the shared gScenario, call the code under test, and
 * compare the sides or colours it leaves there and in gSideColour. The cases cover fixed rules,
 * one settled by a roll, nations without a rule, the lock, and clashing or desert colours.
 */
#include "game/setup/mapsides.h"

#include <gtest/gtest.h>

#include "game/common/battlestate.h"
#include "game/common/scenario.h"
#include "game/map/scriptedrandom_fixture.h"

namespace {

class MapSidesTest : public ::testing::Test {
  protected:
    // The lock is a global that one test sets to 1; carried over, it would freeze the sides in
    // whichever test ran next.
    void SetUp() override {
        ClearScenario();
        gMapSidesLocked = 0;
    }
    static void Sides(int a, int b) {
        gScenario.nation[0] = uint8_t(a);
        gScenario.nation[1] = uint8_t(b);
        ChooseMapSidesByNation();
    }
    static std::pair<int, int> Now() { return {gScenario.mapSide[0], gScenario.mapSide[1]}; }
};

TEST_F(MapSidesTest, TheFirstRuleOfEitherNationGivesItsSide) {
    struct Case {
        int a, b;
        std::pair<int, int> want;
        const char* why;
    } cases[] = {
        {11, 5, {0, 1}, "Russia against Japan: Russia on the left"},
        {5, 11, {1, 0}, "the same with the players exchanged"},
        {12, 13, {0, 1}, "the key is U.S.M.C., U.S.Army is on its list: U.S.M.C. on the right"},
        {13, 12, {1, 0}, "the same with the players exchanged"},
        {44, 11, {0, 1}, "Germany before Russia: no exception, Germany left"},
        {11, 44, {1, 0}, "the same with the players exchanged"},
        {44, 6, {1, 0}, "Germany against France: the other side"},
        {10, 17, {1, 0}, "Iran against Iraq: Iraq, player 2, on the left"},
        {66, 65, {0, 1}, "Sweden against Finland: Sweden left"},
    };
    // The sides are not reset between rows, so a call that wrote nothing would leave the previous
    // row's pair; the rows with exchanged players expect the opposite pair and would catch that.
    for (const Case& c : cases) {
        Sides(c.a, c.b);
        EXPECT_EQ(Now(), c.want) << c.why;
    }
}

TEST_F(MapSidesTest, AgainstTheEvenListTheKeyNationIsOnTheRightFor49In100) {
    // 51 and 50 straddle the limit: of the rolls 0 to 99, the 49 values 51 to 99 put side 1 on the
    // right.
    for (int roll : {51, 50}) {
        maptest::ScriptedRandom r;
        r.Below(100, roll);
        Sides(72, 12); // Viet Cong against U.S.Army
        EXPECT_EQ(gScenario.mapSide[1], roll > 50 ? 1 : 0) << roll;
        EXPECT_EQ(gScenario.mapSide[0], roll > 50 ? 0 : 1) << roll;
    }
}

TEST_F(MapSidesTest, WithoutARuleSideZeroKeepsItsSideAndALockKeepsBoth) {
    gScenario.mapSide[0] = 1;
    Sides(31, 32); // Greece, Turkey
    EXPECT_EQ(Now(), std::make_pair(1, 0));
    gScenario.mapSide[0] = 0;
    Sides(31, 32);
    EXPECT_EQ(Now(), std::make_pair(0, 1));

    gMapSidesLocked = 1;
    // Two equal sides are a pair no unlocked case here produces, so finding 1 and 1 afterwards
    // shows that neither entry was written; unlocked, 11 against 5 gives 0 and 1.
    gScenario.mapSide[0] = gScenario.mapSide[1] = 1;
    Sides(11, 5);
    EXPECT_EQ(Now(), std::make_pair(1, 1));
}

TEST_F(MapSidesTest, SideColoursDifferAndAvoidSchemeOneInTheDesert) {
    struct Case {
        int a, b;
        uint8_t season;
        uint8_t want0, want1;
        const char* why;
    } cases[] = {
        {1, 3, kSeasonSummer, 2, 3, "both scheme 2: side 1 gets 3"},
        {7, 11, kSeasonSummer, 1, 2, "schemes 1 and 2 stay"},
        {7, 11, kSeasonDesert, 3, 2, "desert, schemes 1 and 2: side 0 becomes 3"},
        {7, 12, kSeasonDesert, 1, 3, "desert, 1 and 1: side 1 becomes 3 and side 0 keeps 1"},
        {11, 7, kSeasonDesert, 2, 3, "desert, 2 and 1: side 1 becomes 3"},
        {0, 8, kSeasonWinter, 0, 4, "Germany and PLO"},
    };
    for (const Case& c : cases) {
        gScenario.nation[0] = uint8_t(c.a);
        gScenario.nation[1] = uint8_t(c.b);
        gScenario.season = c.season;
        SetSideColours();
        EXPECT_EQ(gSideColour[0], c.want0) << c.why;
        EXPECT_EQ(gSideColour[1], c.want1) << c.why;
    }
    EXPECT_EQ(NationColour(80), 3);
    EXPECT_EQ(NationColour(99), 0);
    EXPECT_EQ(NationColour(100), 0) << "a code outside the table";
    EXPECT_EQ(NationColour(-1), 0);
}

} // namespace
