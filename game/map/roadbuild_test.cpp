/*
 * Checks the line builders and BridgeSpanTooLong on small maps with water, older roads, buildings
 * and swamp placed by hand. Routes can wiggle at random, so several tests ask only for what must
 * hold on any route, such as bridge flags, minimum counts or the range of the result. Where random
 * wiggles would disturb the check, the sectors are marked as claimed first.
 */
#include "game/map/roadbuild.h"

#include "game/map/lines.h"
#include "game/map/mapbuild_testmap.h"

namespace {

class LineBuilders : public TestMap {
  protected:
    // The table's third column holds piece codes, while the layers hold tiles, so each code is
    // converted before comparing.
    static bool IsMergedJunction(int16_t tile) {
        for (const auto& row : JunctionTable)
            if (LineTileNumber(row[2]) == tile) return true;
        return false;
    }
};

TEST_F(LineBuilders, RoadBridgesALakeAndReachesItsTarget) {
    Water(10, 6, 12, 14);
    const int16_t result = BuildRoad(3, 10, 22, 10, -1);
    EXPECT_NE(result, -1);
    EXPECT_TRUE(H(22, 10).flags & kHexRoad);
    EXPECT_NE(Layer(gRoad, 22, 10), kNoTile);
    EXPECT_NE(Layer(gRoad, 3, 10), kNoTile);
    int bridges = 0;
    for (int x = 10; x <= 12; ++x) {
        for (int y = 6; y <= 14; ++y) {
            if (Layer(gRoad, x, y) == kNoTile) continue;
            EXPECT_TRUE(H(x, y).flags & kHexWoodBridge) << x << "," << y;
            ++bridges;
        }
    }
    EXPECT_GE(bridges, 3);
    // Every piece laid on land carries the road flag.
    for (int x = 0; x < gMaxX; ++x)
        for (int y = 0; y < gMaxY; ++y)
            if (Layer(gRoad, x, y) != kNoTile && H(x, y).elevation >= 0) {
                EXPECT_TRUE(H(x, y).flags & kHexRoad) << x << "," << y;
            }
}

TEST_F(LineBuilders, PavedRoadsAndRailwaysCrossWaterOnStoneBridges) {
    struct Case {
        int16_t (*build)(int16_t, int16_t, int16_t, int16_t, int16_t);
        HexTileLayer* layer;
        uint32_t bridgeFlags;
    };
    const Case cases[] = {{BuildPavedRoad, &gPaved, kHexStoneBridge},
                          {BuildRailway, &gRoad, kHexStoneBridge | kHexRailway},
                          {BuildTramline, &gRoad, kHexWoodBridge | kHexTramline}};
    for (const Case& c : cases) {
        Reset(30, 30);
        // The water fills columns 8 to 14 from top to bottom, so no route can go round it.
        Water(8, 0, 14, 29);
        EXPECT_NE(c.build(3, 11, 24, 11, -1), -1);
        int bridges = 0;
        for (int x = 8; x <= 14; ++x)
            for (int y = 0; y < 30; ++y)
                if ((*c.layer)[HexIndex(x, y)] != kNoTile) {
                    // Compared with the whole mask, because the rail lines must show both the
                    // bridge flag and their own.
                    EXPECT_EQ(+H(x, y).flags & c.bridgeFlags, c.bridgeFlags) << x << "," << y;
                    ++bridges;
                }
        EXPECT_GE(bridges, 7); // a straight span from shore to shore
    }
}

TEST_F(LineBuilders, RoadCrossingAnotherRoadMergesIntoAJunction) {
    std::memset(gTownBlocks, 1, sizeof gTownBlocks); // claimed sectors: no wiggles, a straight road
    for (int y = 1; y <= 28; ++y) {
        H(15, y).flags = kHexRoad;
        Layer(gRoad, 15, y) = RoadPieceTile(y % 2 ? 955 : 954);
    }
    EXPECT_NE(BuildRoad(3, 12, 26, 12, -1), -1);
    // The new piece first goes into gField above the old one in gRoad; merging leaves one tile in
    // gRoad and empties gField.
    EXPECT_EQ(Layer(gRoad, 15, 12), RoadPieceTile(960)); // E-W straight over the even-row straight
    EXPECT_EQ(Layer(gField, 15, 12), kNoTile);
    EXPECT_TRUE(IsMergedJunction(Layer(gRoad, 15, 12)));
}

TEST_F(LineBuilders, RefusalsAtTheEdgeAndAtCityBlocks) {
    // Started on the left edge, the road may not drift east of its target.
    EXPECT_EQ(BuildRoad(0, 5, 0, 20, 7), -1);
    // Started on a city-block building: the caller's direction, nothing laid.
    Reset(30, 30);
    H(5, 5).flags = kHexBuilding;
    gCityBlockLayer[HexIndex(5, 5)] = 1;
    // Two different arguments, 4 and 2, show that the caller's value comes back and not a computed
    // heading.
    EXPECT_EQ(BuildRoad(5, 5, 20, 5, 4), 4);
    EXPECT_EQ(BuildRailway(5, 5, 20, 5, 2), 2);
    EXPECT_EQ(Layer(gRoad, 5, 5), kNoTile);
    EXPECT_EQ(+H(5, 5).flags, kHexBuilding);
    // A target off the map never gets a piece written past the tables.
    EXPECT_EQ(BuildRoad(10, 10, 10, 400, -1), -1);
    EXPECT_EQ(BuildPavedRoad(10, 10, 400, 10, -1), -1);
}

TEST_F(LineBuilders, NorthSouthRunAboveTheTarget) {
    EXPECT_NE(BuildRoad(10, 1, 10, 25, -1), -1);
    bool run = false;
    // Wiggles may break up the run, so one pair of adjoining rows is enough. The pieces follow the
    // parity of the map row, not the distance from the start.
    for (int y = 1; y < 24; ++y) {
        const int16_t a = Layer(gRoad, 10, y), b = Layer(gRoad, 10, y + 1);
        if (a == RoadPieceTile(y % 2 ? 955 : 954) && b == RoadPieceTile(y % 2 ? 954 : 955)) run = true;
    }
    EXPECT_TRUE(run);
}

// Fifty random routes for each builder on a map that is not reset between them, so later lines
// also meet earlier ones. Ends may lie on an edge, in water or on a line already there.
TEST_F(LineBuilders, EveryBuilderEndsOnAnyRoute) {
    using Build = int16_t (*)(int16_t, int16_t, int16_t, int16_t, int16_t);
    const Build builders[] = {BuildRoad, BuildPavedRoad, BuildRailway, BuildTramline};
    Reset(60, 60);
    Water(20, 10, 26, 40);
    for (int x = 5; x < 55; ++x) {
        H(x, 30).flags = kHexRoad;
        Layer(gRoad, x, 30) = RoadPieceTile(936);
    }
    SeedRandom(3);
    for (int i = 0; i < 200; ++i) {
        const int16_t x0 = RandomBelow(60), y0 = RandomBelow(60), x1 = RandomBelow(60), y1 = RandomBelow(60);
        const int16_t r = builders[i % 4](x0, y0, x1, y1, 0);
        EXPECT_GE(r, -1);
        EXPECT_LE(r, kNoArm);
    }
}

TEST_F(LineBuilders, BridgeSpanScoreAndSwampLanding) {
    Water(10, 10, 12, 10);
    EXPECT_FALSE(BridgeSpanTooLong(0, 10, 10));
    Water(10, 10, 14, 10);
    for (int x = 10; x <= 14; ++x)
        H(x, 10).flags = kHexWater | kHexStream;
    EXPECT_TRUE(BridgeSpanTooLong(0, 10, 10)); // five stream hexes score 30

    Reset(30, 30);
    Water(10, 10, 11, 10);
    H(12, 10).elevation = -1;
    H(12, 10).flags = kHexSwamp;
    gTerId[HexIndex(12, 10)] = 333;
    // Two water hexes, then the swamp as the first hex that is not span water. The span is short,
    // yet the landing is still drained.
    EXPECT_FALSE(BridgeSpanTooLong(0, 10, 10));
    EXPECT_EQ(+H(12, 10).flags, 0u);
    EXPECT_EQ(+H(12, 10).elevation, 4);
    EXPECT_EQ(Id(12, 10), gBaseTerrainKind + 1);
}

TEST_F(LineBuilders, TenCrossingsAtMostThenThePieceGoesOver) {
    // A road laid along another meets it on every hex: only ten of them are crossed as crossings.
    std::memset(gTownBlocks, 1, sizeof gTownBlocks);
    // Five full rows, because the line turns after a crossing and could otherwise leave the older
    // road at once.
    for (int x = 1; x <= 28; ++x)
        for (int y = 10; y <= 14; ++y) {
            H(x, y).flags = kHexRoad;
            Layer(gRoad, x, y) = RoadPieceTile(936);
        }
    EXPECT_NE(BuildRoad(3, 12, 27, 12, -1), -1);
    int crossed = 0;
    for (int x = 0; x < gMaxX; ++x)
        for (int y = 0; y < gMaxY; ++y) {
            const bool end = (x == 3 || x == 27) && y == 12; // refitted, not crossed
            // A crossing leaves a piece in gField or a merged tile in gRoad; a piece that merely
            // overwrites the old one leaves neither.
            crossed += !end && (Layer(gField, x, y) != kNoTile || IsMergedJunction(Layer(gRoad, x, y)));
        }
    EXPECT_GE(crossed, 1);
    EXPECT_LE(crossed, 10);
}

TEST_F(LineBuilders, OnlyPavedRoadsMayRunOntoTheLastColumn) {
    // The map is 30 columns wide: a road's margin of 2 ends at column 28, a paved road's margin of
    // 1 at 29.
    EXPECT_EQ(BuildRoad(28, 5, 29, 20, -1), -1);
    // The limit is tested before a hex is marked, so the flags beyond it stay 0.
    EXPECT_TRUE(H(29, 6).flags == 0u);
    Reset(30, 30);
    EXPECT_NE(BuildPavedRoad(28, 5, 29, 20, -1), -1);
    EXPECT_TRUE(H(29, 6).flags & kHexPavedRoad);
}

} // namespace
