// Transports of a computer side: withdrawal toward the home edge and driving to infantry to load it.
#include <gtest/gtest.h>

#include "game/ai/aifixture.h"
#include "game/ai/objectives.h"

namespace {

using namespace aitest;

class TransportsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetAiBattle(60, 40);
        gScenario.turn = 3;
    }
};

// The two calls differ only in afterUnloading, so that flag alone explains the move from column 30
// to 24, although a speed of 30 would allow a longer run.
TEST_F(TransportsTest, AnArmedEmptyApcStaysAtTheStartOfTheTurnButWithdrawsAfterUnloading) {
    PutWeapon(1, 1, 2, 50, 10);
    PutUnit(0, 0, 25, 30, 20).speed = 30; // side 0's home edge is column 0
    Arm(0, 0, 1, 10);
    PutUnit(1, 1, 13, 45, 20); // an enemy 15 hexes off
    WithdrawTransport(0, false);
    EXPECT_EQ(int(gLoc[0].x), 30);
    WithdrawTransport(0, true);
    EXPECT_EQ(int(gLoc[0].x), 24) << "at most 6 hexes after unloading";
    EXPECT_EQ(gEvading, 0);
}

TEST_F(TransportsTest, AnUnarmedTransportRunsHomeOnlyWithTheEnemyNear) {
    PutUnit(0, 0, 27, 30, 20).speed = 12; // a truck
    PutUnit(1, 1, 13, 55, 20);            // 25 hexes off: nothing moves
    WithdrawTransport(0, false);
    EXPECT_EQ(int(gLoc[0].x), 30);
    // The enemy comes from 25 hexes to 15, and this change alone sets the truck going.
    PlaceObject(1, 45, 20);
    WithdrawTransport(0, false);
    EXPECT_LT(int(gLoc[0].x), 30);
    EXPECT_GE(int(gUnit[0].movesUsed), 11) << "it runs while it has movement";
    // Makes side 0 the human side. The truck is put back in column 30 with its movement restored,
    // so a lack of moves cannot explain why it stays.
    gCompSide = 1;
    PlaceObject(0, 30, 20);
    gUnit[0].movesUsed = 0;
    WithdrawTransport(0, false);
    EXPECT_EQ(int(gLoc[0].x), 30) << "a human side's transports are not moved";
}

TEST_F(TransportsTest, EmptyTransportsDriveToTheNearestInfantryAndLoadIt) {
    PutFormation(0, 0, 0);
    PutUnit(0, 0, 25, 10, 10).speed = 30;
    gUnit[0].capacity = 20;
    // Both infantry units together would fit the capacity of 20 (5 + 5), so unit 2 is left behind
    // for its distance and not for lack of room.
    PutUnit(1, 0, 1, 14, 10).loadWeight = 5;
    PutUnit(2, 0, 1, 30, 10).loadWeight = 5; // 20 hexes off: too far
    gUnit[1].formation = gUnit[2].formation = 0;
    PutUnit(3, 1, 1, 55, 35);
    gCurrentPlayer = 0;
    LoadInfantryOntoTransports(0, kMissionAssault);
    EXPECT_EQ(int(gUnit[1].carriedBy), 0);
    EXPECT_EQ(int(gUnit[2].carriedBy), -1);
    EXPECT_EQ(gUnit[0].aiHandled, 1);
}

TEST_F(TransportsTest, NoLoadingInDefenceOrWithTheEnemyClose) {
    PutFormation(0, 0, 0);
    PutUnit(0, 0, 25, 10, 10).capacity = 20;
    // The infantry is 2 hexes off and fits, so only the enemy at 15 hexes can stop the first
    // attempt, and only the defence mission the second.
    PutUnit(1, 0, 1, 12, 10).loadWeight = 5;
    gCurrentPlayer = 0;
    PutUnit(3, 1, 1, 25, 10); // 15 hexes from the carrier
    LoadInfantryOntoTransports(0, kMissionAssault);
    EXPECT_EQ(int(gUnit[1].carriedBy), -1);
    PlaceObject(3, 55, 35);
    LoadInfantryOntoTransports(0, kMissionDefend);
    EXPECT_EQ(int(gUnit[1].carriedBy), -1);
}

} // namespace
