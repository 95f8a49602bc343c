/*
 * Checks the delay sums against numbers worked by hand on one shared battlefield: battery 3 in
 * formation 2 under leader 4, with unit 7 as the formation's headquarters and unit 1 as the lowest
 * unit of the side. Within a test the year, units and registered points are changed step by step,
 * so a later expectation depends on the changes above it.
 */
#include "game/combat/artydelay.h"

#include <gtest/gtest.h>

#include "game/combat/reactionfixture.h"

namespace {

class ArtilleryDelayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetReactionBattle();
        // Without this a point registered by an earlier test could send new missions down the
        // pre-registered route.
        std::memset(gPri, 0, sizeof gPri);
        gScenario.year = 44;
        // A battery of experience 60 whose formation commander has an artillery rating of 60.
        UnitRecord& b = PutUnit(3, 0, 9, 10, 10);
        b.experience = 60;
        b.formation = 2;
        b.targetX = 30;
        b.targetY = 31;
        gForm[2].inUse = 1;
        gForm[2].commandUnit = 3;
        gForm[2].hqUnit = 7;
        gLeader[4].inUse = 1;
        gLeader[4].command[1] = 60;
        b.leader = 4;
        PutUnit(1, 0, 1, 12, 12); // a lower unit of the side
    }
    void RegisterPoint(int16_t side, int16_t x, int16_t y) {
        // Writes the side's first entry each time, so a second call for the same side replaces its
        // point.
        uint8_t* p = gPri[side][0];
        p[0] = 1;
        p[2] = uint8_t(x);
        p[4] = uint8_t(y);
    }
};

TEST_F(ArtilleryDelayTest, BatteryCallingItsOwnFire) {
    // Training comes to exactly 120, the first value that adds 6 and not 8.
    EXPECT_EQ(ArtilleryResponseDelay(3, 3, kNewMission), 18) << "10 + 6 for training 120, + 2 for experience 60";
    gScenario.year = 85;
    EXPECT_EQ(ArtilleryResponseDelay(3, 3, kNewMission), 12) << "16 x 0.8 = 12, x 0.9 = 10, + 2";
    gScenario.year = 95;
    EXPECT_EQ(ArtilleryResponseDelay(3, 3, kNewMission), 11) << "16 x 0.8 = 12, x 0.8 = 9, + 2";
}

TEST_F(ArtilleryDelayTest, RetaskedBatteryKeepingItsTarget) {
    // The battery is its own spotter, so both targets are the same hex and the short base for a
    // kept target applies.
    EXPECT_EQ(ArtilleryResponseDelay(3, 3, kRetaskedMission), 1) << "1 + 1 for a spotter that is no observer, - 1";
    gUnit[3].finished = 1; // off the map
    EXPECT_EQ(ArtilleryResponseDelay(3, 3, kRetaskedMission), 2);
    // Back on the map, or the next sum would be 2 + 1 = 3 without the deduction.
    gUnit[3].finished = 0;
    gScenario.year = 30;
    EXPECT_EQ(ArtilleryResponseDelay(3, 3, kRetaskedMission), 2);
    PutUnit(5, 0, 63, 14, 14).targetX = 40; // an observer with another target
    EXPECT_EQ(ArtilleryResponseDelay(3, 5, kRetaskedMission), 7) << "8, - 1 on the map";
}

TEST_F(ArtilleryDelayTest, PreRegisteredTargets) {
    UnitRecord& fo = PutUnit(5, 0, 63, 14, 14);
    fo.targetX = 30;
    fo.targetY = 31;
    RegisterPoint(0, 30, 31);
    EXPECT_EQ(ArtilleryResponseDelay(3, 5, kNewMission), 6) << "one turn in 1944";
    gScenario.year = 20;
    EXPECT_EQ(ArtilleryResponseDelay(3, 5, kNewMission), 12);
    // Battery 3 already aims at 30, 31 from SetUp, so it meets the same registered point.
    EXPECT_EQ(ArtilleryResponseDelay(3, 3, kNewMission), 20) << "a spotter that is no observer";
    gScenario.year = 75;
    EXPECT_EQ(ArtilleryResponseDelay(3, 5, kNewMission), 5);
    RegisterPoint(1, 30, 31);
    gPri[0][0][0] = 0; // the other side's point does not count
    gScenario.year = 44;
    // Observer base 8; training (65 + no commander) / 2 + 60 = 92: + 8; experience 65: + 1.
    EXPECT_EQ(ArtilleryResponseDelay(3, 5, kNewMission), 17);
}

TEST_F(ArtilleryDelayTest, SpotterAndFirerKinds) {
    // Class 55 is an observer class with base 8, but the headquarters check comes first and gives
    // 10.
    UnitRecord& hq = PutUnit(7, 0, 55, 14, 14);
    hq.experience = 60;
    hq.formation = 2;
    EXPECT_EQ(ArtilleryResponseDelay(3, 7, kNewMission), 18) << "the formation's headquarters: base 10";
    UnitRecord& lowest = gUnit[1];
    lowest.experience = 70;
    lowest.formation = 2;
    // base 10 (first unit of the side), t = (70 + 60) / 2 + 60 = 125: + 6, experience 70: + 0
    EXPECT_EQ(ArtilleryResponseDelay(3, 1, kNewMission), 16);
    PutUnit(8, 0, 1, 15, 15).experience = 40;
    gUnit[8].formation = 2;
    // base 12, t = (40 + 60) / 2 + 60 = 110: + 8, experience 40: + 3
    EXPECT_EQ(ArtilleryResponseDelay(3, 8, kNewMission), 23);
    // The 12 replaces 12 + 8, and the spotter's 3 is still added afterwards.
    gUnit[3].unitClass = 50; // a light aircraft: 12 outright
    EXPECT_EQ(ArtilleryResponseDelay(3, 8, kNewMission), 15);
    // 12 + 8 + 24 + 3 = 47.
    gUnit[3].unitClass = 62; // bombers + 24
    EXPECT_EQ(ArtilleryResponseDelay(3, 8, kNewMission), 47);
}

TEST_F(ArtilleryDelayTest, BadUnitsAreDueAtOnce) {
    EXPECT_EQ(ArtilleryResponseDelay(-1, 3, kNewMission), 0);
    EXPECT_EQ(ArtilleryResponseDelay(3, 1000, kNewMission), 0);
    gUnit[1].inUse = 0;
    EXPECT_EQ(ArtilleryResponseDelay(3, 1, kNewMission), 0);
    // The unit check comes before the mode is looked at, so a retasked mission gets 0 as well.
    EXPECT_EQ(ArtilleryResponseDelay(1, 3, kRetaskedMission), 0);
}

} // namespace
