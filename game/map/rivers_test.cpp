#include "game/map/rivers.h"

#include "game/map/mapbuild_testmap.h"

namespace {

class WideRiversAndBeaches : public TestMap {};

TEST_F(WideRiversAndBeaches, BeachStripOnTheLeftHalf) {
    Reset(80, 30);
    MakeBeachStrip(0);
    EXPECT_EQ(gBeach, 1);
    EXPECT_EQ(gWideRiver, 0);
    for (int y = 1; y <= 28; ++y) {
        int sand = 0;
        for (int x = 0; x < 80; ++x) {
            if (x <= 34) {
                EXPECT_EQ(Id(x, y), kTerrainWater) << x << "," << y;
            }
            if (x >= 44) {
                EXPECT_EQ(Id(x, y), 1) << x << "," << y;
            }
            if (Id(x, y) == 466) {
                EXPECT_GE(x, 35);
                EXPECT_LE(x, 43);
                ++sand;
            }
        }
        EXPECT_GE(sand, 5) << y;
    }
    for (int x = 0; x < 80; ++x) {
        EXPECT_EQ(Id(x, 0), 1);
        EXPECT_EQ(Id(x, 29), 1);
    }
    // The shallows lie at -1, the open sea deeper.
    EXPECT_EQ(+H(10, 10).elevation, -3);
    EXPECT_EQ(+H(10, 10).flags, kHexWater);
}

// The beach's fix-up runs before the beach and wide-river flags are set: on a December winter map a
// stream that runs into the new sea gets a river-ice mouth (433), its piece moved onto the river-ice
// sheet (the stream lies on the open stream sheet in December), and the sea stays open water.
TEST_F(WideRiversAndBeaches, DecemberRiverMouthOnTheBeachFreezes) {
    Reset(80, 30);
    gScenario.season = kSeasonWinter;
    gScenario.month = 12;
    for (int x = 10; x < 79; ++x) {
        H(x, 15).flags = kHexStream;
        H(x, 15).elevation = -2;
        Layer(gRiver, x, 15) = StreamTileNumber(133);
    }
    ASSERT_EQ(Layer(gRiver, 40, 15) / kTilesPerSheet, gTerrainDef[kTerrainStreamPieces].sheet);
    MakeBeachStrip(1);
    EXPECT_EQ(gBeach, 1);
    int mouths = 0;
    for (int x = 0; x < 80; ++x) {
        if (Id(x, 15) != 433) continue;
        ++mouths;
        EXPECT_EQ(Layer(gTerrain, x, 15), gTerrainDef[433].sheet * kTilesPerSheet + 0) << x;
    }
    EXPECT_GT(mouths, 0);
    EXPECT_EQ(Id(70, 10), kTerrainWater);
}

TEST_F(WideRiversAndBeaches, WidthTwoTurnsTheStreamIntoOpenWater) {
    for (int y = 0; y < 30; ++y) {
        H(15, y).flags = kHexStream;
        H(15, y).elevation = -2;
        Layer(gRiver, 15, y) = 100;
    }
    WidenStreamsIntoRiver(2);
    EXPECT_EQ(gWideRiver, 1);
    for (int y = 1; y <= 28; ++y) {
        EXPECT_EQ(Id(15, y), kTerrainWater) << y;
        EXPECT_EQ(+H(15, y).flags, kHexWater) << y;
        EXPECT_EQ(Layer(gRiver, 15, y), kNoTile);
        for (int x : {11, 19}) {
            EXPECT_EQ(Id(x, y), 1);
            EXPECT_EQ(+H(x, y).elevation, 0);
        }
        EXPECT_LT(+H(14, y).elevation, 0);
    }
    // The edge rows are no centres and stay as they were.
    EXPECT_EQ(+H(15, 0).flags, kHexStream);
}

TEST_F(WideRiversAndBeaches, WidthOneLeavesOnlyMarshAndBank) {
    for (int y = 0; y < 30; ++y) {
        H(15, y).flags = kHexStream;
        Layer(gRiver, 15, y) = 100;
    }
    WidenStreamsIntoRiver(1);
    EXPECT_EQ(gWideRiver, 0);
    for (int y = 1; y <= 28; ++y) {
        EXPECT_EQ(+H(15, y).flags & (kHexStream | kHexWater), 0u) << y;
        EXPECT_TRUE(Id(15, y) == 333 || Id(15, y) == 399) << y;
    }
}

} // namespace
