// The computer's measures of the enemy round a unit, and the demolition charges it sets off.
#include <gtest/gtest.h>

#include "game/ai/aifixture.h"
#include "game/ai/aiqueries.h"
#include "game/forces/mapobjects.h"
#include "game/shell/hexgeom.h"

#include <functional>

namespace {

using namespace aitest;

class QueriesTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetAiBattle(); }
};

TEST_F(QueriesTest, SeenEnemiesCountRoutedOnesWhileTheNearestEnemyIgnoresThem) {
    PutUnit(0, 0, 13, 10, 10);
    PutUnit(1, 1, 13, 14, 10).status = kStatusRetreating;
    PutUnit(2, 1, 13, 20, 10);
    PutUnit(3, 1, 13, 11, 10); // not seen, in good order
    Sees(0, 1);
    Sees(0, 2);
    gNearestSeenEnemy = 77;
    EXPECT_EQ(CountSeenEnemies(0), 2);
    EXPECT_EQ(gNearestSeenEnemy, 1) << "the nearest seen, whatever its status";
    EXPECT_EQ(NearestEnemyDistance(0), 1) << "seen or not; the retreating unit does not count";
    EXPECT_EQ(gNearestSeenEnemy, -1);
    gLosList[0][1] = gLosList[0][2] = 0;
    gNearestSeenEnemy = 5;
    EXPECT_EQ(CountSeenEnemies(0), 0);
    EXPECT_EQ(gNearestSeenEnemy, 5) << "seeing nobody leaves it as it was";
    gUnit[3].status = kStatusRetreating;
    gUnit[2].status = kStatusRetreating;
    EXPECT_EQ(NearestEnemyDistance(0), 999);
}

// A row of sightings clear for whole runs of eight: the entry right after a run still counts.
TEST_F(QueriesTest, SeenEnemiesRightAfterAClearRunOfEightCount) {
    PutUnit(0, 0, 13, 10, 10);
    for (int16_t e : {8, 16, 31})
        PutUnit(e, 1, 13, int16_t(12 + e / 4), 10);
    for (int16_t e : {8, 16, 31})
        Sees(0, e);
    EXPECT_EQ(CountSeenEnemies(0), 3);
    EXPECT_EQ(gNearestSeenEnemy, 8);
}

TEST_F(QueriesTest, NearestSpottedEnemySkipsHiddenOnesAndGivesTheLowestIndexOnATie) {
    PutUnit(0, 0, 13, 10, 10);
    PutUnit(1, 1, 13, 12, 10);
    gLoc[1].hidden = 1;
    PutUnit(2, 1, 13, 13, 10);
    PutUnit(3, 1, 13, 7, 10);
    int16_t enemy = 9;
    EXPECT_EQ(NearestSpottedEnemy(0, enemy), 3);
    EXPECT_EQ(enemy, 2);
}

// While the units are kept by block (the computer's turn), the nearest enemy is the one a look at
// every slot finds: a passenger counts where its carrier stands, a unit in a passenger's chain stands
// nowhere, an enemy many blocks away is still found, and a tie goes to the lowest slot.
TEST_F(QueriesTest, NearestEnemiesByBlockAreTheOnesEverySlotGives) {
    ResetAiBattle(160, 200);
    PutUnit(0, 0, 13, 30, 40);
    PutUnit(1, 1, 13, 130, 190); // far: many blocks away
    PutUnit(2, 1, 25, 33, 52);   // a carrier of side 1 ...
    PutUnit(3, 1, 1, 120, 10);   // ... whose passenger's own hex is elsewhere
    PutUnit(4, 1, 1, 100, 100);  // a passenger of that passenger: nowhere
    PutUnit(5, 1, 13, 36, 40);
    PutUnit(6, 1, 13, 24, 40); // a tie with 5, at the same distance
    gLoc[5].hidden = gLoc[6].hidden = 0;
    gUnit[2].firstPassenger = 3;
    gUnit[3].carriedBy = 2;
    gUnit[3].firstPassenger = 4;
    gUnit[4].carriedBy = 3;
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"as placed", [] {}},
        {"the near ones retreat", [] { gUnit[5].status = gUnit[6].status = kStatusRetreating; }},
        {"only the carrier's passenger counts, next to the unit",
         [] {
             PlaceObject(2, 31, 41);
             gUnit[2].status = kStatusRetreating;
         }},
        {"the asking unit rides in a carrier",
         [] {
             PlaceObject(7, 128, 188);
             gUnit[7].inUse = 1;
             gUnit[7].firstPassenger = 0;
             gUnit[0].carriedBy = 7;
         }},
    };
    for (const Case& c : cases) {
        c.change();
        int16_t plainEnemy = -1, enemy = -1;
        const int16_t plain = NearestEnemyDistance(0), plainSpotted = NearestSpottedEnemy(0, plainEnemy);
        UnitsByHexScope byHex;
        EXPECT_EQ(NearestEnemyDistance(0), plain) << c.what;
        EXPECT_EQ(NearestSpottedEnemy(0, enemy), plainSpotted) << c.what;
        EXPECT_EQ(enemy, plainEnemy) << c.what;
    }
    int16_t enemy = -1;
    EXPECT_EQ(NearestSpottedEnemy(0, enemy), 3) << "from the carrier at 128,188 to 130,190";
    EXPECT_EQ(enemy, 1);
}

