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
            if (x <= 34) EXPECT_EQ(Id(x, y), kTerrainWater) << x << "," << y;
            if (x >= 44) EXPECT_EQ(Id(x, y), 1) << x << "," << y;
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
