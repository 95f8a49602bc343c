// The landing zone of a computer side: the hex score and the choice round the aim.
#include <gtest/gtest.h>

#include "game/ai/aifixture.h"
#include "game/ai/landingzone.h"
#include "game/shell/hexgeom.h"

namespace {

using namespace aitest;

class LandingZoneTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetAiBattle(40, 40); }
};

TEST_F(LandingZoneTest, HexScoresFromTheFeatureFlags) {
    struct Case {
        uint32_t flags;
        int16_t score;
    } cases[] = {
        {kHexRoad | kHexField, 150},
        {kHexTrees, -100},
        {kHexWater, -200},
        {kHexWater | kHexStream, -50},
        {kHexPavedRoad | kHexStoneBridge | kHexRough, -50},
        {kHexBuilding | kHexWoodenBuilding | kHexSwamp, -70},
    };
    for (const Case& c : cases) {
        Hex(10, 10).flags = c.flags;
        EXPECT_EQ(LandingHexScore(10, 10), c.score) << std::hex << c.flags;
    }
}

TEST_F(LandingZoneTest, NeighboursAddTheirScoresAndEnemiesTakeDistanceAndCostOff) {
    // Every victory hex belongs to side 0: the aim is 85 % across (column 34 of 40, clamped to 33),
    // the row the middle plus 0..7 minus 0..7.
    for (int k = 0; k < kVictoryHexes; ++k)
        gScenario.vhOwner[k] = 0;
    gScenario.mission[1] = kMissionDefend;
    Hex(30, 20).flags = kHexRoad | kHexField;
    for (int16_t d = 0; d < 6; ++d) {
        int16_t x = 0, y = 0;
        HexStep(d, 1, 30, 20, x, y);
        Hex(x, y).flags = kHexField;
    }
    {
        LeadingDraws draws({DrawBelow(8, 0), DrawBelow(8, 0)});
        ChooseLandingZone(0);
        EXPECT_EQ(draws.Errors(), "");
    }
    EXPECT_EQ(gLandingZoneX[0], 30) << "150 + 6 x 50 = 450 beats each field hex's 50 + 150";
    EXPECT_EQ(gLandingZoneY[0], 20);

    // An enemy tank of cost 200, 10 hexes away: 450 + 10 - 20 - 200 = 240, still the best.
    PutUnit(5, 1, 13, 30, 30).cost = 200;
    {
        LeadingDraws draws({DrawBelow(8, 0), DrawBelow(8, 0)});
        ChooseLandingZone(0);
    }
    EXPECT_EQ(gLandingZoneX[0], 30);
}

TEST_F(LandingZoneTest, NoOpenHexLeavesTheMiddleOfTheMapAndTheAimIsClampedOnANarrowMap) {
    ResetAiBattle(20, 30);
    for (int k = 0; k < kVictoryHexes; ++k)
        gScenario.vhOwner[k] = 1;
    LeadingDraws draws({DrawBelow(8, 0), DrawBelow(8, 0)});
    ChooseLandingZone(1);
    EXPECT_EQ(gLandingZoneX[1], 10);
    EXPECT_EQ(gLandingZoneY[1], 15);
    // A field with a road at the clamped aim column 7 (15 % of 20 is 3) is found.
    Hex(8, 15).flags = kHexRoad | kHexField;
    LeadingDraws again({DrawBelow(8, 0), DrawBelow(8, 0)});
    ChooseLandingZone(1);
    EXPECT_EQ(gLandingZoneX[1], 8);
}

TEST_F(LandingZoneTest, ANewBattleForgetsTheLastBattlesZones) {
    gLandingZoneX[0] = 12;
    gLandingZoneY[0] = 9;
    ResetComputerPlayerForBattle();
    EXPECT_EQ(gLandingZoneX[0], -1);
    EXPECT_EQ(gLandingZoneY[0], -1);
}

} // namespace
