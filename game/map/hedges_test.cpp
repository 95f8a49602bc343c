#include "game/map/hedges.h"

#include "game/map/lines.h"
#include "game/map/mapbuild_testmap.h"
#include "game/map/terrain.h"

namespace {

class HedgesAndTrenches : public TestMap {};

TEST_F(HedgesAndTrenches, TrenchStopsWhenBuildPointsRunOut) {
    gMineBuy2[0] = 3;
    EXPECT_EQ(BuildTrenchLine(5, 10, 11, 10, -1), -1);
    EXPECT_EQ(gMineBuy2[0], 0);
    for (int x = 5; x <= 7; ++x)
        EXPECT_EQ(+H(x, 10).flags, kHexTrench) << x;
    EXPECT_EQ(+H(8, 10).flags, 0u);
    EXPECT_EQ(BuildTrenchLine(5, 12, 11, 12, -1), -1); // no points: nothing at all
    EXPECT_EQ(+H(5, 12).flags, 0u);
}

TEST_F(HedgesAndTrenches, RelaidTrenchHexesCostNothing) {
    for (int x = 6; x <= 8; ++x)
        H(x, 10).flags = kHexTrench;
    gCurrentPlayer = 1;
    gMineBuy2[1] = 4;
    EXPECT_EQ(BuildTrenchLine(5, 10, 11, 10, -1), 0);
    EXPECT_EQ(gMineBuy2[1], 0);
    for (int x = 5; x <= 11; ++x)
        EXPECT_EQ(+H(x, 10).flags, kHexTrench) << x;
    EXPECT_EQ(+H(11, 10).sightCost, 0);
    EXPECT_EQ(+H(8, 10).sightCost, 20);
}

TEST_F(HedgesAndTrenches, BlockingHexesStopOnlyFreeModeTrenches) {
    Layer(gTerrain, 8, 10) = 118;
    gEditorMode = 1;
    EXPECT_EQ(BuildTrenchLine(5, 10, 11, 10, -1), -1);
    EXPECT_EQ(gMineBuy2[0], 0);
    EXPECT_EQ(+H(7, 10).flags, kHexTrench);

    Reset(30, 30);
    Layer(gTerrain, 8, 10) = 118;
    gMineBuy2[0] = 20;
    EXPECT_EQ(BuildTrenchLine(5, 10, 11, 10, -1), 0);
    EXPECT_EQ(+H(11, 10).flags, kHexTrench);
}

// A hedgerow runs on across a stream (its pieces are no hedgerow pieces): the stream bed below
// ground gets no piece, the hexes on either side get theirs and their banks.
TEST_F(HedgesAndTrenches, HedgerowSkipsStreamBedsAndRaisesItsBanks) {
    for (int x = 8; x <= 9; ++x) {
        H(x, 10).flags = kHexStream;
        H(x, 10).elevation = -2;
        Layer(gRiver, x, 10) = StreamTileNumber(134);
    }
    H(6, 10).flags = kHexRoad;
    Layer(gRoad, 6, 10) = RoadPieceTile(936);
    EXPECT_EQ(BuildHedgerow(5, 10, 12, 10, -1), 0);
    for (int x : {6, 7, 10, 11}) {
        EXPECT_EQ(+H(x, 10).flags, kHexHedgerow) << x;
        EXPECT_GE(+H(x, 10).elevation, 4) << x;
        EXPECT_LE(+H(x, 10).elevation, 5) << x;
        EXPECT_EQ(Layer(gRiver, x, 10), HedgerowTileNumber(133)) << x;
    }
    EXPECT_EQ(Layer(gRoad, 6, 10), RoadPieceTile(936)); // the road tile stays, its flag goes
    for (int x : {8, 9}) {
        EXPECT_EQ(+H(x, 10).flags, kHexStream);
        EXPECT_EQ(Layer(gRiver, x, 10), StreamTileNumber(134));
    }
}

// A hedgerow that steps onto a hedgerow piece, or a trench line in free mode onto a trench piece,
// stops there with -1 (the pieces compared in the numbering their encoders store).
TEST_F(HedgesAndTrenches, LinesStopAtPiecesOfTheirOwnKind) {
    ASSERT_NE(BuildHedgerow(15, 3, 15, 26, -1), -1);
    const int16_t hedge = Layer(gRiver, 15, 14);
    EXPECT_GE(HedgerowPieceIndex(hedge), 0);
    EXPECT_EQ(BuildHedgerow(5, 14, 25, 14, -1), -1);
    EXPECT_EQ(Layer(gRiver, 15, 14), hedge);
    EXPECT_EQ(+H(16, 14).flags, 0u);

    Reset(30, 30);
    gEditorMode = 1;
    ASSERT_NE(BuildTrenchLine(15, 3, 15, 26, -1), -1);
    EXPECT_GE(TrenchPieceIndex(Layer(gRiver, 15, 14)), 0);
    EXPECT_EQ(BuildTrenchLine(5, 14, 25, 14, -1), -1);
    EXPECT_EQ(+H(16, 14).flags, 0u);
    // Outside free mode trench lines cross: the blocking test is not made.
    gEditorMode = 0;
    gMineBuy2[0] = 40;
    EXPECT_NE(BuildTrenchLine(5, 16, 25, 16, -1), -1);
    EXPECT_EQ(+H(25, 16).flags, kHexTrench);
}

TEST_F(HedgesAndTrenches, HedgerowOneStepLongFitsTheTargetOnly) {
    H(6, 10).flags = kHexRoad;
    EXPECT_EQ(BuildHedgerow(5, 10, 6, 10, -1), 0);
    EXPECT_EQ(Layer(gRiver, 6, 10), HedgerowTileNumber(133));
    EXPECT_EQ(+H(6, 10).flags, kHexRoad);
    EXPECT_EQ(+H(6, 10).elevation, 0);
    EXPECT_EQ(+H(5, 10).flags, kHexHedgerow);
}

} // namespace
