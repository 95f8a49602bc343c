#include "game/map/streams.h"

#include "game/map/lines.h"
#include "game/map/mapbuild_testmap.h"

namespace {

class Streams : public TestMap {};

TEST_F(Streams, StreamCrossesRoadsAndLeavesPlainWaterAlone) {
    H(12, 10).flags = kHexRoad;
    Layer(gRoad, 12, 10) = RoadPieceTile(936);
    Water(15, 10, 15, 10);
    H(9, 10).flags = kHexTrees;
    EXPECT_EQ(BuildStream(5, 10, 20, 10, -1), 0);
    EXPECT_EQ(+H(12, 10).flags, kHexStream);
    EXPECT_EQ(+H(12, 10).elevation, -2);
    EXPECT_EQ(Layer(gRoad, 12, 10), RoadPieceTile(936));
    EXPECT_EQ(Layer(gRiver, 12, 10), StreamTileNumber(133));
    EXPECT_EQ(+H(9, 10).flags, kHexStream);
    EXPECT_EQ(+H(15, 10).flags, kHexWater);
    EXPECT_EQ(Layer(gRiver, 15, 10), kNoTile);
    // Both ends are fitted to the stream: dead ends through their one arm.
    EXPECT_EQ(Layer(gRiver, 5, 10), StreamTileNumber(133));
    EXPECT_EQ(Layer(gRiver, 20, 10), StreamTileNumber(133));
    EXPECT_EQ(gTownBlocks[(12 / 10) * 8 + 10 / 10], 3);
}

TEST_F(Streams, StreamLeavingTheMapIsRefused) {
    EXPECT_EQ(BuildStream(5, 5, 5, -20, -1), -1);
    EXPECT_EQ(BuildStream(25, 5, 60, 5, -1), -1);
}

TEST_F(Streams, RiverCourseRunsFromTopToBottom) {
    Reset(40, 60);
    LayRiverCourse();
    bool top = false, bottom = false;
    for (int x = 0; x < gMaxX; ++x) {
        top = top || (H(x, 1).flags & kHexStream);
        bottom = bottom || (H(x, gMaxY - 2).flags & kHexStream);
    }
    EXPECT_TRUE(top);
    EXPECT_TRUE(bottom);
}

TEST_F(Streams, NetworkStaysOnTheMapAndEnds) {
    int laid = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        Reset(100, 100);
        gScenario.vhX[0] = 50;
        gStreamLevel = 5;
        SeedRandom(seed);
        GenerateStreams(6);
        for (int x = 0; x < kMapColumns; ++x)
            for (int y = 0; y < kMapRows; ++y) {
                if (!(H(x, y).flags & (kHexStream | kHexWater | kHexSwamp))) continue;
                ASSERT_LT(x, gMaxX);
                ASSERT_LT(y, gMaxY);
                ++laid;
            }
    }
    EXPECT_GT(laid, 0);
}

TEST_F(Streams, SettlingMakesAboutOneStreamHexInTenAFord) {
    for (int x = 1; x <= 28; ++x)
        for (int y = 1; y <= 28; ++y) {
            H(x, y).flags = kHexStream | kHexSlope;
            H(x, y).elevation = -2;
        }
    H(3, 3).flags = kHexStream | kHexStoneBridge;
    H(0, 5).flags = kHexStream;
    H(0, 5).elevation = 12;
    H(29, 29).flags = kHexWoodenBuilding;
    SettleStreamHexes();
    int fords = 0;
    for (int x = 1; x <= 28; ++x)
        for (int y = 1; y <= 28; ++y) {
            fords += H(x, y).elevation == -1;
            EXPECT_EQ(+H(x, y).flags & kHexSlope, 0u);
        }
    EXPECT_GT(fords, 784 * 6 / 100);
    EXPECT_LT(fords, 784 * 14 / 100);
    EXPECT_EQ(+H(3, 3).elevation, -2);
    EXPECT_EQ(+H(0, 5).elevation, -1);
    EXPECT_EQ(+H(29, 29).coverHeight, 15);
    EXPECT_EQ(+H(29, 29).sightCost, 100);
}

TEST_F(Streams, BanksFollowTheStreamLevel) {
    gStreamLevel = 20; // every neighbour wins its draw
    Water(11, 10, 11, 10);
    Layer(gRiver, 9, 10) = 55;
    PaintStreamBanks(10, 10, 333, 333, 5);
    EXPECT_EQ(Id(9, 10), 333);
    EXPECT_EQ(+H(9, 10).elevation, -2);
    EXPECT_EQ(+H(9, 10).flags, kHexSwamp);
    EXPECT_EQ(Layer(gRiver, 9, 10), kNoTile);
    EXPECT_EQ(Id(11, 10), kTerrainWater); // water is not painted
    PaintStreamBanks(20, 20, 5, 333, 5);
    EXPECT_EQ(+H(21, 20).flags, kHexRough);
}

} // namespace
