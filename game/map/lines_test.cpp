#include "game/map/lines.h"

#include "game/map/mapbuild_testmap.h"
#include "game/shell/hexgeom.h"

namespace {

class LineFitting : public TestMap {
  protected:
    // Puts on the neighbour of (x, y) in direction d a piece of the family that points back at it.
    static void PointAt(int16_t x, int16_t y, int16_t d, HexTileLayer& layer, int16_t (*tile)(int16_t)) {
        int16_t nx, ny;
        HexStep(d, 1, x, y, nx, ny);
        for (const LinePiece& p : LinePieceTable) {
            if (p.arms[0] == d || p.arms[1] == d) {
                layer[HexIndex(nx, ny)] = tile(p.code);
                return;
            }
        }
    }
    static void RiverPointAt(int16_t x, int16_t y, int16_t d) {
        int16_t nx, ny;
        HexStep(d, 1, x, y, nx, ny);
        for (const RiverLayerPiece& p : RiverLayerPieceTable) {
            if (p.arms[0] == d || p.arms[1] == d) {
                gRiver[HexIndex(nx, ny)] = StreamTileNumber(p.code);
                return;
            }
        }
    }
};

TEST_F(LineFitting, RoadPiecesFromTheNeighboursThatPointAtTheHex) {
    struct Case {
        std::vector<int16_t> directions;
        int16_t code, arm;
    };
    const Case cases[] = {
        {{}, -1, kNoArm},
        {{0}, 936, 3},                  // a dead end shows as a straight through its one arm
        {{0, 3}, 936, kNoArm},          // E-W straight
        {{4, 2}, 955, kNoArm},          // arms {1, 5}: the north-south straight before the bend
        {{3, 4, 5}, 940, kNoArm},       // arms {0, 1, 2}: a road fan falls through to the first bend in it
        {{0, 1, 2, 3, 4}, 949, kNoArm}, // five neighbours: arm 1 of the fifth is dropped
    };
    for (const Case& c : cases) {
        Reset(30, 30);
        for (int16_t d : c.directions)
            PointAt(10, 10, d, gRoad, RoadPieceTile);
        int16_t arm = -5;
        const int16_t tile = FitRoadTile(10, 10, arm);
        EXPECT_EQ(tile, c.code < 0 ? -1 : RoadPieceTile(c.code)) << c.directions.size();
        EXPECT_EQ(arm, c.arm) << c.directions.size();
    }
}

TEST_F(LineFitting, EveryRoadFitterOnItsOwnPieces) {
    struct Family {
        int16_t (*fit)(int16_t, int16_t, int16_t&);
        int16_t (*tile)(int16_t);
        HexTileLayer* layer;
        int16_t fanCode; // arms {0, 1, 2}
    };
    const Family families[] = {{FitRoadTile, RoadPieceTile, &gRoad, 940},
                               {FitPavedRoadTile, PavedPieceTile, &gPaved, 972 + 52},
                               {FitRailwayTile, RailwayPieceTile, &gRoad, 940},
                               {FitTramlineTile, TramlinePieceTile, &gRoad, 940}};
    for (const Family& f : families) {
        Reset(30, 30);
        int16_t arm;
        EXPECT_EQ(f.fit(10, 10, arm), -1);
        for (int16_t d : {3, 4, 5}) // arms {0, 1, 2}
            PointAt(10, 10, d, *f.layer, f.tile);
        const int16_t fan = f.fit(10, 10, arm);
        if (f.tile == PavedPieceTile)
            EXPECT_EQ(fan, LineTileNumber(f.fanCode));
        else
            EXPECT_EQ(fan, f.tile(f.fanCode));
        // A neighbour's piece in another layer still connects.
        Reset(30, 30);
        PointAt(10, 10, 0, gField, f.tile);
        EXPECT_NE(f.fit(10, 10, arm), -1);
        EXPECT_EQ(arm, 3);
    }
}

TEST_F(LineFitting, MapEdgeRowsAndBridges) {
    int16_t arm;
    PointAt(10, 0, 0, gRoad, RoadPieceTile);
    EXPECT_EQ(FitRoadTile(10, 0, arm), -1);
    EXPECT_EQ(FitRoadTile(10, 29, arm), -1);
    Water(10, 0, 10, 0);
    Water(12, 29, 12, 29);
    EXPECT_EQ(FitRoadTile(10, 0, arm), RoadPieceTile(976));
    EXPECT_EQ(arm, 4);
    EXPECT_EQ(FitRailwayTile(12, 29, arm), RailwayPieceTile(976));
    EXPECT_EQ(arm, 1);
    // Tramlines cross on the railway's bridge pieces.
    EXPECT_EQ(FitTramlineTile(12, 29, arm), RailwayPieceTile(976));

    // Inside the map a bridge follows the first arm.
    Water(15, 15, 15, 15);
    PointAt(15, 15, 0, gRoad, RoadPieceTile);
    EXPECT_EQ(FitRoadTile(15, 15, arm), RoadPieceTile(974));
    EXPECT_EQ(arm, 3);
}

TEST_F(LineFitting, RiverLayerKeepsTwoArmsAndTheLastAndFallsBack) {
    int16_t arm;
    // Nothing points at the hex: the last inner neighbour's tile.
    Layer(gRiver, 9, 9) = 4444;
    EXPECT_EQ(FitStreamTile(10, 10, arm), kNoTile); // direction 5's neighbour (10, 9) has none
    EXPECT_EQ(FitTrenchTile(10, 10, arm), kNoTile);
    Layer(gRiver, 10, 9) = 4444;
    EXPECT_EQ(FitStreamTile(10, 10, arm), 4444);
    EXPECT_EQ(FitHedgerowTile(10, 10, arm), 4444);
    H(10, 10).elevation = -2;
    EXPECT_EQ(FitHedgerowTile(10, 10, arm), kNoTile);

    Reset(30, 30);
    for (int16_t d : {0, 1, 2, 3})
        RiverPointAt(10, 10, d);
    // Arms 3, 4 and then 0 (the third slot is overwritten by the last): piece 161 {0, 3, 4}.
    EXPECT_EQ(FitStreamTile(10, 10, arm), StreamTileNumber(161));
    EXPECT_EQ(arm, kNoArm);

    Reset(30, 30);
    RiverPointAt(10, 10, 3);
    EXPECT_EQ(FitStreamTile(10, 10, arm), StreamTileNumber(133));
    EXPECT_EQ(arm, 0);
}

TEST_F(LineFitting, CrossingsMergeIntoTheUpperLayer) {
    Layer(gRoad, 5, 5) = RoadPieceTile(936);
    Layer(gField, 5, 5) = RoadPieceTile(937);
    MergeCrossingTiles(5, 5);
    EXPECT_EQ(Layer(gRoad, 5, 5), RoadPieceTile(938));
    EXPECT_EQ(Layer(gField, 5, 5), kNoTile);

    Layer(gPaved, 6, 6) = PavedPieceTile(952);
    Layer(gRoad, 6, 6) = PavedPieceTile(936);
    MergeCrossingTiles(6, 6);
    EXPECT_EQ(Layer(gPaved, 6, 6), PavedPieceTile(953));
    EXPECT_EQ(Layer(gRoad, 6, 6), kNoTile);

    // A hex that carries a road keeps its paved pair apart.
    Layer(gPaved, 7, 7) = PavedPieceTile(952);
    Layer(gRoad, 7, 7) = PavedPieceTile(936);
    H(7, 7).flags = kHexRoad;
    MergeCrossingTiles(7, 7);
    EXPECT_EQ(Layer(gPaved, 7, 7), PavedPieceTile(952));
}

TEST_F(LineFitting, HexPreparationAndRefit) {
    H(5, 5).flags = kHexTrees | kHexSwamp;
    H(5, 5).coverHeight = 8;
    Layer(gField, 5, 5) = 12;
    MarkRoadHex(5, 5);
    EXPECT_EQ(+H(5, 5).flags, kHexRoad);
    EXPECT_EQ(+H(5, 5).coverHeight, 0);
    EXPECT_EQ(Layer(gField, 5, 5), kNoTile);

    H(6, 6).flags = kHexSwamp | kHexPavedRoad;
    MarkRoadHex(6, 6);
    EXPECT_EQ(+H(6, 6).flags, kHexSwamp | kHexPavedRoad | kHexRoad);
    H(7, 7).flags = kHexSwamp;
    MarkRailwayHex(7, 7);
    EXPECT_EQ(+H(7, 7).flags, kHexSwamp);

    // An east-west road whose tiles are wrong is refitted to straights with dead ends.
    for (int x = 10; x <= 14; ++x) {
        H(x, 12).flags = kHexRoad;
        Layer(gRoad, x, 12) = RoadPieceTile(936);
    }
    Layer(gRoad, 12, 12) = RoadPieceTile(952);
    RefitLineTiles();
    for (int x = 10; x <= 14; ++x)
        EXPECT_EQ(Layer(gRoad, x, 12), RoadPieceTile(936)) << x;
}

TEST_F(LineFitting, FittersAtTheCornersOfAFullSizeMapReadOnlyMapHexes) {
    Reset(kMapColumns, kMapRows);
    const int16_t corners[][2] = {{0, 0}, {159, 0}, {0, 199}, {159, 199}, {159, 100}};
    for (const auto& c : corners) {
        Layer(gRoad, c[0], c[1]) = RoadPieceTile(936);
        Layer(gRiver, c[0], c[1]) = StreamTileNumber(133);
    }
    Water(158, 198, 159, 199);
    for (const auto& c : corners) {
        int16_t arm;
        FitRoadTile(c[0], c[1], arm);
        FitPavedRoadTile(c[0], c[1], arm);
        FitRailwayTile(c[0], c[1], arm);
        FitTramlineTile(c[0], c[1], arm);
        FitStreamTile(c[0], c[1], arm);
        FitHedgerowTile(c[0], c[1], arm);
        MergeCrossingTiles(c[0], c[1]);
        H(c[0], c[1]).flags |= kHexRoad | kHexPavedRoad | kHexRailway;
    }
    RefitLineTiles();
    // The neighbour past the last column lies outside the tables: it is never read and never counts.
    int16_t arm;
    Layer(gRoad, 159, 101) = kNoTile;
    EXPECT_EQ(FitRoadTile(159, 100, arm), -1);
}

} // namespace