TEST_F(QueriesTest, DemolitionChanceFollowsWhatStandsNextToTheCharge) {
    struct Case {
        uint8_t enemyClass;
        uint8_t men;
        int16_t chance;
    } cases[] = {
        {1, 9, 39},  // an infantry squad: 30 + 9
        {13, 4, 46}, // a tank: 30 + 4 + 3 x 4
        {20, 6, 90}, // an engineer
    };
    for (const Case& c : cases) {
        ResetAiBattle();
        PutUnit(0, 0, kClassDemolition, 10, 10);
        PutUnit(1, 1, c.enemyClass, 11, 10).men = c.men;
        EXPECT_EQ(DemolitionFireChance(0), c.chance) << int(c.enemyClass);
    }
    gLoc[1].hidden = 1;
    EXPECT_EQ(DemolitionFireChance(0), 0) << "an enemy the side has not spotted does not count";
}

TEST_F(QueriesTest, AChargeWithoutRadioOrLinkNeverGoesOff) {
    PutUnit(0, 0, kClassDemolition, 10, 10);
    PutUnit(1, 1, 20, 11, 10);
    gUnit[0].radio = 0;
    gUnit[0].hqLink = 1;
    LeadingDraws draws({});
    FireDemolitionCharges(0);
    EXPECT_EQ(gUnit[1].men, 5);
    EXPECT_EQ(draws.Errors(), "");
}

TEST_F(QueriesTest, OnlyATransportHelicopterWithARealWeaponIsArmed) {
    PutWeapon(1, 13, 1, 50, 20).kill[kAmmoHE] = 20; // a missile with warhead 1
    PutWeapon(2, 13, 3, 50, 20);                    // an anti-tank missile
    PutWeapon(3, 1, 3, 50, 20).kill[kAmmoHE] = 13;  // a gun that kills soft targets
    PutUnit(0, 0, 53, 10, 10);
    Arm(0, 0, 1, 5);
    EXPECT_FALSE(HelicopterIsArmed(0));
    Arm(0, 1, 2, 5);
    EXPECT_TRUE(HelicopterIsArmed(0));
    gUnit[0].weapon[1] = -1;
    Arm(0, 2, 3, 5);
    EXPECT_TRUE(HelicopterIsArmed(0));
    gUnit[0].unitClass = 205;
    EXPECT_FALSE(HelicopterIsArmed(0)) << "only classes 53 and 204";
}

TEST_F(QueriesTest, LookAroundHappensWithChanceOfTheSuppressionOver105) {
    PutUnit(0, 0, 1, 10, 10).formation = 0;
    PutFormation(0, 0, 0);
    gUnit[0].suppression = 0;
    {
        LeadingDraws draws({DrawBelow(105, 0)});
        ScanAroundSuppressedUnits(0);
        EXPECT_EQ(draws.Errors(), "") << "0 is not below a suppression of 0: nothing more is drawn";
    }
    gUnit[0].suppression = 99;
    gLoc[0].direction0 = 2;
    PutUnit(1, 1, 1, 14, 10);
    {
        LeadingDraws draws({DrawBelow(105, 98), DrawBelow(125, 0)});
        ScanAroundSuppressedUnits(0);
        EXPECT_EQ(draws.Errors(), "");
    }
    EXPECT_EQ(gLoc[0].direction0, 2) << "the unit faces as before once it has looked round";
}

// The blocks are searched by rings of the larger of their column and row offsets: an enemy two blocks
// off on both is found before one three blocks along the row, though a sum of the offsets would put
// it behind and end the search first.
TEST_F(QueriesTest, ADiagonalBlockIsSearchedInTheRingOfItsLargerOffset) {
    ResetAiBattle(160, 200);
    PutUnit(0, 0, 13, 15, 15);  // block 1, 1
    PutUnit(1, 1, 13, 32, 15);  // block 4, 1: 17 hexes
    PutUnit(2, 1, 13, 24, 24);  // block 3, 3: 13 hexes
    gLoc[1].hidden = gLoc[2].hidden = 0;
    ASSERT_EQ(HexDistance(15, 15, 24, 24), 13);
    ASSERT_EQ(HexDistance(15, 15, 32, 15), 17);
    UnitsByHexScope byHex;
    EXPECT_EQ(NearestEnemyDistance(0), 13);
    int16_t enemy = -1;
    EXPECT_EQ(NearestSpottedEnemy(0, enemy), 13);
    EXPECT_EQ(enemy, 2);
}

} // namespace
